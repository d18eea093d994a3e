// The listener's global switches. Pausing freezes every sound in place
// (silent, positions and delays kept) until it is lifted; sounds started
// while paused wait too. Sources with `ignoreListenerPause` keep playing.
#pragma once

namespace platform {

class AudioListener {
public:
    // Pauses or resumes all audio of the running engine.
    static void SetPause(bool paused);
    // True while the global audio pause is on.
    static bool pause();
};

}  // namespace platform

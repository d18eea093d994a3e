// The browser's sound output through an AudioWorklet (src/platform/web/
// audio_worklet.js): the page pulls the engine's mix in chunks and hands
// them to a small processor on the browser's audio thread, which plays them
// in order (silence if it ever runs dry). Browsers without AudioWorklet (or
// pages outside a secure context) keep SDL's own output.
#pragma once

namespace platform {

class AudioSystem;

namespace web {

// Starts the worklet output pulling `audio`'s mix; false where the browser
// has no AudioWorklet (the caller then opens SDL's device).
bool OpenWorkletAudio(AudioSystem& audio);

}  // namespace web
}  // namespace platform

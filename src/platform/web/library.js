// JavaScript helpers of emscripten's library that SDL's own JavaScript calls
// without declaring them (a build with emscripten's SDL port would add them):
// linking this library's one function pulls them in.
mergeInto(LibraryManager.library, {
  runner_web_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  runner_web_sdl_helpers: function () {},
});

// JavaScript helpers that SDL2 calls; emscripten's own SDL port would pull them in.
mergeInto(LibraryManager.library, {
  vz_web_sdl_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  vz_web_sdl_deps: function () {},
});

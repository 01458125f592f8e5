// Programs under node see the environment they were started with (a test's HAULAGE_SETTINGS,
// XDG_DATA_HOME and the like), as a native program does: emscripten's own environment holds
// only its defaults.
Module["preRun"] = (Module["preRun"] || []).concat([function () {
  if (typeof ENV !== "undefined") Object.assign(ENV, process.env);
}]);

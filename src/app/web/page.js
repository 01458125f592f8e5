// The page around the game: its command line from the address, the loading bar, the saves
// folder in IndexedDB, full screen and sound on the first tap, links opened from inside a tap,
// and the browser's back button as the phone's back key.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const loadingText = loading.querySelector(".text");
  const loadingFill = loading.querySelector(".fill");
  // Where the game keeps its preferences file ($HOME/.local/share/haulage).
  const savesDir = "/home/web_user/.local/share/haulage";

  // The game's command line: "?autoplay=1&quiet" gives "--autoplay 1 --quiet", and
  // "#--scene level3 --frames 300" is taken word by word.
  function pageArguments() {
    const args = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
    const hash = decodeURIComponent(location.hash.replace(/^#/, "")).trim();
    if (hash) args.push(...hash.split(/\s+/));
    // The autopilot plays headless, as fast as the game runs: the page stays still meanwhile.
    if (args.includes("--autoplay") && !args.includes("--headless")) args.unshift("--headless");
    return args;
  }

  const log = [];  // every line the game printed, for tests
  function line(text) {
    log.push(text);
    console.log(text);
  }

  // ---- saves: one IndexedDB commit at a time, a write made meanwhile commits after it ----
  let committing = false;
  let commitAgain = false;
  function commitSaves() {
    if (committing) {
      commitAgain = true;
      return;
    }
    committing = true;
    Module.FS.syncfs(false, function (err) {
      committing = false;
      if (err) line("page: saves not committed: " + err);
      if (commitAgain) {
        commitAgain = false;
        commitSaves();
      } else {
        page.savesCommitted++;
      }
    });
  }

  // ---- links: the browser opens a window only close to a tap ---------------------------
  let heldUrl = null;
  function openUrl(url) {
    const w = window.open(url, "_blank");
    if (w) {
      try { w.opener = null; } catch (e) { /* another origin */ }
      page.opened.push(url);
      return true;
    }
    heldUrl = url;
    return false;
  }

  // ---- the first tap: full screen (landscape where the browser can lock it), sound ------
  let firstTap = true;
  function onTap() {
    if (heldUrl) {
      const url = heldUrl;
      heldUrl = null;
      openUrl(url);
    }
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") audio.resume();
    if (!firstTap) return;
    firstTap = false;
    const root = document.documentElement;
    const full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (full && !document.fullscreenElement && !page.noFullscreen) {
      Promise.resolve(full.call(root, { navigationUI: "hide" }))
        .then(function () {
          if (screen.orientation && screen.orientation.lock)
            return screen.orientation.lock("landscape");
        })
        .catch(function () { /* refused: the game runs in the page as it is */ });
    }
  }
  for (const type of ["touchend", "mouseup", "keyup"])
    window.addEventListener(type, onTap, { capture: true, passive: true });

  // ---- the back button: the phone's back key while the game runs ------------------------
  function trapBack() {
    history.pushState({ haulage: true }, "");
  }
  window.addEventListener("popstate", function () {
    if (!page.running) return;
    Module._haulage_back_pressed();
    trapBack();
  });

  // The game also ends when the page is reloaded or closed; that is no quit of the player's.
  let leaving = false;
  window.addEventListener("beforeunload", function () { leaving = true; }, { capture: true });
  window.addEventListener("pagehide", function () { leaving = true; }, { capture: true });

  function showProgress(done, total) {
    loadingFill.style.width = (total ? Math.round((100 * done) / total) : 0) + "%";
  }

  const page = {
    log: log,
    opened: [],
    savesCommitted: 0,
    running: false,
    exitStatus: null,
    firstFrameMs: null,  // since the page began loading
    frames: 0,
    noFullscreen: new URLSearchParams(location.search).has("nofullscreen"),
    commitSaves: commitSaves,
    openUrl: openUrl,
  };

  window.Module = {
    canvas: canvas,
    arguments: pageArguments().filter(function (a) { return a !== "--nofullscreen"; }),
    haulage: page,
    print: line,
    printErr: line,
    setStatus: function (text) {
      // "Downloading data... (done/total)"
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) showProgress(+m[1], +m[2]);
    },
    monitorRunDependencies: function (left) {
      if (left === 0) showProgress(1, 1);
    },
    preRun: [function () {
      const FS = Module.FS;
      let path = "";
      for (const part of savesDir.split("/").filter(Boolean)) {
        path += "/" + part;
        try { FS.mkdir(path); } catch (e) { /* already there */ }
      }
      FS.mount(Module.IDBFS, {}, savesDir);
      Module.addRunDependency("saves");
      FS.syncfs(true, function (err) {
        if (err) line("page: saves not read: " + err);
        Module.removeRunDependency("saves");
      });
    }],
    onRuntimeInitialized: function () {
      loading.classList.add("done");
      page.running = true;
      trapBack();
    },
    onExit: function (status) {
      page.running = false;
      page.exitStatus = status;
      // A run for its output, or the page going away (the game ends with it): nothing to do.
      if (Module.arguments.includes("--headless") || leaving) return;
      // The player quit (the exit dialog): leave the page as the back key leaves an app, past
      // the history entry the page added; opened directly, offer to start again.
      loading.classList.remove("done");
      loading.classList.add("failed");
      loadingText.textContent = "Haulage has closed. Tap to play again.";
      loading.addEventListener("click", function () { location.reload(); });
      if (history.length > 2) history.go(-2);
    },
    onAbort: function (what) {
      page.running = false;
      loading.classList.remove("done");
      loading.classList.add("failed");
      loadingText.textContent = "Haulage stopped: " + what;
    },
  };
  window.haulagePage = page;
})();

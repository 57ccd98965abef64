// The page's side of the browser build (the game's is src/platform/web/host.cpp):
// the canvas at the window's size, progress kept in IndexedDB, sound started
// by the first touch, a language's narration fetched when it is shown, and the
// service worker that keeps the game for offline use.
"use strict";

var Module = (function () {
  var canvas = document.getElementById("canvas");
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  var syncing = false, again = false;

  // Copies /progress to IndexedDB; a save during a copy starts another after it.
  function saveProgress() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error("progress: cannot keep it in IndexedDB:", err);
      if (again) { again = false; saveProgress(); }
    });
  }

  // What language N says: narration/N.bin holds its clips one after another,
  // narration/N.json their names and places; each lands in /roadwise/audio.
  var fetched = {}, clipUrls = [];
  function fetchNarration(language) {
    if (!(language > 0) || fetched[language]) return;
    fetched[language] = true;
    var base = "narration/" + language;
    clipUrls.push(base + ".json", base + ".bin");
    var get = function (url, how) {
      return fetch(url).then(function (r) {
        if (!r.ok) throw new Error(url + ": " + r.status);
        return r[how]();
      });
    };
    Promise.all([get(base + ".json", "json"), get(base + ".bin", "arrayBuffer")]).then(function (got) {
      var bytes = new Uint8Array(got[1]);
      got[0].forEach(function (c) { FS.writeFile("/roadwise/audio/" + c[0], bytes.subarray(c[1], c[1] + c[2])); });
    }).catch(function (err) {
      fetched[language] = false;
      console.error("narration: language " + language + " cannot be fetched:", err);
    });
  }

  // Addresses open in a new tab. A browser lets a page open one only just
  // after a click, key or lifted finger, and the game opens it a frame after
  // the tap; a tab the browser refused opens at the next tap or key.
  var pending = null;
  function openTab(url) {
    var w = window.open(url, "_blank");
    if (w) { w.opener = null; pending = null; } else { pending = url; }
  }
  ["touchend", "click", "keyup"].forEach(function (t) {
    window.addEventListener(t, function () { if (pending) openTab(pending); }, true);
  });

  // Browsers keep sound off until the first touch, click or key.
  function startSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
    if (screen.orientation && screen.orientation.lock && document.fullscreenElement)
      screen.orientation.lock("landscape").catch(function () {});
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (t) { window.addEventListener(t, startSound, true); });

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(function (err) { console.warn("offline copy unavailable:", err); });
    // Narration fetched before the worker took this page over is fetched
    // again through it, so it is kept for offline visits too.
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      clipUrls.forEach(function (u) { fetch(u).catch(function () {}); });
    });
  }

  // The window's size, and what the address asks for: ?log writes the game's
  // log on the console, ?log-ui also every button's place, ?lang=TAG sets the
  // device language, ?bench=SCENE starts there and prints the work time of
  // its frames.
  var args = ["--windowed", Math.max(160, window.innerWidth) + "x" + Math.max(90, window.innerHeight)];
  var query = new URLSearchParams(location.search);
  var plain = function (v) { return /^[A-Za-z0-9_-]{1,40}$/.test(v || ""); };
  if (query.has("log") || query.has("log-ui")) args.push("--log", "-");
  if (query.has("log-ui")) args.push("--log-ui");
  if (plain(query.get("lang"))) args.push("--lang", query.get("lang"));
  if (plain(query.get("bench"))) args.push("--scene", query.get("bench"), "--bench", query.get("bench"));

  return {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      FS.mkdir("/progress");
      FS.mount(IDBFS, {}, "/progress");
      addRunDependency("progress");
      FS.syncfs(true, function (err) {
        if (err) console.error("progress: cannot read it from IndexedDB:", err);
        removeRunDependency("progress");
      });
    }],
    onRuntimeInitialized: function () { document.getElementById("wait").className = "gone"; },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) document.getElementById("bar").style.width = (100 * m[1] / m[2]) + "%";
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    roadwiseSaved: saveProgress,
    roadwiseOpen: openTab,
    roadwiseLanguage: fetchNarration,
    // Exit ends the game; a tab cannot close itself, so its picture gives way
    // to a play button that starts the game again.
    roadwiseEnded: function () {
      var again = document.getElementById("again");
      again.className = "shown";
      again.onclick = function () { location.reload(); };
    },
  };
})();

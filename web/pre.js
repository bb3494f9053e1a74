// The page's side of the game (put before the game's own code by emcc --pre-js).
//
// - The command line: "--data /data" and then every `arg` of the page's address, in order
//   (index.html?arg=--seed&arg=9 runs `swarmtail --data /data --seed 9`).
// - The store's folder /persist lives on IndexedDB: it is read in before main() runs and written
//   back after every committed transaction (Module.swarmtailPersist, called by the engine; the
//   commits of one frame share one write-back). Where IndexedDB cannot be used (a private
//   window, storage turned off) or does not answer within 3 s, the folder stays in memory, and
//   at the first frame the page shows the text table's "store.not_kept" (Module.swarmtailShowNote).
// - Module.swarmtail is the page's status object: persistent, commits and durable (commits
//   written back), frames (count, first frame's time since navigation, the last frame times),
//   and report() (the run report as the game would write it now).
var swarmtail = (Module.swarmtail = Module.swarmtail || {});
swarmtail.persistent = false;
swarmtail.commits = 0;
swarmtail.durable = 0;
swarmtail.persistErrors = 0;
swarmtail.frameCount = 0;
swarmtail.firstFrameMs = null;
swarmtail.frameTimes = [];

(function () {
  var args = ["--data", "/data"];
  try {
    new URLSearchParams(location.search).getAll("arg").forEach(function (a) { args.push(a); });
  } catch (e) {}
  Module.arguments = args;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/persist");
  var settled = false;
  function settle(ok, why) {
    if (settled) return;
    settled = true;
    swarmtail.persistent = ok;
    if (!ok) console.warn("swarmtail: the store stays in memory: " + why);
    removeRunDependency("swarmtail-persist");
  }
  addRunDependency("swarmtail-persist");
  try {
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
    FS.mount(IDBFS, {}, "/persist");
    FS.syncfs(true, function (err) { settle(!err, err ? String(err) : ""); });
    setTimeout(function () { settle(false, "IndexedDB did not answer"); }, 3000);
  } catch (e) {
    settle(false, String(e && e.message ? e.message : e));
  }
});

(function () {
  var queued = false, running = false, again = false;
  function writeBack() {
    queued = false;
    if (running) { again = true; return; }
    running = true;
    var upTo = swarmtail.commits;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) swarmtail.persistErrors++;
      else swarmtail.durable = Math.max(swarmtail.durable, upTo);
      if (again) { again = false; writeBack(); }
    });
  }
  Module.swarmtailPersist = function () {
    swarmtail.commits++;
    if (!swarmtail.persistent) { swarmtail.durable = swarmtail.commits; return; }
    if (!queued) { queued = true; setTimeout(writeBack, 0); }
  };
})();

Module.swarmtailFrame = function (ms) {
  if (swarmtail.frameCount++ === 0) {
    swarmtail.firstFrameMs = performance.now();
    // once: a window that keeps nothing tells the player (the game's text, its language)
    if (!swarmtail.persistent && Module.swarmtailShowNote) {
      try { Module.swarmtailShowNote(Module.ccall("swarmtail_text", "string", ["string"], ["store.not_kept"])); } catch (e) {}
    }
  }
  swarmtail.frameTimes.push(ms);
  if (swarmtail.frameTimes.length > 4000) swarmtail.frameTimes.splice(0, 2000);
};

swarmtail.report = function () {
  try { return JSON.parse(Module.ccall("swarmtail_report", "string", [], [])); } catch (e) { return null; }
};

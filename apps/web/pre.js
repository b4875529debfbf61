// Runs before the game's main(): the save folder on IndexedDB, the copy-out
// queue the engine's StorageSync calls, and the audio resume on first touch.

// Saves live under /saves, an IndexedDB-backed folder loaded before main()
// so the game reads the last stored progress at start-up.
var kSaveDir = '/saves';
Module['arguments'] = ['--data-dir', kSaveDir + '/CubeFlood'];

Module['cubefloodStorage'] = {
  busy: false,
  again: false,
  flushed: 0,
  failed: 0,
  // One IndexedDB transaction per copy, so a closed tab or a killed browser
  // keeps either the previous copy or this one. A flush asked for during a
  // copy is folded into one more copy after it.
  flush: function () {
    var self = this;
    if (self.busy) { self.again = true; return; }
    self.busy = true;
    FS.syncfs(false, function (err) {
      self.busy = false;
      if (err) { self.failed++; console.warn('saves: cannot write to IndexedDB:', err); } else { self.flushed++; }
      if (self.again) { self.again = false; self.flush(); }
    });
  },
  // True when every write the game made has been copied out.
  idle: function () { return !this.busy && !this.again; },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(kSaveDir);
  FS.mount(IDBFS, {}, kSaveDir);
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saves: cannot read IndexedDB; this run starts fresh:', err);
    removeRunDependency('saves');
  });
});

// Anything still queued goes out when the page is hidden (a closed tab, an
// app switch on a phone).
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module['cubefloodStorage'].busy === false) {
    Module['cubefloodStorage'].flush();
  }
});

// Browsers start audio suspended until the player touches the page, and a
// touch only counts as that at its end; a phone also suspends (Safari:
// interrupts) audio on a call or an app switch. Emscripten's OpenAL resumes
// only once, on the first touchstart. So every context the game makes is
// resumed on any touchend, pointerup, mousedown or key press that finds it
// stopped.
(function () {
  var Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  var contexts = [];
  function Tracked(options) {
    var ctx = options === undefined ? new Base() : new Base(options);
    contexts.push(ctx);
    return ctx;
  }
  Tracked.prototype = Base.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  function resumeAll() {
    contexts.forEach(function (ctx) { if (ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume(); });
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAll, {capture: true, passive: true});
  });
  Module['audioContexts'] = function () { return contexts.slice(); };
})();

// The game's own readout, as an object.
Module['cubefloodState'] = function () {
  return JSON.parse(UTF8ToString(Module['_cubeflood_state']()));
};

// A touch the browser cancels (a system gesture, a call) reaches the game as
// an ordinary finger lifted; it is told first, so the cancelled press is
// abandoned, not completed: a carried cube goes back to the tray.
document.addEventListener('touchcancel', function () {
  if (Module['_engine_touch_cancelled']) Module['_engine_touch_cancelled']();
}, {capture: true, passive: true});

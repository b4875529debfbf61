// Runs before the game's main(): which tab owns the save, the save folder on
// IndexedDB (checked before it is loaded), the copy-out queue the engine's
// StorageSync calls, and the audio resume on first touch.

// Saves live under /saves, an IndexedDB-backed folder loaded before main()
// so the game reads the last stored progress at start-up.
var kSaveDir = '/saves';
var kGameDir = kSaveDir + '/CubeFlood';
Module['arguments'] = ['--data-dir', kGameDir];

// One tab at a time owns the save: two tabs each writing back their own copy
// undo each other's progress. The lock says who owns it; the owner record in
// the store (no timestamp, so IDBFS never lists it) fences writes, so a tab
// that has not yet heard it lost the save cannot write over the new owner.
var kLockName = 'cubeflood-save:' + kGameDir;
var kOwnerKey = 'cubeflood:owner';
var kTakeOverFlag = 'cubeflood-take-over';

function SaveError(message) { this.name = 'SaveError'; this.message = message; }
SaveError.prototype = Object.create(Error.prototype);
function NotOwner() { return new SaveError('the game is open in another tab'); }

Module['cubefloodStorage'] = {
  busy: false,
  again: false,
  flushed: 0,
  failed: 0,
  refused: 0,     // flushes not made because another tab owns the save
  skipped: [],    // stored records the load could not use, by path
  owner: false,
  started: false, // the game has read the saves (main ran)
  token: String(Date.now()) + '-' + Math.random().toString(36).slice(2),
  readOnly: '',   // why writes are refused for this page's life
  // One IndexedDB transaction per copy, so a closed tab or a killed browser
  // keeps either the previous copy or this one. A flush asked for during a
  // copy is folded into one more copy after it.
  flush: function () {
    var self = this;
    if (!self.owner) { self.refused++; return; }
    if (self.readOnly) { self.Failed(self.readOnly); return; }
    if (self.busy) { self.again = true; return; }
    self.busy = true;
    var Done = function (err) {
      try {
        if (err instanceof SaveError && !self.owner) self.refused++;
        else if (err) self.Failed(err);
        else self.flushed++;
      } finally {
        self.busy = false;
        if (self.again) { self.again = false; self.flush(); }
      }
    };
    try {
      FS.syncfs(false, Done);
    } catch (e) {
      Done(e);
    }
  },
  Failed: function (err) {
    this.failed++;
    var reason = err && err.message ? err.message : String(err);
    console.warn('saves: cannot write to IndexedDB:', reason);
    Notice('Progress could not be saved: ' + reason);
  },
  // True when every write the game made has been copied out.
  idle: function () { return !this.busy && !this.again; },
};
var storage = Module['cubefloodStorage'];

// A line under the top panel that fades by itself or on a tap.
var noticeTimer = 0;
function Notice(text) {
  var line = document.getElementById('notice');
  if (!line) return;
  line.textContent = text;
  line.classList.add('shown');
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(function () { line.classList.remove('shown'); }, 6000);
}
document.addEventListener('click', function (e) {
  if (e.target && e.target.id === 'notice') e.target.classList.remove('shown');
});

function IsTime(t) { return t instanceof Date && isFinite(t.getTime()); }

// What makes a stored record unusable, or '' when IDBFS can load it.
function RecordProblem(value) {
  if (value === null || typeof value !== 'object') return 'not a file record';
  if (typeof value.mode !== 'number' || !isFinite(value.mode)) return 'no file mode';
  if (FS.isDir(value.mode)) return '';
  if (!FS.isFile(value.mode)) return 'neither a file nor a folder';
  if (!ArrayBuffer.isView(value.contents) && !Array.isArray(value.contents)) return 'no file contents';
  return '';
}

// Runs before the load, in one transaction: takes the store for this tab
// (the owner record), gives a usable record with a bad timestamp a fresh one,
// sets unusable records aside (kept, under their key, out of IDBFS's index)
// and puts back a missing folder record above stored files. Without the
// folder IDBFS fails the whole load, and the game's first flush would then
// write a fresh start over the stored saves.
function CheckStore(done) {
  IDBFS.getDB(kSaveDir, function (err, db) {
    if (err) return done(err);
    var finished = false;
    var Finish = function (e) { if (!finished) { finished = true; done(e); } };
    try {
      var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      var folders = {}, files = [];
      tx.oncomplete = function () { Finish(null); };
      tx.onerror = function (e) { e.preventDefault(); Finish(tx.error || new Error('the store cannot be checked')); };
      tx.onabort = function () { Finish(tx.error || new Error('the store check was aborted')); };
      store.put({token: storage.token, at: new Date().toISOString()}, kOwnerKey);
      store.openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (!cursor) {
          files.forEach(function (path) {
            for (var dir = PATH.dirname(path); dir.length > kSaveDir.length; dir = PATH.dirname(dir)) {
              if (folders[dir]) continue;
              folders[dir] = true;
              console.warn('saves: the folder record ' + dir + ' was missing; put back');
              store.put({timestamp: new Date(), mode: 16893 /* 040775 */}, dir);
            }
          });
          return;
        }
        var key = cursor.primaryKey, value = cursor.value;
        if (key !== kOwnerKey && !(value && value.damaged !== undefined)) {
          var ours = typeof key === 'string' && key.indexOf(kSaveDir + '/') === 0;
          var problem = ours ? RecordProblem(value) : 'outside ' + kSaveDir;
          if (problem) {
            console.warn('saves: skipped the stored record ' + key + ': ' + problem);
            storage.skipped.push(String(key));
            cursor.update({damaged: value, why: problem});
          } else {
            if (!IsTime(value.timestamp)) {
              console.warn('saves: the stored record ' + key + ' had a bad timestamp (' +
                String(value.timestamp).slice(0, 40) + '); given a new one');
              value.timestamp = new Date();
              cursor.update(value);
            }
            if (FS.isDir(value.mode)) folders[key] = true; else files.push(key);
          }
        }
        cursor.continue();
      };
    } catch (e) {
      Finish(e);
    }
  });
}

// IDBFS compares every stored timestamp as a Date, inside IndexedDB's own
// callbacks: one record with a string there threw, the copy never called
// back, and nothing was saved again. Records it cannot compare are left out
// of its listing (a flush then writes the game's copy over them), and the
// copy out is fenced by the owner record and reports any throw as a failure.
function PatchIdbfs() {
  var getRemoteSet = IDBFS.getRemoteSet;
  IDBFS.getRemoteSet = function (mount, callback) {
    getRemoteSet(mount, function (err, remote) {
      if (!err) {
        Object.keys(remote.entries).forEach(function (key) {
          if (IsTime(remote.entries[key].timestamp)) return;
          console.warn('saves: skipped the stored record ' + key + ': bad timestamp');
          delete remote.entries[key];
        });
      }
      callback(err, remote);
    });
  };
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function (src, dst, callback) {
    var called = false;
    var Once = function (err) { if (!called) { called = true; callback(err); } };
    try {
      if (dst.type === 'remote') WriteOut(src, dst, Once);
      else reconcile(src, dst, Once);
    } catch (e) {
      Once(e);
    }
  };
}

// IDBFS's copy out, made only while the owner record is this tab's, in the
// same transaction: a tab that took over wrote its own first, so it either
// read this copy or this copy is refused.
function WriteOut(local, remote, callback) {
  var Same = function (a, b) { return IsTime(a) && IsTime(b) && a.getTime() === b.getTime(); };
  var create = Object.keys(local.entries).filter(function (key) {
    var there = remote.entries[key];
    return !there || !Same(local.entries[key].timestamp, there.timestamp);
  });
  var remove = Object.keys(remote.entries).filter(function (key) { return !local.entries[key]; });
  if (!storage.owner) return callback(NotOwner());
  var tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
  var store = tx.objectStore(IDBFS.DB_STORE_NAME);
  var errored = false;
  var Fail = function (err) {
    if (!err || errored) return;
    errored = true;
    try { tx.abort(); } catch (e) { /* already over */ }
    callback(err);
  };
  tx.onerror = function (e) { e.preventDefault(); Fail(tx.error || (e.target && e.target.error) || new Error('the write failed')); };
  tx.onabort = function () { Fail(tx.error || new Error('the write was aborted')); };
  tx.oncomplete = function () { if (!errored) callback(null); };
  var owner = store.get(kOwnerKey);
  owner.onsuccess = function () {
    if (!owner.result || owner.result.token !== storage.token) {
      LostOwnership();
      return Fail(NotOwner());
    }
    try {
      create.sort().forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) return Fail(err);
          IDBFS.storeRemoteEntry(store, path, entry, Fail);
        });
      });
      remove.sort().reverse().forEach(function (path) { IDBFS.removeRemoteEntry(store, path, Fail); });
    } catch (e) {
      Fail(e);
    }
  };
}

// The "open in another tab" screen, with its take-over button.
function ShowOtherTab(takeOver) {
  var screen = document.getElementById('othertab');
  if (!screen) return;
  screen.classList.add('shown');
  document.getElementById('takeover').onclick = function () {
    screen.classList.remove('shown');
    takeOver();
  };
}

function GainedOwnership() {
  storage.owner = true;
  var screen = document.getElementById('othertab');
  if (screen) screen.classList.remove('shown');
}

// Stops writing at once; the game, already running on what it read, is
// stopped, and taking the save back reloads the page to read the latest.
function LostOwnership() {
  if (!storage.owner) return;
  storage.owner = false;
  storage.again = false;
  console.warn('saves: another tab took the save; this one no longer writes');
  try { if (typeof Browser !== 'undefined' && Browser.mainLoop) Browser.mainLoop.pause(); } catch (e) { /* not started */ }
  if (Module['audioContexts']) Module['audioContexts']().forEach(function (c) { if (c.state === 'running') c.suspend(); });
  ShowOtherTab(function () {
    try { sessionStorage.setItem(kTakeOverFlag, '1'); } catch (e) { /* no session storage */ }
    location.reload();
  });
}

// Calls `then` once this tab owns the save, after the player asked to take
// it over if another tab had it.
function Own(then) {
  var steal = false;
  try { steal = sessionStorage.getItem(kTakeOverFlag) === '1'; sessionStorage.removeItem(kTakeOverFlag); } catch (e) { /* none */ }
  var Granted = function () { GainedOwnership(); then(); };
  if (navigator.locks && navigator.locks.request) {
    var held = false;
    var Request = function (options) {
      navigator.locks.request(kLockName, options, function (lock) {
        if (!lock) { ShowOtherTab(function () { Request({steal: true}); }); return undefined; }
        held = true;
        Granted();
        return new Promise(function () {});  // held for the page's life
      }).catch(function (e) {
        if (held && e && e.name === 'AbortError') { LostOwnership(); return; }
        console.warn('saves: the save lock failed:', e);
        // A page the browser gives no locks (an opaque origin) still plays;
        // the owner record still fences its copies.
        if (!held) { held = true; Granted(); }
      });
    };
    Request(steal ? {steal: true} : {ifAvailable: true});
    return;
  }
  if (typeof BroadcastChannel === 'undefined') { Granted(); return; }
  // No Web Locks: ask the other tabs on a channel; an owner answers, and a
  // tab that takes over tells it to let go.
  var channel = new BroadcastChannel(kLockName);
  var answered = false;
  channel.onmessage = function (e) {
    var kind = e.data && e.data.kind;
    if (kind === 'who' && storage.owner) channel.postMessage({kind: 'mine'});
    else if (kind === 'mine') answered = true;
    else if (kind === 'take' && storage.owner) LostOwnership();
  };
  var Take = function () { channel.postMessage({kind: 'take'}); Granted(); };
  if (steal) { Take(); return; }
  channel.postMessage({kind: 'who'});
  setTimeout(function () {
    if (answered) ShowOtherTab(Take); else Granted();
  }, 300);
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(kSaveDir);
  FS.mount(IDBFS, {}, kSaveDir);
  PatchIdbfs();
  addRunDependency('saves');
  // A tab that does not own the save does not start the game: it would read
  // saves the owner is about to change.
  Own(function () {
    CheckStore(function (checkErr) {
      if (checkErr) console.warn('saves: cannot check IndexedDB:', checkErr);
      FS.syncfs(true, function (err) {
        // Unchecked, the store has no owner record to fence the copies with.
        err = err || checkErr;
        if (err) {
          // What is stored may be fine; a fresh start must not be written over it.
          storage.readOnly = 'the stored saves could not be read (' + (err.message || err) + ')';
          console.warn('saves: cannot read IndexedDB; this run writes nothing:', err);
          Notice('Progress could not be saved: ' + storage.readOnly);
        }
        storage.started = true;
        removeRunDependency('saves');
      });
    });
  });
});

// Anything still queued goes out when the page is hidden (a closed tab, an
// app switch on a phone).
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && storage.busy === false) storage.flush();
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
    if (!Module['cubefloodStorage'].owner) return;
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

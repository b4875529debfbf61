// Runs before the game's main(), beside pre.js: a page that sleeps while it
// is hidden (loader.js shows the download before the game runs).

// A hidden page draws nothing and plays nothing: the frame loop pauses and
// every audio context the game made is suspended, then both come back as
// they were when the page is shown again.
(function () {
  var sleeping = [];
  var pausedHere = false;
  function Running() {
    var storage = Module['cubefloodStorage'];
    return !storage || (storage.started && storage.owner);
  }
  Module['cubefloodSleeping'] = false;
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    if (hidden === Module['cubefloodSleeping']) return;
    Module['cubefloodSleeping'] = hidden;
    var contexts = Module['audioContexts'] ? Module['audioContexts']() : [];
    if (hidden) {
      if (Running() && Module['pauseMainLoop']) {
        Module['pauseMainLoop']();
        pausedHere = true;
      }
      sleeping = contexts.filter(function (c) { return c.state === 'running'; });
      sleeping.forEach(function (c) { c.suspend(); });
    } else {
      // Only what this page stopped, and only while the tab still owns the
      // save: a tab that lost it stays silent and still, one that never ran has no loop.
      if (Running()) sleeping.forEach(function (c) { if (c.state === 'suspended') c.resume(); });
      sleeping = [];
      if (pausedHere && Running() && Module['resumeMainLoop']) Module['resumeMainLoop']();
      pausedHere = false;
    }
  });
})();

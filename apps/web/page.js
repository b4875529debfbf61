// Runs before the game's main(), beside pre.js: the loading bar while the
// game's data and code come down, and a page that sleeps while it is hidden.

// The loading bar: the data file's progress comes from the file packager's
// own count, the code's from its response, read as it arrives. It is shown
// until the game's first frame and is sized for a phone held upright.
(function () {
  // The game's gold on a light track over the sky the page is painted in.
  var kTrack = 'rgba(255,255,255,0.35)', kFill = '#ffc428';
  var box = document.createElement('div');
  box.id = 'loading';
  box.setAttribute('role', 'progressbar');
  box.setAttribute('aria-valuemin', '0');
  box.setAttribute('aria-valuemax', '100');
  box.style.cssText = 'position:fixed;left:50%;top:52%;transform:translateX(-50%);width:min(72vw,320px);' +
    'pointer-events:none;text-align:center;font:bold 16px sans-serif;color:#fff;text-shadow:0 2px 4px #0005;';
  var track = document.createElement('div');
  track.style.cssText = 'height:16px;border-radius:8px;background:' + kTrack + ';overflow:hidden;' +
    'box-shadow:inset 0 2px 3px rgba(44,48,76,0.25);';
  var fill = document.createElement('div');
  fill.style.cssText = 'height:100%;width:0%;border-radius:8px;background:' + kFill +
    ';box-shadow:inset 0 -3px 0 rgba(168,98,16,0.45);transition:width 0.15s linear;';
  var label = document.createElement('div');
  label.style.cssText = 'margin-top:8px;';
  track.appendChild(fill);
  box.appendChild(track);
  box.appendChild(label);
  function Attach() { if (document.body && !box.parentNode) document.body.appendChild(box); }
  if (document.body) Attach(); else document.addEventListener('DOMContentLoaded', Attach);

  var code = {loaded: 0, total: 0};
  // Read by the browser test: every fraction shown, with when, and when the bar went.
  var progress = Module['cubefloodLoading'] = {shown: [], doneAt: 0};

  function Fraction() {
    var loaded = code.loaded, total = code.total;
    var files = Module['dataFileDownloads'] || {};
    for (var url in files) { loaded += files[url].loaded; total += files[url].total; }
    return total > 0 ? Math.min(1, loaded / total) : 0;
  }
  function Show() {
    if (progress.doneAt) return;
    var f = Fraction();
    fill.style.width = (f * 100).toFixed(1) + '%';
    box.setAttribute('aria-valuenow', Math.round(f * 100));
    label.textContent = 'Loading ' + Math.round(f * 100) + '%';
    progress.shown.push({at: performance.now(), fraction: f});
  }
  function Done() {
    if (progress.doneAt) return;
    progress.doneAt = performance.now();
    if (box.parentNode) box.parentNode.removeChild(box);
  }

  // The code: the wasm's response is passed on as it arrives, counted on the way.
  var fetchBase = window.fetch;
  if (fetchBase && window.ReadableStream && window.Response) {
    window.fetch = function (resource, options) {
      var url = typeof resource === 'string' ? resource : (resource && resource.url) || '';
      var request = fetchBase.apply(this, arguments);
      if (!/\.wasm(\?|$)/.test(url)) return request;
      return request.then(function (response) {
        if (!response.ok || !response.body) return response;
        code.total = Number(response.headers.get('Content-Length')) || 0;
        var reader = response.body.getReader();
        var counted = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (part) {
              if (part.done) { controller.close(); return; }
              code.loaded += part.value.byteLength;
              Show();
              controller.enqueue(part.value);
            });
          },
          cancel: function (why) { return reader.cancel(why); },
        });
        return new Response(counted, {status: response.status, statusText: response.statusText, headers: response.headers});
      });
    };
  }

  // The data: the file packager reports each step through setStatus.
  var shellStatus = Module['setStatus'];
  Module['setStatus'] = function (text) {
    if (shellStatus) shellStatus(text);
    var status = document.getElementById('status');
    if (status) status.style.display = 'none';  // the bar says it
    Show();
  };
  Attach();
  Show();
  // The bar goes with the first frame the game draws.
  Module['preMainLoop'] = (function (base) {
    return function () {
      Done();
      return base ? base.apply(this, arguments) : undefined;
    };
  })(Module['preMainLoop']);
})();

// A hidden page draws nothing and plays nothing: the frame loop pauses and
// every audio context the game made is suspended, then both come back as
// they were when the page is shown again.
(function () {
  var sleeping = [];
  Module['cubefloodSleeping'] = false;
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    if (hidden === Module['cubefloodSleeping']) return;
    Module['cubefloodSleeping'] = hidden;
    var contexts = Module['audioContexts'] ? Module['audioContexts']() : [];
    if (hidden) {
      if (Module['pauseMainLoop']) Module['pauseMainLoop']();
      sleeping = contexts.filter(function (c) { return c.state === 'running'; });
      sleeping.forEach(function (c) { c.suspend(); });
    } else {
      sleeping.forEach(function (c) { if (c.state === 'suspended') c.resume(); });
      sleeping = [];
      if (Module['resumeMainLoop']) Module['resumeMainLoop']();
    }
  });
})();

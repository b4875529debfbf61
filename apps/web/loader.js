// Loads the game from its gzipped files: a plain static server sends them as
// they are, so the page unpacks them itself (a third of the bytes on the
// wire). It shows how far the download has got, then runs index.js and hands
// it the wasm and the data package, which it would otherwise fetch whole.
(function () {
  // A browser that cannot unpack gzip (Safari before 16.4) takes the files as they are.
  var packed = typeof DecompressionStream !== 'undefined';
  var kFiles = ['index.js', 'index.wasm', 'index.data'].map(function (f) { return packed ? f + '.gz' : f; });
  var sizes = kFiles.map(function () { return 0; });
  var got = kFiles.map(function () { return 0; });

  // The bar: the game's gold on a light track over the page's sky, sized for
  // a phone held upright, shown until the game's first frame.
  var box = document.createElement('div');
  box.id = 'loading';
  box.setAttribute('role', 'progressbar');
  box.setAttribute('aria-valuemin', '0');
  box.setAttribute('aria-valuemax', '100');
  box.style.cssText = 'position:fixed;left:50%;top:52%;transform:translateX(-50%);width:min(72vw,320px);' +
    'pointer-events:none;text-align:center;font:bold 16px sans-serif;color:#fff;text-shadow:0 2px 4px #0005;';
  var track = document.createElement('div');
  track.style.cssText = 'height:16px;border-radius:8px;background:rgba(255,255,255,0.35);overflow:hidden;' +
    'box-shadow:inset 0 2px 3px rgba(44,48,76,0.25);';
  var fill = document.createElement('div');
  fill.style.cssText = 'height:100%;width:0%;border-radius:8px;background:#ffc428;' +
    'box-shadow:inset 0 -3px 0 rgba(168,98,16,0.45);transition:width 0.15s linear;';
  var label = document.createElement('div');
  label.style.cssText = 'margin-top:8px;';
  track.appendChild(fill);
  box.appendChild(track);
  box.appendChild(label);
  document.body.appendChild(box);
  var status = document.getElementById('status');
  if (status) status.style.display = 'none';  // the bar says it
  // Read by the browser test: every fraction shown, with when, and when the bar went.
  var progress = Module['cubefloodLoading'] = {shown: [], doneAt: 0};

  var heard = 0;  // responses whose size is known: the bar only moves once all are
  var shown = 0;
  function ShowProgress() {
    if (progress.doneAt) return;
    var total = sizes.reduce(function (a, b) { return a + b; }, 0);
    var done = got.reduce(function (a, b) { return a + b; }, 0);
    var f = shown = heard === kFiles.length && total > 0 ? Math.max(shown, Math.min(1, done / total)) : 0;
    fill.style.width = (f * 100).toFixed(1) + '%';
    box.setAttribute('aria-valuenow', Math.round(f * 100));
    label.textContent = 'Loading ' + Math.round(f * 100) + '%';
    progress.shown.push({at: performance.now(), fraction: f});
  }
  ShowProgress();
  // The bar goes with the first frame the game draws.
  Module['preMainLoop'] = (function (base) {
    return function () {
      if (!progress.doneAt) {
        progress.doneAt = performance.now();
        if (box.parentNode) box.parentNode.removeChild(box);
      }
      return base ? base.apply(this, arguments) : undefined;
    };
  })(Module['preMainLoop']);

  // The file's bytes, counted as they arrive.
  function Download(i) {
    return fetch(kFiles[i]).then(function (response) {
      if (!response.ok) throw new Error(kFiles[i] + ': HTTP ' + response.status);
      sizes[i] = Number(response.headers.get('Content-Length')) || 0;
      ++heard;
      if (!response.body || !sizes[i]) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      function Next() {
        return reader.read().then(function (step) {
          if (step.done) return new Blob(chunks).arrayBuffer();
          chunks.push(step.value);
          got[i] += step.value.byteLength;
          ShowProgress();
          return Next();
        });
      }
      return Next();
    });
  }

  // A server that labels .gz files as gzip-encoded has had the browser unpack them already.
  function Unpack(bytes) {
    if (!packed) return Promise.resolve(bytes);
    var head = new Uint8Array(bytes, 0, Math.min(2, bytes.byteLength));
    if (head[0] !== 0x1f || head[1] !== 0x8b) return Promise.resolve(bytes);
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  function Failed(e) {
    console.error('the game could not be loaded:', e);
    if (box.parentNode) box.parentNode.removeChild(box);
    if (status) {
      status.textContent = 'The game could not be loaded. Check the connection and reload.';
      status.style.display = 'block';
    }
  }

  Promise.all(kFiles.map(function (f, i) { return Download(i).then(Unpack); })).then(function (files) {
    Module['getPreloadedPackage'] = function (name) { return /index\.data$/.test(name) ? files[2] : null; };
    Module['instantiateWasm'] = function (imports, done) {
      WebAssembly.instantiate(files[1], imports).then(function (r) { done(r.instance, r.module); }, Failed);
      return {};
    };
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([files[0]], {type: 'text/javascript'}));
    document.body.appendChild(script);
  }, Failed);
})();

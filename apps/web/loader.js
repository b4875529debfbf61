// Loads the game from its gzipped files: a plain static server sends them as
// they are, so the page unpacks them itself (a third of the bytes on the
// wire). It shows how far the download has got, then runs index.js and hands
// it the wasm and the data package, which it would otherwise fetch whole.
(function () {
  // A browser that cannot unpack gzip (Safari before 16.4) takes the files as they are.
  var packed = typeof DecompressionStream !== 'undefined';
  var kFiles = ['index.js', 'index.wasm', 'index.data'].map(function (f) { return packed ? f + '.gz' : f; });
  var fill = document.getElementById('progress-fill');
  var sizes = kFiles.map(function () { return 0; });
  var got = kFiles.map(function () { return 0; });

  function ShowProgress() {
    var total = sizes.reduce(function (a, b) { return a + b; }, 0);
    var done = got.reduce(function (a, b) { return a + b; }, 0);
    if (fill && total > 0) fill.style.width = (100 * Math.min(1, done / total)).toFixed(1) + '%';
  }

  // The file's bytes, counted as they arrive.
  function Download(i) {
    return fetch(kFiles[i]).then(function (response) {
      if (!response.ok) throw new Error(kFiles[i] + ': HTTP ' + response.status);
      sizes[i] = Number(response.headers.get('Content-Length')) || 0;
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
    var status = document.getElementById('status');
    if (status) status.textContent = 'The game could not be loaded. Check the connection and reload.';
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

// The static server's path rule: a request names a file under the site
// folder or nothing, whatever its dots, encodings or slashes.
//   node tests/web/serve_test.mjs
import path from 'node:path';

import {FileFor} from '../../tools/webserve/serve.mjs';

const root = path.resolve('/srv/site');
const cases = [
  ['/', path.join(root, 'index.html')],
  ['/index.wasm?v=3', path.join(root, 'index.wasm')],
  ['/icons/icon-192.png#x', path.join(root, 'icons/icon-192.png')],
  ['/icons/', path.join(root, 'icons/index.html')],
  ['/a/../index.js', path.join(root, 'index.js')],
  ['/../secret', path.join(root, 'secret')],  // clamped at the root, never above it
  ['/%2e%2e/%2e%2e/etc/passwd', path.join(root, 'etc/passwd')],
  ['/..%2f..%2fetc%2fpasswd', path.join(root, 'etc/passwd')],
  ['//etc/passwd', path.join(root, 'etc/passwd')],
  ['/%00index.html', null],
  ['/%E0%A4%A', null],  // malformed escape
];
let passed = 0;
let failed = 0;
for (const [url, expected] of cases) {
  const got = FileFor(root, url);
  const inside = got === null || got.startsWith(root + path.sep);
  if (got === expected && inside) {
    passed++;
  } else {
    failed++;
    console.log(`FAIL ${url}: ${got}, expected ${expected}`);
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

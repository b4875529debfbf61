// Start-up of the web build against the desktop game, to the first drawn
// frame and to the first frame whose level takes a drag, and the bytes a
// first visit and a reload move over the wire (counted at the server, the
// service worker's own fetches included). Not a test: it prints medians
// (min .. max) of N runs, unthrottled and on a 10 Mbit/s link with 60 ms of
// latency (a phone on a fair mobile network).
//   node bench/web_startup_probe.mjs [--runs N] [--site build/web] [--desktop PATH]
// Web: headless Chromium (software WebGL) at phone size, timed from the
// navigation's start to the page's performance marks; "cold" is a new profile
// (nothing cached), "warm" a reload of it (HTTP cache and service worker).
// Desktop: the game in a real window on a private Xvfb display (Mesa's
// llvmpipe), timed from its launch to the lines it prints at those moments
// when CUBEFLOOD_REPORT_FIRST_PRESENT is set.
import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import * as B from '../tests/web/Browser.mjs';
import {Serve} from '../tools/webserve/serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
};
const runs = Math.max(1, Number(arg('--runs', '5')));
const site = path.resolve(arg('--site', path.join(repo, 'build/web')));
// The web build is a release build: so is what it is compared with.
const desktop = arg('--desktop', [path.join(repo, 'build/release/bin/cubeflood')].find(existsSync));
const kThrottle = {offline: false, latency: 60, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8};
const kFirstFrame = 'window: first frame presented';
const kLevelReady = 'game: level accepts input';
const kTimeoutMs = 120000;

function Summary(values) {
  const v = [...values].sort((a, b) => a - b);
  const mid = v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
  return `${mid.toFixed(0).padStart(6)} ms (${v[0].toFixed(0)} .. ${v[v.length - 1].toFixed(0)})`;
}

async function Marks(page) {
  await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0,
    {timeout: kTimeoutMs, polling: 'raf'}, kLevelReady);
  return page.evaluate((names) => names.map((n) => performance.getEntriesByName(n)[0].startTime), [kFirstFrame, kLevelReady]);
}

async function WebRuns(chromium, throttle) {
  const server = await Serve(site, 0);
  let sent = 0;  // bytes the server wrote, headers included
  const open = new Set();
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => { sent += socket.bytesWritten; open.delete(socket); });
  });
  const onWire = () => sent + [...open].reduce((n, s) => n + s.bytesWritten, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const cold = [[], []], warm = [[], []], bytes = [[], []];
  for (let i = 0; i < runs; i++) {
    const profile = B.NewProfile();
    const browser = await B.Launch(chromium, profile);
    try {
      const page = await browser.newPage();
      await page.setViewport(B.kPhone);
      if (throttle) {
        const cdp = await page.target().createCDPSession();
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', kThrottle);
      }
      let before = onWire();
      await page.goto(url);
      (await Marks(page)).forEach((t, k) => cold[k].push(t));
      // Let the service worker finish caching before the warm load: its bytes are the first visit's.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await new Promise((r) => setTimeout(r, 500));
      bytes[0].push(onWire() - before);
      before = onWire();
      await page.reload();
      (await Marks(page)).forEach((t, k) => warm[k].push(t));
      bytes[1].push(onWire() - before);
    } finally {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    }
  }
  server.close();
  return {cold, warm, bytes};
}

function Megabytes(values) {
  const v = [...values].sort((a, b) => a - b);
  return `${(v[Math.floor(v.length / 2)] / 1e6).toFixed(2)} MB`;
}

function StartXvfb() {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      {stdio: ['ignore', 'pipe', 'ignore']});
    x.once('error', reject);
    x.stdout.once('data', (d) => resolve({process: x, display: `:${String(d).trim()}`}));
  });
}

function DesktopRun(display) {
  const data = mkdtempSync(path.join(tmpdir(), 'cubeflood-probe-'));
  return new Promise((resolve, reject) => {
    const start = process.hrtime.bigint();
    const game = spawn(desktop, ['--size', `${B.kPhone.width}x${B.kPhone.height}`, '--data-dir', data], {
      env: {...process.env, DISPLAY: display, CUBEFLOOD_REPORT_FIRST_PRESENT: '1'},
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    const at = {};
    let text = '';
    game.stderr.on('data', (d) => {
      text += d;
      for (const name of [kFirstFrame, kLevelReady])
        if (!(name in at) && text.includes(name)) at[name] = Number(process.hrtime.bigint() - start) / 1e6;
      if (kLevelReady in at) game.kill();
    });
    game.once('error', reject);
    game.once('exit', () => {
      rmSync(data, {recursive: true, force: true});
      if (kLevelReady in at) resolve([at[kFirstFrame], at[kLevelReady]]);
      else reject(new Error(`the desktop game stopped before its level took input:\n${text}`));
    });
  });
}

const chromium = B.FindChromium();
if (!existsSync(path.join(site, 'index.html')) || !chromium) {
  console.error('web_startup_probe: needs build/web (scripts/web.sh --build) and chromium on PATH');
  process.exit(1);
}
console.log(`${runs} runs; phone viewport ${B.kPhone.width}x${B.kPhone.height} at ${B.kPhone.deviceScaleFactor}x`);
for (const throttle of [false, true]) {
  const web = await WebRuns(chromium, throttle);
  const link = throttle ? '10 Mbit/s, 60 ms' : 'loopback';
  console.log(`web cold (${link})  first frame ${Summary(web.cold[0])}   level takes input ${Summary(web.cold[1])}   ${Megabytes(web.bytes[0])} on the wire`);
  console.log(`web warm (${link})  first frame ${Summary(web.warm[0])}   level takes input ${Summary(web.warm[1])}   ${Megabytes(web.bytes[1])} on the wire`);
}
if (!desktop) {
  console.log('desktop: no release game to compare with (cmake --preset release && cmake --build --preset release)');
} else {
  const xvfb = await StartXvfb();
  try {
    const d = [[], []];
    for (let i = 0; i < runs; i++) (await DesktopRun(xvfb.display)).forEach((t, k) => d[k].push(t));
    console.log(`desktop       first frame ${Summary(d[0])}   level takes input ${Summary(d[1])}   (${path.relative(repo, desktop)}, Xvfb + llvmpipe)`);
  } finally {
    xvfb.process.kill();
  }
}

// The web build in a phone's browser: headless Chromium at 390 x 844 with
// touch. Loads the page, taps to start (which must wake the audio), drags the
// tray's cube onto a tile with touch events, waits for the outcome, takes a
// screenshot, collects the win, then reloads, reloads offline, and kills and
// restarts the browser, and expects the stored level and coins back each time.
// Before that, in a browser of its own: the loading bar on a slow link, the
// game drawing the page's top rows on two phone sizes, navigator.vibrate on a
// drop only while the vibration switch is on, and no frames while hidden.
//   node tests/web/browser_test.mjs [--site build/web] [--out build/web-test]
// Exits 77 (CTest's skip) with the reason when there is no build/web, no
// Chromium or no puppeteer-core to test with.
import {existsSync, mkdirSync, rmSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const kSkip = 77;
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
};
const site = path.resolve(arg('--site', path.join(repo, 'build/web')));
const out = path.resolve(arg('--out', path.join(repo, 'build/web-test')));

function Skip(why) {
  console.log(`web test skipped: ${why}`);
  process.exit(kSkip);
}
if (!existsSync(path.join(site, 'index.html'))) Skip(`${site} has no build (scripts/web.sh --build makes one)`);
if (!existsSync(path.join(repo, 'node_modules/puppeteer-core'))) Skip('puppeteer-core is not installed (scripts/setup_web.sh)');
const B = await import('./Browser.mjs');
const chromium = B.FindChromium();
if (!chromium) Skip('no chromium on PATH (scripts/setup_web.sh installs Debian\'s)');
const {Serve} = await import('../../tools/webserve/serve.mjs');

// How long the software renderer may take for each step, generously.
const kLoadSeconds = 60;
const kStepSeconds = 20;
const kOutcomeSeconds = 60;
const kDragSteps = 12;

const {Check, Finish} = B.Checks();

const server = await Serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = B.NewProfile();
mkdirSync(out, {recursive: true});
const problems = [];
let browser = null;

async function OpenPage() {
  // Audio is allowed only after a touch, as on a phone.
  browser = await B.Launch(chromium, profile, ['--autoplay-policy=user-gesture-required']);
  const page = await browser.newPage();
  await page.setViewport(B.kPhone);
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  // The window library's touch handler asks to cancel every touch event; on a
  // touchcancel, which cannot be cancelled, Chrome says so as an error. Harmless.
  const kCancelNotice = 'Ignored attempt to cancel a touchcancel event';
  page.on('console', (m) => {
    if (m.type() === 'error' && !m.text().startsWith(kCancelNotice)) problems.push(`console error: ${m.text()}`);
  });
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  await page.goto(url);
  return page;
}

const ready = (s) => s.acceptsInput;

async function Play(page) {
  const start = await B.WaitForState(page, ready, kLoadSeconds);
  if (!Check('the page loads and its level takes input', start !== null)) return null;
  const fills = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const b = c.getBoundingClientRect();
    return {css: [b.width, b.height], pixels: [c.width, c.height], view: [innerWidth, innerHeight],
      scroll: document.scrollingElement.scrollHeight - innerHeight};
  });
  Check('the canvas fills the screen at the device pixel ratio, nothing scrolls',
    fills.css[0] === fills.view[0] && fills.css[1] === fills.view[1] &&
    fills.pixels[0] === fills.view[0] * B.kPhone.deviceScaleFactor &&
    fills.pixels[1] === fills.view[1] * B.kPhone.deviceScaleFactor && fills.scroll <= 0, JSON.stringify(fills));

  const blank = await B.ToPage(page, {x: 0.5, y: 0.56});  // the "tap to play" line, off the board and tray
  await page.touchscreen.tap(blank.x, blank.y);
  await B.Frames(page, 5);
  const states = () => page.evaluate(() => Module.audioContexts().map((c) => c.state));
  const started = await states();
  // Headless Chromium starts audio unasked; a phone suspends it until a touch
  // and again on a call or an app switch, which the next touch must undo.
  await page.evaluate(() => Promise.all(Module.audioContexts().map((c) => c.suspend())));
  const suspended = await states();
  await page.touchscreen.tap(blank.x, blank.y);
  await B.Frames(page, 10);
  const resumed = await states();
  Check('a touch wakes suspended audio, the first time and later', started.length > 0 &&
    started.every((s) => s === 'running') && suspended.every((s) => s === 'suspended') &&
    resumed.every((s) => s === 'running'), `${started} / ${suspended} / ${resumed}`);

  const state = await B.State(page);
  const tile = state.emptyTiles.find((t) => t.x === 1 && t.y === 1) ?? state.emptyTiles[0];
  const from = await B.ToPage(page, state.tray[0].at);
  const to = await B.ToPage(page, tile.drop);

  // The same drag, taken away by the system at the end (a gesture, a call):
  // the cube goes back to the tray, the tile stays empty.
  const cdp = await page.createCDPSession();
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
    {type, touchPoints: p ? [{x: p.x, y: p.y, id: 0}] : []});
  await touch('touchStart', from);
  await B.Frames(page, 3);
  for (let i = 1; i <= kDragSteps; i++) {
    await touch('touchMove', {x: from.x + (to.x - from.x) * i / kDragSteps, y: from.y + (to.y - from.y) * i / kDragSteps});
    await B.Frames(page, 2);
  }
  await touch('touchCancel');
  await B.Frames(page, 30);
  const cancelled = await B.State(page);
  Check('a cancelled touch drag leaves the tile empty and the cube in the tray',
    cancelled.emptyTiles.some((t) => t.x === tile.x && t.y === tile.y) && cancelled.tray.length === state.tray.length,
    JSON.stringify({tray: cancelled.tray.length, before: state.tray.length}));
  await cdp.detach();

  await TouchDrag(page, from, to);
  const placed = await B.WaitForState(page,
    (s) => !s.emptyTiles.some((t) => t.x === tile.x && t.y === tile.y), kStepSeconds);
  Check(`a touch drag puts the tray cube on tile ${tile.x},${tile.y}`, placed !== null);

  const outcome = await B.WaitForState(page, (s) => s.outcome !== 'none', kOutcomeSeconds);
  if (!Check('the round reaches its outcome, a win', outcome?.outcome === 'win', outcome?.outcome)) return null;
  const collect = await B.WaitForState(page, (s) => s.victoryButton, kStepSeconds);
  await B.Frames(page, 10);
  const shot = path.join(out, 'outcome.png');
  await page.screenshot({path: shot});
  console.log(`screenshot: ${shot}`);
  if (!Check('the victory screen shows its button', collect !== null)) return null;
  const button = await B.ToPage(page, collect.victoryButton);
  await page.touchscreen.tap(button.x, button.y);
  // Stored once the next level is up and takes input.
  const won = await B.WaitForState(page,
    (s) => s.level > start.level && s.coins > start.coins && s.acceptsInput, kOutcomeSeconds);
  Check('collecting stores the win (level and coins up)', won !== null, won ? `level ${won.level}, coins ${won.coins}` : '');
  const flushed = await page.waitForFunction(
    () => Module.cubefloodStorage.idle() && Module.cubefloodStorage.flushed > 0, {timeout: kStepSeconds * 1000})
    .then(() => true, () => false);
  Check('every save is flushed to IndexedDB', flushed &&
    (await page.evaluate(() => Module.cubefloodStorage.failed)) === 0);
  return won ?? null;
}

// The page as the screen shows it, in device pixels: how many of its top rows
// hold a pixel of the bare sky the page and the camera are cleared to.
async function SkyRowsAtTop(page) {
  const shot = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (b64) => {
    const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
    const image = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const rows = Math.min(image.height, 240);
    const px = g.getImageData(0, 0, image.width, rows).data;
    let band = 0;
    for (let y = 0; y < rows; y++) {
      let sky = false;
      for (let x = 0; x < image.width && !sky; x++) {
        const i = (y * image.width + x) * 4;
        sky = Math.abs(px[i] - 0x8c) <= 2 && Math.abs(px[i + 1] - 0xbd) <= 2 && Math.abs(px[i + 2] - 0xf2) <= 2;
      }
      if (sky) band = y + 1;
    }
    return band;
  }, shot);
}

// A touch drag from one page point to another, in steps, a frame or two apart.
async function TouchDrag(page, from, to) {
  await page.touchscreen.touchStart(from.x, from.y);
  await B.Frames(page, 3);
  for (let i = 1; i <= kDragSteps; i++) {
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / kDragSteps, from.y + (to.y - from.y) * i / kDragSteps);
    await B.Frames(page, 2);
  }
  await page.touchscreen.touchEnd();
}

async function TapControl(page, name) {
  const s = await B.WaitForState(page, (st) => st.controls && st.controls[name], kStepSeconds);
  if (!s) return false;
  const at = await B.ToPage(page, s.controls[name]);
  await page.touchscreen.tap(at.x, at.y);
  await B.Frames(page, 20);
  return true;
}

// Drops the tray's first cube on an empty tile; how many vibrations the page asked for by then.
async function DropAndCountVibrations(page) {
  const state = await B.WaitForState(page, (st) => st.acceptsInput && st.tray.length > 0, kLoadSeconds);
  if (!state) return null;
  const before = await page.evaluate(() => window.vibrations.length);
  const tile = state.emptyTiles[0];
  await TouchDrag(page, await B.ToPage(page, state.tray[0].at), await B.ToPage(page, tile.drop));
  const placed = await B.WaitForState(page, (st) => !st.emptyTiles.some((t) => t.x === tile.x && t.y === tile.y), kStepSeconds);
  if (!placed) return null;
  await B.Frames(page, 5);
  return page.evaluate((n) => window.vibrations.slice(n), before);
}

async function PageBehaviour() {
  const ownProfile = B.NewProfile();
  const own = await B.Launch(chromium, ownProfile, ['--autoplay-policy=user-gesture-required']);
  try {
    const manifest = await (await fetch(`${url}manifest.webmanifest`)).json();
    Check('the manifest asks for portrait', manifest.orientation === 'portrait', manifest.orientation);

    // A first visit on a slow phone link: nothing cached, 10 Mbit/s, 60 ms.
    const page = await own.newPage();
    await page.setViewport(B.kPhone);
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    // Every vibration the page asks for, as the page's own call made it.
    await page.evaluateOnNewDocument(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    await cdp.send('Network.emulateNetworkConditions',
      {offline: false, latency: 60, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8});
    await page.goto(url);
    const seenBar = await page.waitForFunction(() => {
      const bar = document.getElementById('loading');
      if (!bar) return null;
      const r = bar.getBoundingClientRect();
      return {width: r.width, left: r.left, right: r.right, height: r.height};
    }, {timeout: kLoadSeconds * 1000}).then((h) => h.jsonValue(), () => null);
    if (seenBar) {
      await page.waitForFunction(() => Module.cubefloodLoading?.shown.some((p) => p.fraction > 0.3),
        {timeout: kLoadSeconds * 1000}).catch(() => {});
      const shot = path.join(out, 'loading.png');
      await page.screenshot({path: shot}).catch(() => {});
      console.log(`screenshot: ${shot}`);
    }
    const loaded = await B.WaitForState(page, ready, kLoadSeconds * 3);
    const loading = await page.evaluate(() => Module.cubefloodLoading);
    const partial = loading.shown.filter((p) => p.fraction > 0 && p.fraction < 1 && p.at < loading.doneAt);
    const rising = partial.every((p, i) => i === 0 || p.fraction >= partial[i - 1].fraction);
    Check('on a slow link a loading bar fills before the first frame, inside a phone\'s width', seenBar !== null &&
      seenBar.left >= 0 && seenBar.right <= B.kPhone.width && partial.length >= 5 && rising && loading.doneAt > 0 &&
      loaded !== null && (await page.$('#loading')) === null,
      JSON.stringify({bar: seenBar, steps: partial.length, last: partial.at(-1)?.fraction, rising}));
    await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await cdp.detach();

    // The game draws the whole page, its top rows too, on a 6.1" and a 6.7" phone.
    for (const size of [{width: 390, height: 844}, {width: 430, height: 932}]) {
      await page.setViewport({...B.kPhone, ...size});
      await B.WaitForState(page, ready, kStepSeconds);
      await B.Frames(page, 20);
      const band = await SkyRowsAtTop(page);
      const shot = path.join(out, `page_${size.width}x${size.height}.png`);
      await page.screenshot({path: shot});
      console.log(`screenshot: ${shot}`);
      Check(`at ${size.width}x${size.height} the game draws the page's top rows`, band === 0, `${band} rows of bare sky`);
    }
    await page.setViewport(B.kPhone);
    await B.WaitForState(page, ready, kStepSeconds);

    // Vibration: a drop buzzes with the switch on and not with it off.
    const blank = await B.ToPage(page, {x: 0.5, y: 0.56});
    await page.touchscreen.tap(blank.x, blank.y);
    await B.Frames(page, 5);
    const on = (await B.State(page)).vibration;
    const buzzed = await DropAndCountVibrations(page);
    Check('with vibration on, a drop calls navigator.vibrate', on === 1 && buzzed !== null && buzzed.length > 0,
      JSON.stringify(buzzed));
    const steps = [];
    for (const name of ['retryButton', 'settingsButton', 'b_vibImage', 'exitButton']) {
      if (!(await TapControl(page, name))) {
        steps.push(`no ${name} among ${Object.keys((await B.State(page)).controls)}`);
        break;
      }
    }
    const switched = steps.length === 0;
    const off = (await B.State(page)).vibration;
    const silent = await DropAndCountVibrations(page);
    Check('with vibration switched off, a drop does not', switched && off === 0 && silent !== null && silent.length === 0,
      JSON.stringify({steps, off, calls: silent}));

    // Hidden: no frames and no sound until shown again.
    const setVisibility = (state) => page.evaluate((v) => {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => v});
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => v === 'hidden'});
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await page.touchscreen.tap(blank.x, blank.y);  // wakes the audio
    await B.Frames(page, 10);
    await setVisibility('hidden');
    await B.Frames(page, 2);
    const hiddenAt = (await B.State(page)).frames;
    await B.Frames(page, 60);
    const hiddenLater = (await B.State(page)).frames;
    const asleep = await page.evaluate(() => Module.audioContexts().map((c) => c.state));
    await setVisibility('visible');
    await B.Frames(page, 30);
    const shownLater = (await B.State(page)).frames;
    const awake = await page.evaluate(() => Module.audioContexts().map((c) => c.state));
    Check('a hidden page draws no frame and its audio sleeps; shown, both come back',
      hiddenLater === hiddenAt && shownLater > hiddenLater && asleep.length > 0 &&
      asleep.every((st) => st === 'suspended') && awake.every((st) => st === 'running'),
      JSON.stringify({hiddenAt, hiddenLater, shownLater, asleep, awake}));
  } finally {
    await own.close().catch(() => {});
    rmSync(ownProfile, {recursive: true, force: true});
  }
}

async function Progress(page) {
  const s = await B.WaitForState(page, ready, kLoadSeconds);
  return s ? {level: s.level, coins: s.coins} : null;
}

try {
  await PageBehaviour();
  let page = await OpenPage();
  const won = await Play(page);
  if (won) {
    const expected = JSON.stringify({level: won.level, coins: won.coins});
    await page.reload();
    const reloaded = await Progress(page);
    Check('a reload finds the stored level and coins', JSON.stringify(reloaded) === expected,
      `${JSON.stringify(reloaded)}, stored ${expected}`);

    // Installed: the service worker has the whole build, so the game starts
    // with the network gone.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload();
    const offline = await Progress(page);
    Check('offline, the service worker starts the game with its saves', JSON.stringify(offline) === expected,
      JSON.stringify(offline));
    await page.setOfflineMode(false);

    // A killed browser gets no chance to write anything more.
    browser.process().kill('SIGKILL');
    await new Promise((r) => browser.process().once('exit', r));
    page = await OpenPage();
    const restarted = await Progress(page);
    Check('a killed and restarted browser finds them too', JSON.stringify(restarted) === expected,
      `${JSON.stringify(restarted)}, stored ${expected}`);
  }
  Check('no page error, console error or failed request', problems.length === 0, problems.join('; '));
} catch (e) {
  Check('the browser session ran to its end', false, e.stack);
} finally {
  await browser?.close().catch(() => {});
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
Finish();

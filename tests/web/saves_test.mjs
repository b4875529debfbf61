// The web build's saves under attack, in headless Chromium: two tabs of the
// game on one save (with Web Locks and without, on the BroadcastChannel
// handshake), a malformed record and a missing folder record in IndexedDB,
// a load that fails, and an IndexedDB that refuses a write. Each case runs in
// its own browser context, so each has an origin's storage of its own.
//   node tests/web/saves_test.mjs [--site build/web] [--out build/web-test]
// Exits 77 (CTest's skip) with the reason when there is nothing to test with.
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
  console.log(`web saves test skipped: ${why}`);
  process.exit(kSkip);
}
if (!existsSync(path.join(site, 'index.html'))) Skip(`${site} has no build (scripts/web.sh --build makes one)`);
if (!existsSync(path.join(repo, 'node_modules/puppeteer-core'))) Skip('puppeteer-core is not installed (scripts/setup_web.sh)');
const B = await import('./Browser.mjs');
const chromium = B.FindChromium();
if (!chromium) Skip('no chromium on PATH (scripts/setup_web.sh installs Debian\'s)');
const {Serve} = await import('../../tools/webserve/serve.mjs');

const kLoadSeconds = 60;
const kScreenSeconds = 10;
const kFile = 0o100666;
const kFolder = 0o40775;
const kGame = '/saves/CubeFlood';

const {Check, Finish} = B.Checks();

const server = await Serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = B.NewProfile();
mkdirSync(out, {recursive: true});
const browser = await B.Launch(chromium, profile);
const problems = [];

// A tab of the game in `context`; `before` runs in the page before any of its
// scripts (to take an API away or break one).
async function Open(context, before = null, arg = null) {
  const page = await context.newPage();
  // The saves do not care for the pixel ratio; the software renderer is
  // much quicker at one.
  await page.setViewport({...B.kPhone, deviceScaleFactor: 1});
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  if (before) await page.evaluateOnNewDocument(before, arg);
  await page.goto(url);
  return page;
}

// A page on the game's origin that is not the game, to seed its storage.
async function OriginPage(context) {
  const page = await context.newPage();
  await page.goto(`${url}manifest.webmanifest`);
  return page;
}

async function Progress(page) {
  const s = await B.WaitForState(page, (s) => s.acceptsInput, kLoadSeconds);
  return s ? {level: s.level, coins: s.coins} : null;
}

const OtherTabScreen = (page, seconds = kScreenSeconds) =>
  page.waitForSelector('#othertab.shown', {visible: true, timeout: seconds * 1000}).then(() => true, () => false);
const Storage = (page) => page.evaluate(() => {
  const s = Module.cubefloodStorage;
  return {flushed: s.flushed, failed: s.failed, busy: s.busy, started: !!Module.calledRun};
});
// A phone's app switch: the page is hidden, then shown again.
async function HideAndShow(page) {
  await page.evaluate(() => {
    for (const state of ['hidden', 'visible']) {
      Object.defineProperty(document, 'visibilityState', {value: state, configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }
  });
  await new Promise((r) => setTimeout(r, 500));
  await page.waitForFunction(() => Module.cubefloodStorage.idle(), {timeout: 5000}).catch(() => {});
}
const Same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// What a won game leaves in the store, for the load cases.
let wonStore = null;
let wonProgress = null;

async function TwoTabs(withLocks) {
  const how = withLocks ? 'Web Locks' : 'no Web Locks';
  const context = await browser.createBrowserContext();
  const noLocks = withLocks ? null : () => { delete Navigator.prototype.locks; };
  try {
    const a = await Open(context, noLocks);
    if (!Check(`${how}: the first tab loads`, (await Progress(a)) !== null)) return;
    const b = await Open(context, noLocks);
    const blocked = await OtherTabScreen(b);
    if (withLocks && blocked) await b.screenshot({path: path.join(out, 'other-tab.png')});
    Check(`${how}: a second tab shows the other-tab screen and does not start the game`,
      blocked && !(await Storage(b)).started, JSON.stringify(await Storage(b)));

    // Only the tab in front draws frames and takes touches.
    await a.bringToFront();
    const won = await B.Win(a);
    if (!Check(`${how}: a win in the first tab is stored`, won !== null)) return;
    const stored = await B.ReadStore(a);
    await HideAndShow(b);
    Check(`${how}: hiding and showing the second tab writes nothing`,
      Same(await B.ReadStore(a), stored) && (await Storage(b)).flushed === 0);

    await b.bringToFront();
    await b.click('#takeover').catch(() => {});
    const took = await Progress(b);
    Check(`${how}: the second tab takes over with the first tab's win`, Same(took, won),
      `${JSON.stringify(took)}, won ${JSON.stringify(won)}`);
    Check(`${how}: the first tab shows the other-tab screen`, await OtherTabScreen(a));

    // The first tab's game asks for copies after it lost the save: one as it
    // would with the loss known, one as if the news had not arrived yet.
    await b.waitForFunction(() => Module.cubefloodStorage.idle(), {timeout: 5000}).catch(() => {});
    const taken = await B.ReadStore(b);
    await a.evaluate(() => {
      FS.writeFile('/saves/CubeFlood/stale.txt', 'from the old tab');
      Module.cubefloodStorage.flush();
    });
    await a.bringToFront();
    await HideAndShow(a);
    await a.evaluate(() => {
      Module.cubefloodStorage.owner = true;
      Module.cubefloodStorage.flush();
    });
    await a.waitForFunction(() => Module.cubefloodStorage.idle(), {timeout: 5000}).catch(() => {});
    const after = await B.ReadStore(b);
    Check(`${how}: the tab that lost the save writes nothing, even before it hears so`, Same(after, taken),
      Object.keys(after).filter((k) => !Same(after[k], taken[k])).join(', '));
    await b.bringToFront();
    await b.reload();
    const reloaded = await Progress(b);
    Check(`${how}: the win is still there after a reload`, Same(reloaded, won), JSON.stringify(reloaded));
    if (withLocks) {
      await b.waitForFunction(() => Module.cubefloodStorage.idle(), {timeout: 5000}).catch(() => {});
      wonStore = await B.ReadStore(b);
      wonProgress = won;
    }
  } finally {
    await context.close();
  }
}

// One analytics record with a string for its timestamp and one file record
// with no contents, as a damaged or foreign write leaves them: the rest is
// loaded, the unusable one is set aside, the saves are written after them,
// and a write IndexedDB refuses is told to the player and counted.
async function BadRecord() {
  const context = await browser.createBrowserContext();
  try {
    const seed = await OriginPage(context);
    await B.WriteStore(seed, {
      [kGame]: {timestamp: Date.now(), mode: kFolder},
      [`${kGame}/analytics.jsonl`]: {timestamp: 'yesterday', mode: kFile,
        contents: [...Buffer.from('{"event":"old"}\n')]},
      // A file record with nothing in it: IDBFS's load would fail on it.
      [`${kGame}/notes.txt`]: {timestamp: Date.now(), mode: kFile},
    });
    await seed.close();
    const page = await Open(context);
    const won = await B.Win(page);
    const store = await B.ReadStore(page);
    const prefs = store[`${kGame}/prefs.sqlite`];
    const skipped = await page.evaluate(() => Module.cubefloodStorage.skipped);
    Check('records with a string timestamp and with no contents: the game plays, and its win reaches IndexedDB',
      won !== null && prefs && typeof prefs.timestamp === 'number' && (await Storage(page)).failed === 0 &&
      Same(skipped, [`${kGame}/notes.txt`]) && store[`${kGame}/notes.txt`]?.damaged === true,
      JSON.stringify({won, storage: await Storage(page), prefs: prefs ? prefs.timestamp : null, skipped}));

    const failedBefore = (await Storage(page)).failed;
    await page.evaluate(() => {
      window.realTransaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function () {
        throw new DOMException('the disk is full', 'QuotaExceededError');
      };
    });
    await HideAndShow(page);
    const notice = await page.evaluate(() => {
      const n = document.getElementById('notice');
      return n && n.classList.contains('shown') && getComputedStyle(n).display !== 'none' ? n.textContent : '';
    });
    const counted = (await Storage(page)).failed;
    Check('a write IndexedDB refuses shows a notice and is counted',
      notice.startsWith('Progress could not be saved:') && counted === failedBefore + 1, `"${notice}", failed ${counted}`);
    await page.screenshot({path: path.join(out, 'save-failed.png')});

    await page.evaluate(() => { IDBDatabase.prototype.transaction = window.realTransaction; });
    const flushed = (await Storage(page)).flushed;
    await page.evaluate(() => FS.writeFile('/saves/CubeFlood/later.txt', 'later'));
    await HideAndShow(page);
    const later = await Storage(page);
    Check('after the failure the next copy goes out', later.flushed === flushed + 1 && !later.busy,
      JSON.stringify(later));
  } finally {
    await context.close();
  }
}

// The stored saves of a won game, loaded in ways that go wrong: the page
// must not write a fresh start over them.
const kLoadCases = [
  {name: 'the folder record is missing', drop: kGame, keepsProgress: true},
  // IDBFS's listing of the store throws once; the page's own check does not use it.
  {name: 'reading the store fails', breakRead: true, keepsProgress: false},
];

async function BrokenLoad(c) {
  const context = await browser.createBrowserContext();
  try {
    const records = {...wonStore};
    if (c.drop) delete records[c.drop];
    const seed = await OriginPage(context);
    await B.WriteStore(seed, records);
    await seed.close();
    const breakRead = () => {
      const index = IDBObjectStore.prototype.index;
      let once = true;
      IDBObjectStore.prototype.index = function (...args) {
        if (once) { once = false; throw new DOMException('the store cannot be read', 'UnknownError'); }
        return index.apply(this, args);
      };
    };
    const page = await Open(context, c.breakRead ? breakRead : null);
    const progress = await Progress(page);
    if (c.keepsProgress) {
      Check(`${c.name}: the game starts with the stored progress`, Same(progress, wonProgress),
        `${JSON.stringify(progress)}, stored ${JSON.stringify(wonProgress)}`);
    }
    await HideAndShow(page);
    // Kept: each stored file is still there, only grown (the log and the
    // analytics are appended to), never replaced by a fresh start's.
    const after = await B.ReadStore(page);
    const Kept = (k) => !records[k].contents ||
      Same(after[k]?.contents?.slice(0, records[k].contents.length), records[k].contents);
    const kept = Object.keys(records).every(Kept);
    const notice = await page.$eval('#notice', (n) => n.textContent).catch(() => '');
    Check(`${c.name}: the stored saves are not overwritten`, kept && (c.keepsProgress || notice !== ''),
      Object.keys(records).filter((k) => !Kept(k)).join(', ') + ` "${notice}"`);
    if (c.keepsProgress) {
      await page.reload();
      Check(`${c.name}: a reload still finds the progress`, Same(await Progress(page), wonProgress));
    }
  } finally {
    await context.close();
  }
}

const started = Date.now();
async function Timed(name, run) {
  const at = Date.now();
  await run();
  console.log(`-- ${name}: ${Math.round((Date.now() - at) / 1000)} s`);
}
try {
  await Timed('two tabs, Web Locks', () => TwoTabs(true));
  await Timed('two tabs, no Web Locks', () => TwoTabs(false));
  await Timed('a bad record and a failed write', BadRecord);
  if (Check('a won game\'s store to load from', wonStore !== null && Object.keys(wonStore).length > 1)) {
    for (const c of kLoadCases) await Timed(c.name, () => BrokenLoad(c));
  }
  Check('no page error', problems.length === 0, problems.join('; '));
} catch (e) {
  Check('the browser session ran to its end', false, e.stack);
} finally {
  await browser.close().catch(() => {});
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
Finish(` in ${Math.round((Date.now() - started) / 1000)} s`);

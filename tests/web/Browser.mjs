// Starts Debian's Chromium for the web build's test and probe: headless, with
// software WebGL 2 (SwiftShader through ANGLE), a phone's viewport and touch,
// and none of the background traffic this machine's closed network refuses.
import {execFileSync} from 'node:child_process';
import {mkdtempSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

export const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// The browser on PATH (or CUBEFLOOD_CHROMIUM), never one downloaded for us.
export function FindChromium() {
  if (process.env.CUBEFLOOD_CHROMIUM) return process.env.CUBEFLOOD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// The checks of one test program: Check prints each and counts it; Finish
// prints the count, with `tail` after it, and ends the program failed if any failed.
export function Checks() {
  let passed = 0;
  let failed = 0;
  return {
    Check(name, ok, detail = '') {
      if (ok) passed++;
      else failed++;
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
      return ok;
    },
    Finish(tail = '') {
      console.log(`${passed} passed, ${failed} failed${tail}`);
      process.exit(failed ? 1 : 0);
    },
  };
}

export function NewProfile() { return mkdtempSync(path.join(tmpdir(), 'cubeflood-chromium-')); }

export async function Launch(executablePath, profile, extraArgs = []) {
  const args = [
    '--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--user-data-dir=${profile}`, ...extraArgs,
  ];
  // Chromium refuses to start as root with its sandbox on; players are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath, headless: true, args, ignoreDefaultArgs: ['--headless=new']});
}

// Resolves after the page has drawn `frames` more frames.
export function Frames(page, frames = 2) {
  return page.evaluate((n) => new Promise((done) => {
    const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), frames);
}

export function State(page) {
  return page.evaluate(() => (window.Module && Module.cubefloodState ? Module.cubefloodState() : null));
}

// Polls `test(state)` once a frame until it holds or `seconds` pass.
export async function WaitForState(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let state = null;
  while (Date.now() < end) {
    try {
      state = await State(page);
    } catch {
      state = null;  // mid-navigation
    }
    if (state && test(state)) return state;
    await new Promise((r) => setTimeout(r, 50));
  }
  return null;
}

// A fraction of the game's screen (from its top-left) to page coordinates.
export async function ToPage(page, at) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width, height: b.height};
  });
  return {x: r.left + at.x * r.width, y: r.top + at.y * r.height};
}

// Plays the first level to a win and collects it, the shortest way: a tap to
// start, the tray's first cube dragged onto tile 1,1. Resolves to the stored
// {level, coins} once the next level takes input and the save is flushed,
// or null.
export async function Win(page, seconds = 60) {
  const start = await WaitForState(page, (s) => s.acceptsInput, seconds);
  if (!start) return null;
  const blank = await ToPage(page, {x: 0.5, y: 0.56});
  await page.touchscreen.tap(blank.x, blank.y);
  await Frames(page, 5);
  const state = await State(page);
  const tile = state.emptyTiles.find((t) => t.x === 1 && t.y === 1) ?? state.emptyTiles[0];
  const from = await ToPage(page, state.tray[0].at);
  const to = await ToPage(page, tile.drop);
  await page.touchscreen.touchStart(from.x, from.y);
  await Frames(page, 3);
  const steps = 12;
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await Frames(page, 2);
  }
  await page.touchscreen.touchEnd();
  const collect = await WaitForState(page, (s) => s.victoryButton, seconds);
  if (!collect) return null;
  await Frames(page, 10);
  const button = await ToPage(page, collect.victoryButton);
  await page.touchscreen.tap(button.x, button.y);
  const won = await WaitForState(page, (s) => s.level > start.level && s.coins > start.coins && s.acceptsInput, seconds);
  if (!won || !(await Flushed(page))) return null;
  return {level: won.level, coins: won.coins};
}

// Resolves true once every save the page asked for is in IndexedDB.
export function Flushed(page, seconds = 20) {
  return page.waitForFunction(() => Module.cubefloodStorage.idle() && Module.cubefloodStorage.flushed > 0,
    {timeout: seconds * 1000}).then(() => true, () => false);
}

// The records of the page's save store ('/saves', emscripten's IDBFS layout):
// {path: {timestamp, mode, contents}} with the contents as plain arrays and
// a Date timestamp as milliseconds; only paths under /saves.
export function ReadStore(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('/saves', 21);
    open.onupgradeneeded = (e) => {
      e.target.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
    };
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const records = {};
      const cursor = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => fail(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); return done(records); }
        if (typeof c.primaryKey === 'string' && c.primaryKey.startsWith('/saves/')) {
          const v = c.value ?? {};
          records[c.primaryKey] = {
            timestamp: v.timestamp instanceof Date ? v.timestamp.getTime() : v.timestamp ?? null,
            mode: v.mode ?? null, contents: v.contents ? Array.from(v.contents) : null,
            ...(v.damaged !== undefined ? {damaged: true} : {}),
          };
        }
        c.continue();
      };
    };
  }));
}

// Writes records in ReadStore's form (a number timestamp becomes a Date, any
// other is kept as it is) into the page's save store, before the game loads.
export function WriteStore(page, records) {
  return page.evaluate((records) => new Promise((done, fail) => {
    const open = indexedDB.open('/saves', 21);
    open.onupgradeneeded = (e) => {
      e.target.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
    };
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      for (const [key, r] of Object.entries(records)) {
        const value = {timestamp: typeof r.timestamp === 'number' ? new Date(r.timestamp) : r.timestamp, mode: r.mode};
        if (r.contents) value.contents = new Uint8Array(r.contents);
        store.put(value, key);
      }
      tx.oncomplete = () => { db.close(); done(); };
      tx.onerror = () => fail(tx.error);
    };
  }), records);
}

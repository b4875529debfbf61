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

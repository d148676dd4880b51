// Debian's chromium, headless, from puppeteer-core (never a downloaded
// browser), with a fresh profile that is removed when the browser closes.
// `screenRatio` gives it a screen of that device-pixel ratio, as a real
// high-density screen is (layout in device pixels), rather than the emulated
// ratio of setViewport's deviceScaleFactor (layout in CSS pixels, scaled).
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import puppeteer from 'puppeteer-core';

export async function launchChromium({ screenRatio } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'scene-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',  // the tests run as root, where Chromium's sandbox cannot start
      '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
      ...(screenRatio ? [`--force-device-scale-factor=${screenRatio}`] : []),
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Replaces requestAnimationFrame before the page's script runs, so a test
// decides when animation frames come and what their timestamps are. In such
// a page, puppeteer's waitForFunction needs a `polling` interval: its default
// polls on animation frames.
export function installTestClock() {
  let now = 1000;
  let waiting = [];
  window.requestAnimationFrame = (callback) => waiting.push(callback);
  window.testClock = {
    // One animation frame, `ms` after the last.
    tick(ms) {
      now += ms;
      const due = waiting;
      waiting = [];
      for (const callback of due) callback(now);
    },
  };
}

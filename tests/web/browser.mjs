// Debian's chromium, headless, from puppeteer-core (never a downloaded
// browser), with a fresh profile that is removed when the browser closes.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import puppeteer from 'puppeteer-core';

export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'scene-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',  // the tests run as root, where Chromium's sandbox cannot start
      '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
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
// decides when animation frames come and what their timestamps are.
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

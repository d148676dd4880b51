// The README's picture of the page: the self-contained page from drive html,
// opened from file:// in the tests' headless Chromium, after a short drive.
//   node scripts/page_screenshot.mjs build/web/web/drive.html docs/page.png
import { renameSync } from 'node:fs';
import { resolve } from 'node:path';

import { installTestClock, launchChromium } from '../tests/web/browser.mjs';

const [page_file, output] = process.argv.slice(2);
if (!page_file || !output) {
  console.error('usage: node scripts/page_screenshot.mjs DRIVE.html OUTPUT.png');
  process.exit(2);
}

const chromium = await launchChromium();
try {
  const page = await chromium.browser.newPage();
  await page.setViewport({ width: 720, height: 460 });
  await page.evaluateOnNewDocument(installTestClock);  // the same frame every time
  await page.goto(`file://${resolve(page_file)}`);
  await page.waitForSelector('#help[data-ready]');
  await page.keyboard.down('ArrowRight');
  await page.evaluate(() => { for (let i = 0; i <= 12; ++i) window.testClock.tick(1000 / 30); });
  await page.keyboard.up('ArrowRight');
  const partial = `${output}.partial.png`;
  await page.screenshot({ path: partial });
  renameSync(partial, output);
} finally {
  await chromium.close();
}

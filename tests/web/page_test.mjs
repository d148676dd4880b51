// The page in headless Chromium: what the canvas shows is exactly what the
// native library draws for the steering the page applied; keys, pointers,
// game pads, pause, save, full screen and recording a GIF work; frames follow
// the clock, not the display; the page from `drive html` runs from file://,
// the folder's page there says why it cannot; no console errors and no
// requests but the page's own. On the screen, device pixel by device pixel,
// the frame is enlarged exactly at every device-pixel ratio, and the controls
// sit under it, whole, on phones and desktops.
//
// The animation frames come from the test (see installTestClock), so every
// frame drawn, and the steering held while it was drawn, is known exactly.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { after, before, test } from 'node:test';

import { installTestClock, launchChromium } from './browser.mjs';
import { FrameHeight, FrameWidth, decodeGif, frameDifference, nativeFrames } from './frames.mjs';
import { decodePng } from './png.mjs';

const FrameMs = 1000 / 30;
const scratch = mkdtempSync(join(tmpdir(), 'scene-page-test-'));
let chromium;
let server;
let servedUrl;

// The page as built (build/.../web/site), served on the loopback address only,
// with `headers` on every response and `pages` ({ name: html }) beside it.
function serveSite(folder, { headers = {}, pages = {} } = {}) {
  const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  return createServer((request, response) => {
    const name = request.url === '/' ? 'index.html' : request.url.slice(1);
    const path = join(folder, name);
    if (!/^[a-z_]+\.[a-z]+$/.test(name) || !(Object.hasOwn(pages, name) || existsSync(path))) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(name)] ?? 'application/octet-stream', ...headers });
    response.end(Object.hasOwn(pages, name) ? pages[name] : readFileSync(path));
  });
}

// Runs `use(url)` with the site served as serveSite does it, then stops serving.
async function withSite(folder, options, use) {
  const site = serveSite(folder, options);
  await new Promise((resolve) => site.listen(0, '127.0.0.1', resolve));
  try {
    await use(`http://127.0.0.1:${site.address().port}/`);
  } finally {
    await stopServing(site);
  }
}

// close() waits for every connection to end, and a browser keeps some open
// (kept alive, or opened ahead of a request that never comes) for minutes.
function stopServing(site) {
  const closed = new Promise((resolve) => site.close(resolve));
  site.closeAllConnections();
  return closed;
}

before(async () => {
  chromium = await launchChromium();
  server = serveSite(process.env.SITE_DIR);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  servedUrl = `http://127.0.0.1:${server.address().port}/`;
});

after(async () => {
  await chromium?.close();
  if (server) await stopServing(server);
  rmSync(scratch, { recursive: true, force: true });
});

// A fresh page at `url`, its first animation frame given; it records console
// problems and every request it makes. `scene` is the frame the scene runs in:
// the page's own, or the one inside it where the page frames the scene.
async function openPage(url, viewport = { width: 800, height: 600 }, browser = chromium.browser) {
  const page = await browser.newPage();
  const problems = [];
  const requests = [];
  page.on('console', (message) => {
    // Chromium's advice about the test's own repeated getImageData calls.
    if (message.text().includes('willReadFrequently')) return;
    if (['error', 'warn', 'assert'].includes(message.type())) problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('request', (request) => requests.push(request.url()));
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(installTestClock);
  await page.goto(url);
  const scene = page.frames().at(-1);
  await scene.waitForSelector('#help[data-ready]');
  await scene.evaluate(() => window.testClock.tick(0));
  return { page, scene, problems, requests };
}

// The page as the checks below use it, for a scene in a frame inside it:
// scripts run in that frame, and input comes to the page.
function framedScene(page, frame) {
  return {
    evaluate: (...args) => frame.evaluate(...args),
    $: (selector) => frame.$(selector),
    keyboard: page.keyboard,
    mouse: page.mouse,
    touchscreen: page.touchscreen,
  };
}

// The frame counter and the picture on the canvas, as RGB: the canvas is the
// stage's device pixels, with the frame enlarged by k in the middle (the
// screenshots check the screen itself; this reads one pixel a block).
async function shown(page) {
  const { frame, rgb } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const k = Math.floor(Math.min(canvas.width / 160, canvas.height / 96));
    const rgba = canvas.getContext('2d').getImageData(
      (canvas.width - 160 * k) >> 1, (canvas.height - 96 * k) >> 1, 160 * k, 96 * k).data;
    let bytes = '';
    for (let row = 0; row < 96; ++row) {
      for (let column = 0; column < 160; ++column) {
        const i = 4 * (row * k * 160 * k + column * k);
        bytes += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
      }
    }
    return { frame: Number(canvas.dataset.frame), rgb: btoa(bytes) };
  });
  return { frame, rgb: Buffer.from(rgb, 'base64') };
}

// Animation frames at `hz` for `ms` milliseconds.
async function runFor(page, ms, hz = 60) {
  await page.evaluate((count, step) => {
    for (let i = 0; i < count; ++i) window.testClock.tick(step);
  }, Math.floor((ms * hz) / 1000), 1000 / hz);
}

// The car's centre column: its body covers 23 columns of row 80.
function carColumn(rgb) {
  const columns = [];
  for (let column = 0; column < FrameWidth; ++column) {
    const at = 3 * (80 * FrameWidth + column);
    if (rgb[at] === 0xDE && rgb[at + 1] === 0x52 && rgb[at + 2] === 0x4E) columns.push(column);
  }
  return (columns[0] + columns[columns.length - 1]) / 2;
}

// A point in the left or right half of the picture's area.
async function halfPoint(page, side) {
  const box = await (await page.$('#stage')).boundingBox();
  return { x: box.x + box.width * (side < 0 ? 0.25 : 0.75), y: box.y + box.height / 2 };
}

// Ways of steering, each held for some frames: [name, steer, hold, release].
const holds = [
  ['nothing held', 0, async () => {}, async () => {}],
  ['ArrowRight', 1, (page) => page.keyboard.down('ArrowRight'), (page) => page.keyboard.up('ArrowRight')],
  ['a', -1, (page) => page.keyboard.down('a'), (page) => page.keyboard.up('a')],
  ['ArrowLeft and d together', 0,
    async (page) => { await page.keyboard.down('ArrowLeft'); await page.keyboard.down('d'); },
    async (page) => { await page.keyboard.up('ArrowLeft'); await page.keyboard.up('d'); }],
  ['the mouse on the left half', -1,
    async (page) => { const p = await halfPoint(page, -1); await page.mouse.move(p.x, p.y); await page.mouse.down(); },
    (page) => page.mouse.up()],
  ['a touch on the right half', 1,
    async (page) => { const p = await halfPoint(page, 1); await page.touchscreen.touchStart(p.x, p.y); },
    (page) => page.touchscreen.touchEnd()],
  ['d', 1, (page) => page.keyboard.down('d'), (page) => page.keyboard.up('d')],
];

// Lets the browser save downloads into `folder`. `download(start, count)`
// runs `start` and resolves once the browser reports that `count` downloads
// finished (its own signal, however long a loaded machine takes; a minute is
// only the limit for one that never comes).
async function downloadsInto(folder) {
  const session = await chromium.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const download = async (start, count = 1) => {
    let finished = 0;
    const allFinished = new Promise((resolve, reject) => {
      const limit = setTimeout(() => {
        session.off('Browser.downloadProgress', onProgress);
        reject(new Error(`${finished} of ${count} downloads finished, then none for a minute`));
      }, 60000);
      const onProgress = (event) => {
        if (event.state === 'inProgress') return;
        if (event.state === 'completed' && ++finished < count) {
          limit.refresh();
          return;
        }
        clearTimeout(limit);
        session.off('Browser.downloadProgress', onProgress);
        if (event.state === 'completed') resolve();
        else reject(new Error(`a download ended ${event.state}`));
      };
      session.on('Browser.downloadProgress', onProgress);
    });
    await Promise.all([start(), allFinished]);
  };
  return { download, detach: () => session.detach() };
}

// Drives through every way of steering, one frame at a time, and checks each
// frame shown against the native library's frame for the same calls.
async function checkDrive(page, ways = holds) {
  const calls = [[0, 0]];  // the page draws frame 0 on load, steering nothing
  const pictures = [await shown(page)];
  for (const [name, steer, hold, release] of ways) {
    await hold(page);
    for (let i = 0; i < 4; ++i) {
      await page.evaluate((ms) => window.testClock.tick(ms), FrameMs);
      calls.push([calls.length, steer]);
      pictures.push({ ...(await shown(page)), name });
    }
    await release(page);
  }
  const expected = nativeFrames(calls);
  assert.equal(carColumn(pictures[0].rgb), 80, 'a fresh page shows the car at column 80');
  pictures.forEach(({ frame, rgb, name }, i) => {
    assert.equal(frame, i, `frame counter of picture ${i}`);
    const difference = frameDifference(rgb, expected[i]);
    assert.equal(difference, '', `picture ${i} (${name ?? 'on load'}): ${difference}`);
  });
}

test('the served page shows the native frames for the steering it applied', async () => {
  const { page, problems, requests } = await openPage(servedUrl, { width: 800, height: 600, hasTouch: true });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'stage', 'keys reach the page without a click');
  await checkDrive(page);
  assert.deepEqual(problems, []);
  assert.deepEqual(requests.sort(),
    ['', 'drive.js', 'gif_encoder.js', 'scene.wasm', 'style.css'].map((name) => servedUrl + name));
  await page.close();
});

test('the page from drive html does the same from file://, with no request but itself', async () => {
  const file = join(scratch, 'drive.html');
  execFileSync(process.env.DRIVE, ['html', file]);
  const url = `file://${file}`;
  const { page, problems, requests } = await openPage(url, { width: 800, height: 600, hasTouch: true });
  await checkDrive(page);
  assert.deepEqual(problems, []);
  assert.deepEqual(requests, [url]);
  await page.close();
});

test('held keys move the car two columns a frame and stop it at 19 and 141', async () => {
  const { page, problems } = await openPage(servedUrl);
  for (const [key, step, limit] of [['ArrowLeft', -2, 19], ['ArrowRight', 2, 141]]) {
    const start = carColumn((await shown(page)).rgb);
    await page.keyboard.down(key);
    for (let frame = 1; frame <= 70; ++frame) {
      await page.evaluate((ms) => window.testClock.tick(ms), FrameMs);
      const expected = step < 0 ? Math.max(limit, start + step * frame) : Math.min(limit, start + step * frame);
      assert.equal(carColumn((await shown(page)).rgb), expected, `${key}, frame ${frame} held`);
    }
    await page.keyboard.up(key);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('a key released under another layout, or a pointer released in another tab, stops steering', async () => {
  const { page, problems } = await openPage(servedUrl, { width: 800, height: 600, hasTouch: true });
  const ticks = async (count) => {
    for (let i = 0; i < count; ++i) await page.evaluate((ms) => window.testClock.tick(ms), FrameMs);
  };
  const start = carColumn((await shown(page)).rgb);
  // a down; AltGr changes the layout; the release arrives as another character.
  await page.evaluate(() => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', code: 'KeyA' }));
  });
  await ticks(2);
  await page.evaluate(() => {
    window.dispatchEvent(new KeyboardEvent('keyup', { key: '\u00e5', code: 'KeyA' }));
  });
  await ticks(1);
  const released = carColumn((await shown(page)).rgb);
  assert.equal(released, start - 4, 'steered for two frames');
  await ticks(3);
  assert.equal(carColumn((await shown(page)).rgb), released, 'the key counts as released');

  // The mouse held on the right half; the tab loses focus and the button is let go there.
  const p = await halfPoint(page, 1);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await ticks(2);
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await ticks(1);
  const left = carColumn((await shown(page)).rgb);
  assert.equal(left, released + 4, 'steered while held');
  await ticks(3);
  assert.equal(carColumn((await shown(page)).rgb), left, 'the pointer counts as released');
  await page.mouse.up();
  assert.deepEqual(problems, []);
  await page.close();
});

test('a module without the scene exports says the scene cannot start', async () => {
  const site = join(scratch, 'no-exports');
  cpSync(process.env.SITE_DIR, site, { recursive: true });
  writeFileSync(join(site, 'scene.wasm'), Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]));
  const other = serveSite(site);
  await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
  const page = await chromium.browser.newPage();
  try {
    await page.goto(`http://127.0.0.1:${other.address().port}/`);
    await page.waitForFunction(() => document.getElementById('help').textContent.includes('cannot start'));
    assert.match(await page.$eval('#help', (help) => help.textContent), /does not export memory, DrawFrame/);
  } finally {
    await page.close();
    await stopServing(other);
  }
});

test('frames come 30 a second at any display rate, and none while hidden', async () => {
  const { page, problems } = await openPage(servedUrl);
  for (const hz of [30, 50, 60, 75, 120, 144, 240]) {
    const before = (await shown(page)).frame;
    await runFor(page, 2000, hz);
    assert.equal((await shown(page)).frame - before, 60, `at ${hz} Hz`);
  }
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const before = await shown(page);
  await setHidden(true);
  await runFor(page, 3000);
  assert.equal((await shown(page)).frame, before.frame, 'no frames while hidden');
  await setHidden(false);
  await runFor(page, 1000 + FrameMs / 2);
  assert.equal((await shown(page)).frame - before.frame, 30, 'back to 30 a second, with no catching up');
  assert.deepEqual(problems, []);
  await page.close();
});

test('Space, P and the Pause button freeze the picture until pressed again', async () => {
  const { page, problems } = await openPage(servedUrl);
  const pauses = [
    ['Space', () => page.keyboard.press('Space')],
    ['P', () => page.keyboard.press('p')],
    ['the Pause button', () => page.click('#pause')],
  ];
  for (const [name, toggle] of pauses) {
    await runFor(page, 500);
    await toggle();
    const paused = await shown(page);
    await page.keyboard.down('ArrowRight');  // steering while paused draws nothing either
    await runFor(page, 2000);
    await page.keyboard.up('ArrowRight');
    const later = await shown(page);
    assert.equal(later.frame, paused.frame, `${name}: frame counter frozen`);
    assert.ok(later.rgb.equals(paused.rgb), `${name}: picture frozen`);
    await toggle();
    await runFor(page, 1000 + FrameMs / 2);
    assert.equal((await shown(page)).frame - paused.frame, 30, `${name}: playing again`);
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'stage', 'keys still reach the page');
  assert.deepEqual(problems, []);
  await page.close();
});

test('S and the Save button save the frame shown as a 160 x 96 PNG', async () => {
  const { page, problems } = await openPage(servedUrl);
  const downloads = join(scratch, 'downloads');
  const { download, detach } = await downloadsInto(downloads);
  for (const [name, save] of [['S', () => page.keyboard.press('s')], ['the Save button', () => page.click('#save')]]) {
    await runFor(page, 300);
    const { frame, rgb } = await shown(page);
    await download(save);
    const file = join(downloads, `drive-frame-${frame}.png`);
    assert.ok(existsSync(file), `${name}: ${file} saved`);
    // Decoded by the browser itself, the file holds the picture shown.
    const saved = await page.evaluate(async (png) => {
      const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      canvas.getContext('2d').drawImage(bitmap, 0, 0);
      const rgba = canvas.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height).data;
      let bytes = '';
      for (let i = 0; i < rgba.length; i += 4) bytes += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
      return { width: bitmap.width, height: bitmap.height, rgb: btoa(bytes) };
    }, readFileSync(file).toString('base64'));
    assert.deepEqual([saved.width, saved.height], [FrameWidth, FrameHeight], name);
    assert.equal(frameDifference(Buffer.from(saved.rgb, 'base64'), rgb), '', name);
  }
  await detach();
  assert.deepEqual(problems, []);
  await page.close();
});

// The screen above the controls, device pixel by device pixel, from a
// screenshot: the frame with each pixel a k x k block of its colour, k whole
// and the largest the stage holds, and black all around. Empty when so, else
// what is wrong. Returns the picture's place in CSS pixels too.
async function screenFaults(page, expected) {
  const layout = await page.evaluate(() => {
    const stage = document.getElementById('stage').getBoundingClientRect();
    const controls = [...document.querySelectorAll('#help, #buttons')].map((e) => e.getBoundingClientRect().top);
    return { ratio: devicePixelRatio, stage: [stage.left, stage.top, stage.right, stage.bottom],
      controlsTop: Math.min(...controls) };
  });
  const { ratio } = layout;
  const shot = decodePng(await page.screenshot());
  const rows = Math.min(shot.height, Math.floor(layout.controlsTop * ratio));
  let [left, top, right, bottom] = [Infinity, Infinity, -1, -1];
  for (let y = 0; y < rows; ++y) {
    for (let x = 0, at = 3 * y * shot.width; x < shot.width; ++x, at += 3) {
      if (shot.rgb[at] || shot.rgb[at + 1] || shot.rgb[at + 2]) {
        left = Math.min(left, x); right = Math.max(right, x + 1);
        top = Math.min(top, y); bottom = Math.max(bottom, y + 1);
      }
    }
  }
  const picture = { left: left / ratio, top: top / ratio, right: right / ratio, bottom: bottom / ratio };
  const k = (right - left) / FrameWidth;
  if (!Number.isInteger(k) || bottom - top !== k * FrameHeight) {
    return { fault: `the picture is ${right - left} x ${bottom - top} device pixels, no whole enlargement`, picture };
  }
  const [stageLeft, stageTop, stageRight, stageBottom] = layout.stage.map((v) => Math.round(v * ratio));
  const fitting = Math.max(1, Math.floor(Math.min((stageRight - stageLeft) / FrameWidth, (stageBottom - stageTop) / FrameHeight)));
  if (k !== fitting) return { fault: `enlarged ${k} times where ${fitting} fits`, picture };
  let wrong = 0;
  let first = '';
  for (let y = top; y < bottom; ++y) {
    for (let x = left; x < right; ++x) {
      const at = 3 * (y * shot.width + x);
      const from = 3 * (Math.floor((y - top) / k) * FrameWidth + Math.floor((x - left) / k));
      if (shot.rgb[at] !== expected[from] || shot.rgb[at + 1] !== expected[from + 1] || shot.rgb[at + 2] !== expected[from + 2]) {
        if (wrong++ === 0) first = `device pixel (${x}, ${y})`;
      }
    }
  }
  return { fault: wrong ? `${wrong} device pixels are not their frame pixel's colour, the first ${first}` : '', picture };
}

const ratios = [1, 1.25, 1.5, 2, 2.625, 3];
const ratioViewports = [
  { width: 800, height: 600 },
  { width: 390, height: 844 },   // a phone held upright
  { width: 1280, height: 800 },
];

test('every device pixel of the screen is its frame pixel\'s colour, on a screen of any ratio', async (t) => {
  const [expected] = nativeFrames([[0, 0]]);
  for (const ratio of ratios) {
    // The ratio of the screen itself: the browser reports the canvas in device pixels.
    const screen = await launchChromium({ screenRatio: ratio });
    try {
      for (const viewport of ratioViewports) {
        await t.test(`${viewport.width} x ${viewport.height} on a ${ratio}x screen`, async () => {
          const { page, problems } = await openPage(servedUrl, { ...viewport, deviceScaleFactor: 0 }, screen.browser);
          assert.equal(await page.evaluate(() => devicePixelRatio), ratio);
          assert.equal((await screenFaults(page, expected)).fault, '');
          assert.deepEqual(problems, []);
          await page.close();
        });
      }
    } finally {
      await screen.close();
    }
  }
});

test('the same with the ratio emulated, as developer tools do it, and after the ratio changes', async (t) => {
  const [expected] = nativeFrames([[0, 0]]);
  for (const ratio of ratios) {
    for (const viewport of ratioViewports) {
      await t.test(`${viewport.width} x ${viewport.height} at ${ratio}x`, async () => {
        const { page, problems } = await openPage(servedUrl, { ...viewport, deviceScaleFactor: ratio });
        assert.equal((await screenFaults(page, expected)).fault, '');
        assert.deepEqual(problems, []);
        await page.close();
      });
    }
  }
  // A window moved to a screen of another ratio keeps its CSS size.
  await t.test('moved between screens of 1, 2.625 and 1.5', async () => {
    const { page, problems } = await openPage(servedUrl, { width: 800, height: 600, deviceScaleFactor: 1 });
    for (const ratio of [2.625, 1.5, 1]) {
      await page.setViewport({ width: 800, height: 600, deviceScaleFactor: ratio });
      await page.evaluate(() => window.testClock.tick(0));  // the next animation frame
      assert.equal((await screenFaults(page, expected)).fault, '', `after moving to ${ratio}x`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
});

test('a window smaller than the frame shows it whole at 1 to 1 and scrolls to the controls', async (t) => {
  const [expected] = nativeFrames([[0, 0]]);
  for (const viewport of [{ width: 161, height: 97 }, { width: 100, height: 80 }, { width: 60, height: 40, deviceScaleFactor: 2 }]) {
    await t.test(`${viewport.width} x ${viewport.height}`, async () => {
      const { page, problems } = await openPage(servedUrl, viewport);
      const layout = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const footer = document.querySelector('footer').getBoundingClientRect();
        return { width: canvas.width, height: canvas.height, top: box.top, left: box.left, bottom: box.bottom,
          footerTop: footer.top, scrollWidth: document.documentElement.scrollWidth,
          scrollHeight: document.documentElement.scrollHeight, footerBottom: footer.bottom };
      });
      assert.ok(layout.width >= FrameWidth && layout.height >= FrameHeight, `canvas of ${layout.width} x ${layout.height}`);
      assert.deepEqual([layout.left, layout.top], [0, 0]);
      assert.ok(layout.footerTop >= layout.bottom - 0.01, 'the controls are under the picture');
      // scrollHeight is a whole number of CSS px; the footer may end inside the last one.
      assert.ok(layout.scrollHeight >= layout.footerBottom - 1,
        `the controls can be scrolled to: they end at ${layout.footerBottom}, the page at ${layout.scrollHeight}`);
      // Scrolled to the far corner, the screen shows the frame's lower right corner, exact.
      await page.evaluate(() => window.scrollTo(1e6, 0));
      const frame = await page.evaluate(() => window.scrollX);
      const shot = decodePng(await page.screenshot());
      const ratio = viewport.deviceScaleFactor ?? 1;
      const visible = Math.min(shot.width, FrameWidth - frame * ratio);
      for (let x = 0; x < visible; ++x) {
        const at = 3 * x;
        const from = 3 * (frame * ratio + x);
        assert.deepEqual([...shot.rgb.subarray(at, at + 3)], [...expected.subarray(from, from + 3)], `device pixel (${x}, 0)`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

// Where the controls' texts and buttons that show are, and how many lines
// each text takes; whether the screen is a touch screen (a coarse pointer).
function controlLayout(page) {
  return page.evaluate(() => {
    const items = [...document.querySelectorAll('#help span, button')].filter((item) => item.getClientRects().length > 0);
    return {
      width: innerWidth, height: innerHeight, touch: matchMedia('(pointer: coarse)').matches,
      help: items.filter((item) => item.tagName !== 'BUTTON').map((item) => item.textContent).join(' | '),
      scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
      items: items.map((item) => {
        const range = document.createRange();
        range.selectNodeContents(item);
        const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
        const { left, top, right, bottom } = item.getBoundingClientRect();
        return { name: item.textContent, left, top, right, bottom, lines: lines.size, button: item.tagName === 'BUTTON' };
      }),
    };
  });
}

const overlap = (a, b) => a.left < b.right - 0.01 && b.left < a.right - 0.01 && a.top < b.bottom - 0.01 && b.top < a.bottom - 0.01;

test('the controls sit whole under the picture, at the foot of touch screens', async (t) => {
  const [expected] = nativeFrames([[0, 0]]);
  const viewports = [
    { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },  // a phone held upright
    { width: 1280, height: 800, deviceScaleFactor: 1 },
    { width: 360, height: 780, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
    { width: 408, height: 904, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true },
    { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true },  // the phone on its side
    { width: 768, height: 1024, deviceScaleFactor: 2, hasTouch: true },
    { width: 800, height: 600, deviceScaleFactor: 1 },
    { width: 820, height: 600, deviceScaleFactor: 1 },
    { width: 1024, height: 768, deviceScaleFactor: 1 },
    { width: 1920, height: 1080, deviceScaleFactor: 1 },
  ];
  for (const viewport of viewports) {
    await t.test(`${viewport.width} x ${viewport.height} at ${viewport.deviceScaleFactor}x`, async () => {
      const { page, problems } = await openPage(servedUrl, viewport);
      const { fault, picture } = await screenFaults(page, expected);
      assert.equal(fault, '');
      const layout = await controlLayout(page);
      assert.ok(layout.scrollWidth <= layout.width && layout.scrollHeight <= layout.height, 'no scrolling');
      for (const item of layout.items) {
        assert.equal(item.lines, 1, `'${item.name}' takes ${item.lines} lines`);
        assert.ok(item.right <= layout.width && item.bottom <= layout.height && item.left >= 0, `'${item.name}' in the window`);
        if (item.button) {
          assert.ok(item.right - item.left >= 44 && item.bottom - item.top >= 44,
            `'${item.name}' is ${item.right - item.left} x ${item.bottom - item.top}, less than a fingertip`);
        }
        assert.ok(!overlap(item, picture), `'${item.name}' overlaps the picture`);
      }
      layout.items.forEach((a, i) => layout.items.slice(i + 1).forEach((b) => {
        assert.ok(!overlap(a, b), `'${a.name}' overlaps '${b.name}'`);
      }));
      const controlsTop = Math.min(...layout.items.map((item) => item.top));
      const controlsBottom = Math.max(...layout.items.map((item) => item.bottom));
      assert.ok(controlsTop >= picture.bottom, `the controls start ${picture.bottom - controlsTop} CSS px into the picture`);
      assert.equal(layout.touch, viewport.hasTouch === true, 'a touch screen when it has touch');
      if (layout.touch) {  // within reach of a thumb
        assert.ok(layout.height - controlsBottom < 50, `the controls end ${layout.height - controlsBottom} CSS px above the foot`);
        assert.match(layout.help, /^touch left or right: steer$/);
      } else {
        assert.ok(controlsTop - picture.bottom < 50, `the controls start ${controlsTop - picture.bottom} CSS px under the picture`);
        assert.match(layout.help, /←\/→, A\/D/);
        assert.doesNotMatch(layout.help, /touch/);
      }
      const help = layout.items.filter((item) => !item.button);
      assert.ok(Math.max(...help.map((item) => item.top)) < Math.min(...help.map((item) => item.bottom)),
        'the help is one row');
      if (viewport.width >= 768) {
        const rowTop = Math.max(...layout.items.map((item) => item.top));
        const rowBottom = Math.min(...layout.items.map((item) => item.bottom));
        assert.ok(rowTop < rowBottom, 'the controls are one row');
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

// A phone held upright: the picture fills the top, the controls the foot,
// and a thumb held on the black between them steers by the half it is in.
test('on a phone, a touch below the picture steers: left half left, right half right', async () => {
  const { page, problems } = await openPage(servedUrl,
    { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const below = async (side) => {
    const picture = await (await page.$('#stage')).boundingBox();
    const controls = await (await page.$('footer')).boundingBox();
    assert.ok(controls.y - (picture.y + picture.height) > 200, 'room for a thumb between picture and controls');
    return { x: 390 * (side < 0 ? 0.2 : 0.8), y: (picture.y + picture.height + controls.y) / 2 };
  };
  await checkDrive(page, [
    ['a touch below the picture, left', -1,
      async (p) => { const at = await below(-1); await p.touchscreen.touchStart(at.x, at.y); }, (p) => p.touchscreen.touchEnd()],
    ['nothing held', 0, async () => {}, async () => {}],
    ['a touch below the picture, right', 1,
      async (p) => { const at = await below(1); await p.touchscreen.touchStart(at.x, at.y); }, (p) => p.touchscreen.touchEnd()],
  ]);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the folder\'s page opened from file:// says on one line what to open instead', async () => {
  const url = `file://${join(process.env.SITE_DIR, 'index.html')}`;
  const page = await chromium.browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('help').textContent.includes('cannot run from a file'));
  const shown = await page.evaluate(() => {
    const help = document.getElementById('help');
    const range = document.createRange();
    range.selectNodeContents(help);
    return {
      text: help.textContent,
      lines: new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size,
      disabled: [...document.querySelectorAll('button')].map((button) => button.disabled),
    };
  });
  assert.match(shown.text, /open drive\.html.*or serve this folder/);
  assert.equal(shown.lines, 1, shown.text);
  assert.deepEqual(shown.disabled, [true, true, true, true], 'the buttons are off');
  await page.close();
});

// Game pads as navigator.getGamepads reports them (standard mapping: buttons
// 14 and 15 the d-pad's left and right, axes[0] the left stick's x).
function setPads(page, pads) {
  return page.evaluate((list) => {
    window.testPads = list.map(({ pressed = [], axes = [0, 0, 0, 0], connected = true }) => ({
      connected, mapping: 'standard', axes,
      buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: pressed.includes(i), value: pressed.includes(i) ? 1 : 0 })),
    }));
  }, pads);
}
const padHold = (name, steer, pads) => [name, steer, (page) => setPads(page, pads), (page) => setPads(page, [])];
const padHolds = [
  padHold('no pad', 0, []),
  padHold('d-pad left', -1, [{ pressed: [14] }]),
  padHold('d-pad right', 1, [{ pressed: [15] }]),
  padHold('left stick far left', -1, [{ axes: [-1, 0, 0, 0] }]),
  padHold('left stick a little left, in the dead zone', 0, [{ axes: [-0.2, 0, 0, 0] }]),
  padHold('left stick a little right, in the dead zone', 0, [{ axes: [0.2, 0.9, 0, 0] }]),
  padHold('left stick half right', 1, [{ axes: [0.5, 0, 0, 0] }]),
  padHold('the right stick is no steering', 0, [{ axes: [0, 0, -1, 0] }]),
  padHold('a second pad, holding left, the first slot empty', -1, [{ connected: false }, { pressed: [14] }]),
  padHold('two pads, left and right', 0, [{ pressed: [14] }, { axes: [1, 0, 0, 0] }]),
];

test('game pads steer with the d-pad and the left stick, outside its dead zone', async () => {
  const opened = await openPage(servedUrl);
  await opened.page.evaluate(() => {
    window.testPads = [];
    navigator.getGamepads = () => window.testPads;
  });
  await checkDrive(opened.page, padHolds);
  assert.deepEqual(opened.problems, []);
  await opened.page.close();
});

test('with game pads denied, by a header or by the frame around the page, it still runs and steers', async (t) => {
  const frame = '<!doctype html><title>framed</title><link rel="icon" href="data:,">'
    + '<iframe src="/" allow="gamepad \'none\'" style="border: 0; width: 800px; height: 560px"></iframe>';
  const denials = [
    ['Permissions-Policy: gamepad=()', { headers: { 'Permissions-Policy': 'gamepad=()' } }, ''],
    ['in <iframe allow="gamepad \'none\'">', { pages: { 'framed.html': frame } }, 'framed.html'],
  ];
  for (const [name, options, path] of denials) {
    await t.test(name, () => withSite(process.env.SITE_DIR, options, async (url) => {
      const { page, scene, problems } = await openPage(url + path, { width: 800, height: 600, hasTouch: true });
      const pads = await scene.evaluate(() => {
        try {
          navigator.getGamepads();
          return 'allowed';
        } catch (error) {
          return error.name;
        }
      });
      assert.equal(pads, 'SecurityError', 'the browser denies the pads');
      await checkDrive(scene === page.mainFrame() ? page : framedScene(page, scene));
      assert.deepEqual(problems, []);
      await page.close();
    }));
  }
});

test('F and the Full screen button fill the screen and go back', async () => {
  const { page, problems } = await openPage(servedUrl);
  const fullScreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  // Ready when the page has heard the change: the browser resizes the page
  // first, which takes as long as it takes on a loaded machine. The wait polls
  // on a timer: by default it would poll on animation frames, and in this page
  // those come only from the test clock, so a change that came after the first
  // look would never be seen.
  await page.evaluate(() => {
    window.fullScreenChanges = 0;
    document.addEventListener('fullscreenchange', () => ++window.fullScreenChanges);
  });
  const changes = (count, inFullScreen) => page.waitForFunction(
    (n, full) => window.fullScreenChanges === n && (document.fullscreenElement !== null) === full,
    { polling: 20 }, count, inFullScreen);
  // In full screen only the picture shows, not the button: F leaves it.
  const f = () => page.keyboard.press('f');
  let changed = 0;
  for (const [name, enter] of [['F', f], ['the button', () => page.click('#fullscreen')]]) {
    await enter();
    await changes(++changed, true);
    assert.equal(await fullScreen(), 'stage', `${name}: the picture's stage fills the screen`);
    const layout = await page.evaluate(() => ({
      canvas: document.getElementById('screen').getBoundingClientRect().width * devicePixelRatio,
      stageWidth: document.getElementById('stage').clientWidth * devicePixelRatio,
      stageHeight: document.getElementById('stage').clientHeight * devicePixelRatio,
      background: getComputedStyle(document.getElementById('stage')).backgroundColor,
    }));
    const scale = Math.floor(Math.min(layout.stageWidth / FrameWidth, layout.stageHeight / FrameHeight));
    assert.equal(layout.canvas, scale * FrameWidth, `${name}: enlarged ${scale} times, whole pixels`);
    assert.equal(layout.background, 'rgb(0, 0, 0)', `${name}: black bars`);
    await f();
    await changes(++changed, false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'stage', `${name}: keys still reach the page`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('R and the Record button save what was shown as a looping GIF, exact and in true time', async () => {
  const { page, problems } = await openPage(servedUrl);
  const downloads = join(scratch, 'recordings');
  const { download, detach } = await downloadsInto(downloads);
  const calls = [[0, 0]];
  await runFor(page, 0);
  const ways = [['R', () => page.keyboard.press('r')], ['the Record button', () => page.click('#record')]];
  for (const [name, toggle] of ways) {
    // A few frames before, not recorded.
    for (let i = 0; i < 3; ++i) {
      await page.evaluate((ms) => window.testClock.tick(ms), FrameMs);
      calls.push([calls.length, 0]);
    }
    await toggle();
    const first = calls.length;
    for (const [key, steer, frames] of [[null, 0, 5], ['ArrowLeft', -1, 7], ['d', 1, 4], [null, 0, 3]]) {
      if (key) await page.keyboard.down(key);
      for (let i = 0; i < frames; ++i) {
        await page.evaluate((ms) => window.testClock.tick(ms), FrameMs);
        calls.push([calls.length, steer]);
      }
      if (key) await page.keyboard.up(key);
    }
    await download(toggle);
    const count = calls.length - first;
    const file = join(downloads, `drive-recording-${first}.gif`);
    assert.ok(existsSync(file), `${name}: ${file} saved`);
    const gif = decodeGif(file);
    assert.deepEqual([gif.width, gif.height, gif.loop], [FrameWidth, FrameHeight, 0], `${name}: 160 x 96, looping`);
    const expected = nativeFrames(calls).slice(first);
    assert.equal(gif.frames.length, count, `${name}: every frame shown while recording`);
    gif.frames.forEach((frame, i) => {
      assert.equal(frameDifference(frame.rgb, expected[i]), '', `${name}: frame ${i} of the recording`);
    });
    // Delays in hundredths: 3, 4, 3, 3, 4, 3, ... (Pillow reports milliseconds).
    const delays = gif.frames.map((frame) => frame.duration / 10);
    assert.deepEqual(delays, delays.map((_, n) => [3, 4, 3][n % 3]), `${name}: delays`);
  }
  await detach();
  assert.deepEqual(problems, []);
  await page.close();
});

test('recordings made in quick succession all arrive', async () => {
  const { page, problems } = await openPage(servedUrl);
  const downloads = join(scratch, 'quick-recordings');
  const { download, detach } = await downloadsInto(downloads);
  // Each named by its first frame, so each has its own name, made by the
  // Record button in one go: faster than the browser lets a page start downloads.
  const lengths = Array.from({ length: 12 }, (_, i) => i + 1);
  const calls = [[0, 0]];
  const recorded = [];
  for (const length of lengths) {
    recorded.push(calls.length);
    for (let i = 0; i < length; ++i) calls.push([calls.length, 0]);
  }
  let status;
  await download(async () => {
    status = await page.evaluate((list, ms) => {
      const record = document.getElementById('record');
      for (const length of list) {
        record.click();
        for (let i = 0; i < length; ++i) window.testClock.tick(ms);
        record.click();
      }
      const saving = document.getElementById('saving');
      return saving && !saving.hidden ? saving.textContent : '';
    }, lengths, FrameMs);
  }, lengths.length);
  assert.equal(status, 'Saving 11 files…', 'the page says what still waits to be saved');
  assert.ok(await page.$eval('#saving', (saving) => saving.hidden), 'and says no more once all are saved');
  const expected = nativeFrames(calls);
  lengths.forEach((length, n) => {
    const file = join(downloads, `drive-recording-${recorded[n]}.gif`);
    assert.ok(existsSync(file), `recording ${n + 1}: ${file} saved`);
    const gif = decodeGif(file);
    assert.equal(gif.frames.length, length, `recording ${n + 1}: its frames`);
    gif.frames.forEach((frame, i) => {
      assert.equal(frameDifference(frame.rgb, expected[recorded[n] + i]), '', `recording ${n + 1}, frame ${i}`);
    });
  });
  await detach();
  assert.deepEqual(problems, []);
  await page.close();
});

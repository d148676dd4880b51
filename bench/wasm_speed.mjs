// Bytes and time per frame of WebAssembly builds of the renderer, side by side
// in one run, in node and in headless Chromium (the tests' browser):
//   node bench/wasm_speed.mjs build/web/web/site/scene.wasm build/web/tests/web/scene_rows.wasm
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';

import { launchChromium } from '../tests/web/browser.mjs';

// Median microseconds per frame of each module. Self-contained, so it runs
// as is in node and in the page; runs interleave the modules, so a slow
// moment of the machine hits them alike.
function measure(modulesBase64) {
  const FrameBytes = 160 * 96 * 3;
  const FramesPerRun = 2000;
  const Runs = 15;
  const modules = modulesBase64.map((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const { exports } = new WebAssembly.Instance(new WebAssembly.Module(bytes), {});
    const at = exports.__heap_base.value;
    const missing = at + FrameBytes - exports.memory.buffer.byteLength;
    if (missing > 0) exports.memory.grow(Math.ceil(missing / 65536));
    return { draw: exports.DrawFrame, at, times: [] };
  });
  let frame = 0;
  for (let run = -2; run < Runs; ++run) {  // two warm-up runs, not counted
    for (const module of modules) {
      const start = performance.now();
      for (let i = 0; i < FramesPerRun; ++i) module.draw(module.at, frame++, (i & 32) ? 1 : -1);
      if (run >= 0) module.times.push(((performance.now() - start) * 1000) / FramesPerRun);
    }
  }
  return modules.map(({ times }) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)]);
}

const paths = process.argv.slice(2);
if (paths.length === 0) {
  console.error('usage: node bench/wasm_speed.mjs MODULE.wasm...');
  process.exit(2);
}
const modules = paths.map((path) => readFileSync(path));
const base64 = modules.map((bytes) => bytes.toString('base64'));

const inNode = measure(base64);
const chromium = await launchChromium();
let inChromium;
try {
  const page = await chromium.browser.newPage();
  inChromium = await page.evaluate(measure, base64);
  console.log(`node ${process.version}, ${await chromium.browser.version()}; median µs per frame of 15 runs of 2000`);
} finally {
  await chromium.close();
}
console.log('module                 bytes     node  chromium');
paths.forEach((path, i) => {
  console.log(`${basename(path).padEnd(18)} ${String(modules[i].length).padStart(9)} ${inNode[i].toFixed(1).padStart(8)}`
    + ` ${inChromium[i].toFixed(1).padStart(9)}`);
});

// Bytes and time per frame of WebAssembly builds of the renderer, side by side
// in one run: node bench/wasm_speed.mjs build/web/web/site/scene.wasm build/web/tests/web/scene_rows.wasm
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { performance } from 'node:perf_hooks';

const FrameBytes = 160 * 96 * 3;
const FramesPerRun = 2000;
const Runs = 15;

const modules = process.argv.slice(2).map((path) => {
  const bytes = readFileSync(path);
  const { exports } = new WebAssembly.Instance(new WebAssembly.Module(bytes), {});
  const at = exports.__heap_base.value;
  const missing = at + FrameBytes - exports.memory.buffer.byteLength;
  if (missing > 0) exports.memory.grow(Math.ceil(missing / 65536));
  return { name: basename(path), size: bytes.length, draw: exports.DrawFrame, at, times: [] };
});
if (modules.length === 0) {
  console.error('usage: node bench/wasm_speed.mjs MODULE.wasm...');
  process.exit(2);
}

// Runs interleave the modules, so a slow moment of the machine hits them alike.
let frame = 0;
for (let run = -2; run < Runs; ++run) {  // two warm-up runs, not counted
  for (const module of modules) {
    const start = performance.now();
    for (let i = 0; i < FramesPerRun; ++i) module.draw(module.at, frame++, (i & 32) ? 1 : -1);
    const perFrameUs = ((performance.now() - start) * 1000) / FramesPerRun;
    if (run >= 0) module.times.push(perFrameUs);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`node ${process.version}, ${Runs} runs of ${FramesPerRun} frames, median per frame`);
for (const { name, size, times } of modules) {
  console.log(`${name.padEnd(20)} ${String(size).padStart(7)} bytes  ${median(times).toFixed(1).padStart(7)} µs/frame`
    + `  (runs ${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)})`);
}

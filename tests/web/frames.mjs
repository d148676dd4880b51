// Shared by the web tests: frames from the native library, fresh instances of
// scene.wasm, and a comparison that says where two frames first differ.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';

export const FrameWidth = 160;
export const FrameHeight = 96;
export const FrameBytes = 3 * FrameWidth * FrameHeight;

// The frames a freshly loaded libscene.so draws for calls [[frame, steer], ...].
export function nativeFrames(calls) {
  const input = calls.map(([frame, steer]) => `${frame >>> 0} ${steer | 0}\n`).join('');
  const result = spawnSync(process.env.NATIVE_FRAMES, { input, maxBuffer: (calls.length + 1) * FrameBytes });
  if (result.status !== 0) throw new Error(`native_frames failed: ${result.stderr}`);
  return calls.map((_, i) => result.stdout.subarray(i * FrameBytes, (i + 1) * FrameBytes));
}

// The modules under test: the web build's scene.wasm and the other renderer choice.
export function wasmModules() {
  return process.env.SCENE_WASM_MODULES.split(':').map((path) => ({ name: basename(path), bytes: readFileSync(path) }));
}

// A fresh instance (car at 80) with a `draw(frame, steer, at)` returning a copy of the frame.
export function freshScene(bytes) {
  const { exports } = new WebAssembly.Instance(new WebAssembly.Module(bytes), {});
  const heapBase = exports.__heap_base.value;
  const missing = heapBase + FrameBytes - exports.memory.buffer.byteLength;
  if (missing > 0) exports.memory.grow(Math.ceil(missing / 65536));
  return {
    exports,
    heapBase,
    draw(frame, steer, at = heapBase) {
      exports.DrawFrame(at, frame, steer);
      return Buffer.from(exports.memory.buffer, at, FrameBytes);
    },
  };
}

// Empty when equal, else where the first difference is.
export function frameDifference(actual, expected) {
  if (actual.length !== expected.length) return `length ${actual.length}, expected ${expected.length}`;
  const at = actual.findIndex((byte, i) => byte !== expected[i]);
  if (at < 0) return '';
  const pixel = Math.floor(at / 3);
  return `first difference at row ${Math.floor(pixel / FrameWidth)}, column ${pixel % FrameWidth}, byte ${at % 3}`
    + `: ${actual[at]} instead of ${expected[at]}`;
}

// A GIF file decoded by Pillow (Debian's python3-pil), not by our own code.
export function decodeGif(path) {
  const result = spawnSync('/usr/bin/python3', [new URL('decode_gif.py', import.meta.url).pathname, path],
    { maxBuffer: 1 << 30 });
  if (result.status !== 0) throw new Error(`decode_gif.py failed: ${result.stderr}`);
  const gif = JSON.parse(result.stdout);
  for (const frame of gif.frames) frame.rgb = Buffer.from(frame.rgb, 'base64');
  return gif;
}

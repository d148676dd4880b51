// scene.wasm, and the module of the other renderer choice, against the native
// library: the same bytes for every tested sequence of calls from a fresh load,
// no imports, and nothing written but the frame.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FrameBytes, frameDifference, freshScene, nativeFrames, wasmModules } from './frames.mjs';
import { checkGoldenPictures } from './golden_pictures.mjs';

const modules = wasmModules();

const Int32Min = -(2 ** 31);
const Int32Max = 2 ** 31 - 1;

test('exports exactly memory, DrawFrame and __heap_base, and imports nothing', async (t) => {
  for (const { name: file, bytes } of modules) {
    await t.test(file, () => {
      const module = new WebAssembly.Module(bytes);
      assert.deepEqual(WebAssembly.Module.imports(module), []);
      assert.deepEqual(
        WebAssembly.Module.exports(module).map(({ name, kind }) => `${name}:${kind}`).sort(),
        ['DrawFrame:function', '__heap_base:global', 'memory:memory']);
    });
  }
});

test('draws the golden pictures', async (t) => {
  for (const { name: file, bytes } of modules) {
    await t.test(file, () => {
      assert.deepEqual(checkGoldenPictures(freshScene(bytes), file.replace(/\.wasm$/, '')), []);
    });
  }
});

// A small linear congruential generator, so the long sequence is the same every run.
function* seededCalls(count, seed) {
  const steers = [-3, -2, -1, 0, 1, 2, 3, 2 ** 30, -(2 ** 30), Int32Min, Int32Max];
  let state = seed;
  const next = () => (state = (Math.imul(state, 1664525) + 1013904223) >>> 0);
  for (let i = 0; i < count; ++i) {
    const frame = next();
    const steer = next() % 4 === 0 ? next() | 0 : steers[next() % steers.length];
    yield [frame, steer];
  }
}

const sequences = {
  'a fresh load: frame 0, car at 80': [[0, 0]],
  'steer 2^30 (2 * steer wraps to 0)': [[5, 2 ** 30], [6, 1], [7, 2 ** 30]],
  'steer 2^31 - 1 (2 * steer wraps to -2)': [[5, Int32Max], [6, Int32Max]],
  'steer -2^31 (2 * steer wraps to 0)': [[5, Int32Min], [6, 3], [7, Int32Min]],
  'frame counters at the top of the range': [[2 ** 32 - 1, 0], [0, -1], [2 ** 31, 1], [2 ** 32 - 16, 0]],
  'held left to the limit at 19': Array.from({ length: 40 }, (_, i) => [i, -1]),
  'held right to the limit at 141': Array.from({ length: 40 }, (_, i) => [i, 1]),
  'a long seeded sequence over the whole range': [...seededCalls(300, 12345)],
};

test('draws the native library\'s frames, byte for byte', async (t) => {
  for (const [name, calls] of Object.entries(sequences)) {
    const expected = nativeFrames(calls);
    for (const { name: file, bytes } of modules) await t.test(`${name}: ${file}`, () => {
      const scene = freshScene(bytes);
      calls.forEach(([frame, steer], i) => {
        const difference = frameDifference(scene.draw(frame, steer), expected[i]);
        assert.equal(difference, '', `call ${i} (frame ${frame}, steer ${steer}): ${difference}`);
      });
    });
  }
});

test('writes the frame and nothing after it or between the heap base and it', async (t) => {
  const [expected] = nativeFrames([[3, 1]]);
  const cases = {
    'at an odd offset past __heap_base': (scene) => scene.heapBase + 1001,
    'ending at the end of memory': (scene) => scene.exports.memory.buffer.byteLength - FrameBytes,
  };
  for (const [name, placeOf] of Object.entries(cases)) {
    for (const { name: file, bytes } of modules) await t.test(`${name}: ${file}`, () => {
      const scene = freshScene(bytes);
      scene.exports.memory.grow(1);
      const at = placeOf(scene);
      const memory = new Uint8Array(scene.exports.memory.buffer);
      memory.fill(0xA5, scene.heapBase);
      assert.equal(frameDifference(scene.draw(3, 1, at), expected), '');
      const untouched = (from, to) => memory.subarray(from, to).every((byte) => byte === 0xA5);
      assert.ok(untouched(scene.heapBase, at), 'bytes between __heap_base and the frame were written');
      assert.ok(untouched(at + FrameBytes, memory.length), 'bytes after the frame were written');
    });
  }
});

// Where memory ends inside the frame, the store that crosses the end traps.
// Bytes are written front to back, so everything before that store is there
// and nothing after it is.
test('writes front to back: a frame cut short by the end of memory holds a whole prefix', async (t) => {
  const [expected] = nativeFrames([[7, -1]]);
  const Unit = 16;  // the widest store
  for (const { name: file, bytes } of modules) {
    await t.test(file, () => {
      for (const cut of [1, Unit - 1, Unit, Unit + 1, 1000, FrameBytes / 2 + 5, FrameBytes - 1]) {
        const scene = freshScene(bytes);
        const memory = new Uint8Array(scene.exports.memory.buffer);
        const at = memory.length - FrameBytes + cut;
        const room = FrameBytes - cut;
        memory.fill(0xA5, scene.heapBase);
        assert.throws(() => scene.exports.DrawFrame(at, 7, -1), WebAssembly.RuntimeError, `cut ${cut}`);
        const written = memory.subarray(at);
        let prefix = 0;
        while (prefix < room && written[prefix] === expected[prefix]) ++prefix;
        assert.ok(prefix > room - Unit, `cut ${cut}: only ${prefix} of ${room} bytes written before the end`);
        assert.ok(written.subarray(prefix).every((byte) => byte === 0xA5), `cut ${cut}: bytes written out of order`);
        assert.ok(memory.subarray(scene.heapBase, at).every((byte) => byte === 0xA5), `cut ${cut}: bytes before the frame`);
      }
    });
  }
});

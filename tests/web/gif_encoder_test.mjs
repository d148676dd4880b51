// The page's GIF encoder, checked by an independent decoder (Pillow): every
// frame comes back exactly, the delays add up to the true time, the file
// loops, and a frame that cannot be exact is refused.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { encodeGif, gifDelay } from '../../web/gif_encoder.js';
import { decodeGif, frameDifference } from './frames.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'scene-gif-test-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

function roundTrip(frames, width, height, fps) {
  const file = join(scratch, 'test.gif');
  writeFileSync(file, encodeGif(frames, width, height, fps));
  return decodeGif(file);
}

// Pseudo-random but repeatable pixels with `count` colours.
function noise(width, height, count, seed) {
  const rgb = Buffer.alloc(3 * width * height);
  let state = seed;
  for (let pixel = 0; pixel < width * height; ++pixel) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    const color = pixel < count ? pixel : (state >>> 8) % count;  // every colour at least once
    rgb[3 * pixel] = color & 0xFF;
    rgb[3 * pixel + 1] = color >> 8;
    rgb[3 * pixel + 2] = (color * 7) & 0xFF;
  }
  return rgb;
}

test('frames come back exactly, whatever their colours and however long the codes get', () => {
  const cases = [
    ['one colour', 7, 5, [noise(7, 5, 1, 1)]],
    ['two colours', 160, 96, [noise(160, 96, 2, 2)]],
    ['three colours (a table of four)', 33, 17, [noise(33, 17, 3, 3)]],
    // 15,360 pixels of 256 colours fill the 4,096-code table many times over.
    ['256 colours of noise, frames of different tables', 160, 96,
      [noise(160, 96, 256, 4), noise(160, 96, 5, 5), noise(160, 96, 129, 6)]],
  ];
  for (const [name, width, height, frames] of cases) {
    const gif = roundTrip(frames, width, height, 30);
    assert.equal(gif.format, 'GIF', name);
    assert.deepEqual([gif.width, gif.height], [width, height], name);
    assert.equal(gif.loop, 0, `${name}: loops for ever`);
    assert.equal(gif.frames.length, frames.length, name);
    gif.frames.forEach((frame, i) => assert.equal(frameDifference(frame.rgb, frames[i]), '', `${name}, frame ${i}`));
  }
});

test('delays are true: 30 a second play as 3, 4, 3 hundredths, and never drift', () => {
  assert.deepEqual([0, 1, 2, 3, 4, 5].map((n) => gifDelay(n, 30)), [3, 4, 3, 3, 4, 3]);
  for (const fps of [30, 24, 25, 50, 7]) {
    const count = 3 * fps + 1;
    const frames = Array.from({ length: count }, (_, n) => noise(4, 4, 2, n + 1));
    const gif = roundTrip(frames, 4, 4, fps);
    let total = 0;
    gif.frames.forEach((frame, n) => {
      total += frame.duration;
      // Frame n ends at round(100 (n + 1) / fps) hundredths: never more than half of one off.
      assert.equal(total, 10 * Math.round((100 * (n + 1)) / fps), `${fps} a second, frame ${n}`);
    });
  }
});

test('a frame of more than 256 colours is refused, not approximated', () => {
  assert.throws(() => encodeGif([noise(160, 96, 2, 1), noise(160, 96, 257, 9)], 160, 96, 30), /frame 1 has more than 256 colours/);
});

// The golden pictures (tests/golden), as the other builds check them: the
// list's calls on a fresh module, each golden compared with the raw frame the
// build decoded; a mismatch leaves <golden>-actual.png and <golden>-diff.png
// in the build folder and names the first differing pixel.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

import { FrameBytes, FrameHeight, FrameWidth } from './frames.mjs';

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

function writePng(path, rgb) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(FrameWidth, 0);
  header.writeUInt32BE(FrameHeight, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc(FrameHeight * (1 + 3 * FrameWidth));
  for (let row = 0; row < FrameHeight; ++row) {
    rgb.copy(rows, row * (1 + 3 * FrameWidth) + 1, row * 3 * FrameWidth, (row + 1) * 3 * FrameWidth);
  }
  writeFileSync(path, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]));
}

const hex = (rgb, at) => `#${[0, 1, 2].map((i) => rgb[at + i].toString(16).padStart(2, '0')).join('').toUpperCase()}`;

// Problems for `scene` (a fresh instance from frames.mjs); empty when every golden matches.
export function checkGoldenPictures(scene, label) {
  const { GOLDEN_LIST: list, GOLDEN_RAW_DIR: raw, GOLDEN_RESULTS_DIR: results } = process.env;
  const problems = [];
  let picture;
  for (const text of readFileSync(list, 'utf8').split('\n')) {
    if (!/^[0-9]/.test(text)) continue;
    const [first, calls, steer, name] = text.trim().split(/\s+/);
    for (let call = 0; call < Number(calls); ++call) picture = scene.draw((Number(first) + call) >>> 0, Number(steer) | 0);
    const file = join(raw, `${name}.rgb`);
    const expected = existsSync(file) ? readFileSync(file) : Buffer.alloc(0);
    if (expected.length === FrameBytes && picture.equals(expected)) continue;
    const actual = Buffer.from(picture);
    const diff = Buffer.alloc(FrameBytes);
    let first_difference = expected.length === FrameBytes ? '' : `no golden picture yet (tests/golden/${name}.png)`;
    for (let at = 0; at < FrameBytes; at += 3) {
      const same = expected.length === FrameBytes && actual.compare(expected, at, at + 3, at, at + 3) === 0;
      if (same) {
        for (let i = 0; i < 3; ++i) diff[at + i] = actual[at + i] >> 2;
      } else {
        diff[at] = 0xFF;
        if (!first_difference) {
          const pixel = at / 3;
          first_difference = `first differing pixel at row ${Math.floor(pixel / FrameWidth)}, column ${pixel % FrameWidth}`
            + ` (golden ${hex(expected, at)}, drawn ${hex(actual, at)})`;
        }
      }
    }
    const stem = join(results, `${label}-${name}`);
    writePng(`${stem}-actual.png`, actual);
    writePng(`${stem}-diff.png`, diff);
    const frame = (Number(first) + Number(calls) - 1) >>> 0;
    problems.push(`golden picture ${name} (frame ${frame}): ${first_difference}; see ${stem}-actual.png and ${stem}-diff.png`);
  }
  return problems;
}

// Animated, looping GIF files of frames with exact colours: each frame gets
// its own colour table (a frame of the scene has far fewer than 256 colours)
// and is LZW-compressed as GIF requires. Written here rather than taken from
// a library: the page must build from the repository and Debian's packages
// alone, no packaged GIF encoder fits that, and GIF's LZW is short.

// Frame n of a recording at `fps` is shown for this many hundredths of a
// second: the rounding errors never add up, so 30 frames a second play as
// 3, 4, 3, 3, 4, 3, ... and every 100 frames take exactly 10/3 s.
export function gifDelay(n, fps) {
  return Math.round((100 * (n + 1)) / fps) - Math.round((100 * n) / fps);
}

// GIF's variable-length LZW: codes from `minimumBits` + 1 bits up to 12,
// starting with a clear code, starting afresh when the table is full.
function lzw(indices, minimumBits) {
  const clear = 1 << minimumBits;
  const end = clear + 1;
  const out = [];
  let buffer = 0;
  let buffered = 0;
  let bits = minimumBits + 1;
  const emit = (code) => {
    buffer |= code << buffered;
    buffered += bits;
    while (buffered >= 8) {
      out.push(buffer & 0xFF);
      buffer >>>= 8;
      buffered -= 8;
    }
  };
  let table = new Map();
  let next = end + 1;
  emit(clear);
  let prefix = indices[0];
  for (let i = 1; i < indices.length; ++i) {
    const index = indices[i];
    const key = prefix * 256 + index;
    const known = table.get(key);
    if (known !== undefined) {
      prefix = known;
      continue;
    }
    emit(prefix);
    if (next === 4096) {
      emit(clear);
      table = new Map();
      next = end + 1;
      bits = minimumBits + 1;
    } else {
      // A code's width grows once the decoder's table would need it to.
      if (next === 1 << bits) ++bits;
      table.set(key, next++);
    }
    prefix = index;
  }
  emit(prefix);
  emit(end);
  if (buffered > 0) out.push(buffer & 0xFF);
  return out;
}

// Appends the LZW data in sub-blocks of at most 255 bytes.
function pushBlocks(out, data) {
  for (let at = 0; at < data.length; at += 255) {
    const block = data.slice(at, at + 255);
    out.push(block.length, ...block);
  }
  out.push(0);
}

// `frames`: RGB, 3 bytes a pixel, rows top to bottom. Throws when a frame has
// more than 256 colours (it could not be exact).
export function encodeGif(frames, width, height, fps) {
  const out = [];
  const word = (value) => out.push(value & 0xFF, value >> 8);
  out.push(...Array.from('GIF89a', (c) => c.charCodeAt(0)));
  word(width);
  word(height);
  out.push(0, 0, 0);  // no global colour table
  // Loop for ever (the NETSCAPE2.0 application extension).
  out.push(0x21, 0xFF, 11, ...Array.from('NETSCAPE2.0', (c) => c.charCodeAt(0)), 3, 1, 0, 0, 0);
  frames.forEach((rgb, n) => {
    const colors = new Map();
    const indices = new Uint8Array(width * height);
    for (let pixel = 0; pixel < width * height; ++pixel) {
      const color = (rgb[3 * pixel] << 16) | (rgb[3 * pixel + 1] << 8) | rgb[3 * pixel + 2];
      let index = colors.get(color);
      if (index === undefined) {
        index = colors.size;
        if (index === 256) throw new Error(`frame ${n} has more than 256 colours`);
        colors.set(color, index);
      }
      indices[pixel] = index;
    }
    let tableBits = 1;
    while (1 << tableBits < colors.size) ++tableBits;
    // Graphic control: leave the frame in place, its delay.
    out.push(0x21, 0xF9, 4, 0x04);
    word(gifDelay(n, fps));
    out.push(0, 0);
    // Image descriptor with a local colour table of 2^tableBits entries.
    out.push(0x2C);
    word(0);
    word(0);
    word(width);
    word(height);
    out.push(0x80 | (tableBits - 1));
    const table = new Uint8Array(3 << tableBits);
    for (const [color, index] of colors) table.set([color >> 16, (color >> 8) & 0xFF, color & 0xFF], 3 * index);
    out.push(...table);
    const minimumBits = Math.max(2, tableBits);
    out.push(minimumBits);
    pushBlocks(out, lzw(indices, minimumBits));
  });
  out.push(0x3B);
  return new Uint8Array(out);
}

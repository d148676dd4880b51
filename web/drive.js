// The page's one script: runs scene.wasm at a steady 30 frames a second,
// steered by keys or by holding either half of the picture.
const FrameWidth = 160;
const FrameHeight = 96;
const FrameBytes = 3 * FrameWidth * FrameHeight;
const WasmPageBytes = 65536;
const FrameMs = 1000 / 30;
const LongestStepMs = 250;  // after a stall, draw a few frames, not a burst
// Timestamps are rounded and 1/30 s is no whole number of them: a frame may
// come this much early rather than a whole display refresh late.
const ClockSlackMs = 0.001;

const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const help = document.getElementById('help');
const pauseButton = document.getElementById('pause');
const picture = canvas.getContext('2d');
const image = picture.createImageData(FrameWidth, FrameHeight);

// The module: inlined as base64 by `drive html`, beside the page otherwise.
async function moduleBytes() {
  const inlined = document.getElementById('scene-module');
  if (inlined) return Uint8Array.from(atob(inlined.textContent.trim()), (c) => c.charCodeAt(0));
  const response = await fetch(new URL('scene.wasm', import.meta.url));
  if (!response.ok) throw new Error(`scene.wasm: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
}

// The module's three exports, checked: any valid module instantiates.
async function startModule() {
  const { instance } = await WebAssembly.instantiate(await moduleBytes(), {});
  const { memory, DrawFrame: draw, __heap_base: base } = instance.exports;
  if (!(memory instanceof WebAssembly.Memory) || typeof draw !== 'function' || !(base instanceof WebAssembly.Global)) {
    throw new Error('scene.wasm does not export memory, DrawFrame and __heap_base');
  }
  return { memory, DrawFrame: draw, heapBase: base };
}

let exports;
try {
  exports = await startModule();
} catch (error) {
  help.textContent = `The scene cannot start: ${error.message}`;
  throw error;
}
const { memory, DrawFrame, heapBase } = exports;
const frameAt = heapBase.value;
const missing = frameAt + FrameBytes - memory.buffer.byteLength;
if (missing > 0) memory.grow(Math.ceil(missing / WasmPageBytes));

// Steering: held keys and held pointers, each -1 (left) or +1 (right). Keys
// are held by where they are on the keyboard (event.code), so a release still
// counts when a layout change (AltGr, Option) gives it another character.
const heldKeys = new Map();
const heldPointers = new Map();
const keySides = { ArrowLeft: -1, a: -1, A: -1, ArrowRight: 1, d: 1, D: 1 };

// Some on-screen keyboards give no code: then the key itself.
function keyPlace(event) {
  return event.code || event.key.toLowerCase();
}

function steering() {
  let left = false;
  let right = false;
  for (const side of [...heldKeys.values(), ...heldPointers.values()]) {
    if (side < 0) left = true;
    else right = true;
  }
  return (right ? 1 : 0) - (left ? 1 : 0);
}

let nextFrame = 0;  // the frame counter of the next DrawFrame call (wraps at 2^32)
let paused = false;
let owedMs = 0;     // time not yet turned into frames
let lastTime = null;

function drawFrame(steer) {
  DrawFrame(frameAt, nextFrame, steer);
  const rgb = new Uint8Array(memory.buffer, frameAt, FrameBytes);
  const rgba = image.data;
  for (let from = 0, to = 0; from < FrameBytes; from += 3, to += 4) {
    rgba[to] = rgb[from];
    rgba[to + 1] = rgb[from + 1];
    rgba[to + 2] = rgb[from + 2];
    rgba[to + 3] = 255;
  }
  picture.putImageData(image, 0, 0);
  canvas.dataset.frame = String(nextFrame);
  nextFrame = (nextFrame + 1) >>> 0;
}

// Frames follow the clock, not the display: each animation frame adds the
// time since the last one and draws one frame per 1/30 s owed.
function onAnimationFrame(now) {
  if (paused || document.hidden || lastTime === null) {
    lastTime = paused || document.hidden ? null : now;
  } else {
    owedMs += Math.min(now - lastTime, LongestStepMs);
    lastTime = now;
    while (owedMs >= FrameMs - ClockSlackMs) {
      owedMs -= FrameMs;
      drawFrame(steering());
    }
  }
  requestAnimationFrame(onAnimationFrame);
}

function setPaused(value) {
  paused = value;
  pauseButton.textContent = paused ? 'Play' : 'Pause';
}

function saveFrame() {
  const name = `scene-frame-${canvas.dataset.frame}.png`;
  canvas.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }, 'image/png');
}

// The largest whole number of device pixels per frame pixel that fits.
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const scale = Math.max(1, Math.floor(Math.min(
    (stage.clientWidth * ratio) / FrameWidth, (stage.clientHeight * ratio) / FrameHeight)));
  canvas.style.width = `${(scale * FrameWidth) / ratio}px`;
  canvas.style.height = `${(scale * FrameHeight) / ratio}px`;
}

window.addEventListener('keydown', (event) => {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  if (event.key in keySides) {
    heldKeys.set(keyPlace(event), keySides[event.key]);
  } else if (event.key === ' ') {
    if (!event.repeat) setPaused(!paused);
  } else if (event.key === 's' || event.key === 'S') {
    if (!event.repeat) saveFrame();
  } else {
    return;
  }
  event.preventDefault();
});
window.addEventListener('keyup', (event) => heldKeys.delete(keyPlace(event)));
// A key or a pointer released in another window or tab never reports it here.
function releaseAll() {
  heldKeys.clear();
  heldPointers.clear();
}
window.addEventListener('blur', releaseAll);

stage.addEventListener('pointerdown', (event) => {
  const box = stage.getBoundingClientRect();
  heldPointers.set(event.pointerId, event.clientX < box.left + box.width / 2 ? -1 : 1);
  stage.setPointerCapture(event.pointerId);
  event.preventDefault();
});
for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) {
  stage.addEventListener(end, (event) => heldPointers.delete(event.pointerId));
}
stage.addEventListener('contextmenu', (event) => event.preventDefault());

pauseButton.addEventListener('click', () => { setPaused(!paused); pauseButton.blur(); stage.focus(); });
document.getElementById('save').addEventListener('click', (event) => { saveFrame(); event.currentTarget.blur(); stage.focus(); });
document.addEventListener('visibilitychange', () => {
  lastTime = null;
  if (document.hidden) releaseAll();
});
window.addEventListener('resize', fitCanvas);

fitCanvas();
stage.focus();
drawFrame(0);  // frame 0 of a fresh module: the car at column 80
requestAnimationFrame(onAnimationFrame);
help.dataset.ready = 'true';

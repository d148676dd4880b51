// The page's script: runs scene.wasm at a steady 30 frames a second,
// steered by keys, game pads or by holding either half of the picture;
// records what it shows as a GIF.
import { encodeGif } from './gif_encoder.js';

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

let instance;
try {
  ({ instance } = await WebAssembly.instantiate(await moduleBytes(), {}));
} catch (error) {
  help.textContent = `The scene cannot start: ${error.message}`;
  throw error;
}
const { memory, DrawFrame, __heap_base: heapBase } = instance.exports;
const frameAt = heapBase.value;
const missing = frameAt + FrameBytes - memory.buffer.byteLength;
if (missing > 0) memory.grow(Math.ceil(missing / WasmPageBytes));

// Steering: held keys and held pointers, each -1 (left) or +1 (right).
const heldKeys = new Map();
const heldPointers = new Map();
const keySides = { ArrowLeft: -1, a: -1, A: -1, ArrowRight: 1, d: 1, D: 1 };

function steering() {
  let left = false;
  let right = false;
  for (const side of [...heldKeys.values(), ...heldPointers.values(), ...padSides()]) {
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
  if (recording) recordFrame(rgb);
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
    heldKeys.set(event.key.toLowerCase(), keySides[event.key]);
  } else if (event.key === ' ') {
    if (!event.repeat) setPaused(!paused);
  } else if (event.key === 's' || event.key === 'S') {
    if (!event.repeat) saveFrame();
  } else if (event.key === 'f' || event.key === 'F') {
    if (!event.repeat) toggleFullScreen();
  } else if (event.key === 'r' || event.key === 'R') {
    if (!event.repeat) toggleRecording();
  } else {
    return;
  }
  event.preventDefault();
});
window.addEventListener('keyup', (event) => heldKeys.delete(event.key.toLowerCase()));
window.addEventListener('blur', () => heldKeys.clear());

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
document.addEventListener('visibilitychange', () => { lastTime = null; });
window.addEventListener('resize', fitCanvas);

// Game pads (the Gamepad API, standard mapping): the d-pad, else the left
// stick pushed past a quarter of its travel, as in drive window and drive.exe.
const PadDeadZone = 8000 / 32767;
const PadLeft = 14;
const PadRight = 15;

function padSides() {
  const sides = [];
  for (const pad of navigator.getGamepads?.() ?? []) {
    if (!pad?.connected) continue;
    const pressed = (button) => Boolean(pad.buttons[button]?.pressed);
    let side = (pressed(PadRight) ? 1 : 0) - (pressed(PadLeft) ? 1 : 0);
    if (side === 0) {
      const x = pad.axes[0] ?? 0;
      side = x > PadDeadZone ? 1 : x < -PadDeadZone ? -1 : 0;
    }
    if (side !== 0) sides.push(side);
  }
  return sides;
}

// Full screen (the Fullscreen API): the picture still enlarged by whole
// pixels, on black.
function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen?.();
  } else {
    stage.requestFullscreen?.().catch(() => {});
  }
}

// Recording: every frame drawn between the two presses, saved as a looping
// GIF with exact colours and the frames' true timing (see gif_encoder.js).
const FramesPerSecond = 30;
const LongestRecording = 60 * FramesPerSecond;  // a minute; longer ones stop there
const recordButton = document.getElementById('record');
let recording = null;  // the frames so far, while recording

function recordFrame(rgb) {
  recording.push(rgb.slice());
  if (recording.length >= LongestRecording) toggleRecording();
}

function toggleRecording() {
  if (!recording) {
    recording = [];
    recordButton.textContent = 'Stop';
    recordButton.setAttribute('aria-pressed', 'true');
    return;
  }
  const frames = recording;
  recording = null;
  recordButton.textContent = 'Record GIF';
  recordButton.setAttribute('aria-pressed', 'false');
  if (frames.length === 0) return;
  let gif;
  try {
    gif = encodeGif(frames, FrameWidth, FrameHeight, FramesPerSecond);
  } catch (error) {
    help.textContent = `The recording cannot be saved: ${error.message}`;
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([gif], { type: 'image/gif' }));
  link.download = `scene-drive-${frames.length}-frames.gif`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

for (const [id, action] of [['fullscreen', toggleFullScreen], ['record', toggleRecording]]) {
  document.getElementById(id).addEventListener('click', (event) => {
    action();
    event.currentTarget.blur();
    stage.focus();
  });
}
document.addEventListener('fullscreenchange', fitCanvas);

fitCanvas();
stage.focus();
drawFrame(0);  // frame 0 of a fresh module: the car at column 80
requestAnimationFrame(onAnimationFrame);
help.dataset.ready = 'true';

// The page's script: runs scene.wasm at a steady 30 frames a second,
// steered by keys, game pads or by holding either half of the page;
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

const canvas = document.getElementById('screen');  // the device pixels of the stage
const stage = document.getElementById('stage');
const help = document.getElementById('help');
const pauseButton = document.getElementById('pause');
const saveButton = document.getElementById('save');
const screen = canvas.getContext('2d', { alpha: false });
// The frame itself, 160 x 96: what the screen shows enlarged, and what Save PNG saves.
const frameCanvas = document.createElement('canvas');
frameCanvas.width = FrameWidth;
frameCanvas.height = FrameHeight;
const frameContext = frameCanvas.getContext('2d');
const image = frameContext.createImageData(FrameWidth, FrameHeight);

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
  // Browsers that run module scripts from file:// still refuse to fetch scene.wasm there.
  help.textContent = location.protocol === 'file:'
    ? 'This page cannot run from a file: open drive.html, the one-file page, or serve this folder.'
    : `The scene cannot start: ${error.message}`;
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

// Some on-screen keyboards give no code: then the key itself.
function keyPlace(event) {
  return event.code || event.key.toLowerCase();
}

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
  frameContext.putImageData(image, 0, 0);
  showFrame();
  if (recording) recordFrame(rgb);
  canvas.dataset.frame = String(nextFrame);
  nextFrame = (nextFrame + 1) >>> 0;
}

// The frame enlarged by the largest whole number that fits the canvas, whose
// pixels are device pixels: each frame pixel is exactly k x k of them, and
// the picture starts on a whole device pixel, at any device-pixel ratio.
function showFrame() {
  const scale = Math.max(1, Math.floor(Math.min(canvas.width / FrameWidth, canvas.height / FrameHeight)));
  const left = Math.max(0, (canvas.width - scale * FrameWidth) >> 1);
  const top = Math.max(0, (canvas.height - scale * FrameHeight) >> 1);
  screen.imageSmoothingEnabled = false;
  screen.drawImage(frameCanvas, left, top, scale * FrameWidth, scale * FrameHeight);
}

// Frames follow the clock, not the display: each animation frame adds the
// time since the last one and draws one frame per 1/30 s owed.
function onAnimationFrame(now) {
  followRatio();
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

// Saved files go to the browser one at a time, a fifth of a second apart:
// browsers hold back a page that starts many downloads at once (Chromium
// drops, without a word, all past the tenth started within a second), and
// quick recordings or saves would be lost. While some wait, the status line
// says so, and leaving the page asks first.
const DownloadSpacingMs = 200;
const savingStatus = document.getElementById('saving');
const waitingFiles = [];
let lastHandedOver = -Infinity;
let handOverTimer = null;

function saveFile(blob, name) {
  waitingFiles.push({ blob, name });
  if (handOverTimer !== null) {
    showWaitingFiles();
  } else {
    const wait = lastHandedOver + DownloadSpacingMs - performance.now();
    if (wait > 0) {
      handOverTimer = setTimeout(handOverFile, wait);
      showWaitingFiles();
    } else {
      handOverFile();  // at once, while the press that asked is still the user's
    }
  }
}

function handOverFile() {
  const { blob, name } = waitingFiles.shift();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  lastHandedOver = performance.now();
  handOverTimer = waitingFiles.length > 0 ? setTimeout(handOverFile, DownloadSpacingMs) : null;
  showWaitingFiles();
}

function showWaitingFiles() {
  const count = waitingFiles.length;
  savingStatus.textContent = count === 1 ? 'Saving 1 file…' : `Saving ${count} files…`;
  savingStatus.hidden = count === 0;
  if (count > 0) window.addEventListener('beforeunload', askBeforeLeaving);
  else window.removeEventListener('beforeunload', askBeforeLeaving);
}

function askBeforeLeaving(event) {
  event.preventDefault();
  event.returnValue = '';  // older browsers ask only when this is set
}

// Named as drive and drive.exe name saved frames; the browser settles clashes.
function saveFrame() {
  const name = `drive-frame-${canvas.dataset.frame}.png`;
  frameCanvas.toBlob((blob) => saveFile(blob, name), 'image/png');
}

// The canvas gets one pixel per device pixel it covers. Where the browser
// tells (devicePixelContentBoxSize), that is exact; elsewhere the box's edges
// are rounded to device pixels as browsers place them. Chromium's emulated
// ratios (its developer tools' device mode) report CSS pixels there; a size
// more than a device pixel away from the CSS size times the ratio is not taken.
function devicePixelSize(entry) {
  const ratio = window.devicePixelRatio || 1;
  const box = entry?.devicePixelContentBoxSize?.[0];
  const css = entry?.contentBoxSize?.[0];
  if (box && css && Math.abs(box.inlineSize - css.inlineSize * ratio) <= 1
      && Math.abs(box.blockSize - css.blockSize * ratio) <= 1) {
    return [box.inlineSize, box.blockSize];
  }
  const rect = canvas.getBoundingClientRect();
  return [Math.round(rect.right * ratio) - Math.round(rect.left * ratio),
    Math.round(rect.bottom * ratio) - Math.round(rect.top * ratio)];
}

function fitCanvas(entry) {
  const [width, height] = devicePixelSize(entry);
  if (width === canvas.width && height === canvas.height) return;
  canvas.width = width;  // clears the canvas: draw the frame again
  canvas.height = height;
  if (canvas.dataset.frame !== undefined) showFrame();
}

// The stage never gets smaller than the frame at 1 device pixel a pixel
// (rounded up to layout's 1/64 CSS pixel); a smaller window scrolls.
function setLeastSize() {
  const ratio = window.devicePixelRatio || 1;
  stage.style.minWidth = `${Math.ceil((FrameWidth / ratio) * 64) / 64}px`;
  stage.style.minHeight = `${Math.ceil((FrameHeight / ratio) * 64) / 64}px`;
}

// A window moved to a screen of another ratio keeps its CSS size, and not
// every browser tells the observer or media queries (Chromium's emulated
// ratios do not): the ratio is looked at every animation frame. Animation
// frames come before the observer's reports, which then have the last word.
let fittedRatio = 0;

function followRatio() {
  const ratio = window.devicePixelRatio || 1;
  if (ratio === fittedRatio) return;
  fittedRatio = ratio;
  setLeastSize();
  fitCanvas();
}

const resizeObserver = new ResizeObserver((entries) => fitCanvas(entries[entries.length - 1]));
try {
  resizeObserver.observe(canvas, { box: 'device-pixel-content-box' });
} catch {
  resizeObserver.observe(canvas);  // browsers without that box
}

// The page's keys: the players' table (players/keys.h) as it is for the page,
// which a test holds equal to it. Names as the table has them.
const Keys = [
  ['Left', 'SteerLeft'], ['A', 'SteerLeft'], ['Right', 'SteerRight'], ['D', 'SteerRight'],
  ['Space', 'Pause'], ['P', 'Pause'], ['R', 'Record'], ['S', 'SaveFrame'], ['F', 'FullScreen'],
];

// The table's name for a key event's key: 'Left', 'Space', 'A'.
function keyName(key) {
  if (key === ' ') return 'Space';
  if (key.startsWith('Arrow')) return key.slice('Arrow'.length);
  return key.length === 1 ? key.toUpperCase() : key;
}

window.addEventListener('keydown', (event) => {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const action = Keys.find(([name]) => name === keyName(event.key))?.[1];
  if (action === 'SteerLeft' || action === 'SteerRight') {
    heldKeys.set(keyPlace(event), action === 'SteerLeft' ? -1 : 1);
  } else if (action) {
    const toggles = { Pause: () => setPaused(!paused), SaveFrame: saveFrame, FullScreen: toggleFullScreen,
      Record: toggleRecording };
    if (!event.repeat) toggles[action]();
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

// Holding anywhere but on a button steers: the picture, and on a touch screen
// the black beside and below it, where a thumb rests. The window's left half
// turns left, its right half right.
const steerArea = document.body;
steerArea.addEventListener('pointerdown', (event) => {
  if (event.target.closest('button')) return;
  heldPointers.set(event.pointerId, event.clientX < document.documentElement.clientWidth / 2 ? -1 : 1);
  steerArea.setPointerCapture(event.pointerId);
  event.preventDefault();
});
for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) {
  steerArea.addEventListener(end, (event) => heldPointers.delete(event.pointerId));
}
steerArea.addEventListener('contextmenu', (event) => event.preventDefault());

pauseButton.addEventListener('click', () => { setPaused(!paused); pauseButton.blur(); stage.focus(); });
saveButton.addEventListener('click', () => { saveFrame(); saveButton.blur(); stage.focus(); });
document.addEventListener('visibilitychange', () => {
  lastTime = null;
  if (document.hidden) releaseAll();
});

// Game pads (the Gamepad API, standard mapping): the d-pad, else the left
// stick pushed past a quarter of its travel, as in drive window and drive.exe.
const PadDeadZone = 8000 / 32767;
const PadLeft = 14;
const PadRight = 15;

// A page may be denied the pads (Permissions-Policy: gamepad=(), or a frame
// with allow="gamepad 'none'"), and then getGamepads throws: for good, so it
// is not asked again. A browser without the API has no pads either.
let padsDenied = false;

function connectedPads() {
  if (padsDenied) return [];
  try {
    return navigator.getGamepads?.() ?? [];
  } catch {
    padsDenied = true;
    return [];
  }
}

function padSides() {
  const sides = [];
  for (const pad of connectedPads()) {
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
let recordingFrom = 0;  // the frame counter of its first frame

function recordFrame(rgb) {
  recording.push(rgb.slice());
  if (recording.length >= LongestRecording) toggleRecording();
}

function toggleRecording() {
  if (!recording) {
    recording = [];
    recordingFrom = nextFrame;
    recordButton.textContent = 'Stop';
    recordButton.setAttribute('aria-pressed', 'true');
    return;
  }
  const frames = recording;
  recording = null;
  recordButton.textContent = 'Record';
  recordButton.setAttribute('aria-pressed', 'false');
  if (frames.length === 0) return;
  let gif;
  try {
    gif = encodeGif(frames, FrameWidth, FrameHeight, FramesPerSecond);
  } catch (error) {
    help.textContent = `The recording cannot be saved: ${error.message}`;
    return;
  }
  // Named as the players name recordings; the browser settles clashes.
  saveFile(new Blob([gif], { type: 'image/gif' }), `drive-recording-${recordingFrom}.gif`);
}

for (const [id, action] of [['fullscreen', toggleFullScreen], ['record', toggleRecording]]) {
  document.getElementById(id).addEventListener('click', (event) => {
    action();
    event.currentTarget.blur();
    stage.focus();
  });
}
document.addEventListener('fullscreenchange', () => fitCanvas());

followRatio();
stage.focus();
drawFrame(0);  // frame 0 of a fresh module: the car at column 80
requestAnimationFrame(onAnimationFrame);
for (const button of document.querySelectorAll('#buttons button')) button.disabled = false;
help.dataset.ready = 'true';

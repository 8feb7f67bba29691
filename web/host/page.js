// The page: builds globalThis.courseHost (the services the C++ calls through library_host.js)
// and window.courseTest (the browser tests' view), loads the children's font and the
// WebAssembly module while the start cover shows, starts the course from the cover's press,
// keeps the canvas the size of the window, pumps animation frames only while the course asks
// for them, and shows the closing screen when the course has ended.

import { createAssets } from './assets.js';
import { createCanvasHost } from './canvas.js';
import { attachInput } from './input.js';
import { createLoader } from './loader.js';
import { createSound } from './sound.js';

// The module's factory, defined by english-course.js (docs/web.md, "Build").
const kModuleFactory = 'createCourseModule';
const kFonts = [
  { file: 'fonts/Andika-Regular.woff2', weight: '400' },
  { file: 'fonts/Andika-Bold.woff2', weight: '700' },
];
// Lines kept for the tests: far more than a run writes, few enough to stay cheap.
const kMostLogLines = 10000;

const logToConsole = new URLSearchParams(location.search).has('log');
const canvas = document.getElementById('stage');
const cover = document.getElementById('cover');
const closing = document.getElementById('closing');

let course = null;
let frameRequest = 0;

const test = {
  started: false,
  frames: 0,
  animationFrames: 0,
  sounds: [],
  fetched: [],
  log: [],
  // Where a clip of the stage lies on the page, in CSS pixels, with its frame, label,
  // visibility and text; null when there is none.
  clip(path) {
    if (!course) return null;
    const bytes = new TextEncoder().encode(String(path));
    const at = course._course_text_buffer(bytes.length);
    course.HEAPU8.set(bytes, at);
    course.HEAPU8[at + bytes.length] = 0;
    const json = course._course_clip_json(at);
    let end = json;
    while (course.HEAPU8[end] !== 0) end += 1;
    return JSON.parse(new TextDecoder().decode(course.HEAPU8.subarray(json, end)));
  },
  // Whether an animation frame is asked for.
  pending() {
    return frameRequest !== 0;
  },
};
window.courseTest = test;

function log(line) {
  if (test.log.length < kMostLogLines) test.log.push(line);
  if (logToConsole) console.log(line);
}

const courseNow = () => course;

function pixelRatio() {
  return window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
}

function onFrame(now) {
  frameRequest = 0;
  test.animationFrames += 1;
  if (course._course_frame(now)) requestFrame();
}

function requestFrame() {
  if (!frameRequest && course) frameRequest = requestAnimationFrame(onFrame);
}

// The canvas fills the window; its backing store has a pixel for each output pixel.
function fit() {
  const box = canvas.getBoundingClientRect();
  const ratio = pixelRatio();
  const width = Math.round(box.width * ratio);
  const height = Math.round(box.height * ratio);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  return [box.width, box.height, ratio];
}

function refit() {
  if (!course) return;
  const [width, height, ratio] = fit();
  course._course_resize(width, height, ratio);
}

let ratioQuery = null;
function watchPixelRatio() {
  ratioQuery?.removeEventListener('change', onRatioChange);
  ratioQuery = matchMedia(`(resolution: ${pixelRatio()}dppx)`);
  ratioQuery.addEventListener('change', onRatioChange);
}
function onRatioChange() {
  refit();
  watchPixelRatio();
}

// ---- the services the C++ calls -------------------------------------------------------------

let fullScreenWished = false;

function askFullScreen() {
  const element = document.documentElement;
  if (document.fullscreenElement || !element.requestFullscreen) return;
  element.requestFullscreen({ navigationUI: 'hide' }).catch(() => {
    // Refused (no gesture, or not allowed here): tried again at the next press.
    fullScreenWished = true;
  });
}

const platform = {
  openAddress(url) {
    if (!/^https?:\/\//i.test(url)) return;
    window.open(url, '_blank', 'noopener,noreferrer');
  },
  openMail(link) {
    if (!/^mailto:/i.test(link)) return;
    const anchor = document.createElement('a');
    anchor.href = link;
    anchor.click();
  },
  fullScreen() {
    if (document.fullscreenElement) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) {
      fullScreenWished = true;
      return;
    }
    askFullScreen();
  },
  leaveFullScreen() {
    fullScreenWished = false;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  },
  // Every press on the course: a wish for full screen kept from outside a gesture is granted now.
  pressed() {
    if (!fullScreenWished) return;
    fullScreenWished = false;
    askFullScreen();
  },
};

const page = {
  started() {
    test.started = true;
  },
  showClosing() {
    test.started = false;
    canvas.classList.remove('hand');
    closing.hidden = false;
    closing.querySelector('button').focus();
  },
  requestFrame,
  setHandCursor(hand) {
    canvas.classList.toggle('hand', hand);
  },
  frameDrawn() {
    test.frames += 1;
  },
  log,
  pixelRatio,
};

const loader = createLoader(courseNow, test);
const sound = createSound(courseNow, test);
const assets = createAssets(courseNow, loader, sound);
sound.useAssets(assets);

const host = { loader, assets, sound, platform, page, canvas: createCanvasHost(canvas, assets) };
globalThis.courseHost = host;

// ---- start-up ---------------------------------------------------------------------------------

async function loadFonts() {
  if (typeof FontFace !== 'function') return;
  await Promise.all(kFonts.map(async ({ file, weight }) => {
    try {
      const face = new FontFace('Andika', `url(${file})`, { weight, style: 'normal' });
      document.fonts.add(await face.load());
    } catch (e) {
      log(`font ${file} can't be loaded; the browser's own font is used`);
    }
  }));
}

async function loadModule() {
  const factory = window[kModuleFactory];
  if (typeof factory !== 'function') throw new Error('the course module is missing');
  return factory({ print: log, printErr: log });
}

// The sound's context is made while the cover shows (it starts suspended): making it costs tens
// of milliseconds, which the press that resumes it need not wait for.
sound.prepare();
const ready = Promise.all([loadModule(), loadFonts()]).then(([module]) => {
  course = module;
  attachInput(canvas, courseNow, host);
  window.addEventListener('resize', refit);
  window.addEventListener('orientationchange', refit);
  watchPixelRatio();
  return module;
});
ready.catch((e) => log(`the course can't start: ${e && e.message}`));

function startCourse(screen) {
  // Inside the press: sound is unlocked and full screen asked for before anything waits, so
  // the launcher's preloader and the intro's first sound are not lost.
  sound.unlock();
  fullScreenWished = false;
  askFullScreen();
  const button = screen.querySelector('button');
  button.disabled = true;
  button.classList.add('waiting');
  ready.then(() => {
    screen.hidden = true;
    button.disabled = false;
    button.classList.remove('waiting');
    const [width, height, ratio] = fit();
    course._course_start(width, height, ratio);
  }, () => {});
}

cover.querySelector('button').addEventListener('click', () => startCourse(cover));
closing.querySelector('button').addEventListener('click', () => startCourse(closing));
cover.querySelector('button').focus();

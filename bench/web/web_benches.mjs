#!/usr/bin/env node
// Benchmarks of the web edition in Debian's chromium (headless), each against its baseline in
// the same run, the runs interleaved (course, baseline, course, ...) so a change of the
// machine's load falls on both. Not tests: they print figures, and nothing fails on them.
//
//   first-frame  navigation to the first frame drawn on the canvas: the course (with its cover
//                pressed the moment it can be, the wait for the press left out) against
//                bare-first-frame.html, a page that draws one canvas frame
//   intro        CPU of all of chromium's processes while the intro animates, against
//                bare-intro.html moving the intro's pictures over its background and
//                redrawing only the changed rectangles
//   still        CPU, frames drawn and animation frames run while the menu stands still
//   press        a click on the menu's paging buttons to the first frame that shows the new page,
//                in milliseconds and in animation frames
//   memory       JS heap (performance.memory) and WebAssembly memory through a walk of every
//                unit (poster, workbook, back to the menu), and the renderer's resident memory
//   size         the download of the program: gzip -9 of the page, its scripts and the .wasm
//                (the course and the fonts aside, the fonts given apart)
//
// usage: node bench/web/web_benches.mjs [--site DIR] [--runs N] [--seconds S] [--size WxH]
//                                       [--only PART,...]
// puppeteer-core comes from .deps/node_modules (scripts/setup), or NODE_PATH.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import * as h from '../../tests/web/harness.mjs';

const kBenchFolder = path.dirname(fileURLToPath(import.meta.url));
const kTick = 100; // clock ticks a second of /proc/PID/stat (USER_HZ on Linux)

function options() {
  const a = {
    site: null, runs: 5, seconds: 10, width: 1280, height: 720,
    only: ['first-frame', 'intro', 'still', 'press', 'memory', 'size'],
  };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; ++i) {
    const v = argv[i + 1];
    switch (argv[i]) {
      case '--site': a.site = v; ++i; break;
      case '--runs': a.runs = Number(v); ++i; break;
      case '--seconds': a.seconds = Number(v); ++i; break;
      case '--size': [a.width, a.height] = v.split('x').map(Number); ++i; break;
      case '--only': a.only = v.split(','); ++i; break;
      default: throw new Error(`unknown argument ${argv[i]}; see the head of ${fileURLToPath(import.meta.url)}`);
    }
  }
  if (a.site) process.env.COURSE_WEB_SITE = a.site;
  a.site = h.siteFolder();
  return a;
}

// ---- figures -------------------------------------------------------------------------------------

const median = (values) => {
  const v = [...values].sort((x, y) => x - y);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

function spread(values, digits = 1, unit = '') {
  const v = values.filter((x) => Number.isFinite(x));
  if (!v.length) return 'no result';
  const f = (x) => x.toFixed(digits) + unit;
  return `min ${f(Math.min(...v))}, median ${f(median(v))}, max ${f(Math.max(...v))}`;
}

// ---- processes ---------------------------------------------------------------------------------

function readStat(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    // From the state on: ppid is fields[1], utime fields[11], stime fields[12].
    return { ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) };
  } catch {
    return null;
  }
}

// The browser's process and every process below it.
function processTree(rootPid) {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = readStat(name);
    if (stat) parents.set(Number(name), stat.ppid);
  }
  const inTree = (pid) => {
    for (let p = pid, depth = 0; p && depth < 64; p = parents.get(p), ++depth) if (p === rootPid) return true;
    return false;
  };
  return [...parents.keys()].filter(inTree);
}

// CPU seconds of all the browser's processes so far (processes that ended are not counted, so
// a window is read with the same processes alive at both ends).
function cpuSeconds(rootPid) {
  let ticks = 0;
  for (const pid of processTree(rootPid)) ticks += readStat(pid)?.cpu || 0;
  return ticks / kTick;
}

function rendererPids(rootPid) {
  return processTree(rootPid).filter((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
    } catch {
      return false;
    }
  });
}

function residentMiB(pid) {
  try {
    const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) / 1024 : NaN;
  } catch {
    return NaN;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- pages ---------------------------------------------------------------------------------------

// Installed before any script of the page: the end of every animation frame callback, and
// whether it drew (the course's frame count or the bare page's moved); and the time of each
// pointer release.
const kInstrument = () => {
  const raf = window.requestAnimationFrame.bind(window);
  window.benchRafs = [];
  window.benchFrames = [];
  window.benchReleases = [];
  const drawn = () => (window.courseTest ? window.courseTest.frames : window.bareFrames || 0);
  window.requestAnimationFrame = (callback) => raf((time) => {
    const before = drawn();
    callback(time);
    const drew = drawn() !== before;
    window.benchRafs.push({ at: performance.now(), drew });
    if (drew) window.benchFrames.push({ at: performance.now(), frames: drawn() });
  });
  // When the release was handed to the page, and when the browser took it in.
  addEventListener('pointerup', (e) => window.benchReleases.push({ at: performance.now(), stamp: e.timeStamp }), true);
};

async function openPage(server, pagePath, { width, height, extraArgs = [] }) {
  const { browser, close } = await h.launch({ width, height, extraArgs });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(kInstrument);
  await page.goto(server.url + pagePath, { waitUntil: 'load' });
  return { browser, page, close, pid: browser.process().pid };
}

// The course's cover pressed as soon as its button shows; returns the time of the press
// (performance.now() of the page) and when the button first showed.
async function pressCoverAtOnce(page) {
  const shown = await h.waitFor('the cover', () => page.evaluate(() => {
    const b = [...document.querySelectorAll('button, [role=button]')].find((e) => e.getBoundingClientRect().width > 0);
    if (!b) return null;
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, at: performance.now() };
  }), { every: 5 });
  const before = await page.evaluate(() => performance.now());
  await page.mouse.click(shown.x, shown.y);
  return { shownAt: shown.at, pressedAt: before };
}

// ---- the benchmarks -----------------------------------------------------------------------------

async function firstFrame(a, server) {
  const course = [];
  const bare = [];
  const coverShown = [];
  const settledPress = [];
  for (let run = 0; run < a.runs; ++run) {
    {
      // The cover pressed once the page has everything (module and fonts): the course's own
      // start, the launcher's fetch and its first frame.
      const p = await openPage(server, '', a);
      await p.page.waitForNetworkIdle({ idleTime: 500 });
      const press = await pressCoverAtOnce(p.page);
      await h.waitFor('the first frame', () => p.page.evaluate(() => window.benchFrames.length > 0));
      settledPress.push((await p.page.evaluate(() => window.benchFrames[0].at)) - press.pressedAt);
      await p.close();
    }
    {
      const p = await openPage(server, '', a);
      const press = await pressCoverAtOnce(p.page);
      await h.waitFor('the first frame', () => p.page.evaluate(() => window.benchFrames.length > 0));
      const first = await p.page.evaluate(() => window.benchFrames[0].at);
      // Navigation to the cover, then the press to the first frame; the wait between is the child's.
      coverShown.push(press.shownAt);
      course.push(press.shownAt + (first - press.pressedAt));
      await p.close();
    }
    {
      const p = await openPage(server, 'bench/bare-first-frame.html', a);
      await h.waitFor('the bare first frame', () => p.page.evaluate(() => window.bareFirstFrame));
      bare.push(await p.page.evaluate(() => window.bareFirstFrame));
      await p.close();
    }
  }
  console.log(`first frame after navigation, course: ${spread(course, 0, ' ms')} (of which the cover shows at ${spread(coverShown, 0, ' ms')})`);
  console.log(`first frame after navigation, bare canvas page: ${spread(bare, 0, ' ms')}`);
  console.log(`  ratio of medians: ${(median(course) / median(bare)).toFixed(2)}`);
  console.log(`press on the cover of a page that has loaded everything to the course's first frame: ${spread(settledPress, 0, ' ms')}`);
}

async function intro(a, server) {
  const course = [];
  const bare = [];
  for (let run = 0; run < a.runs; ++run) {
    {
      const p = await openPage(server, '', a);
      await h.pressCover(p.page);
      await h.waitForClip(p.page, 'mainIntro_mc');
      await sleep(300);
      const f0 = await h.frames(p.page);
      const c0 = cpuSeconds(p.pid);
      const t0 = performance.now();
      await sleep(a.seconds * 1000);
      const c1 = cpuSeconds(p.pid);
      const t1 = performance.now();
      course.push({ cpu: ((c1 - c0) / ((t1 - t0) / 1000)) * 100, frames: (await h.frames(p.page)) - f0 });
      await p.close();
    }
    {
      const p = await openPage(server, `bench/bare-intro.html?content=/content/`, a);
      await h.waitFor('the bare loop', () => p.page.evaluate(() => window.bareReady));
      await sleep(300);
      const f0 = await p.page.evaluate(() => window.bareFrames);
      const c0 = cpuSeconds(p.pid);
      const t0 = performance.now();
      await sleep(a.seconds * 1000);
      const c1 = cpuSeconds(p.pid);
      const t1 = performance.now();
      bare.push({ cpu: ((c1 - c0) / ((t1 - t0) / 1000)) * 100, frames: (await p.page.evaluate(() => window.bareFrames)) - f0 });
      await p.close();
    }
  }
  console.log(`intro over ${a.seconds} s, course: CPU ${spread(course.map((r) => r.cpu), 1, ' %')}; frames drawn ${spread(course.map((r) => r.frames), 0)}`);
  console.log(`intro over ${a.seconds} s, bare canvas loop: CPU ${spread(bare.map((r) => r.cpu), 1, ' %')}; frames drawn ${spread(bare.map((r) => r.frames), 0)}`);
  console.log(`  ratio of medians: ${(median(course.map((r) => r.cpu)) / median(bare.map((r) => r.cpu))).toFixed(2)}`);
}

// CPU of all the browser's processes over the window, in % of one core.
async function cpuOver(pid, seconds) {
  const c0 = cpuSeconds(pid);
  const t0 = performance.now();
  await sleep(seconds * 1000);
  return ((cpuSeconds(pid) - c0) / ((performance.now() - t0) / 1000)) * 100;
}

async function still(a, server) {
  const runs = [];
  const bare = [];
  for (let run = 0; run < a.runs; ++run) {
    {
      const p = await openPage(server, '', a);
      await h.startToMenu(p.page);
      await h.waitStill(p.page, { timeout: 30000 });
      const before = await h.hooks(p.page);
      const cpu = await cpuOver(p.pid, a.seconds);
      const after = await h.hooks(p.page);
      runs.push({
        cpu, frames: after.frames - before.frames, animationFrames: after.animationFrames - before.animationFrames,
      });
      await p.close();
    }
    {
      const p = await openPage(server, 'bench/bare-first-frame.html', a);
      await h.waitFor('the bare first frame', () => p.page.evaluate(() => window.bareFirstFrame));
      await sleep(1000);
      bare.push(await cpuOver(p.pid, a.seconds));
      await p.close();
    }
  }
  console.log(`still menu over ${a.seconds} s: CPU ${spread(runs.map((r) => r.cpu), 2, ' %')}; frames drawn ${spread(runs.map((r) => r.frames), 0)}; animation frames run ${spread(runs.map((r) => r.animationFrames), 0)}`);
  console.log(`still bare canvas page over ${a.seconds} s: CPU ${spread(bare, 2, ' %')}`);
}

async function press(a, server) {
  const ms = [];
  const frames = [];
  const presses = 10;
  for (let run = 0; run < a.runs; ++run) {
    const p = await openPage(server, '', a);
    const { page } = p;
    await h.startToMenu(page);
    for (let i = 0; i < presses; ++i) {
      const button = i % 2 === 0 ? 'mainMenu_mc/next_mc' : 'mainMenu_mc/back_mc';
      await h.waitStill(page, { timeout: 30000 });
      const c = h.pointOn(await h.waitForClip(page, button));
      const mark = await page.evaluate(() => ({ rafs: window.benchRafs.length, releases: window.benchReleases.length }));
      await page.mouse.move(c.x, c.y);
      await page.mouse.down();
      await sleep(40);
      await page.mouse.up();
      await h.waitForFrame(page, 'mainMenu_mc', i % 2 === 0 ? 2 : 1);
      await h.waitFrames(page, 1).catch(() => {});
      // The first animation frame after the release that drew, and its place among the
      // animation frames that ran after the release (1: the next one).
      const r = await page.evaluate((m) => {
        const release = window.benchReleases[m.releases];
        const after = window.benchRafs.slice(m.rafs).filter((f) => f.at >= release.at);
        const nth = after.findIndex((f) => f.drew);
        return nth < 0 ? null : { ms: after[nth].at - release.stamp, nth: nth + 1 };
      }, mark);
      ms.push(r ? r.ms : NaN);
      frames.push(r ? r.nth : NaN);
    }
    await p.close();
  }
  console.log(`click on a paging button (release) to the frame that shows the new page: ${spread(ms, 1, ' ms')} over ${ms.length} clicks`);
  const counts = {};
  for (const n of frames) counts[n] = (counts[n] || 0) + 1;
  const tally = Object.entries(counts).map(([n, k]) => `${k} on animation frame ${n}`).join(', ');
  console.log(`  which animation frame after the release drew it (1: the next one): ${tally}`);
}

// Installed before the page's scripts for the memory walk: the module's WebAssembly memory as
// it is instantiated, and the pixels of every raster canvas the page makes (a raster let go is
// set to 0 x 0 by the page, or collected).
const kMemoryInstrument = () => {
  window.benchWasmMemories = [];
  const keep = (result) => {
    for (const value of Object.values((result.instance || result)?.exports || {})) {
      if (value instanceof WebAssembly.Memory) window.benchWasmMemories.push(value);
    }
    return result;
  };
  const NativeMemory = WebAssembly.Memory;
  WebAssembly.Memory = function Memory(descriptor) {
    const memory = new NativeMemory(descriptor);
    window.benchWasmMemories.push(memory);
    return memory;
  };
  WebAssembly.Memory.prototype = NativeMemory.prototype;
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const native = WebAssembly[name];
    if (native) WebAssembly[name] = (...args) => native.apply(WebAssembly, args).then(keep);
  }
  const made = [];
  const Native = window.OffscreenCanvas;
  if (Native) {
    window.OffscreenCanvas = class extends Native {
      constructor(width, height) {
        super(width, height);
        made.push(new WeakRef(this));
      }
    };
  }
  window.benchRasterBytes = () => made.reduce((sum, r) => {
    const c = r.deref();
    return sum + (c ? c.width * c.height * 4 : 0);
  }, 0);
};

async function memory(a, server) {
  const p = await openPage(server, '', { ...a, extraArgs: ['--enable-precise-memory-info'] });
  const { page } = p;
  await page.evaluateOnNewDocument(kMemoryInstrument);
  await page.reload({ waitUntil: 'load' });
  const cdp = await page.createCDPSession();
  // Read as the page stands (garbage not yet collected, as a child's run has it), or after a
  // collection forced through DevTools.
  const read = async ({ gc = false } = {}) => {
    if (gc) await cdp.send('HeapProfiler.collectGarbage');
    const m = await page.evaluate(() => ({
      heap: performance.memory.usedJSHeapSize, total: performance.memory.totalJSHeapSize,
      wasm: window.benchWasmMemories.length ? Math.max(...window.benchWasmMemories.map((m) => m.buffer.byteLength)) : NaN,
      memories: window.benchWasmMemories.map((m) => m.buffer.byteLength),
      rasters: window.benchRasterBytes(), assets: globalThis.courseHost?.assets?.size?.() ?? NaN,
    }));
    const rss = Math.max(...rendererPids(p.pid).map(residentMiB));
    return { heap: m.heap / 2 ** 20, total: m.total / 2 ** 20, wasm: m.wasm / 2 ** 20, rasters: m.rasters / 2 ** 20, assets: m.assets, rss };
  };
  await h.startToMenu(page);
  const start = await read();
  const rows = [];
  for (let n = 1; n <= 45; ++n) {
    await h.openUnit(page, n);
    await h.waitForClip(page, 'btn0');
    const tab = await h.clip(page, 'mainTab_mc/btnTab1');
    if (tab?.visible) {
      await h.clickClip(page, 'mainTab_mc/btnTab1');
      await h.waitForClip(page, 'exe_b/checkBtn');
    }
    rows.push(await read());
    await h.returnToMenu(page);
  }
  const end = await read();
  const collected = await read({ gc: true });
  await p.close();
  const bare = await openPage(server, 'bench/bare-first-frame.html', a);
  await h.waitFor('the bare first frame', () => bare.page.evaluate(() => window.bareFirstFrame));
  const bareRss = Math.max(...rendererPids(bare.pid).map(residentMiB));
  await bare.close();

  const peak = (k) => Math.max(...rows.map((r) => r[k]));
  const f = (x) => (Number.isFinite(x) ? x.toFixed(1) : '?');
  const line = (r) => `JS heap ${f(r.heap)} MiB (of ${f(r.total)}), WebAssembly ${f(r.wasm)} MiB, raster canvases ${f(r.rasters)} MiB, ${r.assets} decoded assets, renderer resident ${f(r.rss)} MiB`;
  console.log(`memory at the menu: ${line(start)}`);
  for (let n = 5; n <= 45; n += 5) console.log(`  after unit ${n}: ${line(rows[n - 1])}`);
  console.log(`memory through a walk of all 45 units, peaks: JS heap ${f(peak('heap'))} MiB, WebAssembly ${f(peak('wasm'))} MiB, JS heap + WebAssembly ${f(Math.max(...rows.map((r) => r.heap + r.wasm)))} MiB, raster canvases ${f(peak('rasters'))} MiB, renderer resident ${f(peak('rss'))} MiB`);
  console.log(`memory back at the menu after the walk: ${line(end)}`);
  console.log(`  the same after a garbage collection forced through DevTools: ${line(collected)}`);
  console.log(`renderer resident of the bare canvas page: ${f(bareRss)} MiB`);
}

function size(a) {
  const program = [];
  const fonts = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      const rel = path.relative(a.site, file);
      if (entry.isDirectory()) {
        if (rel !== 'content') walk(file);
      } else {
        (rel.startsWith('fonts' + path.sep) ? fonts : program).push(file);
      }
    }
  };
  walk(a.site);
  const gz = (files) => files.map((f) => {
    const bytes = fs.readFileSync(f);
    return { file: path.relative(a.site, f), raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  const sum = (rows, k) => rows.reduce((s, r) => s + r[k], 0);
  const p = gz(program);
  const f = gz(fonts);
  for (const r of p) console.log(`  ${r.file}: ${(r.raw / 1024).toFixed(1)} kB, gzip -9 ${(r.gzip / 1024).toFixed(1)} kB`);
  console.log(`download of the program (${p.length} files): ${(sum(p, 'raw') / 1024).toFixed(1)} kB, gzip -9 ${(sum(p, 'gzip') / 1024).toFixed(1)} kB`);
  console.log(`fonts (${f.length} files): ${(sum(f, 'raw') / 1024).toFixed(1)} kB, gzip -9 ${(sum(f, 'gzip') / 1024).toFixed(1)} kB`);
}

async function main() {
  const a = options();
  const [load] = fs.readFileSync('/proc/loadavg', 'utf8').split(' ');
  console.log(`load average at the start: ${load} on ${os.cpus().length} cores; window ${a.width}x${a.height}; ${a.runs} runs`);
  const server = await h.serve(a.site, { mounts: { '/bench/': kBenchFolder } });
  try {
    if (a.only.includes('size')) size(a);
    if (a.only.includes('first-frame')) await firstFrame(a, server);
    if (a.only.includes('intro')) await intro(a, server);
    if (a.only.includes('still')) await still(a, server);
    if (a.only.includes('press')) await press(a, server);
    if (a.only.includes('memory')) await memory(a, server);
  } finally {
    await server.close();
  }
}

await main();

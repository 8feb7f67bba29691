// What every browser test of the web edition shares: the site folder, a small HTTP server that
// records what it serves, Debian's chromium started headless through puppeteer-core, the course
// page opened and its cover pressed like a child would, and input at the place where a named clip
// shows on the page (read through window.courseTest).

import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import fsp from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const kRepoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// How long the waits for something a person would see may take before the test says what it saw.
export const kWaitMs = 20000;

// The site folder scripts/web writes (COURSE_WEB_SITE names another). Throws, with what to do,
// when it isn't there.
export function siteFolder() {
  const dir = path.resolve(process.env.COURSE_WEB_SITE || path.join(kRepoRoot, 'build-web/site'));
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`no web site in ${dir} (index.html is missing): build the site with scripts/web`);
  }
  return dir;
}

// The sample course inside the site folder.
export function contentFolder(site) {
  const dir = path.join(site, 'content');
  if (!fs.existsSync(dir)) throw new Error(`the site ${site} has no content/ folder: build the site with scripts/web`);
  return dir;
}

// scripts/setup installs puppeteer-core into .deps/node_modules; NODE_PATH may name another place.
function loadPuppeteer() {
  const from = [path.join(kRepoRoot, '.deps', 'package.json'), fileURLToPath(import.meta.url)];
  for (const place of from) {
    try {
      return createRequire(place)('puppeteer-core');
    } catch (error) {
      if (error.code !== 'MODULE_NOT_FOUND') throw error;
    }
  }
  throw new Error('puppeteer-core is missing: scripts/setup installs it into .deps/node_modules (or set NODE_PATH)');
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  const found = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
  if (found) return found;
  throw new Error('no chromium: install Debian\'s chromium (scripts/setup does), or set CHROMIUM');
}

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.json': 'application/json', '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.mp3': 'audio/mpeg', '.ttf': 'font/ttf', '.otf': 'font/otf', '.woff': 'font/woff', '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8', '.ico': 'image/x-icon',
};

// Serves `root` on 127.0.0.1 at a free port. `served` lists every request's path as it arrived
// (before any folding), so a test can tell what the page asked for; files outside `root` are
// never served. `mounts` serves other folders under a prefix ({ '/bench/': dir }).
export async function serve(root, { mounts = {} } = {}) {
  const served = [];
  const server = http.createServer((request, response) => {
    served.push(request.url);
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    let base = path.resolve(root);
    for (const [prefix, dir] of Object.entries(mounts)) {
      if (pathname.startsWith(prefix)) {
        base = path.resolve(dir);
        pathname = '/' + pathname.slice(prefix.length);
        break;
      }
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.resolve(base, '.' + pathname);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-store',
      });
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(file).pipe(response);
    });
  });
  server.keepAliveTimeout = 1000;
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); }),
  };
}

// Debian's chromium, headless, with a fresh profile. Sound and full screen are left to the
// browser's own rules: only a real press starts them. `extraArgs` are for the benchmarks
// (precise memory figures).
export async function launch({ width = 1280, height = 720, extraArgs = [] } = {}) {
  const puppeteer = loadPuppeteer();
  const profile = await fsp.mkdtemp(path.join(os.tmpdir(), 'course-web-profile-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--hide-scrollbars',
    '--force-color-profile=srgb', '--disable-dev-shm-usage', `--window-size=${width},${height}`, ...extraArgs,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), ignoreDefaultArgs: true, args, pipe: true, defaultViewport: null,
    protocolTimeout: 60000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    await fsp.rm(profile, { recursive: true, force: true });
  };
  return { browser, profile, close };
}

// Serves the site, starts chromium and opens the course page at the window size and pixel
// ratio given. Returns what the test drives and reads: the page, its DevTools session, the
// server's request list, the URLs the browser's network asked for, and the page's console.
export async function openCourse({ site = siteFolder(), width = 1280, height = 720, scale = 1 } = {}) {
  const server = await serve(site);
  const { browser, close: closeBrowser } = await launch({ width, height });
  const page = (await browser.pages())[0] || (await browser.newPage());
  const cdp = await page.createCDPSession();
  const requested = [];
  const consoleLines = [];
  await cdp.send('Network.enable');
  cdp.on('Network.requestWillBeSent', (event) => requested.push(event.request.url));
  page.on('console', (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => consoleLines.push(`pageerror: ${error.message}`));
  await page.setViewport({ width, height, deviceScaleFactor: scale });
  await page.goto(server.url, { waitUntil: 'load' });
  const course = {
    page, cdp, browser, server, requested, console: consoleLines, site,
    close: async () => {
      await closeBrowser();
      await server.close();
    },
  };
  return course;
}

// ---- reading the page --------------------------------------------------------------------------

export async function hooks(page) {
  return page.evaluate(() => {
    const t = window.courseTest;
    if (!t) return null;
    return {
      started: t.started, frames: t.frames, animationFrames: t.animationFrames,
      sounds: t.sounds.map((s) => s.path), fetched: [...t.fetched], log: [...t.log], pending: t.pending(),
    };
  });
}

export async function clip(page, clipPath) {
  return page.evaluate((p) => window.courseTest.clip(p), clipPath);
}

export async function frames(page) {
  return page.evaluate(() => window.courseTest.frames);
}

export async function sounds(page) {
  return page.evaluate(() => window.courseTest.sounds.map((s) => s.path));
}

export async function logLines(page) {
  return page.evaluate(() => [...window.courseTest.log]);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` (an async function) from node until it returns something truthy; throws with
// `what` and the last value seen when the time is up. Polling from node requests no animation
// frame of the page's.
export async function waitFor(what, probe, { timeout = kWaitMs, every = 40 } = {}) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    last = await probe();
    if (last) return last;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${what}; last seen: ${JSON.stringify(last)}`);
    await sleep(every);
  }
}

// A clip that shows (visible, with an area on the page).
const shows = (c) => c && c.visible && c.width > 0 && c.height > 0;

export async function waitForClip(page, clipPath, options) {
  return waitFor(`clip ${clipPath} to show`, async () => {
    const c = await clip(page, clipPath);
    return shows(c) ? c : null;
  }, options);
}

export async function waitForClipGone(page, clipPath, options) {
  return waitFor(`clip ${clipPath} to be gone`, async () => !shows(await clip(page, clipPath)), options);
}

// Until a clip is on the frame given (a number, or a label).
export async function waitForFrame(page, clipPath, frame, options) {
  return waitFor(`clip ${clipPath} on frame ${frame}`, async () => {
    const c = await clip(page, clipPath);
    return c && (c.frame === frame || c.label === frame) ? c : null;
  }, options);
}

// Until `count` more frames have been drawn (frames are drawn only when something visible
// changes: to wait for the result of an input, wait for the page to be still).
export async function waitFrames(page, count = 2, options) {
  const start = await frames(page);
  return waitFor(`${count} frames drawn after frame ${start}`, async () => (await frames(page)) >= start + count, options);
}

// Until the page is still: no animation frame requested and no frame drawn for `quietMs`.
export async function waitStill(page, { quietMs = 300, ...options } = {}) {
  let seen = null;
  let since = Date.now();
  return waitFor('the page to be still', async () => {
    const now = await page.evaluate(() => ({ frames: window.courseTest.frames, pending: window.courseTest.pending() }));
    if (now.pending || !seen || now.frames !== seen.frames) {
      seen = now;
      since = Date.now();
      return false;
    }
    return Date.now() - since >= quietMs;
  }, options);
}

// Until a sound with this package path has started since `from` (an index into the sounds).
export async function waitForSound(page, soundPath, from = 0, options) {
  return waitFor(`sound ${soundPath} to start`, async () => (await sounds(page)).slice(from).includes(soundPath), options);
}

// Until a line of the diagnostic log holds `fragment`.
export async function waitForLog(page, fragment, options) {
  return waitFor(`a log line with "${fragment}"`, async () => (await logLines(page)).find((l) => l.includes(fragment)), options);
}

// ---- input ---------------------------------------------------------------------------------------

export function centre(c) {
  return { x: c.x + c.width / 2, y: c.y + c.height / 2 };
}

// Where a press reaches the clip: the point the page reports for that, else its centre.
export function pointOn(c) {
  return Number.isFinite(c.pressX) && Number.isFinite(c.pressY) ? { x: c.pressX, y: c.pressY } : centre(c);
}

// The round play button of the start cover, pressed with a real click at its centre; then
// waits for the course to have started.
export async function pressCover(page) {
  const button = await waitFor('the start cover\'s play button', () => page.evaluate(() => {
    const candidates = [...document.querySelectorAll('button, [role=button]')];
    const shown = candidates.find((b) => {
      const r = b.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(b).visibility !== 'hidden';
    });
    if (!shown) return null;
    const r = shown.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }));
  await page.mouse.click(button.x, button.y, { delay: 20 });
  await waitFor('courseTest.started after the cover was pressed', () => page.evaluate(() => window.courseTest?.started));
}

// A real mouse click (move, press, release) at the centre of the clip, once it shows.
export async function clickClip(page, clipPath) {
  const c = await waitForClip(page, clipPath);
  const p = pointOn(c);
  await page.mouse.click(p.x, p.y, { delay: 20 });
  return c;
}

// The press point on one clip and the point to move it to so that its centre lands on the
// other's centre (a dragged clip keeps its offset to the pointer).
export function dragPoints(fromClip, toClip) {
  const from = pointOn(fromClip);
  const a = centre(fromClip);
  const b = centre(toClip);
  return { from, to: { x: from.x + b.x - a.x, y: from.y + b.y - a.y } };
}

// Mouse down on one clip, a move in steps until its centre lies on the other's, mouse up there.
export async function dragClip(page, fromPath, toPath, steps = 12) {
  const { from, to } = dragPoints(await waitForClip(page, fromPath), await waitForClip(page, toPath));
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up();
}

// Where the course stands: launcher through preloader and intro, skip, and the menu's first
// page shown.
export async function startToMenu(page) {
  await pressCover(page);
  await clickClip(page, 'skip_btn');
  await waitForClip(page, 'mainMenu_mc/btnUnit0');
}

// The name of unit n's button on its menu page ("btnUnit3", "btnUnitt13", ...).
export function unitButton(n) {
  const page = Math.floor((n - 1) / 10) + 1;
  return 'btnUnit' + 't'.repeat(page - 1) + String(n - 1);
}

export function menuPageOf(n) {
  return Math.floor((n - 1) / 10) + 1;
}

// Pages the menu with next_mc and back_mc to unit n's page, and opens the unit there.
export async function openUnit(page, n) {
  const want = menuPageOf(n);
  for (;;) {
    const menu = await clip(page, 'mainMenu_mc');
    if (!menu) throw new Error('the menu is not shown');
    if (menu.frame === want) break;
    await clickClip(page, menu.frame < want ? 'mainMenu_mc/next_mc' : 'mainMenu_mc/back_mc');
    await waitForFrame(page, 'mainMenu_mc', menu.frame < want ? menu.frame + 1 : menu.frame - 1);
  }
  await clickClip(page, `mainMenu_mc/${unitButton(n)}`);
  await waitFor(`unit ${n}'s tab screen`, async () => (await clip(page, 'mainTab_mc/unitText/txt0'))?.text === String(n));
}

// The path of the tab screen's return button (the tab screens of the menu's pages name it
// returnBtn or returnBtn1).
export async function returnButton(page) {
  return (await clip(page, 'mainTab_mc/returnBtn1')) ? 'mainTab_mc/returnBtn1' : 'mainTab_mc/returnBtn';
}

// The tab screen's return button, and the menu shown again.
export async function returnToMenu(page) {
  await clickClip(page, await returnButton(page));
  await waitFor('the tab screen to go and the menu to show', async () =>
    !(await clip(page, 'mainTab_mc')) && shows(await clip(page, 'mainMenu_mc')));
}

// A message that says what the page did, for assertion failures.
export async function pageReport(course) {
  const h = await hooks(course.page).catch(() => null);
  return JSON.stringify({
    hooks: h && { ...h, fetched: h.fetched.slice(-20), sounds: h.sounds.slice(-20), log: h.log.slice(-30) },
    console: course.console.slice(-20),
  }, null, 1);
}

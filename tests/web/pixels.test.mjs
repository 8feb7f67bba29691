// The same screens drawn by the browser and by the desktop snapshot tool agree, at two window
// sizes (one letterboxed) and at device pixel ratios 1 and 2: the menu, unit 1's poster and the
// first page of its workbook, and that page again after the window changed its size and pixel
// ratio. The browser is walked with real clicks; the snapshot tool replays the same clicks at
// the same stage points.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import * as h from './harness.mjs';
import * as c from './course.mjs';
import { decodePng, encodePng } from './png.mjs';

const site = h.siteFolder();
const content = h.contentFolder(site);

// Text is laid out by the browser's canvas in one case and by FreeType through SDL_ttf in the
// other, and pictures are rasterised by Skia and by librsvg: glyph edges, hinting and
// anti-aliasing differ by a pixel here and there. The screens agree when
//  - at most kMaxFarShare of the pixels differ by more than kFar counts (of 255) in a channel,
//  - and the mean difference over all channels is at most kMaxMean counts.
// A missing picture, a text in the wrong place or colour, a wrong letterbox or scale, or a
// screen not redrawn breaks both by far.
const kFar = 48;
const kMaxFarShare = 0.02;
const kMaxMean = 3;

const kConfigurations = [
  { width: 1280, height: 720, scale: 1 },
  { width: 800, height: 600, scale: 1 },
  { width: 1280, height: 720, scale: 2 },
  { width: 800, height: 600, scale: 2, resizeTo: { width: 1280, height: 720, scale: 1 } },
];

function snapshotTool() {
  const tool = process.env.COURSE_SNAPSHOT || path.join(h.kRepoRoot, 'build/tools/snapshot/snapshot');
  if (!fs.existsSync(tool)) {
    throw new Error(`no desktop snapshot tool at ${tool}: build it with cmake --build build --target snapshot (or set COURSE_SNAPSHOT)`);
  }
  return tool;
}

function stageSize() {
  const { stage = {} } = c.readMovie(content, 'main');
  return { width: stage.width || 1280, height: stage.height || 720 };
}

// A point of the page (CSS px) in stage coordinates, through the letterbox of the course's canvas.
async function toStage(page, point) {
  const rect = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const stage = stageSize();
  const s = Math.min(rect.width / stage.width, rect.height / stage.height);
  const left = rect.left + (rect.width - stage.width * s) / 2;
  const top = rect.top + (rect.height - stage.height * s) / 2;
  return { x: (point.x - left) / s, y: (point.y - top) / s };
}

function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sizeMismatch: `${a.width}x${a.height} against ${b.width}x${b.height}` };
  }
  let far = 0;
  let sum = 0;
  const diff = Buffer.alloc(a.data.length);
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let k = 0; k < 3; ++k) {
      const d = Math.abs(a.data[i + k] - b.data[i + k]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > kFar) ++far;
    diff[i] = diff[i + 1] = diff[i + 2] = 255 - Math.min(255, worst * 3);
    diff[i + 3] = 255;
  }
  const pixels = a.width * a.height;
  return { farShare: far / pixels, mean: sum / (pixels * 3), diff: { width: a.width, height: a.height, data: diff } };
}

test('the browser draws the menu, a poster and a workbook page as the desktop snapshot tool does', { timeout: 115000 }, async (t) => {
  const tool = snapshotTool();
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'course-web-pixels-'));
  let kept = false;

  for (const config of kConfigurations) {
    const label = `${config.width}x${config.height} at ${config.scale}x`;
    await t.test(label, async () => {
      const course = await h.openCourse({ site, ...config });
      const { page } = course;
      const clicks = [];
      // Clicks the clip in the browser, keeps its stage point for the snapshot tool, and waits
      // until the page is still again.
      const clickAndKeep = async (clipPath, shown) => {
        const point = h.pointOn(await h.waitForClip(page, clipPath));
        clicks.push(await toStage(page, point));
        await page.mouse.click(point.x, point.y, { delay: 20 });
        await h.waitForClip(page, shown);
        await h.waitStill(page, { timeout: 30000 });
      };
      try {
        await h.pressCover(page);
        await h.waitForClip(page, 'skip_btn');
        await h.waitStill(page, { timeout: 30000 });
        const screens = [];
        await clickAndKeep('skip_btn', 'mainMenu_mc/btnUnit0');
        screens.push({ name: 'menu', shot: await page.screenshot({ type: 'png' }), clicks: [...clicks] });
        await clickAndKeep('mainMenu_mc/btnUnit0', 'btn0');
        screens.push({ name: 'poster', shot: await page.screenshot({ type: 'png' }), clicks: [...clicks] });
        await clickAndKeep('mainTab_mc/btnTab1', 'exe_b/checkBtn');
        screens.push({ name: 'workbook', shot: await page.screenshot({ type: 'png' }), clicks: [...clicks] });

        if (config.resizeTo) {
          // The window changes size under a still screen: the page redraws it whole, letterboxed anew.
          await page.setViewport({ width: config.resizeTo.width, height: config.resizeTo.height, deviceScaleFactor: config.resizeTo.scale });
          await h.waitFor('the canvas to take the new size', () => page.evaluate((w) => document.querySelector('canvas').width === w,
            config.resizeTo.width * config.resizeTo.scale));
          await h.waitStill(page, { timeout: 30000 });
          screens.push({ name: 'workbook-resized', shot: await page.screenshot({ type: 'png' }), clicks: [...clicks], size: config.resizeTo });
        }

        const failures = [];
        for (const screen of screens) {
          const browser = decodePng(screen.shot);
          const size = screen.size || config;
          const deviceSize = `${size.width * size.scale}x${size.height * size.scale}`;
          const desktopFile = path.join(out, `${screen.name}-${label.replace(/ /g, '')}-desktop.png`);
          const args = ['--content', content, '--size', deviceSize, '--settle'];
          for (const p of screen.clicks) args.push('--click', `${p.x.toFixed(2)},${p.y.toFixed(2)}`, '--settle');
          args.push('--out', desktopFile);
          const run = spawnSync(tool, args, { encoding: 'utf8', timeout: 60000 });
          assert.equal(run.status, 0, `snapshot ${args.join(' ')} failed: ${run.stderr}`);
          const desktop = decodePng(fs.readFileSync(desktopFile));
          const result = compare(browser, desktop);
          const browserFile = desktopFile.replace(/-desktop\.png$/, '-browser.png');
          if (result.sizeMismatch) {
            fs.writeFileSync(browserFile, screen.shot);
            failures.push(`${screen.name}: the browser's picture is ${result.sizeMismatch} device pixels (${browserFile})`);
            kept = true;
            continue;
          }
          const figures = `${(result.farShare * 100).toFixed(2)} % of pixels differ by more than ${kFar}, mean difference ${result.mean.toFixed(2)}`;
          t.diagnostic(`${label} ${screen.name}: ${figures}`);
          if (result.farShare > kMaxFarShare || result.mean > kMaxMean) {
            fs.writeFileSync(browserFile, screen.shot);
            fs.writeFileSync(desktopFile.replace(/-desktop\.png$/, '-difference.png'), encodePng(result.diff));
            failures.push(`${screen.name}: ${figures} (allowed ${kMaxFarShare * 100} % and ${kMaxMean}); pictures in ${out}`);
            kept = true;
          } else {
            fs.rmSync(desktopFile, { force: true });
          }
        }
        assert.deepEqual(failures, [], `${label}: the browser and the desktop disagree`);
      } finally {
        await course.close();
      }
    });
  }
  if (!kept) fs.rmSync(out, { recursive: true, force: true });
});

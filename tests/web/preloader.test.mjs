// The preloader on a slow network: while the intro loads, the launcher's percentage climbs
// through several values, never falls, and 100 % is drawn on a frame of its own before the
// intro shows.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import * as h from './harness.mjs';

const site = h.siteFolder();
const content = h.contentFolder(site);

// The intro and every file it names: what the preloader counts.
function introBytes() {
  const movie = fs.readFileSync(path.join(content, 'intro.movie'), 'utf8');
  const paths = new Set([...movie.matchAll(/"path"\s*:\s*"([^"]+)"/g)].map((m) => m[1]));
  let total = movie.length;
  for (const p of paths) total += fs.statSync(path.join(content, p)).size;
  return total;
}

// The intro is small (about 10 kB in the sample course), so the throttle is set from its size:
// about two seconds for the files themselves (headers and latency add more), slow enough for
// the preloader to show many steps.
const kLoadSeconds = 2;

test('under a throttled network the preloader climbs through several percentages to 100 % before the intro', { timeout: 90000 }, async (t) => {
  const course = await h.openCourse({ site });
  t.after(() => course.close());
  const { page, cdp } = course;

  const bytesPerSecond = Math.max(1024, Math.round(introBytes() / kLoadSeconds));
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond,
  });

  // Samples what the launcher's text says at each frame drawn, from a timer in the page (which
  // requests no animation frame of its own), until the intro is there.
  await page.evaluate(() => {
    window.preloaderSamples = [];
    let lastFrames = -1;
    const timer = setInterval(() => {
      const t = window.courseTest;
      if (t.frames === lastFrames) return;
      lastFrames = t.frames;
      const text = t.clip('loadingTxt');
      const intro = t.clip('mainIntro_mc');
      window.preloaderSamples.push({ frames: t.frames, text: text && text.visible ? text.text : null, intro: !!intro });
      if (intro && window.preloaderSamples.filter((s) => s.intro).length > 3) clearInterval(timer);
    }, 2);
  });
  await h.pressCover(page);
  await h.waitForClip(page, 'mainIntro_mc', { timeout: 60000 });
  await h.waitFrames(page, 4);
  const samples = await page.evaluate(() => window.preloaderSamples);
  const seen = samples.map((s) => `${s.frames}:${s.text}${s.intro ? '+intro' : ''}`).join(' ');

  const before = samples.filter((s) => !s.intro && s.text !== null);
  const percentages = before.map((s) => {
    const m = /(\d+)\s*%/.exec(s.text);
    assert.ok(m, `the preloader's text "${s.text}" is a percentage (samples: ${seen})`);
    return Number(m[1]);
  });
  const distinct = [...new Set(percentages)];
  t.diagnostic(`throttled to ${bytesPerSecond} bytes a second; percentages shown: ${distinct.join(', ')}`);
  assert.ok(distinct.length >= 4, `at least four different percentages show while the intro loads; saw ${distinct.join(', ')} (samples: ${seen})`);
  for (let i = 1; i < percentages.length; ++i) {
    assert.ok(percentages[i] >= percentages[i - 1], `the percentage never falls: ${percentages[i - 1]} then ${percentages[i]} (samples: ${seen})`);
  }
  assert.ok(percentages.every((p) => p >= 0 && p <= 100), `percentages lie in 0 to 100 (samples: ${seen})`);

  // 100 % is read at some frame count F with no intro yet; the intro first shows at a later
  // frame count, so a frame was drawn that showed 100 % and no intro.
  const full = before.filter((s) => /\b100\s*%/.test(s.text));
  assert.ok(full.length > 0, `the preloader reaches 100 % before the intro shows (samples: ${seen})`);
  const firstIntro = samples.find((s) => s.intro);
  assert.ok(firstIntro, `the intro shows (samples: ${seen})`);
  assert.ok(firstIntro.frames > full[0].frames, `the intro shows on a frame after the one that says 100 % (samples: ${seen})`);
});

// A package with bad files and bad paths, in the browser: pictures named by paths that climb
// out of the package, absolute paths and URLs of every kind are never requested from any
// server; a broken MP3, a broken SVG and a PNG claiming 100000 x 100000 pixels draw or play
// nothing; each gets a log line naming it; a poster's word that is broken or missing is told
// once as the poster loads, naming the picture, and its press asks for nothing; and the course
// goes on.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import * as h from './harness.mjs';
import * as c from './course.mjs';
import { crc32, decodePng, encodePng } from './png.mjs';

const site = h.siteFolder();
h.contentFolder(site);

const kUnit = 1;
// The file the escaping paths aim at: red, and marked, so a request or a drawing of it shows.
const kSecret = '<svg xmlns="http://www.w3.org/2000/svg" id="secret" width="90" height="90"><rect width="90" height="90" fill="#ff0000"/></svg>';

// A PNG whose header claims 100000 x 100000 pixels, with a few real rows behind it: a decoder
// that believed it would need 40 GB.
function hugePng() {
  const small = encodePng({ width: 1, height: 1, data: Buffer.from([255, 0, 0, 255]) });
  small.writeUInt32BE(100000, 16);
  small.writeUInt32BE(100000, 20);
  // The header's checksum, made right again so that only the size is wrong.
  small.writeUInt32BE(crc32(small.subarray(12, 29)), 29);
  return small;
}

// Bytes that no MP3 reader takes: no ID3 tag, no frame header, a fixed pseudo-random run.
function brokenMp3() {
  const bytes = Buffer.alloc(6000);
  let x = 12345;
  for (let i = 0; i < bytes.length; ++i) {
    x = (x * 1103515245 + 12345) & 0x7fffffff;
    bytes[i] = (x >> 16) & 0xff;
  }
  bytes[0] = 0x00; // never a frame sync
  return bytes;
}

// Copies the site beside a secret file, and gives unit 1's poster a strip of pictures with bad
// paths and bad files on an opaque green ground, two bad timeline sounds, a broken word (btn0's)
// and a missing one (btn3's).
function brokenSite(outsideUrl) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'course-web-bad-'));
  const copy = path.join(root, 'site');
  fs.cpSync(site, copy, { recursive: true });
  // Served if the page ever asked for it, and one folder above the served root.
  fs.writeFileSync(path.join(copy, 'secret.svg'), kSecret);
  fs.writeFileSync(path.join(copy, 'secret.mp3'), brokenMp3());
  fs.writeFileSync(path.join(root, 'secret.svg'), kSecret);

  const unit = path.join(copy, 'content', c.unitFolder(kUnit));
  fs.writeFileSync(path.join(unit, 'pics/broken.svg'), '<svg xmlns="http://www.w3.org/2000/svg" width="90" height="90"><rect width="90" height="90" fill="#ff0000"');
  fs.writeFileSync(path.join(unit, 'pics/huge.png'), hugePng());
  fs.writeFileSync(path.join(unit, 'sounds/broken.mp3'), brokenMp3());
  fs.writeFileSync(path.join(unit, 'sounds/poster/word0.mp3'), brokenMp3());
  fs.rmSync(path.join(unit, 'sounds/poster/word3.mp3'));

  // The unit's folder is four deep in the package: five ".." reach the served root, six go
  // above it.
  const escapes = [
    { name: 'climbsToSite', path: '../../../../../secret.svg' },
    { name: 'climbsAbove', path: '../../../../../../secret.svg' },
    { name: 'climbsEncoded', path: '%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/secret.svg' },
    { name: 'absolute', path: '/secret.svg' },
    { name: 'url', path: `${outsideUrl}secret.svg` },
    { name: 'sameOrigin', path: 'http://127.0.0.1/secret.svg' },
    { name: 'schemeRelative', path: `//${new URL(outsideUrl).host}/secret.svg` },
    { name: 'fileUrl', path: 'file:///etc/hostname' },
    { name: 'dataUrl', path: `data:image/svg+xml,${kSecret}` },
  ];
  const broken = [
    { name: 'brokenSvg', path: 'pics/broken.svg' },
    { name: 'hugePng', path: 'pics/huge.png' },
  ];
  const control = { name: 'control', path: 'pics/1f466.svg' };
  const boxes = [...escapes, ...broken, control];

  const moviePath = path.join(unit, 'poster.movie');
  const movie = JSON.parse(fs.readFileSync(moviePath, 'utf8'));
  const kPitch = 104;
  movie.symbols[movie.root].children.push({ name: 'badPictures', symbol: 'BadPictures', x: 60, y: 470 });
  movie.symbols.BadPictures = {
    sounds: [{ frame: 1, path: '../../../../../secret.mp3' }, { frame: 1, path: 'sounds/broken.mp3' }],
    children: [
      { shape: { type: 'rect', width: boxes.length * kPitch + 16, height: 122, fill: '#00ff00' } },
      ...boxes.map((b, i) => ({ name: b.name, symbol: `Bad_${b.name}`, x: 16 + i * kPitch, y: 16 })),
    ],
  };
  for (const b of boxes) movie.symbols[`Bad_${b.name}`] = { children: [{ image: { path: b.path, width: 90, height: 90 } }] };
  fs.writeFileSync(moviePath, JSON.stringify(movie));
  return { root, copy, escapes, broken, control };
}

// Whether a request's path, as a server would take it, lies outside the course's own files or
// names the secret.
function escaped(url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch {
    return true;
  }
  const folded = path.posix.normalize(pathname);
  return /secret|hostname/.test(pathname) && !folded.startsWith('/content/contents/');
}

// How far the pixels of a box stray from pure green: the largest channel difference.
async function strayFromGreen(page, box) {
  const inset = 6;
  const shot = await page.screenshot({
    type: 'png', clip: { x: box.x + inset, y: box.y + inset, width: box.width - 2 * inset, height: box.height - 2 * inset },
  });
  const { data } = decodePng(shot);
  let worst = 0;
  for (let i = 0; i < data.length; i += 4) {
    worst = Math.max(worst, data[i], 255 - data[i + 1], data[i + 2]);
  }
  return worst;
}

test('bad paths are never requested, bad files draw and play nothing, each is logged, and the course goes on', { timeout: 110000 }, async (t) => {
  const outside = await h.serve(fs.mkdtempSync(path.join(os.tmpdir(), 'course-web-outside-')));
  const bad = brokenSite(outside.url);
  const course = await h.openCourse({ site: bad.copy });
  t.after(async () => {
    await course.close();
    await outside.close();
    fs.rmSync(bad.root, { recursive: true, force: true });
  });
  const { page } = course;

  await h.startToMenu(page);
  const soundsBefore = (await h.sounds(page)).length;
  await h.openUnit(page, kUnit);
  await h.waitForClip(page, 'badPictures/control');
  await h.waitStill(page).catch(() => {});

  await t.test('no escaping path reaches any server or the network', async () => {
    const servedOutside = course.server.served.filter(escaped);
    assert.deepEqual(servedOutside, [], 'the site\'s server saw no request for the secret');
    assert.deepEqual(outside.served, [], 'the other server saw no request at all');
    const own = new URL(course.server.url).origin;
    const foreign = (u) => {
      if (u.startsWith('blob:')) return !u.startsWith(`blob:${own}/`);
      if (u.startsWith('data:')) return /secret/.test(u);
      try {
        return new URL(u).origin !== own;
      } catch {
        return true;
      }
    };
    const network = course.requested.filter((u) => foreign(u) || escaped(u));
    assert.deepEqual(network, [], 'DevTools saw no request outside the site\'s own files');
  });

  await t.test('each bad picture draws nothing, a good one beside them draws', async () => {
    for (const b of [...bad.escapes, ...bad.broken]) {
      const box = await h.waitForClip(page, `badPictures/${b.name}`);
      const stray = await strayFromGreen(page, box);
      assert.ok(stray <= 8, `${b.name} (${b.path}) draws nothing on the green ground (a channel strays by ${stray})`);
    }
    const control = await h.waitForClip(page, 'badPictures/control');
    assert.ok((await strayFromGreen(page, control)) > 100, 'the good picture beside them draws (the check can see a picture)');
  });

  // The poster's words come with the poster (its class declares them): a bad one is told as the
  // poster loads, once, with the movie, the picture and the file.
  const badWords = [{ picture: 'btn0', word: c.posterWord(kUnit, 0), why: 'can\'t be played: ' },
                    { picture: 'btn3', word: c.posterWord(kUnit, 3), why: 'can\'t be played: missing' }];
  const wordLines = (log, word) => log.filter((l) => l.includes(word));

  await t.test('a broken and a missing word are told once as the poster loads, naming the movie, the picture and the file', async () => {
    const log = await h.logLines(page);
    for (const { picture, word, why } of badWords) {
      const lines = wordLines(log, word);
      assert.equal(lines.length, 1, `one line for ${word}:\n${log.join('\n')}`);
      assert.ok(lines[0].includes('poster.movie') && lines[0].includes(`child ${picture}`) && lines[0].includes(why),
                `the line names the movie, ${picture} and why: ${lines[0]}`);
    }
  });

  await t.test('the broken sounds play nothing, and a press on a picture with a broken or missing word says and asks for nothing', async () => {
    const logBefore = await h.logLines(page);
    const servedBefore = course.server.served.length;
    await h.clickClip(page, 'btn0');
    await h.clickClip(page, 'btn3');
    await h.waitStill(page);
    const played = (await h.sounds(page)).slice(soundsBefore);
    for (const name of ['secret.mp3', 'sounds/broken.mp3', 'word0.mp3', 'word3.mp3']) {
      assert.ok(!played.some((p) => p.endsWith(name)), `${name} is not played; sounds: ${played.join(', ')}`);
    }
    assert.deepEqual(course.server.served.slice(servedBefore).filter((u) => /\.mp3$/.test(u)), [], 'the presses fetch no sound');
    const log = await h.logLines(page);
    for (const { word } of badWords)
      assert.equal(wordLines(log, word).length, wordLines(logBefore, word).length, `nothing more is said of ${word}`);
  });

  await t.test('a log line names each bad file and path, with the movie that names it', async () => {
    const log = await h.logLines(page);
    // A path is named as written, or as the package folds it (a name that can't be a file).
    const named = (written) => {
      const folded = c.packagePath(c.unitFolder(kUnit), written);
      return log.some((l) => l.includes('poster.movie') && (l.includes(`"${written}"`) || l.includes(folded)));
    };
    const paths = [...bad.escapes, ...bad.broken].map((b) => b.path);
    paths.push('../../../../../secret.mp3', 'sounds/broken.mp3');
    const unnamed = paths.filter((p) => !named(p));
    assert.deepEqual(unnamed, [], `every bad path has its line:\n${log.join('\n')}`);
  });

  await t.test('the course goes on: another picture speaks, the workbook opens, the menu comes back', async () => {
    const from = (await h.sounds(page)).length;
    await h.clickClip(page, 'btn1');
    await h.waitForSound(page, c.posterWord(kUnit, 1), from);
    await h.clickClip(page, 'mainTab_mc/btnTab1');
    await h.waitForClip(page, 'exe_b/checkBtn');
    await h.returnToMenu(page);
  });
});

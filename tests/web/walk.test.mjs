// The sample course in the browser, walked the way a child would with the mouse: the cover,
// the preloader and the intro, the skip, the menu's pages, a unit's poster and workbook (a
// choice tried wrong and then won, a match won by dragging, a pick-all), a review, a song, back to
// the menu each time, Exit, and the course started again from its closing screen.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';
import * as c from './course.mjs';

const site = h.siteFolder();
const content = h.contentFolder(site);

// What the workbook's overlays say as they open, by package path, read from the unit's movie.
function overlayVoices(n) {
  const movie = c.readMovie(content, `${c.unitFolder(n)}/workbook`);
  const voiceOf = (symbolName, frame) => {
    for (const placement of movie.symbols[symbolName].children || []) {
      const on = placement.frames === undefined ? null : [].concat(placement.frames);
      if (on && (frame < on[0] || frame > on[on.length - 1])) continue;
      const s = movie.symbols[placement.symbol];
      if (s?.class === 'SpokenClip' && s.settings?.speakOnShow) return c.packagePath(c.unitFolder(n), s.settings.sound);
    }
    return null;
  };
  // The first wrong check shows the try-again overlay's frame 2 (the frame of the second try).
  return { good: voiceOf('Good', 1), tryAgain: voiceOf('Wrong', 2) };
}

async function soundCount(page) {
  return (await h.sounds(page)).length;
}

// Checks, waits for the overlay and the voice it speaks with, and closes it with its button.
async function checkAndClose(page, exercise, voice, what) {
  const from = await soundCount(page);
  await h.clickClip(page, `${exercise}/checkBtn`);
  await h.waitForClip(page, `${exercise}/exitTry`);
  if (voice) await h.waitForSound(page, voice, from);
  await h.clickClip(page, `${exercise}/exitTry`);
  await h.waitForClipGone(page, `${exercise}/exitTry`).catch(() => {
    throw new Error(`the ${what} overlay's close button did not take it off`);
  });
}

test('a child walks the sample course in the browser and starts it again after Exit', { timeout: 170000 }, async (t) => {
  const course = await h.openCourse({ site });
  t.after(() => course.close());
  const { page } = course;
  const report = () => h.pageReport(course);

  await t.test('the cover starts the preloader, then the intro with its skip button', async () => {
    const before = await h.hooks(page);
    assert.ok(before, 'window.courseTest is on the page');
    assert.equal(before.started, false, 'nothing starts before the cover is pressed');
    await h.pressCover(page);
    await h.waitForClip(page, 'mainIntro_mc');
    await h.waitForClip(page, 'skip_btn');
    const preloader = await h.clip(page, 'loadingTxt');
    if (preloader?.visible) assert.match(preloader.text, /100\s*%/, 'a preloader still showing says 100 %');
    assert.ok((await h.frames(page)) > 0, 'frames are drawn');
  });

  await t.test('the skip leads to page 1 of the menu', async () => {
    await h.clickClip(page, 'skip_btn');
    await h.waitForClip(page, 'mainMenu_mc/btnUnit0');
    assert.equal((await h.clip(page, 'mainMenu_mc/btnUnit0/txt')).text, '1');
    assert.equal((await h.clip(page, 'mainMenu_mc/btnUnit0/unitTxt')).text, 'I Am');
    assert.equal((await h.clip(page, 'mainMenu_mc/btnUnit9/txt')).text, '10');
    assert.equal((await h.clip(page, 'mainMenu_mc')).frame, 1);
  });

  await t.test('the menu pages with next and back; back leads nowhere on page 1', async () => {
    await h.clickClip(page, 'mainMenu_mc/back_mc');
    await h.waitStill(page);
    assert.equal((await h.clip(page, 'mainMenu_mc')).frame, 1, 'back on page 1 stays on page 1');
    await h.clickClip(page, 'mainMenu_mc/next_mc');
    await h.waitForFrame(page, 'mainMenu_mc', 2);
    assert.equal((await h.waitForClip(page, 'mainMenu_mc/btnUnitt10/txtt')).text, '11');
    await h.clickClip(page, 'mainMenu_mc/next_mc');
    await h.waitForFrame(page, 'mainMenu_mc', 3);
    assert.equal((await h.waitForClip(page, 'mainMenu_mc/btnUnittt20/txttt')).text, '21');
    await h.clickClip(page, 'mainMenu_mc/back_mc');
    await h.waitForFrame(page, 'mainMenu_mc', 2);
    await h.clickClip(page, 'mainMenu_mc/back_mc');
    await h.waitForFrame(page, 'mainMenu_mc', 1);
  });

  await t.test('unit 1 opens on its poster, and a press on a picture says its word, fetched with the poster', async () => {
    const from = await soundCount(page);
    await h.openUnit(page, 1);
    assert.equal((await h.clip(page, 'mainTab_mc/unitText/txt1')).text, 'I Am');
    await h.waitForSound(page, `${c.unitFolder(1)}/sounds/add-U.mp3`, from);
    // The poster's class declares a word for each picture: they come with the poster's load,
    // so the first press on a picture plays a sound already decoded.
    const served = course.server.served;
    const words = [0, 2].map((k) => `/content/${c.posterWord(1, k)}`);
    for (const word of words) assert.ok(served.includes(word), `${word} was fetched as the poster loaded`);
    const servedBeforePress = served.length;
    const beforePress = await soundCount(page);
    await h.clickClip(page, 'btn0');
    await h.waitForSound(page, c.posterWord(1, 0), beforePress);
    await h.clickClip(page, 'btn2');
    await h.waitForSound(page, c.posterWord(1, 2), beforePress);
    assert.deepEqual(served.slice(servedBeforePress).filter((u) => /\.mp3$/.test(u)), [], 'a press on a picture fetches no sound');
  });

  await t.test('unit 1\'s workbook: a choice tried wrong, the try-again overlay, then won', async () => {
    const [choice] = c.workbookPages(content, 1);
    assert.equal(choice.kind, 'ChoiceExercise', 'unit 1 begins its workbook with a choice');
    const voices = overlayVoices(1);
    await h.clickClip(page, 'mainTab_mc/btnTab1');
    await h.waitForClip(page, `${choice.name}/checkBtn`);
    await h.clickClip(page, `${choice.name}/${c.wrongChoice(choice)}`);
    await checkAndClose(page, choice.name, voices.tryAgain, 'try-again');
    for (const name of c.rightClicks(choice)) await h.clickClip(page, `${choice.name}/${name}`);
    await checkAndClose(page, choice.name, voices.good, 'good');
    await h.waitForClip(page, `${choice.name}/againBtn`);
  });

  await t.test('the return button brings back the menu page of the unit', async () => {
    await h.returnToMenu(page);
    assert.equal((await h.clip(page, 'mainMenu_mc')).frame, 1);
  });

  await t.test('unit 40\'s workbook: a match won by dragging each word onto its picture, then a pick-all', async () => {
    const [match, pickAll] = c.workbookPages(content, 40);
    assert.equal(match.kind, 'MatchExercise', 'unit 40 begins its workbook with a match');
    assert.equal(pickAll.kind, 'PickAllExercise', 'unit 40\'s second page is a pick-all');
    const voices = overlayVoices(40);
    await h.openUnit(page, 40);
    await h.clickClip(page, 'mainTab_mc/btnTab1');
    await h.waitForClip(page, `${match.name}/checkBtn`);
    for (const [word, picture] of c.rightDrags(match)) {
      const home = await h.clip(page, `${match.name}/${word}`);
      const target = await h.clip(page, `${match.name}/${picture}`);
      await h.dragClip(page, `${match.name}/${word}`, `${match.name}/${picture}`);
      await h.waitStill(page);
      const placed = await h.clip(page, `${match.name}/${word}`);
      const moved = Math.hypot(placed.x - home.x, placed.y - home.y);
      assert.ok(moved > 10, `${word} left its place for ${picture} (moved ${moved.toFixed(1)} px; home ${JSON.stringify(home)}, target ${JSON.stringify(target)}, now ${JSON.stringify(placed)})`);
    }
    await checkAndClose(page, match.name, voices.good, 'good');

    await h.clickClip(page, 'container_mc/next_mc');
    await h.waitForFrame(page, 'container_mc', 2);
    await h.waitForClip(page, `${pickAll.name}/checkBtn`);
    for (const name of c.rightClicks(pickAll)) {
      const before = (await h.clip(page, `${pickAll.name}/${name}`)).frame;
      await h.clickClip(page, `${pickAll.name}/${name}`);
      await h.waitFor(`${name} switched on`, async () => (await h.clip(page, `${pickAll.name}/${name}`)).frame !== before);
    }
    await checkAndClose(page, pickAll.name, voices.good, 'good');
    await h.returnToMenu(page);
    assert.equal((await h.clip(page, 'mainMenu_mc')).frame, 4, 'unit 40 returns to page 4');
  });

  await t.test('the review screen opens on review 1, whose exercises can be won, and returns to page 1', async () => {
    const exercises = c.reviewExercises(content, 1);
    await h.clickClip(page, 'mainMenu_mc/review');
    await h.waitForClip(page, 'mainTab_mc/btnTab0');
    const first = exercises[0];
    await h.waitForClip(page, `${first.name}/checkBtn`);
    for (const name of c.rightClicks(first)) await h.clickClip(page, `${first.name}/${name}`);
    await checkAndClose(page, first.name, null, 'good');
    await h.returnToMenu(page);
    assert.equal((await h.clip(page, 'mainMenu_mc')).frame, 1);
  });

  await t.test('the songs button opens the songs, and the first song is sung', async () => {
    const from = await soundCount(page);
    await h.clickClip(page, 'mainMenu_mc/song_btn');
    await h.waitForClip(page, 'mainTab_mc/btnTab0');
    await h.waitForSound(page, 'song/music/song1.mp3', from);
    await h.returnToMenu(page);
  });

  await t.test('Exit shows the closing screen, and the course starts again from it', async () => {
    await h.clickClip(page, 'mainMenu_mc/exit_btn');
    await h.waitFor('the course to stop after Exit', () => page.evaluate(() => window.courseTest.started === false));
    assert.equal(await h.clip(page, 'mainMenu_mc'), null, 'the menu is gone after Exit');
    await h.pressCover(page);
    await h.waitForClip(page, 'skip_btn');
    await h.clickClip(page, 'skip_btn');
    await h.waitForClip(page, 'mainMenu_mc/btnUnit0');
  });

  // Nothing but the page's own files and the package was asked for, and the loader fetched
  // only from the package.
  const own = /^\/(index\.html|[\w-]+\.(js|wasm|css|svg)|fonts\/[\w.-]+|content\/[^?#]*)?$/;
  assert.deepEqual(course.server.served.filter((u) => !own.test(u)), [], 'the server was asked only for the site\'s files');
  const fetched = (await h.hooks(page)).fetched;
  assert.deepEqual(fetched.filter((u) => !/^content\//.test(u)), [], 'the loader fetched only from content/');
  const log = await h.logLines(page);
  assert.deepEqual(log.filter((l) => /missing|unknown class|can't be/.test(l)), [], `no content problem in the log\n${await report()}`);
});

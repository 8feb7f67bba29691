// Touch in the browser, through DevTools' touch input (real touch and pointer events in the
// page): a tap opens a unit, a drag matches a word to its picture, a second finger does
// nothing while the first is down, a cancelled touch leaves input working, the mouse still
// works after a press whose release the page never saw, and a finger held silent gives way to
// the next one.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';
import * as c from './course.mjs';

const site = h.siteFolder();
const content = h.contentFolder(site);

// The fingers on the screen, each { id, x, y }. DevTools takes every finger down for a start or
// a move (and makes one event for each finger that came or moved), and for an end the fingers
// that lift; a cancel with none cancels them all.
class Fingers {
  constructor(cdp, page) {
    this.cdp = cdp;
    this.page = page;
    this.down = new Map();
  }

  point(id, p) {
    return { id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 };
  }

  async send(type, touchPoints = [...this.down.entries()].map(([id, p]) => this.point(id, p))) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async start(id, p) {
    this.down.set(id, p);
    await this.send('touchStart');
  }

  async move(id, to, steps = 10) {
    const from = this.down.get(id);
    for (let i = 1; i <= steps; ++i) {
      this.down.set(id, { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
      await this.send('touchMove');
    }
  }

  // Lifts one finger; the others stay down.
  async lift(id) {
    const p = this.down.get(id);
    this.down.delete(id);
    await this.send('touchEnd', [this.point(id, p)]);
  }

  async cancel() {
    this.down.clear();
    await this.send('touchCancel', []);
  }

  async tap(p) {
    await this.start(1, p);
    await this.lift(1);
  }

  async tapClip(clipPath) {
    await this.tap(h.pointOn(await h.waitForClip(this.page, clipPath)));
  }

  async dragClip(fromPath, toPath, id = 1) {
    const { from, to } = h.dragPoints(await h.waitForClip(this.page, fromPath), await h.waitForClip(this.page, toPath));
    await this.start(id, from);
    await this.move(id, to);
    await this.lift(id);
  }
}

const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);

// How long a held finger may send nothing before the next finger takes over
// (media::kSilentPointerMs, media/silent_pointer.hpp).
const kSilentPointerMs = 8000;

test('touch: taps, a matching drag, a second finger ignored, a cancelled touch, and the mouse after a lost press', { timeout: 110000 }, async (t) => {
  const course = await h.openCourse({ site });
  t.after(() => course.close());
  const { page, cdp, browser } = course;
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const fingers = new Fingers(cdp, page);
  // What reached the canvas, so the test knows its fingers came as it meant them to.
  await page.evaluate(() => {
    window.touchSeen = [];
    window.mouseSeen = [];
    for (const type of ['pointerdown', 'pointerup', 'pointercancel']) {
      document.querySelector('canvas').addEventListener(type, (e) => {
        if (e.pointerType === 'touch') window.touchSeen.push(`${type} ${e.pointerId}`);
        else window.mouseSeen.push(type);
      }, true);
    }
    addEventListener('blur', () => window.mouseSeen.push('blur'));
  });
  const touchSeen = () => page.evaluate(() => window.touchSeen.splice(0));
  const mouseSeen = () => page.evaluate(() => window.mouseSeen.splice(0));

  const [, match] = c.workbookPages(content, 1);
  assert.equal(match?.kind, 'MatchExercise', 'unit 1\'s second workbook page is a match');
  const ex = match.name;

  await t.test('a tap opens a unit', async () => {
    await h.pressCover(page);
    await fingers.tapClip('skip_btn');
    await fingers.tapClip('mainMenu_mc/btnUnit0');
    await h.waitFor('unit 1\'s tab screen', async () => (await h.clip(page, 'mainTab_mc/unitText/txt0'))?.text === '1');
    await fingers.tapClip('mainTab_mc/btnTab1');
    await h.waitForClip(page, 'container_mc/next_mc');
    await fingers.tapClip('container_mc/next_mc');
    await h.waitForClip(page, `${ex}/drag0`);
  });

  await t.test('a drag with a finger puts a word on its picture', async () => {
    const home = await h.clip(page, `${ex}/drag0`);
    await fingers.dragClip(`${ex}/drag0`, `${ex}/drop0`);
    await h.waitStill(page);
    const placed = await h.clip(page, `${ex}/drag0`);
    const target = await h.clip(page, `${ex}/drop0`);
    assert.ok(distance(h.centre(placed), h.centre(target)) < distance(h.centre(home), h.centre(target)) / 2,
      `drag0 moved onto drop0: home ${JSON.stringify(home)}, now ${JSON.stringify(placed)}, picture ${JSON.stringify(target)}`);
  });

  await t.test('a second finger does nothing while the first is down', async () => {
    await touchSeen();
    const { from: word, to: picture } = h.dragPoints(await h.clip(page, `${ex}/drag1`), await h.clip(page, `${ex}/drop1`));
    const otherHome = await h.clip(page, `${ex}/drag2`);
    await fingers.start(1, word);
    // A second finger taps the return button, then drags another word away.
    await fingers.start(2, h.pointOn(await h.clip(page, await h.returnButton(page))));
    await fingers.lift(2);
    const otherPress = h.pointOn(otherHome);
    await fingers.start(2, otherPress);
    await fingers.move(2, { x: otherPress.x, y: otherPress.y - 150 });
    await fingers.lift(2);
    // The first finger goes on with its drag.
    await fingers.move(1, picture);
    await fingers.lift(1);
    await h.waitStill(page);
    const seen = await touchSeen();
    const [first, second, third] = seen.filter((e) => e.startsWith('pointerdown')).map((e) => e.split(' ')[1]);
    assert.deepEqual(seen, [`pointerdown ${first}`, `pointerdown ${second}`, `pointerup ${second}`, `pointerdown ${third}`,
      `pointerup ${third}`, `pointerup ${first}`], 'two more fingers went down and up while the first stayed down');
    assert.ok(await h.clip(page, 'mainTab_mc'), 'the tab screen is still there: the second finger\'s tap on return did nothing');
    const other = await h.clip(page, `${ex}/drag2`);
    assert.ok(distance(other, otherHome) < 1, `the second finger did not move drag2: ${JSON.stringify(otherHome)} then ${JSON.stringify(other)}`);
    const placed = await h.clip(page, `${ex}/drag1`);
    const target = await h.clip(page, `${ex}/drop1`);
    assert.ok(distance(h.centre(placed), h.centre(target)) < 40, `the first finger's drag put drag1 on drop1: ${JSON.stringify(placed)}, picture ${JSON.stringify(target)}`);
  });

  await t.test('after a cancelled touch the next touch works', async () => {
    const from = h.pointOn(await h.clip(page, `${ex}/drag2`));
    await touchSeen();
    await fingers.start(1, from);
    await fingers.move(1, { x: from.x + 60, y: from.y + 20 }, 4);
    await fingers.cancel();
    await h.waitStill(page);
    const seen = await touchSeen();
    assert.deepEqual(seen.map((e) => e.split(' ')[0]), ['pointerdown', 'pointercancel'], 'the touch went down and was cancelled');
    await fingers.dragClip(`${ex}/drag2`, `${ex}/drop2`);
    const sounded = (await h.sounds(page)).length;
    await fingers.tapClip(`${ex}/checkBtn`);
    await h.waitForClip(page, `${ex}/exitTry`);
    await h.waitForSound(page, 'contents/mainScenes/speech/well-done.mp3', sounded);
    await fingers.tapClip(`${ex}/exitTry`);
    await h.waitForClipGone(page, `${ex}/exitTry`);
  });

  await t.test('a mouse click works after a press whose release the page never saw', async () => {
    const word = h.pointOn(await h.clip(page, `${ex}/drag0`));
    await mouseSeen();
    await page.mouse.move(word.x, word.y);
    await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: word.x, y: word.y, button: 'left', buttons: 1, clickCount: 1 });
    // The child turns to another tab and lets go of the button there.
    const other = await browser.newPage();
    await other.bringToFront();
    const otherInput = await other.createCDPSession();
    await otherInput.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: 10, y: 10, button: 'left', buttons: 0, clickCount: 1 });
    await other.close();
    await page.bringToFront();
    await h.waitStill(page);
    assert.deepEqual(await mouseSeen(), ['pointerdown', 'blur'], 'the page saw the press and the lost focus, and no release');
    // Play again takes every word off its picture and home: the click reached it.
    const picture = await h.clip(page, `${ex}/drop0`);
    await h.clickClip(page, `${ex}/againBtn`);
    await h.waitFor('drag0 to leave its picture after play again', async () =>
      distance(h.centre(await h.clip(page, `${ex}/drag0`)), h.centre(picture)) > 40);
    await h.returnToMenu(page);
  });

  await t.test('a finger held silent for the silent time gives way to the next finger, whose tap opens a unit', async () => {
    await touchSeen();
    // The first finger presses unit 1's button and stays there, still, as if its lift were lost.
    await fingers.start(1, h.pointOn(await h.waitForClip(page, 'mainMenu_mc/btnUnit0')));
    await new Promise((resolve) => setTimeout(resolve, kSilentPointerMs + 500));
    await fingers.start(2, h.pointOn(await h.clip(page, 'mainMenu_mc/btnUnit1')));
    await fingers.lift(2);
    await h.waitFor('unit 2\'s tab screen', async () => (await h.clip(page, 'mainTab_mc/unitText/txt0'))?.text === '2');
    await fingers.lift(1);
    const seen = await touchSeen();
    const [first, second] = seen.filter((e) => e.startsWith('pointerdown')).map((e) => e.split(' ')[1]);
    assert.deepEqual(seen, [`pointerdown ${first}`, `pointerdown ${second}`, `pointerup ${second}`, `pointerup ${first}`],
      'the first finger stayed down, without a cancel, while the second tapped');
    await h.returnToMenu(page);
  });
});

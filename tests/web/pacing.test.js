// Slides on a slow device (Chromium's CPU throttling at 4x and 6x), and on a display of 30 frames a
// second: every placement of the block the game draws reaches the canvas in order, none merged
// into the next; late if need be, never dropped. The page's painting is watched where it happens (putImageData): a horizontal slide on
// the 6 x 6 board is 12 placements 2 pixels apart, each a rectangle of its own.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import * as rig from './page_rig.js';

const time = '10:00:00';
const SLIDES = 20;
let server, browser;

before(async () => {
  server = await rig.serve();
  ({ browser } = await rig.launch());
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Keeps the rectangle and the moment of every painting of the canvas.
function watchPaints() {
  window.qmPaints = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...rest) {
    put.call(this, image, x, y, ...rest);
    // Of the whole image, or of its dirty rectangle only.
    const [dx, dy, w, h] = rest.length === 4 ? rest : [0, 0, image.width, image.height];
    window.qmPaints.push({ x: x + dx, y: y + dy, w, h, at: performance.now() });
  };
}

// The board's placements of a slide: the paintings left of the side panel.
const onBoard = (paints) => paints.filter((p) => p.x < 256);

for (const rate of [4, 6]) {
  test(`at ${rate}x CPU throttling, ${SLIDES} of ${SLIDES} slides show each of their 12 placements`, async () => {
    const { page, errors } = await rig.openPage(browser);
    await page.evaluateOnNewDocument(watchPaints);
    await page.goto(`${server.url}?time=${time}`);
    await rig.waitIdle(page);
    await rig.pressAndSettle(page, 'Enter', 'o');
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate });
    const complete = [];
    const late = [];
    // Left and Right in turn: the same block goes and comes back.
    let arrow = 'ArrowLeft';
    for (let tries = 0; complete.length < SLIDES && tries < 2 * SLIDES + 2; tries++) {
      const mark = await page.evaluate(() => window.qmPaints.length);
      await rig.pressAndSettle(page, arrow);
      // What was presented before the game settled is painted at the latest a few frames later.
      await new Promise((r) => setTimeout(r, 300));
      const placements = onBoard(await page.evaluate((n) => window.qmPaints.slice(n), mark));
      arrow = arrow === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
      if (placements.length === 0) continue;  // blocked at the board's edge: the other way
      const steps = placements.slice(1).map((p, i) => p.x - placements[i].x);
      const whole = placements.length === 12 && steps.every((d) => Math.abs(d) === 2 && d === steps[0]) &&
        placements.every((p) => p.y === placements[0].y);
      complete.push(whole ? 1 : 0);
      if (!whole) console.log(`slide ${complete.length}: ${placements.map((p) => p.x).join(' ')}`);
      late.push(Math.max(...placements.slice(1).map((p, i) => p.at - placements[i].at)));
    }
    await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await session.detach();
    const shown = complete.reduce((a, b) => a + b, 0);
    console.log(`${rate}x: ${shown}/${complete.length} slides whole; the longest gap between placements ` +
                `${Math.max(...late).toFixed(1)} ms (a frame is 16.7 ms)`);
    assert.equal(complete.length, SLIDES, 'the slides were made');
    assert.equal(shown, SLIDES, 'every slide showed all its placements');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// A display of 30 frames a second, as a phone saving its battery gives a page: the page's frame
// callbacks come only on a grid of 33.3 ms.
function display30() {
  const period = 1000 / 30;
  let waiting = [];
  let timer = null;
  let lastFrame = -period;
  window.requestAnimationFrame = (callback) => {
    waiting.push(callback);
    if (timer === null) {
      // The next frame of the grid, never the one being run now.
      const now = performance.now();
      const frame = Math.max(Math.ceil(now / period), Math.round(lastFrame / period) + 1) * period;
      timer = setTimeout(() => {
        timer = null;
        lastFrame = frame;
        const due = waiting;
        waiting = [];
        for (const c of due) c(frame);
      }, frame - now);
    }
    return waiting.length;
  };
}

// Keeps the moments at which the game came to wait for the player.
function watchRests() {
  window.qmRests = [];
  new MutationObserver((changes) => {
    if (changes.some((c) => c.target.dataset.idle)) window.qmRests.push(performance.now());
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-idle'] });
}

// There each placement gets a frame of its own, and the game keeps to the display's pace: when it
// rests for the player, its last placement is painted, not still waiting behind the others.
test('on a display of 30 frames a second a slide keeps to its pace, one placement a frame', async () => {
  const { page, errors } = await rig.openPage(browser);
  await page.evaluateOnNewDocument(watchPaints);
  await page.evaluateOnNewDocument(display30);
  await page.evaluateOnNewDocument(watchRests);
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  await rig.pressAndSettle(page, 'Enter', 'o');
  let arrow = 'ArrowLeft';
  let slides = 0;
  for (let tries = 0; slides < 4 && tries < 10; tries++) {
    const [paintMark, restMark] = await page.evaluate(() => [window.qmPaints.length, window.qmRests.length]);
    await rig.pressAndSettle(page, arrow);
    await new Promise((r) => setTimeout(r, 300));
    const placements = onBoard(await page.evaluate((n) => window.qmPaints.slice(n), paintMark));
    const rest = await page.evaluate((n) => window.qmRests[n], restMark);
    arrow = arrow === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
    if (placements.length === 0) continue;
    slides++;
    const gaps = placements.slice(1).map((p, i) => p.at - placements[i].at);
    assert.equal(placements.length, 12, `slide ${slides}: every placement painted`);
    assert.ok(Math.min(...gaps) > 25, `slide ${slides}: a frame of its own each, gaps ${gaps.map(Math.round)}`);
    const behind = placements.at(-1).at - rest;
    assert.ok(behind < 34, `slide ${slides}: the last placement painted ${behind.toFixed(1)} ms after the game rested`);
  }
  assert.equal(slides, 4, 'the slides were made');
  assert.deepEqual(errors, []);
  await page.close();
});

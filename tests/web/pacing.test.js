// Slides on a slow device (Chromium's CPU throttling at 4x and 6x): every placement of the block the
// game draws reaches the canvas in order, none merged into the next; late if need be, never
// dropped. The page's painting is watched where it happens (putImageData): a horizontal slide on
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

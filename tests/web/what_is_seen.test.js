// The rules of the real-time core as the page's player sees them, read off the canvas in headless
// Chromium beside the script runner: exactly one pointer wherever the hand rests, the game's arrow
// back after a new game's opening without the hand moving, and a message the game replaces at once
// still painted on a frame of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import * as rig from './page_rig.js';

const time = '10:00:00';
let server, browser, work;

before(async () => {
  work = rig.scratch('seen');
  server = await rig.serve();
  ({ browser } = await rig.launch());
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function freshPage() {
  const { page, errors } = await rig.openPage(browser);
  // Every strip of row 23 the page paints, in order: the canvas read back after each paint.
  await page.evaluateOnNewDocument(() => {
    window.qmRow23 = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      put.apply(this, args);
      if (this.canvas.width !== 320) return;
      const strip = this.getImageData(0, 176, 320, 8).data;
      window.qmRow23.push({ at: performance.now(), strip: Array.from(strip).join(',') });
    };
  });
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  return { page, errors };
}

// Where the canvas differs from the runner's picture: the drawn pointer.
function pointerPixels(shown, runner) {
  let left = Infinity, top = Infinity;
  for (let i = 0; i < shown.rgb.length; i++) {
    if (shown.rgb[i] === runner.rgb[i]) continue;
    left = Math.min(left, i % shown.width);
    top = Math.min(top, Math.floor(i / shown.width));
  }
  return left === Infinity ? null : { left, top };
}

test('one pointer: the arrow under the hand resting over the board after a new game, none over the panel', async () => {
  const folder = rig.scratch('pointer');
  rig.runScript(folder, 'mouse 200 100\nidle\nkey Enter\nidle\nshot game.png\nmouse 600 60\nidle\nshot panel.png\n', time);
  const { page, errors } = await freshPage();
  // The hand comes to rest over the board on the options screen, and stays there.
  const board = await rig.pointAt(page, 200, 100);
  let settled = await rig.idleCount(page);
  await page.mouse.move(board.x, board.y);
  await rig.waitIdle(page, settled);
  await rig.pressAndSettle(page, 'Enter');
  // The opening's waits and the shuffle run on; the game settles for the player at the end.
  const game = rig.readPng(path.join(folder, 'game.png'));
  let shown = null;
  for (const end = Date.now() + 15000; Date.now() < end;) {
    shown = await rig.canvasPicture(page);
    const arrow = pointerPixels(shown, game);
    if (arrow && rig.differingPixels(shown, game) < 200) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.deepEqual(pointerPixels(shown, game), { left: 100, top: 100 }, 'the arrow, its tip under the hand');
  const cursor = () => page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
  assert.equal(await cursor(), 'none', 'the system pointer is hidden over the arrow');

  const panel = await rig.pointAt(page, 600, 60);
  settled = await rig.idleCount(page);
  await page.mouse.move(panel.x, panel.y);
  await rig.waitIdle(page, settled);
  await rig.waitForPicture(page, rig.readPng(path.join(folder, 'panel.png')), 'over the panel, no arrow pixels');
  assert.notEqual(await cursor(), 'none', 'over the panel the system pointer shows');
  assert.deepEqual(errors, []);
});

// Row 23 of a runner's picture, as the page's strips are kept.
function row23(file) {
  const picture = rig.readPng(file);
  const bytes = [];
  for (let y = 176; y < 184; y++) {
    for (let x = 0; x < 320; x++) {
      const c = picture.rgb[y * 320 + x];
      bytes.push(c >> 16, (c >> 8) & 0xFF, c & 0xFF, 255);
    }
  }
  return bytes.join(',');
}

test('loading a missing slot paints "Loading game {B}" on a frame before "Problem opening file."', async () => {
  // The runner's two strips: the loading message of a slot that loads (it stands a second), and
  // the failure of one that does not.
  const loads = rig.scratch('loads');
  fs.copyFileSync(path.join(import.meta.dirname, '..', 'scripts', 'save_slots.expected', 'vemka$B.dat'),
    path.join(loads, 'vemka$B.dat'));
  rig.runScript(loads, 'idle\nkey b\nrun 0.5\nshot loading.png\n', time);
  const fails = rig.scratch('fails');
  rig.runScript(fails, 'idle\nkey b\nrun 1\nshot problem.png\n', time);
  const loading = row23(path.join(loads, 'loading.png'));
  const problem = row23(path.join(fails, 'problem.png'));
  assert.notEqual(loading, problem);

  const { page, errors } = await freshPage();
  await page.keyboard.press('b');
  await page.waitForFunction((strip) => window.qmRow23.some((s) => s.strip === strip), { timeout: 10000 }, problem);
  const painted = await page.evaluate(() => window.qmRow23);
  const loadingAt = painted.findIndex((s) => s.strip === loading);
  const problemAt = painted.findIndex((s) => s.strip === problem);
  assert.ok(loadingAt >= 0, 'the loading message was painted');
  assert.ok(loadingAt < problemAt, 'before the failure');
  assert.ok(painted[problemAt].at - painted[loadingAt].at >= 1000 / 60 - 2,
    `a frame apart: ${painted[problemAt].at - painted[loadingAt].at} ms`);
  assert.deepEqual(errors, []);
});

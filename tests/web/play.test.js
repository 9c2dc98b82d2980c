// The game played in headless Chromium, step by step beside the script runner at the same time of
// day: the options screen, a new game, a move by key and one by mouse must each leave the canvas
// exactly as the runner's picture; Esc Esc leaves the exit box, which also goes to the browser's
// console as the window leaves it in the terminal; the console shows no error on the way.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import * as rig from './page_rig.js';

const time = '10:00:00';
let server, browser, page, errors, log, work;

// The game as the runner plays it, with mouse steering off, so no pointer stands in its pictures.
const start = `idle
shot options.png
key 3
idle
key Enter
idle
key O
idle
shot game.png
state game.state
`;

function state(file) {
  const fields = {};
  for (const line of fs.readFileSync(file, 'latin1').split('\n')) {
    const [name, ...values] = line.split(' ');
    if (name) fields[name] = values.map(Number);
  }
  return fields;
}

// Where the mouse driver points at the middle of the board's cell (column, row) on an n x n board.
function cellPoint(n, column, row) {
  const x = 2 + 24 * (column - 1) - 7 * n + 63;
  const y = 2 + 16 * (row - 1) - 7 * n + 63;
  return { x: (x + 12) * 2, y: y + 8 };
}

before(async () => {
  work = rig.scratch('play');
  server = await rig.serve();
  ({ browser } = await rig.launch());
  ({ page, errors, log } = await rig.openPage(browser));
  // Whether each key reached the browser: seen where it bubbles up, after the page's handler.
  await page.evaluateOnNewDocument(() => {
    window.qmKeysSeen = [];
    addEventListener('keydown', (e) => window.qmKeysSeen.push([e.key, e.defaultPrevented]));
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('the options screen, a new game, a move by key and a move by mouse, as the runner draws them', async () => {
  rig.runScript(work, start, time);
  const s = state(path.join(work, 'game.state'));
  const n = s.boardSize[0];
  const [blankCol, blankRow] = [s.blankCol[0], s.blankRow[0]];
  assert.equal(n, 7, 'key 3 makes the board 7 x 7');

  // A key that slides a block: Up takes the block below the blank, Down the one above.
  const [keyName, runnerKey, rowAfter] = blankRow < n ? ['ArrowUp', 'Up', blankRow + 1] : ['ArrowDown', 'Down', blankRow - 1];
  // The mouse pointed at the far end of the blank's row: the blank walks there, block by block.
  const farColumn = blankCol > n / 2 ? 1 : n;
  const target = cellPoint(n, farColumn, rowAfter);
  rig.runScript(work, `${start}key ${runnerKey}
idle
shot moved.png
key M
idle
mouse ${target.x} ${target.y}
press left
run 5
release left
idle
key O
idle
shot steered.png
state steered.state
key Esc
idle
key Esc
`, time);
  const steered = state(path.join(work, 'steered.state'));
  assert.equal(steered.blankCol[0], farColumn, 'the runner walked the blank to the far end of its row');

  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  await rig.waitForPicture(page, rig.readPng(path.join(work, 'options.png')), 'the options screen');
  const focused = await page.evaluate(() => document.activeElement?.id);
  assert.equal(focused, 'screen', 'the canvas takes the focus on load');

  // The picture fills the page at 4:3, centred, its pixels kept sharp, whatever the page's shape.
  for (const [width, height] of [[1200, 700], [640, 900]]) {
    await page.setViewport({ width, height });
    const box = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const r = canvas.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height, rendering: getComputedStyle(canvas).imageRendering };
    });
    const w = Math.min(width, (height * 4) / 3);
    assert.ok(Math.abs(box.w - w) < 1 && Math.abs(box.h - (w * 3) / 4) < 1, `${width} x ${height}: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.x - (width - box.w) / 2) < 1 && Math.abs(box.y - (height - box.h) / 2) < 1, 'centred');
    assert.equal(box.rendering, 'pixelated');
  }
  await page.setViewport({ width: 960, height: 720 });

  await rig.pressAndSettle(page, '3', 'Enter', 'o');
  await rig.waitForPicture(page, rig.readPng(path.join(work, 'game.png')), 'the new game');

  await rig.pressAndSettle(page, keyName);
  // Space and F5 mean nothing in play; neither may scroll or reload the page.
  await rig.pressAndSettle(page, ' ', 'F5');
  await rig.waitForPicture(page, rig.readPng(path.join(work, 'moved.png')), `the move by ${keyName}`);
  const keptFromTheBrowser = await page.evaluate(() => window.qmKeysSeen);
  assert.deepEqual(keptFromTheBrowser.slice(-3), [[keyName, true], [' ', true], ['F5', true]],
    'the game\'s keys do not reach the browser');

  await rig.pressAndSettle(page, 'm');
  const at = await rig.pointAt(page, target.x, target.y);
  let before = await rig.idleCount(page);
  await page.mouse.move(at.x, at.y);
  await rig.waitIdle(page, before);
  const cursorOverBoard = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
  assert.equal(cursorOverBoard, 'none', 'over the board only the drawn pointer shows');
  before = await rig.idleCount(page);
  await page.mouse.down();
  await rig.waitIdle(page, before);
  before = await rig.idleCount(page);
  await page.mouse.up();
  await rig.waitIdle(page, before);
  await rig.pressAndSettle(page, 'o');
  await rig.waitForPicture(page, rig.readPng(path.join(work, 'steered.png')), 'the blocks steered by the mouse');

  // Over the side panel, beyond the drawn pointer's range, the system's pointer shows instead.
  await rig.pressAndSettle(page, 'm');
  const panel = await rig.pointAt(page, 600, 60);
  before = await rig.idleCount(page);
  await page.mouse.move(panel.x, panel.y);
  await rig.waitIdle(page, before);
  const cursorOverPanel = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
  assert.notEqual(cursorOverPanel, 'none', 'beyond the drawn pointer the system pointer shows');
});

test('Esc Esc leaves the exit box on the canvas and in the console, and offers another game', async () => {
  const finalText = rig.runScript(work, `${start}key Esc
idle
key Esc
`, time);
  assert.match(finalText, /Quadrimosaic!/);
  await rig.pressAndSettle(page, 'Escape');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#again:not([hidden])', { timeout: 10000 });
  const shown = await rig.canvasPicture(page);
  assert.equal(`${shown.width} x ${shown.height}`, '640 x 200', 'the 80-column exit screen');
  assert.ok(shown.rgb.some((c) => c !== 0), 'the exit box is drawn');
  const printed = log.join('\n');
  assert.ok(printed.includes(finalText.trimEnd()), `the console has the exit box:\n${printed}`);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'again');
  // The button stands below the picture, not over the exit box, and on the page.
  const [canvas, again, height] = await page.evaluate(() => [document.getElementById('screen').getBoundingClientRect(),
    document.getElementById('again').getBoundingClientRect(), innerHeight].map((r) => JSON.parse(JSON.stringify(r))));
  assert.ok(again.top >= canvas.bottom && again.bottom <= height, `the button at ${again.top}..${again.bottom}, ` +
            `the picture down to ${canvas.bottom}, the page ${height} high`);
});

test('the browser console shows no error', () => {
  assert.deepEqual(errors, []);
});

// The game on a phone, played by touch alone (headless Chromium as an iPhone 13): the page's keys
// are buttons named as the README's key table names the keys, big enough for a finger, below the
// picture upright and beside it lying down; tapping them plays the same game as the runner's keys,
// saves and loads; the page never scrolls, zooms or selects; a touch the browser cancels lets go
// of the button. On a desktop, a click on the black bar leaves the keyboard with the game.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';
import * as rig from './page_rig.js';

const time = '10:00:00';
const work = rig.scratch('touch');
let server, browser, page, errors;

// The keys a player without a keyboard needs, by the names of the README's key table.
const keyNames = ['1', '2', '3', '4', 'Enter', 'Esc', 'Alt+Enter', 'A', 'B', 'C', 'M', 'O', 'Z', 'N'];

// Five presses of 3 make the board 3 x 3; the same game saved to A, and loaded in a new program.
const newGame = `idle
shot options.png
key 3
idle
key 3
idle
key 3
idle
key 3
idle
key 3
idle
key Enter
idle
shot game.png
`;
rig.runScript(work, `${newGame}key A
idle
shot saved.png
`, time);
rig.runScript(work, `idle
key A
idle
shot loaded.png
`, time, ['--dir', work]);
const picture = (name) => rig.readPng(path.join(work, `${name}.png`));

before(async () => {
  server = await rig.serve();
  ({ browser } = await rig.launch());
  ({ page, errors } = await rig.openPage(browser));
  await page.emulate(KnownDevices['iPhone 13']);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The page's keys as { name, x, y, width, height } in CSS pixels.
const keys = () => page.evaluate(() => [...document.querySelectorAll('#keys button')].map((b) => {
  const r = b.getBoundingClientRect();
  const name = b.getAttribute('aria-label') || b.textContent.trim();
  return { name, x: r.x, y: r.y, width: r.width, height: r.height };
}));
const canvasBox = () => page.evaluate(() => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height, right: r.right, bottom: r.bottom };
});

// A tap on the page's key of that name, and the wait until the game has dealt with it.
async function tap(name) {
  const key = (await keys()).find((k) => k.name === name);
  assert.ok(key, `a key named ${name}`);
  const before = await rig.idleCount(page);
  await page.touchscreen.tap(key.x + key.width / 2, key.y + key.height / 2);
  await rig.waitIdle(page, before);
}

// The page as it stands: never scrolled, zoomed or with anything selected.
async function assertStill(what) {
  const still = await page.evaluate(() => ({
    scrollX, scrollY, scale: visualViewport.scale,
    overflowX: document.documentElement.scrollWidth - innerWidth,
    overflowY: document.documentElement.scrollHeight - innerHeight,
    selected: String(getSelection()),
  }));
  assert.deepEqual(still, { scrollX: 0, scrollY: 0, scale: 1, overflowX: 0, overflowY: 0, selected: '' }, what);
}

test('upright, the picture takes the width and the keys, named and big enough, sit below it', async () => {
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  await rig.waitForPicture(page, picture('options'), 'the options screen');
  const width = await page.evaluate(() => innerWidth);
  const screen = await canvasBox();
  assert.ok(screen.width >= 0.9 * width, `the picture is ${screen.width} of ${width} px wide`);
  const shown = await keys();
  assert.deepEqual(shown.map((k) => k.name), keyNames);
  for (const k of shown) {
    assert.ok(k.width >= 44 && k.height >= 44, `${k.name}: ${k.width} x ${k.height}`);
    assert.ok(k.y >= screen.bottom, `${k.name} below the picture`);
  }
  const roles = await page.evaluate(() => [...document.querySelectorAll('#keys > *')].map((e) => e.tagName));
  assert.ok(roles.every((tag) => tag === 'BUTTON'), 'every key is a button');
  await assertStill('upright');
});

test('tapping 3 five times and Enter starts the runner\'s 3 x 3 game; A saves it, and after a reload loads it',
  async () => {
    await page.goto(`${server.url}?time=${time}`);
    await rig.waitIdle(page);
    for (let i = 0; i < 5; i++) await tap('3');
    await tap('Enter');
    await rig.waitForPicture(page, picture('game'), 'the 3 x 3 game');
    await tap('A');
    await rig.waitForPicture(page, picture('saved'), 'the game after "Game {A} saved!"');
    await assertStill('after the taps');

    await page.reload();
    await rig.waitIdle(page);
    await tap('A');
    await rig.waitForPicture(page, picture('loaded'), 'slot A loaded after the reload');
    await assertStill('after the reload');
  });

test('a touch the browser cancels lets go of the button: one block moves, as for a click', async () => {
  // At this time the blank starts at the left end of the bottom row; a finger held at the right
  // end walks it there block by block. A press let go of at once is a click beside the blank,
  // which moves one block, as the keyboard's Left does.
  const cancelTime = '11:00:00';
  const target = { x: 208, y: 84 };
  const cancelled = rig.scratch('touch-cancelled');
  rig.runScript(cancelled, `${newGame}key Left
idle
shot clicked.png
`, cancelTime);
  rig.runScript(cancelled, `${newGame}mouse ${target.x} ${target.y}
idle
press left
run 5
release left
idle
shot held.png
`, cancelTime);
  const clicked = rig.readPng(path.join(cancelled, 'clicked.png'));
  assert.ok(rig.differingPixels(clicked, rig.readPng(path.join(cancelled, 'held.png'))) > 0,
    'a held button walks the blank further than a click');

  await page.goto(`${server.url}?time=${cancelTime}`);
  await rig.waitIdle(page);
  for (let i = 0; i < 5; i++) await tap('3');
  await tap('Enter');
  const session = await page.createCDPSession();
  const at = await rig.pointAt(page, target.x, target.y);
  // Both sent at once, so the cancel comes well before the first block has finished its slide.
  await Promise.all([
    session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at, id: 9 }] }),
    session.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] }),
  ]);
  await rig.waitForPicture(page, clicked, 'one block moved by the cancelled touch');
  // and no more after it
  await new Promise((r) => setTimeout(r, 1000));
  await rig.waitForPicture(page, clicked, 'still one block moved, a second later', 100);
  await session.detach();
});

test('double taps, a pinch, a long press and swipes over the picture neither zoom, scroll nor select', async () => {
  const session = await page.createCDPSession();
  const screen = await canvasBox();
  const at = (fx, fy, id = 0) => ({ x: screen.x + fx * screen.width, y: screen.y + fy * screen.height, id });
  const touch = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  for (const target of [[0.5, 0.5], [0.1, 0.9]]) {
    for (let i = 0; i < 2; i++) {
      await touch('touchStart', [at(...target)]);
      await touch('touchEnd', []);
    }
  }
  // Two fingers apart, then one swiping up the page, then a finger held still for a second.
  await touch('touchStart', [at(0.45, 0.5, 1), at(0.55, 0.5, 2)]);
  for (let step = 1; step <= 5; step++) {
    await touch('touchMove', [at(0.45 - step * 0.08, 0.5, 1), at(0.55 + step * 0.08, 0.5, 2)]);
  }
  await touch('touchEnd', []);
  await touch('touchStart', [at(0.5, 0.9)]);
  for (let step = 1; step <= 5; step++) await touch('touchMove', [at(0.5, 0.9 - step * 0.15)]);
  await touch('touchEnd', []);
  const text = (await keys()).find((k) => k.name === 'Enter');
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ x: text.x + 5, y: text.y + 5 }] });
  await new Promise((r) => setTimeout(r, 1000));
  await touch('touchEnd', []);
  await new Promise((r) => setTimeout(r, 500));
  await assertStill('after the gestures');
  await session.detach();
});

test('lying down, the picture takes the height and the keys sit beside it', async () => {
  await page.emulate(KnownDevices['iPhone 13 landscape']);
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  const height = await page.evaluate(() => innerHeight);
  const screen = await canvasBox();
  assert.ok(Math.abs(screen.height - height) < 1, `the picture is ${screen.height} of ${height} px high`);
  for (const k of await keys()) {
    assert.ok(k.width >= 44 && k.height >= 44, `${k.name}: ${k.width} x ${k.height}`);
    assert.ok(k.x >= screen.right, `${k.name} beside the picture`);
    assert.ok(k.y + k.height <= height + 0.5, `${k.name} on the page`);
  }
  await assertStill('lying down');
});

test('on a desktop the keys show on request; a click on the black bar leaves the keyboard with the game',
  async () => {
    const desktop = await rig.openPage(browser);
    const p = desktop.page;
    rig.runScript(work, `idle
key 1
idle
shot one.png
`, time);
    await p.setViewport({ width: 1200, height: 600 });
    await p.goto(`${server.url}?time=${time}`);
    await rig.waitIdle(p);
    assert.equal(await p.evaluate(() => getComputedStyle(document.getElementById('keys')).display), 'none',
      'no keys on a page with a mouse');
    // The bar left of the picture, then a key.
    await p.mouse.click(5, 300);
    assert.equal(await p.evaluate(() => document.activeElement?.id), 'screen');
    await rig.pressAndSettle(p, '1');
    await rig.waitForPicture(p, rig.readPng(path.join(work, 'one.png')), 'the options after 1');

    await p.goto(`${server.url}?time=${time}&keys=1`);
    await rig.waitIdle(p);
    assert.equal(await p.evaluate(() => getComputedStyle(document.getElementById('keys')).display), 'grid');
    // A click on one of the page's keys, then the keyboard: both reach the game.
    const one = await p.evaluate(() => {
      const r = document.querySelector('#keys button').getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    let before = await rig.idleCount(p);
    await p.mouse.click(one.x, one.y);
    await rig.waitIdle(p, before);
    assert.equal(await p.evaluate(() => document.activeElement?.id), 'screen', 'the game keeps the keyboard');
    await rig.waitForPicture(p, rig.readPng(path.join(work, 'one.png')), 'the options after the page\'s 1');
    assert.deepEqual(desktop.errors, []);
    await p.close();
  });

test('the browser console shows no error', () => {
  assert.deepEqual(errors, []);
});

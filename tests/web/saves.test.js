// Saved games in the browser's storage: a game saved to slot A is the runner's file byte for byte,
// and a reload of the page, or closing and reopening the browser, loads it back to the same
// board. A load reads storage as it is then: a tab opened before another tab saved loads the new
// game, and a game deleted with the site's data is gone; a save after the site's data was cleared
// is stored; two tabs saving one slot at once leave one of the two games whole, each told
// "saved!". A storage that is full, or that the browser refuses, gives the game's own "Problem
// opening file." with the slot's old game kept, and the page plays on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, test } from 'node:test';
import * as rig from './page_rig.js';

const time = '10:00:00';
const work = rig.scratch('saves');
const server = await rig.serve();
after(() => {
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// A new game, one move, mouse steering off: the game to save.
const play = `idle
key Enter
idle
key O
idle
key Left
idle
key Right
idle
`;
// The same game saved to slot A, in its own folder.
const savedDir = path.join(work, 'saved');
fs.mkdirSync(savedDir);
rig.runScript(savedDir, `${play}shot playing.png
key A
idle
shot saved.png
`, time);
const savedFile = fs.readFileSync(path.join(savedDir, 'vemka$A.dat'));
// Slot A loaded on the options screen of a fresh program.
const loadedDir = path.join(work, 'loaded');
fs.mkdirSync(loadedDir);
fs.copyFileSync(path.join(savedDir, 'vemka$A.dat'), path.join(loadedDir, 'vemka$A.dat'));
rig.runScript(loadedDir, `idle
key A
idle
key O
idle
shot loaded.png
`, time);
// A save that fails: the slot's name is taken by a folder, which no saved game may replace.
const failedDir = path.join(work, 'failed');
fs.mkdirSync(path.join(failedDir, 'vemka$A.dat'), { recursive: true });
rig.runScript(failedDir, `${play}key A
run 1
shot failed.png
idle
shot after-failed.png
`, time);
// Another game in slot A, loaded on the options screen.
const otherFile = fs.readFileSync(path.join(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname),
  '..', '..', 'fuzz', 'corpus', 'worked_example.dat'));
const otherDir = path.join(work, 'other');
fs.mkdirSync(otherDir);
fs.writeFileSync(path.join(otherDir, 'vemka$A.dat'), otherFile);
rig.runScript(otherDir, `idle
key A
idle
key O
idle
shot other.png
`, time);
// Slot A loaded on the options screen when there is none: the message, during its wait.
const missingDir = path.join(work, 'missing');
fs.mkdirSync(missingDir);
rig.runScript(missingDir, `idle
key A
run 1
shot missing.png
`, time);
// The same play an hour later: another game, saved to slot A.
const laterTime = '11:00:00';
const laterDir = path.join(work, 'later');
fs.mkdirSync(laterDir);
rig.runScript(laterDir, `${play}shot later-playing.png
key A
idle
shot later-saved.png
`, laterTime);
const laterFile = fs.readFileSync(path.join(laterDir, 'vemka$A.dat'));
assert.notDeepEqual(laterFile, savedFile, 'the two games differ');
const pictures = {};
for (const [name, dir] of [['playing', savedDir], ['saved', savedDir], ['loaded', loadedDir], ['failed', failedDir],
  ['after-failed', failedDir], ['other', otherDir], ['missing', missingDir], ['later-playing', laterDir],
  ['later-saved', laterDir]]) {
  pictures[name] = rig.readPng(path.join(dir, `${name}.png`));
}

// The files the page keeps in IndexedDB, as name -> bytes.
async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('quadrimosaic', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const files = {};
      const cursor = request.result.transaction('files').objectStore('files').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          request.result.close();
          resolve(files);
          return;
        }
        files[c.key] = Array.from(new Uint8Array(c.value));
        c.continue();
      };
    };
  }));
}

// Puts bytes into the site's IndexedDB as the file name, from a page of its own.
async function storeFile(browser, name, bytes) {
  const page = await browser.newPage();
  await page.goto(`${server.url}icon.png`);
  await page.evaluate((key, data) => new Promise((resolve, reject) => {
    const request = indexedDB.open('quadrimosaic', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const transaction = request.result.transaction('files', 'readwrite');
      transaction.objectStore('files').put(new Uint8Array(data), key);
      transaction.oncomplete = () => {
        request.result.close();
        resolve();
      };
      transaction.onabort = () => reject(transaction.error);
    };
  }), name, Array.from(bytes));
  await page.close();
}

async function playAndSave(page) {
  await rig.pressAndSettle(page, 'Enter', 'o', 'ArrowLeft', 'ArrowRight');
  await rig.waitForPicture(page, pictures.playing, 'the game before saving');
  await rig.pressAndSettle(page, 'a');
}

async function openGame(browser, at = time) {
  const opened = await rig.openPage(browser);
  await opened.page.goto(`${server.url}?time=${at}`);
  await rig.waitIdle(opened.page);
  return opened;
}

// A new game and a save to slot A that fails: the message for its whole wait, then play again.
async function saveThatFails(page) {
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  await rig.pressAndSettle(page, 'Enter', 'o', 'ArrowLeft', 'ArrowRight');
  await rig.waitForPicture(page, pictures.playing, 'the game before saving');
  await page.keyboard.press('a');
  await rig.waitForPicture(page, pictures.failed, '"Problem opening file." during its wait', 4000);
  await rig.waitForPicture(page, pictures['after-failed'], 'play after the failed save', 8000);
}

async function loadSlotA(page, picture, what) {
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  await rig.pressAndSettle(page, 'a', 'o');
  await rig.waitForPicture(page, picture, what);
}

test('a save to slot A survives a reload and a new start of the browser', async (t) => {
  const first = await rig.launch();
  t.after(() => first.browser.close().catch(() => {}));
  const { page, errors } = await rig.openPage(first.browser);
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  await playAndSave(page);
  await rig.waitForPicture(page, pictures.saved, 'the game after "Game {A} saved!"');
  const files = await storedFiles(page);
  assert.deepEqual(Object.keys(files), ['vemka$A.dat'], 'only the slot is kept, not its scratch file');
  assert.deepEqual(Buffer.from(files['vemka$A.dat']), savedFile, 'the runner writes the same file');
  await loadSlotA(page, pictures.loaded, 'slot A after a reload');
  assert.deepEqual(errors, []);
  await first.browser.close();

  const second = await rig.launch(first.profile);
  t.after(() => second.browser.close().catch(() => {}));
  const reopened = await rig.openPage(second.browser);
  await loadSlotA(reopened.page, pictures.loaded, 'slot A after the browser was closed and opened again');
  assert.deepEqual(reopened.errors, []);
});

test('a full storage keeps the slot\'s old game and says "Problem opening file."', async () => {
  const { browser } = await rig.launch();
  try {
    await storeFile(browser, 'vemka$A.dat', otherFile);
    const { page, errors } = await rig.openPage(browser);
    // The site's storage is full: IndexedDB refuses every new record as Chromium does when the
    // quota is used up (its own quota override does not reach IndexedDB in headless mode).
    await page.evaluateOnNewDocument(() => {
      IDBObjectStore.prototype.put = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await saveThatFails(page);
    const files = await storedFiles(page);
    assert.deepEqual(Object.keys(files), ['vemka$A.dat'], 'no scratch file is left');
    assert.deepEqual(Buffer.from(files['vemka$A.dat']), otherFile, 'the old game stays in the slot');
    await loadSlotA(page, pictures.other, 'the old game loaded after the failed save');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('a browser that refuses its storage gives "Problem opening file." and plays on', async (t) => {
  const { browser } = await rig.launch();
  t.after(() => browser.close().catch(() => {}));
  const { page, errors } = await rig.openPage(browser);
  await page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission', 'SecurityError'); };
  });
  await saveThatFails(page);
  // The page still answers: the quit prompt comes up and play resumes.
  await rig.pressAndSettle(page, 'Escape', 'x');
  await rig.waitForPicture(page, pictures['after-failed'], 'play resumed after the quit prompt');
  assert.deepEqual(errors, []);
});

test('a tab opened before another tab saved loads the game that tab saved', async (t) => {
  const { browser } = await rig.launch();
  t.after(() => browser.close().catch(() => {}));
  await storeFile(browser, 'vemka$A.dat', otherFile);
  const early = await openGame(browser);
  const saving = await openGame(browser);
  await playAndSave(saving.page);
  await rig.waitForPicture(saving.page, pictures.saved, 'the other tab\'s game saved');
  await rig.pressAndSettle(early.page, 'a', 'o');
  await rig.waitForPicture(early.page, pictures.loaded, 'the game saved after this tab opened');
  assert.deepEqual([...early.errors, ...saving.errors], []);
});

test('the site\'s data cleared while playing: the deleted game is gone, and the next save is stored', async (t) => {
  const { browser } = await rig.launch();
  t.after(() => browser.close().catch(() => {}));
  await storeFile(browser, 'vemka$A.dat', otherFile);
  const { page, errors } = await openGame(browser);
  const clear = async () => {
    const session = await page.createCDPSession();
    const origin = server.url.replace(/\/$/, '');
    await session.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await session.detach();
  };
  await clear();
  await page.keyboard.press('a');
  await rig.waitForPicture(page, pictures.missing, 'slot A, deleted, is not found', 4000);
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  await rig.pressAndSettle(page, 'Enter', 'o', 'ArrowLeft', 'ArrowRight');
  await clear();
  await rig.pressAndSettle(page, 'a');
  await rig.waitForPicture(page, pictures.saved, '"Game {A} saved!" after the data was cleared');
  const files = await storedFiles(page);
  assert.deepEqual(Buffer.from(files['vemka$A.dat']), savedFile, 'the game is stored');
  assert.deepEqual(errors, []);
});

test('two tabs saving slot A at once leave one whole game, and each says "saved!"', async (t) => {
  const { browser } = await rig.launch();
  t.after(() => browser.close().catch(() => {}));
  const first = await openGame(browser);
  const second = await openGame(browser, laterTime);
  await rig.pressAndSettle(first.page, 'Enter', 'o', 'ArrowLeft', 'ArrowRight');
  await rig.pressAndSettle(second.page, 'Enter', 'o', 'ArrowLeft', 'ArrowRight');
  await rig.waitForPicture(first.page, pictures.playing, 'the first tab\'s game');
  await rig.waitForPicture(second.page, pictures['later-playing'], 'the second tab\'s game');
  await Promise.all([first.page.keyboard.press('a'), second.page.keyboard.press('a')]);
  await rig.waitForPicture(first.page, pictures.saved, 'the first tab saved');
  await rig.waitForPicture(second.page, pictures['later-saved'], 'the second tab saved');
  const stored = Buffer.from((await storedFiles(first.page))['vemka$A.dat']);
  assert.ok(stored.equals(savedFile) || stored.equals(laterFile), 'slot A holds one of the two games, whole');
  assert.deepEqual([...first.errors, ...second.errors], []);
});

test('with a Russian layout the key at A\'s position saves to slot A', async (t) => {
  const { browser } = await rig.launch();
  t.after(() => browser.close().catch(() => {}));
  const { page, errors } = await openGame(browser);
  await rig.pressAndSettle(page, 'Enter', 'o', 'ArrowLeft', 'ArrowRight');
  await rig.waitForPicture(page, pictures.playing, 'the game before saving');
  // The key event a Russian layout gives for the key a US keyboard has A on: ef.
  const session = await page.createCDPSession();
  const before = await rig.idleCount(page);
  const ef = { code: 'KeyA', key: '\u0444', text: '\u0444', unmodifiedText: '\u0444', windowsVirtualKeyCode: 65 };
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', ...ef });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...ef });
  await rig.waitIdle(page, before);
  await rig.waitForPicture(page, pictures.saved, 'the game after "Game {A} saved!"');
  assert.deepEqual(Buffer.from((await storedFiles(page))['vemka$A.dat']), savedFile);
  await session.detach();
  assert.deepEqual(errors, []);
});

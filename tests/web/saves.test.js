// Saved games in the browser's storage: a game saved to slot A is the runner's file byte for byte,
// and a reload of the page, or closing and reopening the browser, loads it back to the same
// board. A storage that is full, or that the browser refuses, gives the game's own "Problem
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
const pictures = {};
for (const [name, dir] of [['playing', savedDir], ['saved', savedDir], ['loaded', loadedDir], ['failed', failedDir],
  ['after-failed', failedDir], ['other', otherDir]]) {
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

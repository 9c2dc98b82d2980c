// The page in Debian's Firefox ESR: a click on the black bar beside the picture, then a key, and
// the game takes the key, as the runner draws it.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import * as rig from './page_rig.js';

const time = '10:00:00';

test('in Firefox a click on the black bar leaves the keyboard with the game', async (t) => {
  const firefox = await rig.launchFirefox();
  if (!firefox) {
    t.skip('firefox-esr is not installed (scripts/bootstrap installs it)');
    return;
  }
  const server = await rig.serve();
  t.after(async () => {
    await firefox.browser.close();
    server.close();
  });
  const work = rig.scratch('firefox-run');
  rig.runScript(work, 'idle\nkey 1\nidle\nshot one.png\n', time);
  const page = await firefox.browser.newPage();
  await page.setViewport({ width: 1200, height: 600 });
  await page.goto(`${server.url}?time=${time}`);
  await rig.waitIdle(page);
  await page.mouse.click(5, 300);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'screen');
  await rig.pressAndSettle(page, '1');
  await rig.waitForPicture(page, rig.readPng(path.join(work, 'one.png')), 'the options after 1, in Firefox');
});

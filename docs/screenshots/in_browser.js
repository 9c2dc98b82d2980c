// The README's picture of the game in a browser: headless Chromium on the built site, a 6 x 6
// game a few moves in, as a player's browser window of 1024 x 640 shows it.
//   node docs/screenshots/in_browser.js   (after make web)
import path from 'node:path';
import * as rig from '../../tests/web/page_rig.js';

const here = path.dirname(new URL(import.meta.url).pathname);
const server = await rig.serve(path.join(here, '..', '..', 'build-web', 'site'));
const { browser } = await rig.launch();
try {
  const { page } = await rig.openPage(browser);
  await page.setViewport({ width: 1024, height: 640 });
  await page.goto(`${server.url}?time=09:00:00`);
  await rig.waitIdle(page);
  await rig.pressAndSettle(page, 'Enter', 'ArrowUp', 'ArrowLeft', 'ArrowDown');
  await page.screenshot({ path: path.join(here, 'in-browser.png') });
} finally {
  await browser.close();
  server.close();
}

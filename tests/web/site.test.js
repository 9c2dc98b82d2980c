// The site as a whole: the game's script and WebAssembly named by their content, the manifest of an
// installable app with its icons, a service worker that keeps the site for offline play and brings
// a new version in at the next load; and a page that cannot run the game (opened as a file,
// without its WebAssembly, in a browser without WebAssembly) says why in the page.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import * as rig from './page_rig.js';

const time = '10:00:00';
const work = rig.scratch('site');
rig.runScript(work, 'idle\nshot options.png\n', time);
const options = rig.readPng(path.join(work, 'options.png'));
let browser;

before(async () => {
  ({ browser } = await rig.launch());
});
after(async () => {
  await browser?.close();
});

// A copy of the site to change, served on its own.
function siteCopy(name) {
  const folder = path.join(work, name);
  fs.cpSync(rig.site, folder, { recursive: true });
  return folder;
}

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

test('the script and the WebAssembly carry a hash of their content in their names', () => {
  const names = fs.readdirSync(rig.site);
  const script = names.find((n) => /^quadrimosaic\.[0-9a-f]{12}\.js$/.test(n));
  const wasm = names.find((n) => /^quadrimosaic\.[0-9a-f]{12}\.wasm$/.test(n));
  assert.ok(script && wasm, `named by content: ${names.join(' ')}`);
  assert.ok(!names.includes('quadrimosaic.js') && !names.includes('quadrimosaic.wasm'), 'no unnamed copies');
  const scriptText = fs.readFileSync(path.join(rig.site, script));
  assert.ok(hashOf(scriptText).startsWith(script.split('.')[1]), 'the script\'s name is its hash');
  assert.ok(hashOf(fs.readFileSync(path.join(rig.site, wasm))).startsWith(wasm.split('.')[1]),
    'the WebAssembly\'s name is its hash');
  assert.ok(scriptText.includes(`"${wasm}"`), 'the script loads its own WebAssembly');
  assert.ok(fs.readFileSync(path.join(rig.site, 'index.html'), 'utf8').includes(`src="${script}"`),
    'the page loads its own script');
});

test('the manifest names the app and its icons; a service worker controls the page; offline, a reload plays',
  async () => {
    const folder = siteCopy('offline');
    const server = await rig.serve(folder);
    try {
      const { page, errors } = await rig.openPage(browser);
      await page.goto(`${server.url}?time=${time}`);
      await rig.waitIdle(page);
      const session = await page.createCDPSession();
      const manifest = await session.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const parsed = JSON.parse(manifest.data);
      assert.equal(parsed.name, 'Quadrimosaic');
      assert.ok(parsed.short_name);
      assert.ok(['standalone', 'fullscreen'].includes(parsed.display));
      for (const size of [192, 512]) {
        const icon = parsed.icons.find((i) => i.sizes === `${size}x${size}`);
        assert.ok(icon, `an icon of ${size} x ${size}`);
        const bytes = fs.readFileSync(path.join(folder, icon.src));
        assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [size, size], `${icon.src} is that big`);
      }
      await session.detach();

      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await rig.waitIdle(page);
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'a service worker controls');

      server.close();
      await new Promise((r) => setTimeout(r, 200));
      assert.ok(!(await fetch(server.url).catch(() => null)), 'the site is gone');
      await page.reload();
      await rig.waitIdle(page);
      await rig.waitForPicture(page, options, 'the options screen, offline');
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      server.close();
    }
  });

test('a new version of the site shows at the next load, whole', async () => {
  const folder = siteCopy('update');
  const server = await rig.serve(folder);
  try {
    const { page, errors } = await rig.openPage(browser);
    await page.goto(`${server.url}?time=${time}`);
    await rig.waitIdle(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The new version: another page and another service worker version, as a new build makes.
    const pageFile = path.join(folder, 'index.html');
    fs.writeFileSync(pageFile, fs.readFileSync(pageFile, 'utf8')
      .replace('<title>', '<meta name="qm-version" content="2">\n<title>'));
    const workerFile = path.join(folder, 'service-worker.js');
    fs.writeFileSync(workerFile, fs.readFileSync(workerFile, 'utf8')
      .replace(/const VERSION = '[0-9a-f]+'/, "const VERSION = 'second'"));
    // Python's server dates its files to the second and answers "not modified" within it.
    const later = new Date(Date.now() + 10000);
    for (const file of [pageFile, workerFile]) fs.utimesSync(file, later, later);
    // The load that finds the new version still shows the old one; the one after it shows the new.
    await page.reload();
    await rig.waitIdle(page);
    await page.waitForFunction(async () => (await caches.keys()).join() === 'quadrimosaic-second', { timeout: 10000 });
    await page.reload();
    await rig.waitIdle(page);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="qm-version"]')?.content), '2');
    await rig.waitForPicture(page, options, 'the options screen of the new version');
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    server.close();
  }
});

// The page's message, once it shows one.
async function message(page) {
  await page.waitForSelector('#trouble', { visible: true, timeout: 10000 });
  return page.$eval('#trouble', (p) => p.textContent);
}

test('opened as a file, without its WebAssembly, or without WebAssembly, the page says why', async () => {
  const asFile = await rig.openPage(browser);
  await asFile.page.goto(`file://${path.join(rig.site, 'index.html')}`);
  assert.match(await message(asFile.page), /file.*make play-web/s);
  await asFile.page.close();

  const folder = siteCopy('no-wasm');
  for (const name of fs.readdirSync(folder)) if (name.endsWith('.wasm')) fs.rmSync(path.join(folder, name));
  const server = await rig.serve(folder);
  try {
    const missing = await rig.openPage(browser);
    await missing.page.goto(server.url);
    assert.match(await message(missing.page), /quadrimosaic\.wasm.*make play-web/s);
    await missing.page.close();
  } finally {
    server.close();
  }

  const served = await rig.serve();
  try {
    const without = await rig.openPage(browser);
    await without.page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await without.page.goto(served.url);
    assert.match(await message(without.page), /WebAssembly/);
    await without.page.close();
  } finally {
    served.close();
  }
});

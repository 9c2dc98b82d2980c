// What the browser tests and the bench share: the site served on 127.0.0.1, Debian's Chromium
// headless with a profile of its own, the canvas read back as 320 x 200 RGB, the script runner's
// PNGs to compare it with, and the page's console watched for errors.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const site = process.env.QM_SITE;
export const runner = process.env.QM_RUNNER;

// A new empty folder in the temporary directory, gone again when the process ends.
const scratchFolders = [];
process.on('exit', () => {
  for (const folder of scratchFolders) fs.rmSync(folder, { recursive: true, force: true });
});
export function scratch(name) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `qm-web-${name}-`));
  scratchFolders.push(folder);
  return folder;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Python's static server over the site folder; resolves once it answers.
export async function serve(folder = site) {
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    throw new Error(`no site at ${folder}: build it with make web`);
  }
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try {
      const answer = await fetch(url);
      if (answer.ok) return { url, close: () => server.kill() };
    } catch { /* not yet listening */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  server.kill();
  throw new Error(`the server on ${url} never answered`);
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// Headless Chromium with the given profile folder (a new empty one unless told), nothing of it
// reaching the network.
export async function launch(profile = scratch('profile')) {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1000,800',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ['--enable-automation'],
    userDataDir: profile,
  });
  return { browser, profile };
}

// Debian's Firefox ESR headless, driven over WebDriver BiDi, with a profile of its own; null when
// it is not installed.
export async function launchFirefox(profile = scratch('firefox')) {
  const executablePath = process.env.FIREFOX || '/usr/bin/firefox-esr';
  if (!fs.existsSync(executablePath)) return null;
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath, headless: true, userDataDir: profile });
  return { browser, profile };
}

// A page whose console errors and uncaught exceptions are kept in errors, and whose console
// lines in log.
export async function openPage(browser) {
  const page = await browser.newPage();
  const errors = [];
  const log = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
    else log.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.setViewport({ width: 960, height: 720 });
  return { page, errors, log };
}

// The canvas's pixels: { width, height, rgb } with rgb as 0xRRGGBB numbers.
export async function canvasPicture(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, data: Array.from(pixels) };
  });
  const rgb = new Array(width * height);
  for (let i = 0; i < rgb.length; i++) rgb[i] = (data[i * 4] << 16) | (data[i * 4 + 1] << 8) | data[i * 4 + 2];
  return { width, height, rgb };
}

// An 8-bit RGB or RGBA PNG (what the script runner writes) as { width, height, rgb }.
export function readPng(file) {
  const bytes = fs.readFileSync(file);
  let width = 0, height = 0, channels = 3;
  const idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error(`${file}: not a plain 8-bit PNG`);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`${file}: colour type ${body[9]}`);
    }
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + predictor) & 0xFF;
    }
  }
  const rgb = new Array(width * height);
  for (let i = 0; i < rgb.length; i++) {
    rgb[i] = (rows[i * channels] << 16) | (rows[i * channels + 1] << 8) | rows[i * channels + 2];
  }
  return { width, height, rgb };
}

export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let n = 0;
  for (let i = 0; i < a.rgb.length; i++) if (a.rgb[i] !== b.rgb[i]) n++;
  return n;
}

// Waits until the canvas shows exactly the picture expected; the last difference in the error.
export async function waitForPicture(page, expected, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let differing = Infinity;
  let shown = null;
  while (Date.now() < end) {
    shown = await canvasPicture(page);
    differing = differingPixels(shown, expected);
    if (differing === 0) return shown;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${what}: the canvas (${shown?.width} x ${shown?.height}) still differs from the runner's ` +
                  `picture (${expected.width} x ${expected.height}) in ${differing} pixels`);
}

// Runs the script runner on script text in folder; returns its standard output. Status 3 (the
// script ran out with the game still playing) is what these scripts expect.
export function runScript(folder, text, time, extra = []) {
  fs.writeFileSync(path.join(folder, 'run.script'), text);
  try {
    return execFileSync(runner, ['--time', time, ...extra, 'run.script'], { cwd: folder, encoding: 'utf8' });
  } catch (error) {
    if (error.status === 3 || error.status === 0) return error.stdout ?? '';
    throw new Error(`the runner failed (${error.status}): ${error.stderr}`);
  }
}

// Presses keys as a player would, one after another; names as KeyboardEvent.key ('Enter').
export async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// The page's point over driver position (x in half pixels 0..639, y 0..199), at the middle of
// that pixel of the canvas.
export async function pointAt(page, driverX, driverY) {
  return page.evaluate((dx, dy) => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return {
      x: r.left + (Math.floor(dx / 2) + 0.5) * r.width / 320,
      y: r.top + (dy + 0.5) * r.height / 200,
    };
  }, driverX, driverY);
}

// How many times the game has settled to wait for the player so far (0 while it is busy).
export async function idleCount(page) {
  return page.evaluate(() => Number(document.getElementById('screen').dataset.idle || 0));
}

// Waits until the game waits for the player again, after the idle count `after`.
export async function waitIdle(page, after = 0, timeoutMs = 30000) {
  await page.waitForFunction((n) => Number(document.getElementById('screen').dataset.idle || 0) > n,
    { timeout: timeoutMs, polling: 20 }, after);
}

// Keys, then the wait until the game has dealt with them and waits again.
export async function pressAndSettle(page, ...keys) {
  for (const key of keys) {
    const before = await idleCount(page);
    await page.keyboard.press(key);
    await waitIdle(page, before);
  }
}

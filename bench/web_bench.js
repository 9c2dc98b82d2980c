// How the game feels in a browser, measured in Debian's headless Chromium from outside the game:
// the page's own clock at the moments the canvas is painted (putImageData, watched by a script
// the bench puts into the page) and at the moments keys arrive; Chrome's performance metrics
// for the CPU, beside an empty page's; slides on a slow device (Chrome's CPU throttling), their
// placements shown and their main-thread time; the files' sizes; Lighthouse's scores, as a phone
// and as a desktop. Each timing is the median (and range) of several runs. Then, in the same run,
// the window's own bench (bench/window_bench.sh) when the window program is built, so the two hosts
// stand side by side.
//   node bench/web_bench.js [SITE]   (SITE: build-web/site by default; make web builds it)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { lighthouseScores } from './web/lighthouse_scores.js';
import * as rig from '../tests/web/page_rig.js';

const here = path.dirname(new URL(import.meta.url).pathname);
const site = path.resolve(process.argv[2] || path.join(here, '..', 'build-web', 'site'));
const RUNS = 7;

function summary(values, unit, digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const f = (v) => v.toFixed(digits);
  return `${f(median)} ${unit} (${f(sorted[0])}..${f(sorted[sorted.length - 1])}, ${values.length} runs)`;
}

// Keeps the page's moments of painting and of keys, in ms of the page's clock from navigation.
function watchPage() {
  window.qmPaints = [];
  window.qmKeys = [];
  window.qmRects = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    window.qmPaints.push(performance.now());
    window.qmRects.push(args[1]);
  };
  addEventListener('keydown', (e) => window.qmKeys.push(e.timeStamp), true);
}

async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 720 });
  await page.evaluateOnNewDocument(watchPage);
  return { context, page };
}

const paints = (page) => page.evaluate(() => window.qmPaints.slice());
const keys = (page) => page.evaluate(() => window.qmKeys.slice());

async function cpuPercent(page, seconds) {
  const before = (await page.metrics()).TaskDuration;
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const after = (await page.metrics()).TaskDuration;
  return (100 * (after - before)) / seconds;
}

const server = await rig.serve(site);
const { browser } = await rig.launch();
try {
  const firstFrame = [];
  const keyToPaint = [];
  const slide = [];
  const slideFrames = [];
  let idleOptions = 0, idlePlay = 0;
  const empty = await browser.newPage();
  await empty.setContent('<canvas></canvas>');
  const idleEmpty = await cpuPercent(empty, 10);
  await empty.close();
  for (let run = 0; run < RUNS; run++) {
    const { context, page } = await freshPage(browser);
    await page.goto(`${server.url}?time=10:00:00`);
    await rig.waitIdle(page);
    firstFrame.push((await paints(page))[0]);

    // A key on the options screen: the colour scheme's line changes.
    const mark = (await paints(page)).length;
    await rig.pressAndSettle(page, '2');
    await page.waitForFunction((n) => window.qmPaints.length > n, {}, mark);
    const key = (await keys(page)).at(-1);
    keyToPaint.push((await paints(page))[mark] - key);

    if (run === 0) idleOptions = await cpuPercent(page, 10);
    await rig.pressAndSettle(page, '2', '2', '2', 'Enter', 'o');
    if (run === 0) idlePlay = await cpuPercent(page, 10);

    // One horizontal slide: Left, and Right where Left is blocked.
    for (const arrow of ['ArrowLeft', 'ArrowRight']) {
      const before = (await paints(page)).length;
      await rig.pressAndSettle(page, arrow);
      const after = (await paints(page)).slice(before);
      if (after.length > 3) {
        slide.push(after.at(-1) - after[0]);
        slideFrames.push(after.length);
        break;
      }
    }
    await context.close();
  }
  // Slides at 1x, 4x and 6x CPU throttling: how many show all 12 placements of the block, the
  // longest gap between two of them, and the page's main-thread time (Chrome's task time) per slide.
  const slow = [];
  for (const rate of [1, 4, 6]) {
    const { context, page } = await freshPage(browser);
    await page.goto(`${server.url}?time=10:00:00`);
    await rig.waitIdle(page);
    await rig.pressAndSettle(page, 'Enter', 'o');
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate });
    let whole = 0, made = 0, task = 0;
    const gaps = [];
    let arrow = 'ArrowLeft';
    for (let tries = 0; made < 20 && tries < 44; tries++) {
      const mark = (await paints(page)).length;
      const before = (await page.metrics()).TaskDuration;
      await rig.pressAndSettle(page, arrow);
      await new Promise((r) => setTimeout(r, 300));
      const spent = (await page.metrics()).TaskDuration - before;
      arrow = arrow === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
      const { at, xs } = await page.evaluate((n) => ({ at: window.qmPaints.slice(n), xs: window.qmRects.slice(n) }),
        mark);
      const board = at.filter((_, i) => xs[i] < 256);
      if (!board.length) continue;
      made++;
      task += spent;
      if (board.length === 12) whole++;
      gaps.push(Math.max(...board.slice(1).map((t, i) => t - board[i])));
    }
    slow.push(`${rate}x ${whole}/${made} whole, longest gap ${summary(gaps, 'ms')}, ` +
              `${((1000 * task) / made).toFixed(1)} ms of main thread per slide`);
    await context.close();
  }

  // Lighthouse on the served site: as a phone (its default), and as a desktop with the page's keys
  // shown, since a page of a canvas alone has no largest contentful paint to time.
  const scores = [
    `phone: ${await lighthouseScores(browser, server.url)}`,
    `desktop: ${await lighthouseScores(browser, `${server.url}?keys=1`, { desktop: true })}`,
  ];

  const size = (pattern) => {
    const bytes = fs.readFileSync(path.join(site, fs.readdirSync(site).find((f) => pattern.test(f))));
    return { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  };
  const wasm = size(/^quadrimosaic\.[0-9a-f]+\.wasm$/);
  const js = size(/^quadrimosaic\.[0-9a-f]+\.js$/);
  const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
  console.log(`browser: navigation to the first painted frame: ${summary(firstFrame, 'ms')}`);
  console.log(`browser: key to the changed canvas:            ${summary(keyToPaint, 'ms', 2)}`);
  console.log(`browser: one horizontal slide, first to last frame: ${summary(slide, 'ms')}, ` +
              `${summary(slideFrames, 'frames', 0)}`);
  console.log(`browser: idle CPU over 10 s (Chrome's task time): options screen ${idleOptions.toFixed(2)} %, play ${idlePlay.toFixed(2)} %, an empty page ${idleEmpty.toFixed(2)} %`);
  for (const line of slow) console.log(`browser: 20 slides at ${line}`);
  for (const line of scores) console.log(`browser: Lighthouse as a ${line}`);
  console.log(`browser: quadrimosaic.wasm ${kb(wasm.raw)} (${kb(wasm.gzip)} gzip), quadrimosaic.js ${kb(js.raw)} ` +
              `(${kb(js.gzip)} gzip), together ${kb(wasm.gzip + js.gzip)} gzip`);
} finally {
  await browser.close();
  server.close();
}

const windowProgram = path.join(here, '..', 'build', 'quadrimosaic');
if (fs.existsSync(windowProgram)) {
  console.log('window:');
  spawnSync(path.join(here, 'window_bench.sh'), [windowProgram], { stdio: 'inherit' });
}

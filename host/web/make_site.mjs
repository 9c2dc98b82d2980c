// Makes the static site from the web build: the page, the game's script and WebAssembly under names
// that carry a hash of their content (a browser can then never run one version's script with
// another's WebAssembly, and may keep both for ever), the manifest and the icons of an installable
// app, made from the packaged icons, and the service worker that keeps exactly these files under
// one version for offline play. The folder is made anew each time, so no old version lingers.
//   node host/web/make_site.mjs BUILT SITE   (BUILT: emcc's quadrimosaic.js and quadrimosaic.wasm)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const here = path.dirname(new URL(import.meta.url).pathname);
const icons = path.join(here, '..', '..', 'packaging', 'icons');
const [built, site] = process.argv.slice(2);
if (!built || !site) {
  console.error('usage: node make_site.mjs BUILT SITE');
  process.exit(2);
}

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);

// ---- PNG: the packaged icons are 8-bit RGBA, enlarged here by whole pixels ----

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xEDB88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function readRgbaPng(file) {
  const bytes = fs.readFileSync(file);
  let width = 0, height = 0;
  const idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 6 || body[12] !== 0) throw new Error(`${file}: not an 8-bit RGBA PNG`);
    }
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 4;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? rows[y * stride + x - 4] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? rows[(y - 1) * stride + x - 4] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (raw[y * (stride + 1) + 1 + x] + predictor) & 0xFF;
    }
  }
  return { width, height, rows };
}

function writeRgbaPng(file, { width, height, rows }) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const stride = width * 4;
  const raw = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) rows.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]));
}

// The icon of size x size: the largest packaged icon whose size divides it, each pixel a square.
function icon(size) {
  const packaged = fs.readdirSync(icons).map((f) => /^quadrimosaic-(\d+)\.png$/.exec(f)).filter(Boolean)
    .map((m) => Number(m[1])).filter((s) => size % s === 0).sort((a, b) => b - a);
  if (!packaged.length) throw new Error(`no packaged icon divides ${size}`);
  const source = readRgbaPng(path.join(icons, `quadrimosaic-${packaged[0]}.png`));
  const k = size / source.width;
  const rows = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      source.rows.copy(rows, (y * size + x) * 4, ((Math.floor(y / k) * source.width) + Math.floor(x / k)) * 4,
        ((Math.floor(y / k) * source.width) + Math.floor(x / k)) * 4 + 4);
    }
  }
  return { width: size, height: size, rows };
}

// ---- the site ----

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });

const wasm = fs.readFileSync(path.join(built, 'quadrimosaic.wasm'));
const wasmName = `quadrimosaic.${hashOf(wasm)}.wasm`;
let script = fs.readFileSync(path.join(built, 'quadrimosaic.js'), 'utf8');
if (!script.includes('"quadrimosaic.wasm"')) throw new Error('quadrimosaic.js names no quadrimosaic.wasm');
script = script.replaceAll('"quadrimosaic.wasm"', `"${wasmName}"`);
const scriptName = `quadrimosaic.${hashOf(script)}.js`;
let page = fs.readFileSync(path.join(here, 'index.html'), 'utf8');
if (!page.includes('src="quadrimosaic.js"')) throw new Error('index.html loads no quadrimosaic.js');
page = page.replace('src="quadrimosaic.js"', `src="${scriptName}"`);

const files = new Map([
  ['index.html', page],
  [scriptName, script],
  [wasmName, wasm],
  ['manifest.webmanifest', fs.readFileSync(path.join(here, 'manifest.webmanifest'))],
  ['icon.png', fs.readFileSync(path.join(icons, 'quadrimosaic-64.png'))],
]);
for (const [name, bytes] of files) fs.writeFileSync(path.join(site, name), bytes);
for (const size of [192, 512]) writeRgbaPng(path.join(site, `icon-${size}.png`), icon(size));

// The service worker's version: a hash of every file it keeps, so any change makes a new one.
const kept = ['./', ...fs.readdirSync(site).sort()];
const all = crypto.createHash('sha256');
for (const name of kept.slice(1)) all.update(name).update(fs.readFileSync(path.join(site, name)));
const worker = fs.readFileSync(path.join(here, 'service_worker.js'), 'utf8')
  .replace('@VERSION@', all.digest('hex').slice(0, 12))
  .replace('[/* @FILES@ */]', JSON.stringify(kept));
fs.writeFileSync(path.join(site, 'service-worker.js'), worker);

// What the browser tests share: puppeteer-core from the build's npm folder, Debian's chromium
// started headless with WebGL 2 through SwiftShader, and reading back a screenshot's pixels.
// ctest hands the places over in the environment (tests/web/CMakeLists.txt).
import {mkdtemp, rm} from 'node:fs/promises';
import {accessSync, constants} from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

export function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the browser tests through ctest`);
  return value;
}

async function loadPuppeteer() {
  // The build's npm folder, where `npm ci` put what the lock file pins.
  const folder = path.resolve(setting('SEVENS_NPM_FOLDER'));
  let entry;
  try {
    entry = createRequire(path.join(folder, 'package.json')).resolve('puppeteer-core');
  } catch {
    throw new Error(`puppeteer-core is not in ${folder}: build the web build's tests first ` +
                    '(cmake --build --preset web)');
  }
  return (await import(pathToFileURL(entry).href)).default;
}

// SEVENS_CHROMIUM if it is set, else the first chromium on PATH.
export function findChromium() {
  if (process.env.SEVENS_CHROMIUM) return process.env.SEVENS_CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium or set SEVENS_CHROMIUM');
}

// WebGL 2 with no GPU, and none of the browser's own traffic: this machine has no network beyond
// its loopback, and the tests need none. `headless: true` is --headless=new.
const flags = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-quic', '--disable-default-apps'];

// A fresh browser with a profile of its own, which close() throws away.
export async function launchChromium(extraFlags = []) {
  const puppeteer = await loadPuppeteer();
  const userDataDir = await mkdtemp(path.join(os.tmpdir(), 'sevens-chromium-'));
  const args = [...flags, ...extraFlags];
  // Chromium's sandbox refuses to start as root; a developer's browser keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true,
    userDataDir, args});
  const close = async () => {
    await browser.close();
    await rm(userDataDir, {recursive: true, force: true});
  };
  return {browser, close};
}

// The pixels of an 8-bit RGB or RGBA PNG without interlacing, as a screenshot is.
export function decodePng(png) {
  if (png.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const colour = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (colour !== 2 && colour !== 6)) {
        throw new Error('only 8-bit RGB(A) PNGs without interlacing');
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = above[i];
      const c = i >= channels ? above[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = (line[i] + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    rgb: (x, y) => [...pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3)],
  };
}

// Whether `rgb` is within `tolerance` of `expected` in each channel.
export function near(rgb, expected, tolerance = 3) {
  return rgb.every((value, i) => Math.abs(value - expected[i]) <= tolerance);
}

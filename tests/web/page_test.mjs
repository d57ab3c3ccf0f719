// The page as a browser gets it from web/serve.mjs: compressed, with the module's type, loading
// with a progress line, drawing WebGL 2 frames on a canvas at the screen's pixel ratio.
import assert from 'node:assert/strict';
import {writeFile} from 'node:fs/promises';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {startServer} from '../../web/serve.mjs';
import {decodePng, launchChromium, near, setting} from './harness.mjs';

const pitch = [46, 125, 51];
const line = [255, 255, 255];

let server;
let chromium;

before(async () => {
  server = await startServer({root: setting('SEVENS_WEB_PAGE'), port: 0});
  chromium = await launchChromium();
  console.log(`${await chromium.browser.version()}, node ${process.version}`);
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

// Opens the page at a viewport; resolves once its first frame is drawn, with what was sent.
async function openPage(viewport) {
  const page = await chromium.browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    window.statusLines = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      const note = () => window.statusLines.push(status.textContent);
      note();
      new MutationObserver(note).observe(status, {childList: true, characterData: true,
        subtree: true});
    });
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const sent = new Map();
  cdp.on('Network.loadingFinished', (event) => sent.set(event.requestId, event.encodedDataLength));
  const responses = new Map();
  page.on('response', (response) => {
    responses.set(new URL(response.url()).pathname, response);
  });
  const started = Date.now();
  await page.goto(server.url);
  await page.waitForFunction(() => performance.getEntriesByName('sevens-first-frame').length > 0,
    {timeout: 30000});
  const firstFrameMs = await page.evaluate(
    () => performance.getEntriesByName('sevens-first-frame')[0].startTime);
  const bytes = [...sent.values()].reduce((sum, n) => sum + n, 0);
  return {page, responses, bytes, firstFrameMs, wallMs: Date.now() - started};
}

async function canvasState(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {
      width: canvas.width,
      height: canvas.height,
      webgl2: canvas.getContext('webgl2') instanceof WebGL2RenderingContext,
      statusHidden: document.getElementById('status').hidden,
      statusLines: window.statusLines,
    };
  });
}

// The pitch's green at the edges and the white line down the middle of the picture.
function checkFrame(png, name) {
  const picture = decodePng(png);
  const {width, height} = picture;
  const middle = Math.floor(width / 2);
  const spots = [
    [[2, 2], pitch], [[width - 3, height - 3], pitch], [[middle - width / 8, height / 2], pitch],
    [[middle, 2], line], [[middle, height - 3], line],
  ];
  for (const [[x, y], expected] of spots) {
    const rgb = picture.rgb(Math.floor(x), Math.floor(y));
    assert.ok(near(rgb, expected), `${name}: pixel ${x},${y} is ${rgb}, expected ${expected}`);
  }
  return picture;
}

test('the page loads compressed, starts its module and draws WebGL 2 at the pixel ratio',
  async () => {
    const {page, responses, bytes, firstFrameMs, wallMs} =
        await openPage({width: 640, height: 360, deviceScaleFactor: 2});
    for (const [file, type] of [['/', 'text/html'], ['/sevens.js', 'text/javascript'],
      ['/sevens.wasm', 'application/wasm']]) {
      const response = responses.get(file);
      assert.ok(response, `${file} was not asked for`);
      assert.equal(response.status(), 200, file);
      assert.ok(response.headers()['content-type'].startsWith(type), `${file}: type`);
      assert.equal(response.headers()['content-encoding'], 'br', `${file}: encoding`);
    }
    const state = await canvasState(page);
    assert.deepEqual([state.width, state.height], [1280, 720]);
    assert.ok(state.webgl2, 'the canvas draws through WebGL 2');
    assert.ok(state.statusHidden, 'the progress line goes once a frame is drawn');
    assert.ok(state.statusLines.some((text) => /^Loading Sevens… \d+\.\d MB$/.test(text)),
      `the progress line counted the module: ${state.statusLines}`);

    const png = await page.screenshot({type: 'png'});
    await writeFile(path.join(setting('SEVENS_WEB_TEST_OUT'), 'page.png'), png);
    const picture = checkFrame(png, 'first load');
    assert.deepEqual([picture.width, picture.height], [1280, 720]);
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms after navigation (${wallMs} ms ` +
                `from the test), ${bytes} bytes sent`);
    await page.close();
  });

test('the canvas follows the page to a new size and pixel ratio', async () => {
  const {page} = await openPage({width: 640, height: 360, deviceScaleFactor: 2});
  await page.setViewport({width: 500, height: 700, deviceScaleFactor: 1.5});
  await page.waitForFunction(() => {
    const canvas = document.getElementById('canvas');
    return canvas.width === 750 && canvas.height === 1050;
  }, {timeout: 10000});
  // A frame drawn at the new size: the line is in the new middle.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(
    () => requestAnimationFrame(resolve))));
  checkFrame(await page.screenshot({type: 'png'}), 'after the resize');
  await page.close();
});

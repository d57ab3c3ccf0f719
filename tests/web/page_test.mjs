// The page as a browser gets it from web/serve.mjs: compressed, with the module's type, loading
// with a progress line, drawing WebGL 2 frames on a canvas at the screen's pixel ratio.
import assert from 'node:assert/strict';
import {writeFile} from 'node:fs/promises';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {startServer} from '../../web/serve.mjs';
import {decodePng, launchChromium, near, setting} from './harness.mjs';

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

// The game's opening picture: the title's white letters in the middle of a dark screen, wherever
// the page puts the middle.
function checkFrame(png, name) {
  const picture = decodePng(png);
  const {width, height} = picture;
  let white = 0;
  for (let y = Math.floor(height * 0.2); y < height * 0.6; y += 2) {
    for (let x = Math.floor(width * 0.3); x < width * 0.7; x += 2) {
      if (near(picture.rgb(x, y), [255, 255, 255], 12)) ++white;
    }
  }
  assert.ok(white > 200, `${name}: ${white} white pixels of the title in the middle`);
  for (const [x, y] of [[2, height / 2], [width - 3, height / 2], [width / 2, height - 3]]) {
    const rgb = picture.rgb(Math.floor(x), Math.floor(y));
    assert.ok(rgb.every((v) => v < 110), `${name}: pixel ${x},${y} is ${rgb}, expected dark`);
  }
  return picture;
}

// The title fades in: the screenshot once it shows (the last one's failure otherwise).
async function titleFrame(page, name) {
  for (let tries = 0; ; ++tries) {
    const png = await page.screenshot({type: 'png'});
    try {
      return {png, picture: checkFrame(png, name)};
    } catch (failure) {
      if (tries >= 40) throw failure;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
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

    const {png, picture} = await titleFrame(page, 'first load');
    await writeFile(path.join(setting('SEVENS_WEB_TEST_OUT'), 'page.png'), png);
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
  // A frame drawn at the new size: the title is in the new middle.
  await titleFrame(page, 'after the resize');
  await page.close();
});

// The web game's figures in headless Chromium with SwiftShader, from a loopback server: the
// bytes a first visit is sent, the time from navigation to the first drawn frame and to the main
// menu, the browser's frame times at 1280x720 over a single match the autopilot plays (median and
// 99th percentile), the wasm heap once it is over, and what a save of the preferences costs. Not a test: the numbers depend on the
// machine. Run from build-web/ after a build:
//   SEVENS_NPM_FOLDER=tests/web/npm SEVENS_WEB_PAGE=www node ../tests/web/figures.mjs
import {setTimeout as sleep} from 'node:timers/promises';

import {startServer} from '../../web/serve.mjs';
import {gameUrl, noFullScreenAds, read, waitFor} from './game.mjs';
import {launchChromium, setting} from './harness.mjs';

const server = await startServer({root: setting('SEVENS_WEB_PAGE'), port: 0});
const chromium = await launchChromium();
try {
  const page = await chromium.browser.newPage();
  await page.setViewport({width: 1280, height: 720, deviceScaleFactor: 1});
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const sent = new Map();
  cdp.on('Network.loadingFinished', (event) => sent.set(event.requestId, event.encodedDataLength));
  // Each of the browser's frames, from the first on.
  await page.evaluateOnNewDocument(() => {
    window.frameTimes = [];
    let last = 0;
    const tick = (now) => {
      if (last) window.frameTimes.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.goto(gameUrl(server.url, {'autoplay': 'single', 'ad-profile': noFullScreenAds}));
  await page.waitForFunction(() => window.sevensTest &&
      performance.getEntriesByName('sevens-first-frame').length > 0, {timeout: 30000});
  const firstFrame = await page.evaluate(
    () => performance.getEntriesByName('sevens-first-frame')[0].startTime);
  await page.waitForFunction(() => window.sevensTest.read('Scene.name').value === 'MainMenu',
    {timeout: 30000, polling: 10});
  const menu = await page.evaluate(() => performance.now());
  const bytes = [...sent.values()].reduce((sum, n) => sum + n, 0);
  console.log(`first visit: ${(bytes / 1048576).toFixed(2)} MB sent; first frame ` +
              `${firstFrame.toFixed(0)} ms, main menu ${menu.toFixed(0)} ms after navigation`);

  await waitFor(page, 'Scene.name', (name) => name === 'MatchScene', {timeout: 60000});
  await page.evaluate(() => { window.frameTimes = []; });
  const started = Date.now();
  await waitFor(page, 'InitGame.matchcomplete', (over) => over === true,
    {timeout: 15 * 60000, what: 'the end of the match'});
  const times = (await page.evaluate(() => window.frameTimes)).sort((a, b) => a - b);
  const at = (share) => times[Math.min(times.length - 1, Math.floor(share * times.length))];
  console.log(`match: ${((Date.now() - started) / 1000).toFixed(0)} s, ${times.length} frames, ` +
              `median ${at(0.5).toFixed(1)} ms, 99th percentile ${at(0.99).toFixed(1)} ms`);
  await sleep(1000);
  const heap = await page.evaluate(() => window.Module.HEAP8.length);
  console.log(`wasm heap after the match: ${(heap / 1048576).toFixed(1)} MB; ` +
              `score ${await read(page, 'GameManager.playerTeamGoals')}-` +
              `${await read(page, 'GameManager.opponentTeamGoals')}`);
  // A save's cost in the browser: the whole table written as one document, as the game's store
  // writes it, timed over many writes of the table the match left.
  const save = await page.evaluate(() => {
    const document = localStorage.getItem('sevens.prefs');
    const rounds = 2000;
    const start = performance.now();
    for (let i = 0; i < rounds; ++i) localStorage.setItem('sevens.figures', document);
    const each = (performance.now() - start) / rounds;
    localStorage.removeItem('sevens.figures');
    return {each, size: document.length};
  });
  console.log(`a save: ${(save.each * 1000).toFixed(1)} us for the ${save.size}-byte table`);
} finally {
  await chromium.close();
  await server.close();
}

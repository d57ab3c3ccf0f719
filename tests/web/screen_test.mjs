// The game at home on a phone's screen, in Chromium: a match that goes out of sight stops at
// once and waits behind its pause panel; the first touch asks for full screen and a landscape
// lock; held upright, a card asks the player to turn the phone, with a running match paused
// behind it. Chromium on Linux refuses the lock outside an installed app, so the page gets
// stand-ins for the lock and for full screen before it loads, which note the calls the game makes.
import assert from 'node:assert/strict';
import path from 'node:path';
import {test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';

import {Fingers, button, noFullScreenAds, openGame, read, waitFor, waitForScene,
  walkIntoMatch} from './game.mjs';
import {setting} from './harness.mjs';
import {servedGame} from './served_game.mjs';

const quiet = {'ad-profile': noFullScreenAds};
// A phone's screen in CSS pixels at its pixel ratio, both ways up.
const phone = {deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const landscape = {width: 844, height: 390, isLandscape: true, ...phone};
const portrait = {width: 390, height: 844, isLandscape: false, ...phone};

const game = servedGame();
const freshContext = game.freshContext;

// Where a test keeps the screenshots a person looks at.
const shot = (name) => path.join(process.env.SEVENS_SCREENSHOTS ?? setting('SEVENS_WEB_TEST_OUT'),
  name);

// Stand-ins for the calls the browser refuses here, each noting that the game made it.
function standIns() {
  window.screenCalls = [];
  Element.prototype.requestFullscreen = function(options) {
    window.screenCalls.push(`fullscreen ${this.tagName} ${options?.navigationUI}`);
    return Promise.resolve();
  };
  screen.orientation.lock = (orientation) => {
    window.screenCalls.push(`lock ${orientation}`);
    return Promise.reject(new DOMException('not an installed app', 'NotSupportedError'));
  };
}

const cardShows = (page) => page.evaluate(() => !document.getElementById('turn').hidden);

// The ad lines the game logs from `since` on: full-screen ads put up, the pause press's banner
// and video asked for.
const adLines = (page, since) => page.lines.slice(since).filter((line) =>
  /\(simulated\) (interstitial|rewarded).* on the screen|ShowRewardVideo|bannershow/i.test(line));

// In a match, once its clock runs: the kick-off pass starts play.
async function inPlay(page) {
  const fingers = await Fingers.of(page);
  await walkIntoMatch(page, fingers, 'quick');
  const pass = await page.evaluate(() => window.sevensTest.rect('PassBtn'));
  await fingers.tap(2, pass.x, pass.y);
  const start = await read(page, 'GameManager.GameTime');
  await waitFor(page, 'GameManager.GameTime', (time) => time !== start, {what: 'the clock'});
}

test('a match out of sight stops at once, shows its pause panel on coming back, and no ad comes',
  async (t) => {
    const context = await freshContext(t);
    const page = await openGame(context, game.server.url, {query: quiet});
    await inPlay(page);
    const since = page.lines.length;
    const clock = await read(page, 'GameManager.GameTime');

    // Another tab in front: the page is really hidden and gets no frames.
    const other = await context.newPage();
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    await sleep(3000);
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible');
    await sleep(500);

    assert.equal(await read(page, 'PauseController.isPaused'), true);
    assert.equal(await read(page, 'Time.timeScale'), 0);
    assert.ok(await button(page, 'ResumeBtn'), 'the pause panel shows');
    const after = await read(page, 'GameManager.GameTime');
    assert.ok(Math.abs(after - clock) < 0.25, `the clock ran while hidden: ${clock} → ${after}`);
    const lines = page.lines.slice(since);
    assert.ok(lines.some((l) => l.includes('OnApplicationPause isPaused=True')), lines.join('\n'));
    assert.ok(lines.some((l) => l.includes('OnApplicationPause isPaused=False')), lines.join('\n'));
    assert.deepEqual(adLines(page, since), []);
  });

test('the first touch asks for full screen and a landscape lock; upright, a card asks to turn ' +
  'the phone; sideways, the game plays', async (t) => {
  const context = await freshContext(t);
  const page = await context.newPage();
  await page.evaluateOnNewDocument(standIns);
  await openGame(context, game.server.url, {query: quiet, viewport: portrait, page});
  assert.ok(await cardShows(page), 'the card shows upright');
  await page.screenshot({path: shot('portrait-card.png')});

  const fingers = await Fingers.of(page);
  await fingers.tap(8, 195, 420);
  await page.waitForFunction(() => window.screenCalls.length >= 2);
  assert.deepEqual(await page.evaluate(() => window.screenCalls),
    ['fullscreen HTML hide', 'lock landscape']);
  // The lock was refused: still upright, so the card stays.
  assert.ok(await cardShows(page));

  await page.setViewport(landscape);
  await page.waitForFunction(() => document.getElementById('turn').hidden);
  await waitForScene(page, 'MainMenu');
  await page.screenshot({path: shot('landscape-menu.png')});
  await inPlay(page);
  assert.equal(await read(page, 'PauseController.isPaused'), false);
  await page.screenshot({path: shot('landscape-match.png')});

  // Turned upright mid-match: paused at once behind the card, and the panel waits after.
  await page.setViewport(portrait);
  await page.waitForFunction(() => !document.getElementById('turn').hidden);
  assert.equal(await read(page, 'PauseController.isPaused'), true);
  assert.equal(await read(page, 'Time.timeScale'), 0);
  const clock = await read(page, 'GameManager.GameTime');
  await sleep(1000);
  await page.setViewport(landscape);
  await page.waitForFunction(() => document.getElementById('turn').hidden);
  await sleep(300);
  assert.equal(await read(page, 'PauseController.isPaused'), true);
  assert.ok(await button(page, 'ResumeBtn'), 'the pause panel shows');
  assert.equal(await read(page, 'GameManager.GameTime'), clock);
  await page.screenshot({path: shot('landscape-paused.png')});
});

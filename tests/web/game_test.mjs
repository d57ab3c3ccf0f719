// The whole game in Chromium, played as a person would: by taps and drags on the touch screen,
// the browser's Back and the keyboard, with the player's data kept by the browser across a reload
// and a closed tab, and the online layer fetching from a loopback server.
import assert from 'node:assert/strict';
import {readFile, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';
import {fileURLToPath} from 'node:url';

import {configServer, Fingers, noFullScreenAds, openGame, read, tapButton, waitFor, waitForGame,
  waitForScene, walkIntoMatch, walkToFixtures} from './game.mjs';
import {decodePng, setting} from './harness.mjs';
import {servedGame} from './served_game.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const quiet = {'ad-profile': noFullScreenAds};

const game = servedGame();
const freshContext = game.freshContext;

// The first touch of the page, on a spot where nothing of the menu is: browsers pass over the
// history entries and the sound of a page nobody has used.
async function firstTouch(fingers) {
  await fingers.tap(8, 640, 700);
}

// The engine's screen pixels of a point on a 1280x720 page at a pixel ratio of 1 are the page's,
// upside down.
const stickCentre = async (page) => {
  const stick = await page.evaluate(() => window.sevensTest.rect('Single Joystick'));
  assert.ok(stick.x !== undefined, `the stick shows: ${JSON.stringify(stick)}`);
  return stick;
};

test('the page reaches the main menu, and Back there opens the exit pop-up; YES leaves',
  async (t) => {
    const context = await freshContext(t);
    // In full screen, the browser's Back leaves full screen first: this page stays out of it,
    // as in a browser that refuses it.
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('refused'));
    });
    await openGame(context, game.server.url, {query: quiet, page});
    await waitForScene(page, 'MainMenu');
    const fingers = await Fingers.of(page);
    await firstTouch(fingers);
    assert.equal(await read(page, '@QuitDialog.active'), false);
    // The phone's back gesture is the browser's Back: the page stays, the game takes it.
    await page.goBack();
    await waitFor(page, '@QuitDialog.active', (shown) => shown === true, {timeout: 5000});
    // The pop-up springs in: its buttons are where they stay once it has.
    await sleep(1000);
    assert.equal(new URL(page.url()).searchParams.has('test'), true, 'still the game page');
    await tapButton(page, fingers, 'NoBtn');
    await waitFor(page, '@QuitDialog.active', (shown) => shown === false, {timeout: 5000});
    // Escape, outside full screen, is the back key too.
    await page.keyboard.press('Escape');
    await waitFor(page, '@QuitDialog.active', (shown) => shown === true, {timeout: 5000});
    await sleep(1000);
    await tapButton(page, fingers, 'YesBtn');
    await page.waitForFunction(() => !document.getElementById('closed').hidden,
      {timeout: 10000});
    assert.ok(page.lines.includes('[info] the game has quit'), page.lines.slice(-5).join('\n'));
    const kept = await page.evaluate(() => localStorage.getItem('sevens.prefs'));
    assert.match(kept, /"SessionCount":\{"int":1\}/, 'what the game holds is saved as it leaves');
  });

test('taps walk into a quick match; the stick held while a second finger taps PASS; a drag on ' +
  'the stick moves the user\'s player; the picture holds pitch, players and controls',
async (t) => {
  const context = await freshContext(t);
  const page = await openGame(context, game.server.url, {query: quiet});
  const fingers = await Fingers.of(page);
  await walkIntoMatch(page, fingers, 'quick');
  assert.equal(await read(page, 'GameManager.IsGameReady'), false, 'the kick-off waits');

  // The thumb on the stick, pushed right, and held.
  const stick = await stickCentre(page);
  await fingers.press(1, stick.x, stick.y);
  await sleep(100);
  await fingers.move(1, stick.x + 40, stick.y);
  await sleep(100);
  await fingers.move(1, stick.x + 80, stick.y);
  await waitFor(page, '@Single Joystick.Joystick.position',
    (at) => at?.[0] > 0.9 && Math.abs(at[1]) < 0.1, {timeout: 5000, what: 'the stick pushed right'});

  // A second finger taps PASS: the kick-off pass starts play, and the stick stays held.
  assert.equal(await read(page, '@PassBtn.active'), true, 'PASS shows at the kick-off');
  const pass = await page.evaluate(() => window.sevensTest.rect('PassBtn'));
  await fingers.tap(2, pass.x, pass.y);
  await waitFor(page, 'GameManager.IsGameReady', (ready) => ready === true,
    {timeout: 5000, what: 'play started by the pass'});
  const held = await read(page, '@Single Joystick.Joystick.position');
  assert.ok(held[0] > 0.9, `the stick is still held after the tap: ${held}`);
  assert.notEqual(await read(page, '@Single Joystick.Joystick.lastFingerId'), -1);

  // Held right, the user's controlled player runs towards the computer's goal (+x).
  const from = await read(page, '@Highlight.position');
  const to = await waitFor(page, '@Highlight.position', ([x]) => x > from[0] + 3,
    {timeout: 8000, what: `the controlled player moving right from ${from}`});
  assert.ok(to[0] > from[0] + 3);

  const png = await page.screenshot({type: 'png'});
  await writeFile(path.join(setting('SEVENS_WEB_TEST_OUT'), 'match.png'), png);
  checkMatchPicture(decodePng(png));
  await fingers.lift(1);
  await waitFor(page, '@Single Joystick.Joystick.position',
    (at) => at?.[0] === 0 && at[1] === 0, {timeout: 5000, what: 'the stick let go'});
});

// What a match shows, as the desktop's screenshot test reads it: grass in the lower middle,
// figures round the ball, the score panel at the top, the stick at the bottom left, the action
// buttons at the bottom right.
function checkMatchPicture(picture) {
  const {width, height} = picture;
  const grass = ([r, g, b]) => g > r + 12 && g > b + 12;
  const luma = ([r, g, b]) => 0.299 * r + 0.587 * g + 0.114 * b;
  const share = (x0, y0, x1, y1, holds) => {
    let hit = 0;
    let all = 0;
    for (let y = Math.floor(y0 * height); y < Math.floor(y1 * height); y += 2) {
      for (let x = Math.floor(x0 * width); x < Math.floor(x1 * width); x += 2) {
        ++all;
        if (holds(picture.rgb(x, y))) ++hit;
      }
    }
    return hit / all;
  };
  const checks = {
    'grass in the lower middle': [share(0.3, 0.55, 0.7, 0.85, grass), 0.5],
    'figures round the ball': [share(0.3, 0.2, 0.7, 0.65,
      (c) => !grass(c) && !c.every((v) => v > 200)), 0.002],
    'the score panel dark': [share(0.35, 0, 0.65, 0.12, (c) => luma(c) < 60), 0.1],
    'the score panel\'s text': [share(0.35, 0, 0.65, 0.12, (c) => luma(c) > 200), 0.01],
    'the stick': [share(0.05, 0.55, 0.27, 0.92, (c) => !grass(c)), 0.05],
    'the action buttons': [share(0.7, 0.6, 1, 1, (c) => Math.max(...c) - Math.min(...c) > 90 &&
      !grass(c)), 0.03],
  };
  for (const [what, [measured, least]] of Object.entries(checks)) {
    assert.ok(measured >= least, `${what}: ${measured.toFixed(4)} < ${least}`);
  }
}

// The player's cup as the preference store holds it.
const cupKeys = ['HasPendingCup', 'playerTeamIndex', 'matchNumber',
  ...[1, 2, 3, 4, 5, 6, 7].map((n) => `match${n}TeamIndex`)];
async function cupOf(page) {
  const cup = {};
  for (const key of cupKeys) cup[key] = await read(page, `Prefs.int.${key}`);
  return cup;
}

test('a cup started is the same cup after the page is reloaded', async (t) => {
  const context = await freshContext(t);
  const page = await openGame(context, game.server.url, {query: quiet});
  const fingers = await Fingers.of(page);
  await walkToFixtures(page, fingers, 'cup');
  // The fixtures screen marks the cup as under way as it starts, a frame after its scene loads.
  await waitFor(page, 'Prefs.int.HasPendingCup', (pending) => pending === 1,
    {what: 'the cup under way'});
  const cup = await cupOf(page);

  await page.reload();
  await waitForGame(page);
  await waitForScene(page, 'MainMenu');
  assert.deepEqual(await cupOf(page), cup);
  assert.ok(page.lines.some((line) => /loaded \d+ preferences from the browser's local storage/
    .test(line)), 'the reloaded page read the kept table');
});

test('a tab closed in the middle of a match loses nothing saved', async (t) => {
  const context = await freshContext(t);
  const page = await openGame(context, game.server.url, {query: quiet});
  const fingers = await Fingers.of(page);
  await walkIntoMatch(page, fingers, 'cup');
  await sleep(1000);
  const cup = await cupOf(page);
  const music = await read(page, 'Prefs.int.isMusicOn');
  assert.equal(cup.HasPendingCup, 1);
  // Closed at once, as a person swipes a tab away: no unload handler runs.
  await page.close({runBeforeUnload: false});

  const again = await openGame(context, game.server.url, {query: quiet});
  await waitForScene(again, 'MainMenu');
  assert.deepEqual(await cupOf(again), cup);
  assert.equal(await read(again, 'Prefs.int.isMusicOn'), music);
});

test('where the browser keeps nothing the game plays on, says so once, and saves once it can',
  async (t) => {
    const context = await freshContext(t);
    const page = await context.newPage();
    // A full quota: every write is refused until the test lets them through.
    await page.evaluateOnNewDocument(() => {
      const setItem = Storage.prototype.setItem;
      window.storageFull = true;
      Storage.prototype.setItem = function(key, value) {
        if (window.storageFull) {
          throw new DOMException('the quota is used up', 'QuotaExceededError');
        }
        return setItem.call(this, key, value);
      };
    });
    await openGame(context, game.server.url, {query: quiet, page});
    await waitForScene(page, 'MainMenu');
    const fingers = await Fingers.of(page);
    // The music switch saves on each tap: every one of them is refused.
    for (let i = 0; i < 3; ++i) {
      const before = await read(page, 'Prefs.int.isMusicOn');
      await tapButton(page, fingers, 'MusicBtn');
      await waitFor(page, 'Prefs.int.isMusicOn', (on) => on !== before, {timeout: 5000});
      await sleep(1100);
    }
    const refused = () => page.lines.filter((line) => line.includes('cannot save preferences to'));
    assert.equal(refused().length, 1, refused().join('\n'));
    assert.match(refused()[0], /QuotaExceededError/);
    assert.equal(await read(page, 'Toast.shownCount'), 1, 'one toast');
    assert.match(await read(page, 'Toast.lastShown'), /not keeping your progress/);

    // Once the browser keeps data again, the next save gets through; the game played on.
    await page.evaluate(() => { window.storageFull = false; });
    await tapButton(page, fingers, 'MusicBtn');
    await waitFor(page, 'Scene.name', () =>
      page.lines.some((line) => line.includes('preferences are saved to')),
    {timeout: 10000, what: 'a save once the browser keeps data again'});
    const kept = JSON.parse(await page.evaluate(() => localStorage.getItem('sevens.prefs')));
    assert.deepEqual(kept.table.isMusicOn, {int: await read(page, 'Prefs.int.isMusicOn')});
    assert.equal(refused().length, 1);
    await tapButton(page, fingers, 'PlayBtn');
    await waitForScene(page, 'GameSelectionScene');
  });

// The remote configuration's document, naming the house ad's picture on the same server.
async function houseAdConfig() {
  const picture = await readFile(path.join(here, '../scenarios/online/menuad.png'));
  const config = (await readFile(path.join(here, '../scenarios/online/allcomman.xml'), 'utf8'));
  const served = await configServer({
    '/ads2018/allcomman.xml':
      {type: 'text/xml', body: (base) => config.replaceAll('{server}', base)},
    '/menuad.png': {type: 'image/png', body: picture},
  });
  return {...served, url: `${served.base}/ads2018/allcomman.xml`};
}

test('the house ad comes from the configuration that ?config= names', async (t) => {
  const config = await houseAdConfig();
  t.after(() => config.close());
  const context = await freshContext(t);
  const page = await openGame(context, game.server.url, {query: {...quiet, config: config.url}});
  await waitFor(page, '@MenuAdPage.active', (shown) => shown === true,
    {timeout: 20000, what: 'the house ad'});
  assert.notEqual(await read(page, 'AdManager.menuAdImg'), '');
  assert.deepEqual(config.requests.sort(), ['/ads2018/allcomman.xml', '/menuad.png']);
  // The served picture, blue at its top left, comes to fill most of the screen.
  for (const until = Date.now() + 5000; ;) {
    const picture = decodePng(await page.screenshot({type: 'png'}));
    const [r, g, b] = picture.rgb(Math.floor(picture.width * 0.12),
      Math.floor(picture.height * 0.15));
    if (b > r + 80 && b > g + 40) break;
    assert.ok(Date.now() < until, `the house ad's top left is ${[r, g, b]}`);
    await sleep(200);
  }
});

test('a full-screen ad comes up and its CLOSE takes it away', async (t) => {
  const context = await freshContext(t);
  const everyAd = JSON.stringify(Object.fromEntries(['IronSource', 'AdMob', 'Brisa'].map(
    (network) => [network, {interstitial: {fill: 1}}])));
  const page = await openGame(context, game.server.url, {query: {'ad-profile': everyAd}});
  const fingers = await Fingers.of(page);
  await waitFor(page, 'AdNetworks.adOnScreen', (shown) => shown === true,
    {timeout: 30000, what: 'a full-screen ad'});
  await waitFor(page, '@AdCloseButton.active', (shown) => shown === true, {timeout: 10000});
  const label = await page.evaluate(() => window.sevensTest.buttons());
  const closeButton = label.find((b) => b.name === 'AdCloseButton');
  assert.ok(closeButton, `CLOSE is a button: ${label.map((b) => b.name)}`);
  await fingers.tap(3, closeButton.x, closeButton.y);
  await waitFor(page, 'AdNetworks.adOnScreen', (shown) => shown === false,
    {timeout: 10000, what: 'the ad closed by its CLOSE'});
});

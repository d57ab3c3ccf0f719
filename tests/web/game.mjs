// The web game as the browser tests and the figures drive it: the page opened with its test hook
// (app/web/test_hook.h), fingers put on the screen through the DevTools protocol (several at once
// where page.touchscreen has one), and the game's state read by the names scenario scripts use.
import http from 'node:http';
import {setTimeout as sleep} from 'node:timers/promises';

// The simulated networks without their full-screen ads, whose random moments would catch the
// taps of a test about something else; the banner stays.
export const noFullScreenAds = JSON.stringify(Object.fromEntries(
  ['IronSource', 'AdMob', 'Brisa'].map((network) => [network, {
    interstitial: {fill: 0, noFillMessage: 'No fill'},
    rewardedVideo: {fill: 0, noFillMessage: 'No fill'},
  }])));

// The page's address with its test hook and `query` (?config=, ?ad-profile=, ?autoplay=).
export function gameUrl(base, query = {}) {
  const url = new URL(base);
  url.searchParams.set('test', '');
  for (const [name, value] of Object.entries(query)) url.searchParams.set(name, value);
  return url.href;
}

// Opens the game in a new tab (or `page`) and waits for its first frame; the page's console
// lines are kept in `page.lines`.
export async function openGame(browser, base, {query = {}, viewport, page} = {}) {
  page ??= await browser.newPage();
  if (!page.lines) {
    page.lines = [];
    page.on('console', (message) => page.lines.push(message.text()));
    page.on('pageerror', (error) => page.lines.push('pageerror: ' + error.message));
  }
  await page.setViewport(viewport ?? {width: 1280, height: 720, deviceScaleFactor: 1});
  await page.goto(gameUrl(base, query));
  await waitForGame(page);
  return page;
}

// After a load or a reload: the first frame is drawn and the hook answers.
export async function waitForGame(page) {
  await page.waitForFunction(() => window.sevensTest &&
      performance.getEntriesByName('sevens-first-frame').length > 0, {timeout: 30000});
}

// What PATH holds now; throws where the game has no such name.
export async function read(page, path) {
  const answer = await page.evaluate((p) => window.sevensTest.read(p), path);
  if (answer.error) throw new Error(`${path}: ${answer.error}`);
  return answer.missing === undefined ? answer.value : undefined;
}

// Waits until `test` holds for what PATH holds (its last value in the message otherwise).
export async function waitFor(page, path, test, {timeout = 30000, what} = {}) {
  const until = Date.now() + timeout;
  let value;
  for (;;) {
    value = await read(page, path);
    if (test(value)) return value;
    if (Date.now() > until) {
      throw new Error(`${what ?? path}: still ${JSON.stringify(value)} after ${timeout} ms\n` +
                      (page.lines ?? []).slice(-15).join('\n'));
    }
    await sleep(100);
  }
}

export const waitForScene = (page, scene, timeout) =>
  waitFor(page, 'Scene.name', (name) => name === scene, {timeout, what: `scene ${scene}`});

// Where a finger would press the button of that name now, if one shows: {x, y, ...} in CSS pixels.
export async function button(page, name) {
  const buttons = await page.evaluate(() => window.sevensTest.buttons());
  return buttons.find((b) => b.name === name);
}

// Fingers on the touch screen, any number at once, each by an id of its own.
export class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }

  static async of(page) {
    return new Fingers(await page.createCDPSession());
  }

  async send(type) {
    const touchPoints = [...this.down.entries()].map(([id, at]) => ({x: at.x, y: at.y, id}));
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
  }

  async press(id, x, y) {
    this.down.set(id, {x, y});
    await this.send('touchStart');
  }

  async move(id, x, y) {
    this.down.set(id, {x, y});
    await this.send('touchMove');
  }

  async lift(id) {
    const at = this.down.get(id);
    this.down.delete(id);
    // The lifted finger goes as the only point of its end; the others stay down.
    const touchPoints = [{x: at.x, y: at.y, id}];
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints});
    if (this.down.size > 0) await this.send('touchMove');
  }

  async tap(id, x, y) {
    await this.press(id, x, y);
    await sleep(60);
    await this.lift(id);
  }
}

// Taps the button of that name once it shows.
export async function tapButton(page, fingers, name, {timeout = 30000} = {}) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = await button(page, name);
    if (found) {
      await fingers.tap(9, found.x, found.y);
      return found;
    }
    if (Date.now() > until) {
      const showing = (await page.evaluate(() => window.sevensTest.buttons())).map((b) => b.name);
      throw new Error(`no button ${name} after ${timeout} ms; showing: ${showing.join(', ')}`);
    }
    await sleep(100);
  }
}

// From the main menu to the screen before the kick-off by taps, as a person: PLAY, the kind of
// match, the first team on offer, and for a cup its draw (resolving on its fixtures screen).
export async function walkToFixtures(page, fingers, mode) {
  await waitForScene(page, 'MainMenu');
  await tapButton(page, fingers, 'PlayBtn');
  await waitForScene(page, 'GameSelectionScene');
  await tapButton(page, fingers, {quick: 'QuickMatchBtn', single: 'SingleMatchBtn',
    cup: 'CupBtn'}[mode]);
  await waitForScene(page, '1stTeamSelection');
  await tapButton(page, fingers, 'NextBtn');
  if (mode === 'single') {
    await waitForScene(page, '2ndTeamSelection');
    await tapButton(page, fingers, 'NextBtn');
  }
  if (mode === 'cup') {
    await waitForScene(page, 'GroupsScene');
    await tapButton(page, fingers, 'NextBtn');
    await waitForScene(page, 'MatchesScene');
  }
}

// On from there into play: the cup's next match, KICK OFF. Resolves in the match scene.
export async function walkIntoMatch(page, fingers, mode) {
  await walkToFixtures(page, fingers, mode);
  if (mode === 'cup') await tapButton(page, fingers, 'PlayMatchBtn');
  await waitForScene(page, 'KickOffScene');
  await tapButton(page, fingers, 'KickOffBtn');
  await waitForScene(page, 'MatchScene');
}

// A loopback server of a remote configuration, of another origin than the game's: `files` maps
// each path to its type and its body, or to a function of the server's address giving the body.
// It keeps the paths it was asked for in `requests`.
export async function configServer(files) {
  const requests = [];
  const served = http.createServer((request, response) => {
    requests.push(request.url);
    // The page is of another origin (the game's server): the browser asks leave to read.
    const headers = {'Access-Control-Allow-Origin': '*'};
    const file = files[request.url];
    if (!file) {
      response.writeHead(404, headers);
      response.end();
      return;
    }
    const base = `http://127.0.0.1:${served.address().port}`;
    response.writeHead(200, {...headers, 'Content-Type': file.type});
    response.end(typeof file.body === 'function' ? file.body(base) : file.body);
  });
  await new Promise((resolve) => served.listen(0, '127.0.0.1', resolve));
  return {
    base: `http://127.0.0.1:${served.address().port}`,
    requests,
    close: () => new Promise((resolve) => served.close(resolve)),
  };
}

// The web game at home with the phone's services, through the browser's: reminders as the
// browser's notifications and their taps, sharing through the share sheet or the clipboard,
// store pages and links in new tabs behind the game's allow-list, and the browser asked to keep
// the game's data once a match is finished. Chromium on Linux has no navigator.share: a stand-in
// records the game's calls where a test needs one.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';

import {startServer} from '../../web/serve.mjs';
import {configServer, Fingers, noFullScreenAds, openGame, read, tapButton, waitFor, waitForScene,
  walkIntoMatch} from './game.mjs';
import {launchChromium, setting} from './harness.mjs';

const quiet = {'ad-profile': noFullScreenAds};

let server;
let chromium;

before(async () => {
  server = await startServer({root: setting('SEVENS_WEB_PAGE'), port: 0});
  // New tabs go to the addresses the game names: none of them may leave this machine.
  chromium = await launchChromium(['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1']);
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

async function freshContext(t, permissions) {
  const context = await chromium.browser.createBrowserContext();
  t.after(() => context.close());
  if (permissions) await context.overridePermissions(new URL(server.url).origin, permissions);
  return context;
}

const origin = () => new URL(server.url).origin;

// The reminders the game queued as it started, made due a minute ago while the game is closed.
async function queueDueReminders(context) {
  const page = await openGame(context, server.url, {query: quiet});
  await waitForScene(page, 'MainMenu');
  const queued = () => page.evaluate(() =>
    JSON.parse(localStorage.getItem('sevens.push') ?? '{"reminders": []}').reminders);
  for (const until = Date.now() + 20000; (await queued()).length === 0;) {
    assert.ok(Date.now() < until, 'the game queues its reminders as it starts');
    await sleep(200);
  }
  // The service worker is in place before the page goes.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.evaluate(() => {
    const queue = JSON.parse(localStorage.getItem('sevens.push'));
    const past = Math.floor(Date.now() / 1000) - 60;
    for (const reminder of queue.reminders) reminder.sendAfter = past;
    localStorage.setItem('sevens.push', JSON.stringify(queue));
  });
  const reminders = await queued();
  await page.close();
  return reminders;
}

const openedLines = (page) =>
  page.lines.filter((line) => line.includes('HandleNotificationOpened: '));

test('reminders that fell due while the game was closed show once as a notification, and a ' +
  'tap on it reaches the game, open or closed', async (t) => {
  const context = await freshContext(t, ['notifications']);
  const reminders = await queueDueReminders(context);
  const page = await openGame(context, server.url, {query: quiet});
  const shown = () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return (await registration.getNotifications()).map((n) =>
      ({title: n.title, body: n.body, id: n.data && n.data.sevens}));
  });
  for (const until = Date.now() + 15000; (await shown()).length === 0;) {
    assert.ok(Date.now() < until, 'a notification shows');
    await sleep(200);
  }
  await sleep(2500);
  const notifications = await shown();
  assert.equal(notifications.length, 1, JSON.stringify(notifications));
  const [notification] = notifications;
  const last = reminders[reminders.length - 1];
  assert.deepEqual(notification, {title: 'Sevens', body: last.body, id: last.id});
  assert.equal(await read(page, 'Toast.shownCount'), 0, 'no toast for a notification shown');

  // The tap, as the worker hears it: the open game is told.
  const workerTarget = await context.waitForTarget((target) => target.type() === 'service_worker');
  const worker = await workerTarget.worker();
  await worker.evaluate(async () => {
    const [shownNotification] = await self.registration.getNotifications();
    self.dispatchEvent(new NotificationEvent('notificationclick',
      {notification: shownNotification}));
  });
  await waitFor(page, 'Scene.name', () => openedLines(page).length === 1,
    {timeout: 10000, what: 'the game\'s open handler'});
  assert.match(openedLines(page)[0], new RegExp(last.body.slice(0, 20).replace(/\W/g, '.')));

  // With no game open, the worker opens it with the reminder's id, which the game takes once.
  const other = reminders[0];
  await page.close();
  const opened = await openGame(context, server.url,
    {query: {...quiet, notification: other.id}});
  await waitFor(opened, 'Scene.name', () => openedLines(opened).length === 1,
    {timeout: 10000, what: 'the open handler of a page opened by a tap'});
  assert.equal(new URL(opened.url()).searchParams.has('notification'), false,
    'a reload does not tap it again');
});

test('without the player\'s yes a due reminder is a toast inside the game', async (t) => {
  const context = await freshContext(t, []);
  const reminders = await queueDueReminders(context);
  const page = await openGame(context, server.url, {query: quiet});
  assert.equal(await page.evaluate(() => Notification.permission), 'denied');
  const body = await waitFor(page, 'Toast.lastShown', (text) => Boolean(text),
    {timeout: 15000, what: 'the reminder\'s toast'});
  assert.equal(body, `Sevens: ${reminders[reminders.length - 1].body}`);
  const shown = await page.evaluate(async () =>
    (await (await navigator.serviceWorker.ready).getNotifications()).length);
  assert.equal(shown, 0);
});

// What the share button and the links make of the page, recorded.
function recordingShare() {
  window.shared = [];
  navigator.share = (data) => {
    window.shared.push(data);
    return Promise.resolve();
  };
}

test('the share button hands the text to the share sheet where the browser has one, and puts ' +
  'it on the clipboard with a toast where it has none', async (t) => {
  for (const sheet of [true, false]) {
    const context = await freshContext(t,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await context.newPage();
    if (sheet) await page.evaluateOnNewDocument(recordingShare);
    await openGame(context, server.url, {query: quiet, page});
    await waitForScene(page, 'MainMenu');
    await tapButton(page, await Fingers.of(page), 'ShareBtn');
    if (sheet) {
      await page.waitForFunction(() => window.shared.length > 0, {timeout: 5000});
      const [shared] = await page.evaluate(() => window.shared);
      assert.equal(shared.title, 'Sevens');
      assert.ok(shared.text.length > 0);
      assert.equal(await read(page, 'Toast.shownCount'), 0);
      continue;
    }
    await waitFor(page, 'Toast.lastShown', (text) => text === 'Share text copied to the clipboard',
      {timeout: 5000, what: 'the clipboard\'s toast'});
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(copied.length > 0, 'the share text is on the clipboard:\n' +
      page.lines.filter((line) => /clipboard/.test(line)).join('\n'));
  }
});

// A remote configuration whose house ad links to `link`.
async function houseAdServer(link) {
  // A picture of one pixel.
  const picture = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk' +
    '+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');
  const served = await configServer({
    '/config.xml': {type: 'text/xml', body: (base) =>
      `<GameData>\n  <MenuAd mimg="${base}/ad.png" linkto="${link}"/>\n</GameData>\n`},
    '/ad.png': {type: 'image/png', body: picture},
  });
  return {...served, url: `${served.base}/config.xml`};
}

// The addresses of the tabs that open while `act` runs and a moment after.
async function tabsOpenedBy(context, act) {
  const opened = [];
  const listen = (target) => {
    if (target.type() === 'page') opened.push(target.url());
  };
  context.on('targetcreated', listen);
  try {
    await act();
    await sleep(1500);
  } finally {
    context.off('targetcreated', listen);
  }
  return opened;
}

test('the store button and the house ad open their addresses in a new tab, the store\'s as its ' +
  'web page; an address of another scheme opens nothing and says so', async (t) => {
  const context = await freshContext(t);
  const page = await openGame(context, server.url, {query: quiet});
  await waitForScene(page, 'MainMenu');
  const fingers = await Fingers.of(page);
  const store = await tabsOpenedBy(context, () => tapButton(page, fingers, 'RateBtn'));
  assert.equal(store.length, 1, JSON.stringify(store));
  assert.match(store[0], /^https:\/\/example\.org\/store\/apps\/details\?id=/);

  for (const [link, opens] of [['https://sevens.example/cup', true],
    ['javascript:alert(1)', false], ['file:///etc/passwd', false]]) {
    const config = await houseAdServer(link);
    t.after(() => config.close());
    const ad = await openGame(context, server.url, {query: {...quiet, config: config.url}});
    await waitFor(ad, '@MenuAdPage.active', (shown) => shown === true,
      {timeout: 20000, what: 'the house ad'});
    await sleep(1000);
    // The picture fills the middle of the screen.
    const tabs = await tabsOpenedBy(context,
      async () => (await Fingers.of(ad)).tap(9, 640, 360));
    if (opens) {
      assert.deepEqual(tabs, [link]);
    } else {
      assert.deepEqual(tabs, [], `${link} opens nothing`);
      assert.ok(ad.lines.some((line) => line.includes(`not opening "${link}"`)),
        ad.lines.slice(-8).join('\n'));
    }
    await ad.close();
  }
});

// Who asked the browser for what, recorded: the player's yes to notifications, and the keeping of
// the game's data.
function recordingAsks() {
  window.asked = [];
  Notification.requestPermission = () => {
    window.asked.push('notifications');
    return Promise.resolve('default');
  };
  navigator.storage.persist = () => {
    window.asked.push('persist');
    return Promise.resolve(true);
  };
}

test('the browser is asked to show reminders and to keep the data once a match is finished, ' +
  'not as the game loads', async (t) => {
  const context = await freshContext(t);
  const page = await context.newPage();
  await page.evaluateOnNewDocument(recordingAsks);
  await openGame(context, server.url, {query: quiet, page});
  await walkIntoMatch(page, await Fingers.of(page), 'quick');
  await sleep(1000);
  assert.deepEqual(await page.evaluate(() => window.asked), [], 'nothing asked before the end');
  // The autopilot may play for minutes before the first goal: the match ends as its goal would.
  const finished = await page.evaluate(() => window.sevensTest.call('InitGame.QuickMatchFinish'));
  assert.equal(finished.error, undefined, JSON.stringify(finished));
  assert.equal(await read(page, 'GameManager.ShowMatchEndDialog'), true, 'the match is over');
  await page.waitForFunction(() => window.asked.length === 2, {timeout: 5000});
  assert.deepEqual((await page.evaluate(() => window.asked)).sort(), ['notifications', 'persist']);
  assert.ok(page.lines.includes('the browser keeps the game\'s data'),
    page.lines.slice(-8).join('\n'));
});

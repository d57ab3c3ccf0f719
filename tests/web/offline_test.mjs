// The page as a game a phone keeps: Chromium finds it installable (manifest, icons, worker); after
// a first visit it starts with the server gone; the remote configuration is never answered from
// what the worker keeps; and a new build served in place of the old one takes over on the next
// visit, alone.
import assert from 'node:assert/strict';
import {appendFile, cp, mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {startServer} from '../../web/serve.mjs';
import {stampWorker} from '../../web/stamp_worker.mjs';
import {Fingers, gameUrl, noFullScreenAds, walkIntoMatch} from './game.mjs';
import {decodePng, launchChromium, near, setting} from './harness.mjs';

const workerCode = fileURLToPath(new URL('../../app/web/pwa/worker.js', import.meta.url));

// What says the page has started: the game's main menu is up (read through the test hook, which
// the page opens with ?test). Resolves to the time from navigation to that menu, in ms.
function pageStarted(page) {
  return page.waitForFunction(() => window.sevensTest?.read('Scene.name').value === 'MainMenu' &&
      performance.now(), {timeout: 30000, polling: 'raf'}).then((handle) => handle.jsonValue());
}

// The page's address with the test hook, without the full-screen ads whose random moments would
// catch a test's taps, and with `query`.
const visit = (base, query = {}) => gameUrl(base, {'ad-profile': noFullScreenAds, ...query});

// Resolves once the page's worker has kept the build and is the active one.
function workerReady(page) {
  return page.evaluate(async () => (await navigator.serviceWorker.ready).active.state);
}

// The worker's caches, each with the addresses it holds and their bytes.
function keptCaches(page) {
  return page.evaluate(async () => {
    const kept = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      kept[name] = {};
      for (const request of await cache.keys()) {
        const response = await cache.match(request);
        kept[name][new URL(request.url).pathname] = (await response.blob()).size;
      }
    }
    return kept;
  });
}

let scratch;
let chromium;
// Every server a test starts, closed at the end whatever became of the test.
const servers = [];

async function serve(root, port = 0) {
  const server = await startServer({root, port});
  servers.push(server);
  return server;
}

before(async () => {
  scratch = await mkdtemp(path.join(os.tmpdir(), 'sevens-offline-'));
});

after(async () => {
  await chromium?.close();
  await Promise.all(servers.map((server) => server.close()));
  if (scratch) await rm(scratch, {recursive: true, force: true});
});

// A fresh browser for each test: what one test's worker kept never reaches another's.
async function freshBrowser() {
  await chromium?.close();
  chromium = await launchChromium();
  return chromium.browser;
}

// A first visit in a fresh browser to the page in `root`, served: resolves once the worker has
// kept the page.
async function firstVisit(root) {
  const browser = await freshBrowser();
  const server = await serve(root);
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  await page.goto(visit(server.url));
  await pageStarted(page);
  await workerReady(page);
  return {server, page};
}

// A copy of the built page in a folder of its own, which a test may change.
async function pageCopy(name) {
  const folder = path.join(scratch, name);
  await cp(setting('SEVENS_WEB_PAGE'), folder, {recursive: true});
  return folder;
}

test('Chromium finds the page installable, with the icons the game paints', async () => {
  const {server, page} = await firstVisit(setting('SEVENS_WEB_PAGE'));
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);

  const manifest = JSON.parse((await cdp.send('Page.getAppManifest')).data);
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    const response = await fetch(new URL(icon.src, server.url));
    assert.equal(response.headers.get('content-type'), 'image/png');
    const picture = decodePng(Buffer.from(await response.arrayBuffer()));
    assert.deepEqual([picture.width, picture.height], [size, size]);
    // Grass in the corners, the halfway line at the top and a ball in the middle, its white
    // leather and black panels both there.
    const at = (x, y) => picture.rgb(Math.round(x * (size - 1)), Math.round(y * (size - 1)));
    for (const corner of [at(0, 0), at(1, 1)]) {
      assert.ok(corner[1] > corner[0] + 20 && corner[1] > corner[2] + 20, `grass ${corner}`);
    }
    assert.ok(near(at(0.5, 0.02), [242, 245, 238], 60), `the halfway line: ${at(0.5, 0.02)}`);
    const ball = [];
    for (let y = 0.35; y <= 0.65; y += 0.01) ball.push(Math.max(...at(0.5, y)));
    assert.ok(Math.min(...ball) < 80 && Math.max(...ball) > 200, `the ball's panels: ${ball}`);
  }
  // The manifest with its own type, and the worker asked for again on every visit.
  const served = async (file) => (await fetch(new URL(file, server.url))).headers;
  assert.equal((await served('manifest.webmanifest')).get('content-type'),
    'application/manifest+json');
  assert.equal((await served('sw.js')).get('cache-control'), 'no-cache');
});

test('after a first visit the page starts with the server gone, and names what it kept',
  async () => {
    const {server, page} = await firstVisit(setting('SEVENS_WEB_PAGE'));
    const kept = Object.values(await keptCaches(page));
    assert.equal(kept.length, 1, 'one build kept');
    for (const file of ['/index.html', '/sevens.js', '/sevens.wasm', '/offline.js',
      '/manifest.webmanifest', '/icons/icon-192.png', '/icons/icon-512.png']) {
      assert.ok(kept[0][file] > 0, `${file} is kept`);
    }
    assert.ok(!('/sw.js' in kept[0]), 'the worker is not kept as a file of the page');
    const bytes = Object.values(kept[0]).reduce((sum, n) => sum + n, 0);
    await server.close();

    const offline = [];
    const firstFrames = [];
    for (let run = 0; run < 3; ++run) {
      await page.reload();
      offline.push(await pageStarted(page));
      firstFrames.push(await page.evaluate(() =>
        performance.getEntriesByName('sevens-first-frame')[0].startTime));
    }
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    assert.ok(await page.evaluate(() =>
      document.getElementById('canvas').getContext('webgl2') instanceof WebGL2RenderingContext));
    // And a match is played, the network still gone.
    await walkIntoMatch(page, await Fingers.of(page), 'quick');
    // A link that names a configuration still reaches the page.
    await page.goto(visit(server.url, {config: 'http://127.0.0.1:9/ads.xml'}));
    await pageStarted(page);
    const sorted = [...offline].sort((a, b) => a - b);
    console.log(`the worker keeps ${bytes} bytes in ${Object.keys(kept[0]).length} files; ` +
                `the main menu offline from a warm cache ${offline.map((ms) => ms.toFixed(0))} ms ` +
                `after navigation (median ${sorted[1].toFixed(0)} ms), its first frame at ` +
                `${firstFrames.map((ms) => ms.toFixed(0))} ms`);
  });

// What a fetch from the page gets: its status, or 'failed' when no answer came.
function fetchFrom(page, address) {
  return page.evaluate((a) => fetch(a, {cache: 'no-store'}).then((r) => r.status, () => 'failed'),
    address);
}

test('the remote configuration is the network\'s answer or none, never a kept copy', async () => {
  const root = await pageCopy('config');
  // Beside the page's files but not one of them: the build did not put it there.
  await writeFile(path.join(root, 'ads.xml'), '<ads/>');
  const {server, page} = await firstVisit(root);
  const elsewhere = http.createServer((request, response) => {
    response.writeHead(200, {'Content-Type': 'text/xml', 'Access-Control-Allow-Origin': '*'});
    response.end('<ads/>');
  });
  await new Promise((resolve) => elsewhere.listen(0, '127.0.0.1', resolve));
  servers.push({close: () => new Promise((resolve) => elsewhere.close(resolve))});
  const cases = [
    {where: 'on another origin', address: `http://127.0.0.1:${elsewhere.address().port}/ads.xml`},
    {where: 'beside the page', address: `${server.url}ads.xml`},
    {where: 'one of the page\'s own files', address: `${server.url}manifest.webmanifest`},
  ];
  const linkTo = (address) => visit(server.url, {config: address});
  for (const {where, address} of cases) {
    await page.goto(linkTo(address));
    await pageStarted(page);
    assert.equal(await fetchFrom(page, address), 200, `${where}: reached while online`);
  }

  await server.close();
  await servers.at(-1).close();
  for (const {where, address} of cases) {
    await page.goto(linkTo(address));
    await pageStarted(page);
    assert.equal(await fetchFrom(page, address), 'failed',
      `${where}: answered with the network down`);
  }
  // The same own file, asked for by a page that does not name it as its configuration, is kept.
  await page.goto(visit(server.url));
  await pageStarted(page);
  assert.equal(await fetchFrom(page, `${server.url}manifest.webmanifest`), 200);
  const kept = Object.values(await keptCaches(page));
  assert.ok(kept.every((files) => !('/ads.xml' in files)), 'nothing else was kept on the way');
});

// Waits until the page runs build `name`, across the reloads on the way; fails if any document
// of the tab ran one build's page with another's script.
async function waitForBuild(page, name) {
  const deadline = Date.now() + 30000;
  for (;;) {
    let runs = [];
    try {
      runs = await page.evaluate(() => JSON.parse(sessionStorage.getItem('runs') ?? '[]'));
    } catch {
      // between two documents
    }
    for (const run of runs) assert.equal(run.page, run.script, `a mixed run: ${runs}`);
    if (runs.at(-1)?.page === name) return runs.map((run) => run.page);
    if (Date.now() > deadline) throw new Error(`build ${name} never ran: ${JSON.stringify(runs)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Resolves once the browser has looked for a newer worker than the one it just installed. While
// the game draws on SwiftShader, Chromium holds the check it makes after a first install for up to
// a minute; a new build served before that check ends is found too late for the next visit.
function browserCheckDone(page) {
  return page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
}

test('a new build served in place of the old takes over on the next visit, alone', async () => {
  const browser = await freshBrowser();
  const builds = {};
  for (const name of ['A', 'B']) {
    const root = await pageCopy(`build-${name}`);
    // Each build's page and script say which build they are.
    const html = path.join(root, 'index.html');
    await writeFile(html, (await readFile(html, 'utf8')).replace('<title>',
      `<meta name="sevens-build" content="${name}">\n<title>`));
    await appendFile(path.join(root, 'sevens.js'), `\nwindow.sevensBuild = '${name}';\n`);
    builds[name] = {root, id: await stampWorker(root, workerCode)};
  }
  assert.notEqual(builds.A.id, builds.B.id);
  // Each document of a tab notes which build's page and script it ran, once both have loaded.
  const noteRuns = () => window.addEventListener('load', () => {
    const runs = JSON.parse(sessionStorage.getItem('runs') ?? '[]');
    runs.push({page: document.querySelector('meta[name=sevens-build]')?.content,
      script: window.sevensBuild});
    sessionStorage.setItem('runs', JSON.stringify(runs));
  });

  let server = await serve(builds.A.root);
  const port = Number(new URL(server.url).port);
  const first = await browser.newPage();
  await first.evaluateOnNewDocument(noteRuns);
  await first.goto(visit(server.url));
  assert.deepEqual(await waitForBuild(first, 'A'), ['A']);
  await workerReady(first);
  assert.deepEqual(Object.keys(await keptCaches(first)), [`sevens-${builds.A.id}`]);
  await browserCheckDone(first);
  await first.close();

  // Build B on the same address.
  await server.close();
  server = await serve(builds.B.root, port);
  const again = await browser.newPage();
  await again.evaluateOnNewDocument(noteRuns);
  await again.goto(visit(server.url));
  // The visit starts on the kept build, finds the new one and starts again on it.
  assert.deepEqual(await waitForBuild(again, 'B'), ['A', 'B']);
  await pageStarted(again);
  const kept = await keptCaches(again);
  assert.deepEqual(Object.keys(kept), [`sevens-${builds.B.id}`], 'build A\'s cache is gone');

  // And B is what starts offline.
  await server.close();
  await again.reload();
  assert.deepEqual(await waitForBuild(again, 'B'), ['A', 'B', 'B']);
});

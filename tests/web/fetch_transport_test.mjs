// The fetch transport in Chromium against loopback servers, driven through fetch_probe.cpp: the
// client's caps, timeouts and scheme rules hold above it, its events come in the order the
// transport's interface promises, and what is cut, timed out or cancelled stops at the server.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import {mkdtemp, readFile, rm} from 'node:fs/promises';
import http from 'node:http';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {startServer} from '../../web/serve.mjs';
import {launchChromium, setting} from './harness.mjs';

const text = 'hello from loopback';
const bytes = Buffer.from(Array.from({length: 256 * 1024}, (_, i) => (i * 7 + (i >> 8)) & 255));
const long = 'the same line again and again\n'.repeat(4000);

function fingerprint(buffer) {
  let hash = 2166136261;
  for (const byte of buffer) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

// The server's side of each request, by its path and query: whether the browser hung up before
// the whole response had gone.
const seen = new Map();
let page;
let pageServer;
let plain;
let secure;
let chromium;
let certificates;
const pageErrors = [];

// Writes `piece` every `everyMs` until `forMs` have gone, then ends; stops when the browser goes.
function trickle(response, piece, everyMs, forMs) {
  const until = Date.now() + forMs;
  const timer = setInterval(() => {
    if (Date.now() > until) {
      clearInterval(timer);
      response.end();
    } else {
      response.write(piece);
    }
  }, everyMs);
  response.on('close', () => clearInterval(timer));
}

function routes(base) {
  const send = (response, status, body, headers = {}) => {
    response.writeHead(status, {'Content-Length': Buffer.byteLength(body), ...headers});
    response.end(body);
  };
  const piece = Buffer.alloc(16 * 1024, 'x');
  return {
    '/text': (response) => send(response, 200, text),
    '/bytes': (response) => {
      response.writeHead(200, {'Content-Type': 'application/octet-stream',
        'Content-Length': bytes.length});
      for (let at = 0; at < bytes.length; at += 4096) response.write(bytes.subarray(at, at + 4096));
      response.end();
    },
    '/gzip': (response) => send(response, 200, zlib.gzipSync(long), {'Content-Encoding': 'gzip'}),
    '/gzip-bomb': (response) =>
      send(response, 200, zlib.gzipSync(Buffer.alloc(8 << 20)), {'Content-Encoding': 'gzip'}),
    '/announced-large': (response) => {
      response.writeHead(200, {'Content-Length': 2 << 20});
      trickle(response, piece, 10, 10000);
    },
    '/endless': (response) => {
      response.writeHead(200);
      trickle(response, piece, 10, 10000);
    },
    '/stall-head': (response) => {
      const timer = setTimeout(() => send(response, 200, text), 10000);
      response.on('close', () => clearTimeout(timer));
    },
    '/stall-body': (response) => {
      response.writeHead(200, {'Content-Length': 100});
      response.write('partial');
    },
    '/missing': (response) => send(response, 404, 'not here'),
    '/hop': (response) => send(response, 302, '', {'Location': '/text'}),
    '/to-file': (response) => send(response, 302, '', {'Location': 'file:///etc/passwd'}),
    '/to-data': (response) => send(response, 302, '', {'Location': 'data:text/plain,hello'}),
    '/down': (response) => send(response, 302, '', {'Location': base() + '/text'}),
  };
}

function handler(table) {
  return (request, response) => {
    const {pathname} = new URL(request.url, 'http://any');
    seen.set(request.url, new Promise((resolve) => {
      response.on('close', () => resolve({hungUp: !response.writableFinished}));
    }));
    // The page is of another origin, as the game's is to the servers it fetches from.
    response.setHeader('Access-Control-Allow-Origin', '*');
    const route = table[pathname];
    if (route) route(response);
    else response.writeHead(500).end();
  };
}

function listen(server) {
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

before(async () => {
  // The HTTPS server's certificate is made as `./setup.sh web --host` makes one; the browser is
  // told to accept its key, as a phone that trusts the certificate authority would.
  certificates = await mkdtemp(path.join(os.tmpdir(), 'sevens-certificates-'));
  const script = fileURLToPath(new URL('../../web/certificate.sh', import.meta.url));
  execFileSync('bash', [script, certificates, '127.0.0.1'], {stdio: 'ignore'});
  const cert = await readFile(path.join(certificates, '127.0.0.1.crt'));
  const key = await readFile(path.join(certificates, '127.0.0.1.key'));
  const spki = new crypto.X509Certificate(cert).publicKey.export({type: 'spki', format: 'der'});
  const pin = crypto.createHash('sha256').update(spki).digest('base64');

  const plainBase = () => `http://127.0.0.1:${plain.address().port}`;
  plain = await listen(http.createServer(handler(routes(plainBase))));
  secure = await listen(https.createServer({cert, key}, handler(routes(plainBase))));
  pageServer = await startServer({root: setting('SEVENS_FETCH_PROBE'), port: 0});
  chromium = await launchChromium([`--ignore-certificate-errors-spki-list=${pin}`]);
  page = await chromium.browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.goto(pageServer.url);
  await page.waitForFunction(() => window.probeReady === true, {timeout: 30000});
});

after(async () => {
  await chromium?.close();
  await pageServer?.close();
  for (const server of [plain, secure]) {
    server?.closeAllConnections();
    server?.close();
  }
  if (certificates) await rm(certificates, {recursive: true, force: true});
  assert.deepEqual(pageErrors, [], 'the page threw');
});

let requestCount = 0;
// An address on a server, made unique so that the server's record of it is this request's.
function address(server, route) {
  const scheme = server === secure ? 'https' : 'http';
  return `${scheme}://127.0.0.1:${server.address().port}${route}?n=${++requestCount}`;
}

async function hungUp(url) {
  const {pathname, search} = new URL(url);
  const ended = seen.get(pathname + search);
  assert.ok(ended, `${url} never reached the server`);
  const timeout = new Promise((resolve) => setTimeout(() => resolve({hungUp: false}), 3000));
  return (await Promise.race([ended, timeout])).hungUp;
}

// Asks the client on the page for `url` and pumps it until the request is done.
function get(url, {timeoutMs = 5000, maxBytes = 1 << 20, trustAnchor = ''} = {}) {
  return page.evaluate(async (url, timeoutMs, maxBytes, trustAnchor) => {
    const number = Module.ccall('probe_get', 'number', ['string', 'number', 'number', 'string'],
      [url, timeoutMs, maxBytes, trustAnchor]);
    for (;;) {
      Module._probe_pump();
      const result = JSON.parse(Module.UTF8ToString(Module._probe_result(number)));
      if (result.done) return result;
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }, url, timeoutMs, maxBytes, trustAnchor);
}

const cases = [
  {name: 'a text arrives whole', route: '/text',
    expect: {ok: true, status: 200, size: text.length}},
  {name: 'bytes of every value arrive as sent', route: '/bytes',
    expect: {ok: true, size: bytes.length, fingerprint: fingerprint(bytes)}},
  {name: 'a gzip body arrives decoded', route: '/gzip',
    expect: {ok: true, size: long.length, fingerprint: fingerprint(Buffer.from(long))}},
  {name: 'a redirect within http is followed', route: '/hop', expect: {ok: true, size: text.length}},
  {name: 'https, its certificate made as for a phone', server: 'secure', route: '/text',
    expect: {ok: true, size: text.length}},
  {name: 'an error status fails the request', route: '/missing',
    expect: {ok: false, status: 404, error: 'HTTP 404'}},
  // A timeout far away: what ends these is the cap, never the clock.
  {name: 'a body announced past the cap is refused at its head', route: '/announced-large',
    maxBytes: 65536, timeoutMs: 60000, expect: {ok: false, error: 'response larger than 65536 bytes'}, hangsUp: true},
  {name: 'a body that grows past the cap is cut there', route: '/endless', maxBytes: 65536,
    timeoutMs: 60000, expect: {ok: false, error: 'response larger than 65536 bytes'}, hangsUp: true},
  {name: 'a gzip bomb is cut where it expands past the cap', route: '/gzip-bomb',
    expect: {ok: false, error: 'response larger than 1048576 bytes'}},
  {name: 'a server that never answers is timed out', route: '/stall-head', timeoutMs: 500,
    expect: {ok: false, error: 'Operation timed out after 500 milliseconds'}, hangsUp: true},
  {name: 'a body that stalls is timed out', route: '/stall-body', timeoutMs: 500,
    expect: {ok: false, error: 'Operation timed out after 500 milliseconds'}, hangsUp: true},
  {name: 'a redirect from https to http is refused at the final address', server: 'secure',
    route: '/down', expect: {ok: false, error: 'redirect from https to http refused'}},
  {name: 'a redirect to a file: address is refused', route: '/to-file',
    expect: {ok: false, error: 'fetch failed: Failed to fetch'}},
  {name: 'a redirect to a data: address is refused', route: '/to-data',
    expect: {ok: false, error: 'fetch failed: Failed to fetch'}},
  {name: 'a trust anchor of its own is refused', route: '/text',
    trustAnchor: '/etc/ssl/certs/ca-certificates.crt',
    expect: {ok: false, error: 'a page trusts only its browser\'s certificate authorities'}},
];

for (const c of cases) {
  test(`client: ${c.name}`, async () => {
    const url = address(c.server === 'secure' ? secure : plain, c.route);
    const result = await get(url, c);
    for (const [field, value] of Object.entries(c.expect)) {
      assert.deepEqual(result[field], value, `${field} of ${JSON.stringify(result)}`);
    }
    if (c.hangsUp) assert.ok(await hungUp(url), 'the browser kept the connection');
  });
}

test('client: destroying it cancels what it has not delivered and aborts the fetch', async () => {
  const url = address(plain, '/endless');
  const result = await page.evaluate(async (url) => {
    const number = Module.ccall('probe_get', 'number', ['string', 'number', 'number', 'string'],
      [url, 5000, 1 << 30, '']);
    await new Promise((resolve) => setTimeout(resolve, 300));
    Module._probe_drop_client();
    return JSON.parse(Module.UTF8ToString(Module._probe_result(number)));
  }, url);
  assert.deepEqual([result.done, result.error], [true, 'cancelled']);
  assert.ok(await hungUp(url), 'the browser kept the connection');
});

// Starts a bare transfer on the page and returns its number.
function transfer(url, refuseAt = '') {
  return page.evaluate((url, refuseAt) => Module.ccall('probe_transfer', 'number',
    ['string', 'number', 'string'], [url, 5000, refuseAt]), url, refuseAt);
}

function events(number) {
  return page.evaluate(
    (number) => JSON.parse(Module.UTF8ToString(Module._probe_transfer_log(number))), number);
}

// The events once Finished has come, and after a while more, to show that nothing follows it.
async function settledEvents(number) {
  await page.waitForFunction((number) =>
    JSON.parse(Module.UTF8ToString(Module._probe_transfer_log(number))).some(
      (event) => event.startsWith('finished')), {timeout: 10000}, number);
  await new Promise((resolve) => setTimeout(resolve, 300));
  return events(number);
}

test('transport: a whole response comes as its head, its body, then Finished', async () => {
  const url = address(plain, '/text');
  assert.deepEqual(await settledEvents(await transfer(url)),
    [`response 200 ${url} ${text.length}`, `body ${text.length}`, 'finished ']);
});

test('transport: the head of a redirected response names the final address', async () => {
  const url = address(plain, '/hop');
  const final = `http://127.0.0.1:${plain.address().port}/text`;
  assert.deepEqual(await settledEvents(await transfer(url)),
    [`response 200 ${final} ${text.length}`, `body ${text.length}`, 'finished ']);
});

for (const refuseAt of ['response', 'body']) {
  test(`transport: a no from ${refuseAt} ends the fetch with Finished and nothing more`,
    async () => {
      const url = address(plain, '/endless');
      const log = await settledEvents(await transfer(url, refuseAt));
      const expected = [`response 200 ${url} none`];
      if (refuseAt === 'body') expected.push(log[1]);
      expected.push('finished ');
      assert.deepEqual(log, expected);
      assert.match(log[1], refuseAt === 'body' ? /^body \d+$/ : /^finished $/);
      assert.ok(await hungUp(url), 'the browser kept the connection');
    });
}

test('transport: destroying it abandons its fetches without a word', async () => {
  const url = address(plain, '/endless');
  const number = await transfer(url);
  await page.waitForFunction((number) =>
    JSON.parse(Module.UTF8ToString(Module._probe_transfer_log(number))).length > 1,
  {timeout: 10000}, number);
  await page.evaluate(() => Module._probe_drop_transport());
  const dropped = await events(number);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.deepEqual(await events(number), dropped);
  assert.ok(!dropped.some((event) => event.startsWith('finished')), dropped.join('; '));
  assert.ok(await hungUp(url), 'the browser kept the connection');
});

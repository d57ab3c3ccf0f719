// web/serve.mjs and web/compress.mjs on a folder of their own: what is sent for which request,
// what is never sent, and HTTPS with a certificate from web/certificate.sh as a phone checks it.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtemp, mkdir, readFile, rm, utimes, writeFile} from 'node:fs/promises';
import http from 'node:http';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {caPath, startServer} from '../../web/serve.mjs';

const tool = (name) => fileURLToPath(new URL(`../../web/${name}`, import.meta.url));
const html = '<!doctype html><title>Sevens</title>' + '<p>pitch</p>'.repeat(200);
const wasm = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(4096, 7)]);

let scratch;
let root;
let server;

before(async () => {
  scratch = await mkdtemp(path.join(os.tmpdir(), 'sevens-serve-'));
  root = path.join(scratch, 'www');
  await mkdir(path.join(root, 'sub'), {recursive: true});
  await writeFile(path.join(scratch, 'secret.txt'), 'outside the folder');
  await writeFile(path.join(root, 'index.html'), html);
  await writeFile(path.join(root, 'game.wasm'), wasm);
  await writeFile(path.join(root, 'picture.png'), Buffer.alloc(64, 1));
  await writeFile(path.join(root, '.hidden'), 'hidden');
  await writeFile(path.join(root, 'sub', 'notes.txt'), 'notes');
  execFileSync(process.execPath, [tool('compress.mjs'), root]);
  server = await startServer({root, port: 0});
});

after(async () => {
  await server?.close();
  if (scratch) await rm(scratch, {recursive: true, force: true});
});

// One request with the path exactly as given (no normalising), resolved with what came back.
function request(url, {method = 'GET', headers = {}, ca} = {}) {
  const {hostname, port, protocol} = new URL(url);
  const pathname = url.slice(url.indexOf('/', protocol.length + 2));
  const client = protocol === 'https:' ? https : http;
  return new Promise((resolve, reject) => {
    const outgoing = client.request({hostname, port, path: pathname, method, headers, ca,
      agent: false}, (response) => {
      const pieces = [];
      response.on('data', (piece) => pieces.push(piece));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
        body: Buffer.concat(pieces)}));
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

function decoded({headers, body}) {
  if (headers['content-encoding'] === 'br') return zlib.brotliDecompressSync(body);
  if (headers['content-encoding'] === 'gzip') return zlib.gunzipSync(body);
  return body;
}

const served = [
  {path: '/', accept: 'gzip, deflate, br', type: 'text/html; charset=utf-8', encoding: 'br',
    body: html},
  {path: '/index.html', accept: 'gzip', type: 'text/html; charset=utf-8', encoding: 'gzip',
    body: html},
  {path: '/game.wasm', accept: 'br;q=0, gzip', type: 'application/wasm', encoding: 'gzip',
    body: wasm},
  {path: '/game.wasm', accept: '', type: 'application/wasm', encoding: undefined, body: wasm},
  {path: '/picture.png', accept: 'br', type: 'image/png', encoding: undefined,
    body: Buffer.alloc(64, 1)},
  {path: '/sub/notes.txt', accept: 'br', type: 'text/plain; charset=utf-8', encoding: 'br',
    body: 'notes'},
];

for (const c of served) {
  test(`${c.path} with "${c.accept}": ${c.type}, ${c.encoding ?? 'as it is'}`, async () => {
    const response = await request(server.url + c.path.slice(1),
      {headers: {'Accept-Encoding': c.accept}});
    assert.equal(response.status, 200);
    assert.equal(response.headers['content-type'], c.type);
    assert.equal(response.headers['content-encoding'], c.encoding);
    assert.equal(Number(response.headers['content-length']), response.body.length);
    assert.deepEqual(decoded(response), Buffer.from(c.body));
  });
}

const refused = [
  ['/../secret.txt', 404], ['/%2e%2e/secret.txt', 404], ['/sub/../../secret.txt', 404],
  ['/sub/%2e%2e%2f..%2fsecret.txt', 404], ['/..%5csecret.txt', 404], ['/.hidden', 404],
  ['/game.wasm.br', 404], ['/sub/', 404], ['/missing.js', 404], ['/%zz', 404],
  ['/index.html%00.png', 404],
];

for (const [requested, status] of refused) {
  test(`${requested} is refused with ${status}`, async () => {
    const response = await request(server.url + requested.slice(1));
    assert.equal(response.status, status);
    assert.ok(!response.body.includes('outside the folder'));
  });
}

test('only GET and HEAD; HEAD sends the head alone', async () => {
  const posted = await request(server.url, {method: 'POST'});
  assert.equal(posted.status, 405);
  assert.equal(posted.headers['allow'], 'GET, HEAD');
  const head = await request(server.url + 'game.wasm', {method: 'HEAD'});
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String(wasm.length));
  assert.equal(head.body.length, 0);
});

test('a page the browser holds already is not sent again', async () => {
  const first = await request(server.url, {headers: {'Accept-Encoding': 'br'}});
  const again = await request(server.url, {headers: {'Accept-Encoding': 'br',
    'If-None-Match': first.headers['etag']}});
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const otherEncoding = await request(server.url, {headers: {'Accept-Encoding': 'gzip',
    'If-None-Match': first.headers['etag']}});
  assert.equal(otherEncoding.status, 200);
});

test('a copy older than its file is never sent, and compressing again renews it', async () => {
  const file = path.join(root, 'sub', 'notes.txt');
  const earlier = new Date(Date.now() - 60000);
  for (const suffix of ['.br', '.gz']) await utimes(file + suffix, earlier, earlier);
  await writeFile(file, 'newer notes');
  const stale = await request(server.url + 'sub/notes.txt', {headers: {'Accept-Encoding': 'br'}});
  assert.equal(stale.headers['content-encoding'], undefined);
  assert.equal(stale.body.toString(), 'newer notes');
  execFileSync(process.execPath, [tool('compress.mjs'), root]);
  const renewed = await request(server.url + 'sub/notes.txt', {headers: {'Accept-Encoding': 'br'}});
  assert.equal(renewed.headers['content-encoding'], 'br');
  assert.equal(decoded(renewed).toString(), 'newer notes');
});

test('HTTPS with the certificate made for an address, checked against its authority', async () => {
  const certificates = path.join(scratch, 'certificates');
  execFileSync('bash', [tool('certificate.sh'), certificates, '127.0.0.1'], {stdio: 'ignore'});
  const read = (name) => readFile(path.join(certificates, name), 'utf8');
  const tls = {cert: await read('127.0.0.1.crt'), key: await read('127.0.0.1.key'),
    ca: await read('ca.crt')};
  const secure = await startServer({root, port: 0, tls, caPort: 0});
  try {
    // Node checks the chain to the authority and that the certificate names 127.0.0.1.
    const page = await request(secure.url, {ca: tls.ca, headers: {'Accept-Encoding': 'br'}});
    assert.equal(page.status, 200);
    assert.deepEqual(decoded(page).toString(), html);
    await assert.rejects(request(secure.url), /self-signed|unable to verify|issuer/);

    // The helper gives the authority alone, and sends the rest to the game's own address.
    assert.ok(secure.caUrl.startsWith('http://127.0.0.1:') && secure.caUrl.endsWith(caPath));
    const authority = await request(secure.caUrl);
    assert.equal(authority.headers['content-type'], 'application/x-x509-ca-cert');
    assert.equal(authority.body.toString(), tls.ca);
    const elsewhere = await request(secure.caUrl.replace(caPath, '/index.html'),
      {headers: {'Host': 'attacker.example'}});
    assert.equal(elsewhere.status, 302);
    assert.equal(elsewhere.headers['location'], secure.url);
  } finally {
    await secure.close();
  }
});

test('the command refuses options it cannot use', () => {
  for (const options of [[root, '--cert', 'a.crt'], ['--port', 'eighty'], [root, '--verbose'], []]) {
    const run = spawnSync(process.execPath, [tool('serve.mjs'), ...options], {encoding: 'utf8'});
    assert.equal(run.status, 2, options.join(' '));
    assert.match(run.stderr, /usage: node web\/serve\.mjs/);
  }
});

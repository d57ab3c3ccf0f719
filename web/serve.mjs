// Serves the web game's page (build-web/www/) to browsers: its files only, read-only, each with
// its type and, where the browser takes it, the brotli or gzip copy made at build time
// (web/compress.mjs). `./setup.sh web` runs it on http://127.0.0.1:8080/; with a certificate it
// serves over HTTPS on an address of the local network, and a plain-HTTP helper beside it hands
// out the certificate authority to trust on a phone and sends everything else to HTTPS. The
// browser tests serve the page through the same code (startServer). It is node's, not a C++
// server on cpp-httplib: node is already there for every web build (emcc runs on it), so serving
// needs no native build, and the browser tests use the very code that serves the page.
//   node web/serve.mjs FOLDER [--host ADDRESS] [--port N]
//                             [--cert FILE --key FILE --ca FILE [--ca-port N]]
// Plain HTTP listens on 8080 unless told; HTTPS on 8443, with the helper on 8080.
import {promises as fs, createReadStream} from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
};

// The encodings the server has copies of, best first.
const encodings = [{name: 'br', suffix: '.br'}, {name: 'gzip', suffix: '.gz'}];

// Where the plain-HTTP helper keeps the certificate authority for phones to fetch.
export const caPath = '/sevens-ca.crt';

// The codings a request's Accept-Encoding allows ("gzip, br;q=0" allows gzip alone).
function acceptedCodings(header) {
  const accepted = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

async function statFile(file) {
  try {
    const stat = await fs.stat(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// The file under `root` that a request's path names, or null: no escape from the folder, no
// hidden files, and the copies made for compression only as encodings of their file.
function fileFor(root, pathname) {
  let name;
  try {
    name = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (name.includes('\0') || name.includes('\\')) return null;
  if (name.endsWith('/')) name += 'index.html';
  const parts = name.split('/').filter((part) => part !== '');
  if (parts.some((part) => part.startsWith('.'))) return null;
  if (encodings.some(({suffix}) => name.endsWith(suffix))) return null;
  const file = path.resolve(root, ...parts);
  return file.startsWith(root + path.sep) ? file : null;
}

function refuse(response, status, extra = {}) {
  const text = http.STATUS_CODES[status] + '\n';
  response.writeHead(status, {'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(text), ...extra});
  response.end(text);
}

async function serveFile(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    return refuse(response, 405, {'Allow': 'GET, HEAD'});
  }
  let pathname;
  try {
    pathname = new URL(request.url, 'http://any').pathname;
  } catch {
    return refuse(response, 400);
  }
  const file = fileFor(root, pathname);
  const stat = file && await statFile(file);
  if (!stat) return refuse(response, 404);

  const headers = {
    'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
    'X-Content-Type-Options': 'nosniff',
    // Asked again each visit, so that a new build is never mixed with an old one; the tag
    // spares the bytes of what has not changed.
    'Cache-Control': 'no-cache',
  };
  let sent = file;
  let size = stat.size;
  let tag = `${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}`;
  const accepted = acceptedCodings(request.headers['accept-encoding']);
  for (const {name, suffix} of encodings) {
    const copy = await statFile(file + suffix);
    // Older than its file: made from a version before it.
    if (!copy || copy.mtimeMs < stat.mtimeMs) continue;
    headers['Vary'] = 'Accept-Encoding';
    if (!accepted.has(name) || sent !== file) continue;
    sent = file + suffix;
    size = copy.size;
    tag += '-' + name;
    headers['Content-Encoding'] = name;
  }
  headers['ETag'] = `"${tag}"`;
  if (request.headers['if-none-match'] === headers['ETag']) {
    response.writeHead(304, headers);
    return response.end();
  }
  headers['Content-Length'] = size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') return response.end();
  createReadStream(sent).on('error', () => response.destroy()).pipe(response);
}

function listen(server, host, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

function origin(scheme, host, port) {
  return `${scheme}://${host.includes(':') ? `[${host}]` : host}:${port}`;
}

// Starts serving `root`. Without `tls` ({cert, key, ca} as PEM text) it is plain HTTP; with it,
// HTTPS, and the helper on `caPort` gives out `ca` and sends the rest to the HTTPS address.
// Port 0 picks a free one. Resolves to {url, caUrl, close()}.
export async function startServer({root, host = '127.0.0.1', port = 8080, tls, caPort = 0}) {
  const folder = path.resolve(root);
  const handle = (request, response) => {
    serveFile(folder, request, response).catch(() => response.destroy());
  };
  const server = tls ? https.createServer({cert: tls.cert, key: tls.key}, handle) :
                       http.createServer(handle);
  const servers = [server];
  const url = origin(tls ? 'https' : 'http', host, await listen(server, host, port)) + '/';
  let caUrl;
  if (tls) {
    const helper = http.createServer((request, response) => {
      const {pathname} = new URL(request.url, 'http://any');
      if (pathname === caPath) {
        response.writeHead(200, {'Content-Type': 'application/x-x509-ca-cert',
          'Content-Disposition': 'attachment; filename="sevens-ca.crt"',
          'Content-Length': Buffer.byteLength(tls.ca)});
        return response.end(tls.ca);
      }
      // The game's own address, never one taken from the request.
      refuse(response, 302, {'Location': url});
    });
    servers.push(helper);
    caUrl = origin('http', host, await listen(helper, host, caPort)) + caPath;
  }
  const close = () => Promise.all(servers.map((s) => new Promise((resolve) => {
    s.closeAllConnections?.();
    s.close(resolve);
  })));
  return {url, caUrl, close};
}

function parseArguments(argv) {
  const options = {caPort: 8080};
  const files = {};
  const value = (i) => {
    if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
    return argv[i + 1];
  };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i];
    if (name === '--host') options.host = value(i++);
    else if (name === '--port') options.port = Number(value(i++));
    else if (name === '--ca-port') options.caPort = Number(value(i++));
    else if (['--cert', '--key', '--ca'].includes(name)) files[name.slice(2)] = value(i++);
    else if (!name.startsWith('--') && !options.root) options.root = name;
    else throw new Error(`unknown option ${name}`);
  }
  if (!options.root) throw new Error('which folder to serve?');
  const named = Object.keys(files).length;
  if (named !== 0 && named !== 3) throw new Error('--cert, --key and --ca go together');
  options.port ??= named ? 8443 : 8080;
  for (const port of [options.port, options.caPort]) {
    if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`bad port ${port}`);
  }
  return {options, files: named ? files : null};
}

async function main() {
  let parsed;
  try {
    parsed = parseArguments(process.argv.slice(2));
  } catch (e) {
    console.error(`serve: ${e.message}`);
    console.error('usage: node web/serve.mjs FOLDER [--host ADDRESS] [--port N] ' +
                  '[--cert FILE --key FILE --ca FILE [--ca-port N]]');
    process.exit(2);
  }
  const {options, files} = parsed;
  if (files) {
    options.tls = {};
    for (const [name, file] of Object.entries(files)) {
      options.tls[name] = await fs.readFile(file, 'utf8');
    }
  }
  let served;
  try {
    served = await startServer(options);
  } catch (e) {
    console.error(`serve: cannot serve on ${options.host ?? '127.0.0.1'}: ${e.message}`);
    process.exit(1);
  }
  console.log(`Sevens is served at ${served.url}`);
  if (served.caUrl) console.log(`Its certificate authority, to trust once on a phone: ${served.caUrl}`);
  console.log('Ctrl+C stops the server.');
  const stop = () => served.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  await main();
}

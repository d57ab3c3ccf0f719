// Makes the page's service worker (sw.js) for one build: the worker's code with, before it, the
// build's identity and every file of the page with its SHA-256, as the build left them in the
// folder. The worker keeps exactly those files, under a cache named by that identity, so what
// it keeps never goes stale against the build and a new build is a new worker. Run after every
// build, before web/compress.mjs; sw.js is written only when it changes.
//   node web/stamp_worker.mjs FOLDER WORKER_CODE
import {createHash} from 'node:crypto';
import {promises as fs} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const workerName = 'sw.js';

// Not the page's files: the worker itself, the compressed copies of the files it lists (the
// browser is sent those in place of their file) and hidden files, which the server never sends.
function isPageFile(name) {
  return name !== workerName && !name.endsWith('.br') && !name.endsWith('.gz') &&
         !name.split('/').some((part) => part.startsWith('.'));
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The page's files under `folder`, by their address relative to it, each with its SHA-256.
export async function pageFiles(folder) {
  const entries = await fs.readdir(folder, {withFileTypes: true, recursive: true});
  const files = {};
  const names = entries.filter((entry) => entry.isFile())
    .map((entry) => path.relative(folder, path.join(entry.parentPath ?? entry.path, entry.name)))
    .map((name) => name.split(path.sep).join('/'))
    .filter(isPageFile)
    .sort();
  for (const name of names) files[name] = sha256(await fs.readFile(path.join(folder, name)));
  return files;
}

// Writes `folder`/sw.js for the files there now; resolves to the build's identity.
export async function stampWorker(folder, codeFile) {
  const code = await fs.readFile(codeFile, 'utf8');
  const files = await pageFiles(folder);
  const listing = Object.entries(files).map(([name, hash]) => `${name}\0${hash}\n`).join('');
  // The worker's own code is part of the build: a changed worker is a new build too.
  const id = sha256(listing + sha256(code)).slice(0, 16);
  const worker = '// Made by web/stamp_worker.mjs for one build of the page.\n' +
                 `const build = ${JSON.stringify({id, files}, null, 2)};\n\n` + code;
  const target = path.join(folder, workerName);
  const before = await fs.readFile(target, 'utf8').catch(() => null);
  if (before !== worker) await fs.writeFile(target, worker);
  return id;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, codeFile] = process.argv.slice(2);
  if (!folder || !codeFile) {
    console.error('usage: node web/stamp_worker.mjs FOLDER WORKER_CODE');
    process.exit(2);
  }
  await stampWorker(folder, codeFile);
}

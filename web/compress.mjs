// Writes a brotli (NAME.br) and a gzip (NAME.gz) copy beside each file of the page that
// compresses, once per build, so that the server sends them as they are instead of compressing
// every response again. A copy older than its file is made again (and the server never sends
// one); copies whose file is gone go.
//   node web/compress.mjs FOLDER
import {promises as fs} from 'node:fs';
import path from 'node:path';
import {promisify} from 'node:util';
import zlib from 'node:zlib';

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

// What compresses: text and the module. Pictures and fonts in their own compressed formats do not.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.css', '.json', '.svg',
  '.txt', '.webmanifest', '.ttf']);

const copies = [
  {suffix: '.br', make: (bytes) => brotli(bytes, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  }})},
  {suffix: '.gz', make: (bytes) => gzip(bytes, {level: zlib.constants.Z_BEST_COMPRESSION})},
];

async function mtime(file) {
  try {
    return (await fs.stat(file)).mtimeMs;
  } catch {
    return -1;
  }
}

async function compressFolder(folder) {
  const entries = await fs.readdir(folder, {withFileTypes: true, recursive: true});
  const jobs = [];
  for (const entry of entries) {
    if (!entry.isFile()) continue;
    const file = path.join(entry.parentPath ?? entry.path, entry.name);
    const copy = copies.find((c) => file.endsWith(c.suffix));
    if (copy) {
      if (await mtime(file.slice(0, -copy.suffix.length)) < 0) jobs.push(fs.unlink(file));
      continue;
    }
    if (!compressible.has(path.extname(file))) continue;
    const made = await mtime(file);
    for (const {suffix, make} of copies) {
      if (await mtime(file + suffix) >= made) continue;
      jobs.push(fs.readFile(file).then(make).then((packed) => fs.writeFile(file + suffix, packed)));
    }
  }
  await Promise.all(jobs);
}

const [folder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node web/compress.mjs FOLDER');
  process.exit(2);
}
await compressFolder(folder);

// A static file server for the browser build (build/web/site): the page, its
// script, its WebAssembly and its packed assets, with what a phone's browser
// needs from any host that serves the game:
// - Content-Type application/wasm for streaming compilation, and
//   application/manifest+json for the manifest;
// - the precompressed copy beside a file (.br, else .gz) when the browser
//   accepts its encoding, with Content-Encoding and Vary: Accept-Encoding;
// - Cache-Control "public, max-age=31536000, immutable" under v/ (a folder
//   per version: its files never change) and "no-cache" for everything else
//   (the page, its service worker and manifest are checked on every visit).
// Loopback only. `pages` adds files of the test's own (path -> a function
// giving the body), such as the site's "board.json".
//   node serve.mjs [DIR] [--port N] [--board URL]   prints "serving http://127.0.0.1:N/"
// (--board serves a "board.json" naming that board server.)
// Also imported by the browser test, which starts it on a free port and reads
// the bytes it sent.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
export const IMMUTABLE = 'public, max-age=31536000, immutable';
export const REVALIDATE = 'no-cache';

// The encodings a request accepts ("br;q=0" refuses brotli).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

function fileSize(file) {
  try {
    const st = statSync(file);
    return st.isFile() ? st.size : -1;
  } catch {
    return -1;
  }
}

// Starts serving `dir` on 127.0.0.1:`port` (0: any free port); resolves to
// { server, url, sent } once it listens. `sent.bytes` counts the bodies sent
// (as sent: compressed where they were), `sent.files` each path's count.
export function serve(dir, port = 0, pages = {}) {
  const root = resolve(dir);
  const sent = { bytes: 0, files: {} };
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (Object.hasOwn(pages, path)) {
      const text = Buffer.from(pages[path]());
      res.writeHead(200, { 'content-type': TYPES[extname(path)] || 'text/plain', 'cache-control': REVALIDATE,
        'content-length': text.length });
      res.end(req.method === 'HEAD' ? undefined : text);
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let size = fileSize(file);
    if (size < 0) {
      res.writeHead(404, { 'content-type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'content-type': TYPES[extname(file)] || 'application/octet-stream',
      'cache-control': path.startsWith('/v/') ? IMMUTABLE : REVALIDATE,
      vary: 'Accept-Encoding',
    };
    let body = file;
    const encodings = accepted(req.headers['accept-encoding']);
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      const packed = fileSize(file + suffix);
      if (encodings.has(encoding) && packed >= 0) {
        body = file + suffix;
        size = packed;
        headers['content-encoding'] = encoding;
        break;
      }
    }
    headers['content-length'] = size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    sent.bytes += size;
    sent.files[path] = (sent.files[path] || 0) + 1;
    createReadStream(body).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      ok({ server, url: `http://127.0.0.1:${server.address().port}/`, sent });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let dir = 'build/web/site';
  let port = 8080;
  const pages = {};
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--board') {
      const board = JSON.stringify({ BoardServer: args[++i] });
      pages['/board.json'] = () => board;
    } else dir = args[i];
  }
  const { url } = await serve(dir, port, pages);
  console.log(`serving ${url} (from ${resolve(dir)}; Ctrl+C stops)`);
}

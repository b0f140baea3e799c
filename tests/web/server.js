// A static file server for the browser tests and for playing the web build on this machine. It sends
// what a web host configured for the build sends: a file's precompressed copy beside it (FILE.br,
// FILE.gz) to a browser that takes that encoding, else text, code and data gzipped as they go, and
// the folder's caching headers.
//   node tests/web/server.js DIR [PORT [HOST]]   serves DIR on http://HOST:PORT/ (default 127.0.0.1:8080)
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.ttf': 'font/ttf',
};

// Already compressed: sent as they are.
const compressed = new Set(['.png']);
// A name with its bytes' hash in it (make_dist.py) is kept a year; the rest is asked again each time,
// as the host's sample configuration has it (src/apps/web/host/nginx.conf).
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;
const gzipped = new Map(); // file -> { mtimeMs, size, body }

function gzipOf(file, stat) {
  const known = gzipped.get(file);
  if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) return known.body;
  const body = gzipSync(readFileSync(file), { level: 9 });
  gzipped.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, body });
  return body;
}

const suffixes = { br: '.br', gzip: '.gz' };

// The encodings of an Accept-Encoding header that are not refused (q=0).
function accepted(header) {
  const names = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (name && !params.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p))) names.add(name);
  }
  return names;
}

// A precompressed copy older than its file is of another version of it.
function freshCopy(copy, stat) {
  try {
    const s = statSync(copy);
    return s.isFile() && s.mtimeMs >= stat.mtimeMs;
  } catch {
    return false;
  }
}

// Resolves to { url, close } once the server listens; port 0 takes a free port. onSent(path, bytes,
// encoding), when given, hears of every body sent, with the bytes that went on the wire. encodings
// are the ones the server sends, in its order of preference.
export function serve(root, { port = 0, host = '127.0.0.1', onSent, encodings = ['br', 'gzip'] } = {}) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    let file = resolve(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const stat = statSync(file);
      const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache' };
      if (!compressed.has(extname(file))) headers.Vary = 'Accept-Encoding';
      const takes = accepted(req.headers['accept-encoding']);
      const send = (body, size, encoding) => {
        // Asked again, an unchanged file costs only its headers.
        const etag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}-${encoding ?? 'identity'}"`;
        if (req.headers['if-none-match'] === etag) return res.writeHead(304, { ...headers, ETag: etag }).end();
        res.writeHead(200, { ...headers, ETag: etag, 'Content-Length': size, ...(encoding ? { 'Content-Encoding': encoding } : {}) });
        if (req.method === 'HEAD') return res.end();
        if (Buffer.isBuffer(body)) res.end(body);
        else createReadStream(body).pipe(res);
        onSent?.(path, size, encoding ?? 'identity');
      };
      const encoding = encodings.find((e) => takes.has(e) && freshCopy(file + suffixes[e], stat));
      if (encoding) return send(file + suffixes[encoding], statSync(file + suffixes[encoding]).size, encoding);
      if (!compressed.has(extname(file)) && encodings.includes('gzip') && takes.has('gzip')) {
        const body = gzipOf(file, stat);
        return send(body, body.length, 'gzip');
      }
      send(file, stat.size);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      done({ url: `http://${host}:${bound}/`, close: () => new Promise((closed) => server.close(closed)) });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port = process.env.PORT ?? '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node server.js DIR [PORT [HOST]]');
    process.exit(2);
  }
  const { url } = await serve(dir, { port: Number(port), host });
  console.log(`serving ${resolve(dir)} on ${url}`);
}

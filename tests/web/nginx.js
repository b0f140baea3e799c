// Debian's nginx serving a folder on a loopback port with the host's sample configuration
// (src/apps/web/host/nginx.conf), only its listen and root lines changed: the browser build as a
// host serves it. Everything nginx writes stays in a folder of its own.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const sample = fileURLToPath(new URL('../../src/apps/web/host/nginx.conf', import.meta.url));
const brotliModule = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

async function answers(url, nginx, log) {
  for (const end = Date.now() + 10000; Date.now() < end; await new Promise((r) => setTimeout(r, 50))) {
    if (nginx.exitCode !== null) break;
    try {
      await fetch(url);
      return;
    } catch {}
  }
  throw new Error(`nginx did not start: ${log()}`);
}

// Resolves to { url, close } once nginx answers on http://127.0.0.1:PORT/ with `root` as its root.
export async function serveByNginx(root, { nginx = process.env.NGINX ?? '/usr/sbin/nginx' } = {}) {
  const port = await freePort();
  const work = mkdtempSync(join(tmpdir(), 'digitfit-nginx-'));
  const server = readFileSync(sample, 'utf8')
    .replace(/^(\s*)listen 80;$/m, `$1listen 127.0.0.1:${port};`)
    .replace(/^\s*listen \[::\]:80;\n/m, '')
    .replace(/^(\s*)root .*;$/m, `$1root ${resolve(root)};`);
  if (!server.includes(`127.0.0.1:${port}`) || !server.includes(resolve(root))) throw new Error(`${sample} has no listen 80 or root line`);
  writeFileSync(join(work, 'digitfit.conf'), server);
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((t) => `${t}_temp_path ${join(work, t)};`).join('\n  ');
  writeFileSync(
    join(work, 'nginx.conf'),
    `load_module ${brotliModule};
${process.getuid?.() === 0 ? 'user root;' : ''}
daemon off;
worker_processes 1;
pid ${join(work, 'nginx.pid')};
error_log ${join(work, 'error.log')} warn;
events { worker_connections 256; }
http {
  access_log off;
  ${temp}
  include ${join(work, 'digitfit.conf')};
}
`,
  );
  const child = spawn(nginx, ['-p', work, '-e', join(work, 'error.log'), '-c', join(work, 'nginx.conf')], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const log = () => {
    let errors = '';
    try {
      errors = readFileSync(join(work, 'error.log'), 'utf8');
    } catch {}
    return `${stderr}${errors}`.trim();
  };
  const url = `http://127.0.0.1:${port}/`;
  try {
    await answers(url, child, log);
  } catch (e) {
    child.kill();
    rmSync(work, { recursive: true, force: true });
    throw e;
  }
  return {
    url,
    log,
    close: () =>
      new Promise((closed) => {
        const done = () => {
          rmSync(work, { recursive: true, force: true });
          closed();
        };
        if (child.exitCode !== null) return done();
        child.once('exit', done);
        child.kill('SIGQUIT');
      }),
  };
}

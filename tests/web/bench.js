// Benchmarks of the browser build, in Debian's chromium on a 390 x 844 phone at a pixel ratio of 3,
// each in one run beside its reference (scripts/bench-web.sh runs it beside the desktop game):
//   transfer   bytes on the wire of everything a first visit loads, the offline copy included, from
//              a server that sends gzip only and from one that sends brotli where it can
//   start      with the CPU slowed 4x on DevTools' "Fast 4G" link: the first frame of a first visit
//              (cold cache) and of a repeat visit (the offline copy); on its "Slow 4G" link, served
//              gzipped: the first paint; the longest task of the main thread while the game starts
//   first      navigation to the first frame on localhost, a first visit and a repeat visit
//   idle       CPU of all the browser's processes over 10 s on the game screen, beside a static page
//   node tests/web/bench.js [DIST]     RUNS sets the runs of each timing (default 5)
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumFlags, findChromium, networks, phone, recordLongTasks, throttle } from './browser.js';
import { Game } from './game.js';
import { serve } from './server.js';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const dist = resolve(process.argv[2] ?? join(root, 'build-web/dist'));
const runs = Number(process.env.RUNS ?? 5);

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const list = (values) => `[${values.map((v) => v.toFixed(0)).join(', ')}]`;

let sent = null; // path -> bytes, while a first visit is counted
const onSent = (path, bytes) => {
  if (sent) sent.set(path, (sent.get(path) ?? 0) + bytes);
};
const server = await serve(dist, { onSent });
const gzipServer = await serve(dist, { onSent, encodings: ['gzip'] });
const browserServer = await chromium.launchServer({ executablePath: findChromium(), args: chromiumFlags });
const browser = await chromium.connect(browserServer.wsEndpoint());
const browserPid = browserServer.process().pid;

// CPU time, in clock ticks, of the browser and every process under it.
function browserTicks() {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirProc()) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {}
  }
  let total = 0;
  const stack = [browserPid];
  while (stack.length) {
    const pid = stack.pop();
    total += ticks.get(pid) ?? 0;
    stack.push(...(children.get(pid) ?? []));
  }
  return total;
}
function readdirProc() {
  return readdirSync('/proc').filter((n) => /^\d+$/.test(n));
}
const hz = 100; // USER_HZ on Linux

// A visit in a new tab of the context: the first frame, the first paints and the longest task of the
// main thread until then (and a moment after), all in ms from the navigation's start.
async function visit(context, url, { cpu = 1, network = null } = {}) {
  const page = await context.newPage();
  await throttle(page, { cpu, network });
  await page.goto(url);
  await page.waitForFunction(() => window.digitfit.firstFrame !== null, null, { timeout: 60000 });
  // The tasks that follow the first frame (the offline copy's registration, the ads' start) count too.
  await page.waitForTimeout(1000);
  const result = await page.evaluate(() => {
    const paint = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
    return {
      first: window.digitfit.firstFrame,
      paint: paint('first-paint'),
      contentful: paint('first-contentful-paint'),
      longest: Math.max(0, ...window.longTasks.map(([, d]) => d)),
    };
  });
  return { page, ...result };
}

async function newContext() {
  const context = await browser.newContext(phone);
  await recordLongTasks(context);
  return context;
}

const rows = [];
const row = (what, value, goal = '') => rows.push([what, value, goal]);

// ---- transfer
for (const [name, target, goal] of [['gzip', gzipServer, '<= 350 KB'], ['brotli', server, '<= 300 KB']]) {
  sent = new Map();
  const context = await newContext();
  const { page } = await visit(context, target.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await page.waitForTimeout(1000);
  const bytes = [...sent.entries()].sort((a, b) => b[1] - a[1]);
  sent = null;
  const total = bytes.reduce((s, [, b]) => s + b, 0);
  row(`first visit, on the wire (${name})`, `${(total / 1000).toFixed(0)} KB (${(total / 1024).toFixed(0)} KiB)`, goal);
  row('  by file (KB)', bytes.map(([p, b]) => `${p.replace(/^\//, '') || '/'} ${(b / 1000).toFixed(1)}`).join(', '));
  await context.close();
}

// ---- start on a phone's link and CPU
{
  const cold = [];
  const repeat = [];
  const tasks = [];
  for (let i = 0; i < runs; i++) {
    const context = await newContext();
    const first = await visit(context, server.url, { cpu: 4, network: networks.fast4g });
    cold.push(first.first);
    tasks.push(first.longest);
    await first.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await first.page.waitForFunction(async (v) => (await caches.keys()).includes('digitfit-' + v),
      await first.page.evaluate(() => window.digitfit.version), { timeout: 30000 });
    await first.page.close();
    const again = await visit(context, server.url, { cpu: 4, network: networks.fast4g });
    repeat.push(again.first);
    tasks.push(again.longest);
    await context.close();
  }
  row(`first frame, cold cache, CPU 4x + Fast 4G (median of ${runs})`, `${median(cold).toFixed(0)} ms  ${list(cold)}`, '<= 900 ms');
  row(`repeat visit (the offline copy), CPU 4x + Fast 4G (median of ${runs})`, `${median(repeat).toFixed(0)} ms  ${list(repeat)}`, '<= 350 ms');
  row(`  longest start-up task of those visits (median of ${tasks.length})`, `${median(tasks).toFixed(0)} ms  ${list(tasks)}`);

  const paints = [];
  const contentful = [];
  const slowTasks = [];
  for (let i = 0; i < runs; i++) {
    const context = await newContext();
    const v = await visit(context, gzipServer.url, { cpu: 4, network: networks.slow4g });
    paints.push(v.paint);
    contentful.push(v.contentful);
    slowTasks.push(v.longest);
    await context.close();
  }
  row(`first paint, CPU 4x + Slow 4G, gzip (median of ${runs})`, `${median(paints).toFixed(0)} ms  ${list(paints)}`);
  row(`first contentful paint, the same (median of ${runs})`, `${median(contentful).toFixed(0)} ms  ${list(contentful)}`, '< 1800 ms');
  row(`  longest start-up task of those visits (median of ${runs})`, `${median(slowTasks).toFixed(0)} ms  ${list(slowTasks)}`);

  const local = [];
  for (let i = 0; i < runs; i++) {
    const context = await newContext();
    const v = await visit(context, server.url, { cpu: 4 });
    local.push(v.longest);
    await context.close();
  }
  row(`longest start-up task, CPU 4x, localhost (median of ${runs})`, `${median(local).toFixed(0)} ms  ${list(local)}`, '<= 50 ms');
}

// ---- first frame on localhost
{
  const cold = [];
  const warm = [];
  for (let i = 0; i < runs; i++) {
    const context = await newContext();
    const first = await visit(context, server.url);
    cold.push(first.first);
    await first.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await first.page.reload();
    await first.page.waitForFunction(() => window.digitfit.firstFrame !== null, null, { timeout: 60000 });
    warm.push(await first.page.evaluate(() => window.digitfit.firstFrame));
    await context.close();
  }
  row(`first frame, localhost, first visit (median of ${runs})`, `${median(cold).toFixed(0)} ms`, '');
  row(`first frame, localhost, repeat visit (median of ${runs})`, `${median(warm).toFixed(0)} ms`, '');
  console.log(`first-frame-ms=${median(cold).toFixed(0)}`);
}

// ---- idle
if (process.env.IDLE_ROUNDS !== '0') {
  // The game's screen and a static page take turns in the same browser, each alone in it, so that
  // what else the machine does weighs on both alike.
  const rounds = Number(process.env.IDLE_ROUNDS ?? 3);
  const context = await browser.newContext(phone);
  async function cpuOver(seconds) {
    const t0 = browserTicks();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    return ((browserTicks() - t0) / hz) * 1000; // ms of CPU
  }
  const staticCpu = [];
  const gameCpu = [];
  let framesIdle = 0;
  for (let round = 0; round < rounds; round++) {
    const still = await context.newPage();
    await still.setContent('<!doctype html><meta name="viewport" content="width=device-width"><title>static</title><h1>A static page</h1>');
    await new Promise((r) => setTimeout(r, 3000));
    staticCpu.push(await cpuOver(10));
    await still.close();

    const game = await Game.open(context, server.url);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await game.tap('title.play');
    await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
    // The start-up routines run out and the sound goes to sleep.
    await game.page.waitForFunction(() => window.digitfit.loop.paused && window.digitfit.loop.waitMillis < 0, null, { timeout: 30000 });
    await game.page.waitForFunction(() => Module.digitfitAudio.context === null || Module.digitfitAudio.context.state !== 'running', null, { timeout: 10000 });
    await new Promise((r) => setTimeout(r, 1000));
    const frames = (await game.loop()).frames;
    gameCpu.push(await cpuOver(10));
    framesIdle += (await game.loop()).frames - frames;
    await game.page.close();
  }
  await context.close();
  row(`idle 10 s, static page: CPU of the browser (median of ${rounds})`, `${median(staticCpu).toFixed(0)} ms  [${staticCpu.join(', ')}]`);
  row(`idle 10 s, game screen: CPU of the browser (median of ${rounds})`, `${median(gameCpu).toFixed(0)} ms  [${gameCpu.join(', ')}], ${framesIdle} frames`);
  // /proc counts in hundredths of a second: a static page's few ticks are kept at one at least.
  row('  ratio', `${(median(gameCpu) / Math.max(median(staticCpu), 10)).toFixed(2)}`, '<= 1.5');
}

await browser.close();
await browserServer.close();
await server.close();
await gzipServer.close();
const width = Math.max(...rows.map((r) => r[0].length));
for (const [what, value, goal] of rows) console.log(`${what.padEnd(width)}  ${value}${goal ? `   goal ${goal}` : ''}`);

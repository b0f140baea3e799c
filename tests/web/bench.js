// Benchmarks of the browser build, in Debian's chromium on a 390 x 844 phone at a pixel ratio of 3,
// each in one run beside its reference (scripts/bench-web.sh runs it beside the desktop game):
//   transfer   bytes on the wire (gzip) of everything the first visit loads, the offline copy included
//   first      navigation to the first frame on localhost, a first visit and a repeat visit
//   throttled  the same first visit with the CPU slowed 4x and DevTools' "Fast 4G" link
//   idle       CPU of all the browser's processes over 10 s on the game screen, beside a static page
//   made       level 301 made in the page, a slice at a time: PLAY to its board, the levels ahead made
//              while it shows, a daily puzzle; and the longest time the game's routines held the
//              page's thread in one turn meanwhile
//   node tests/web/bench.js [DIST]     RUNS sets the runs of each timing (default 5)
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumFlags, findChromium, phone } from './browser.js';
import { Game } from './game.js';
import { serve } from './server.js';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const dist = resolve(process.argv[2] ?? join(root, 'build-web/dist'));
const runs = Number(process.env.RUNS ?? 5);
// DevTools' "Fast 4G": 9 Mbit/s down and 1.5 up at 90% of their rate, 60 ms with its factor of 2.75.
const fast4g = { offline: false, latency: 165, downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (1.5e6 / 8) * 0.9 };

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

let sent = null; // path -> bytes, while a first visit is counted
const server = await serve(dist, {
  onSent: (path, bytes) => {
    if (sent) sent.set(path, (sent.get(path) ?? 0) + bytes);
  },
});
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

async function firstVisit({ throttle = false } = {}) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  if (throttle) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', fast4g);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  await page.goto(server.url);
  await page.waitForFunction(() => window.digitfit.firstFrame !== null, null, { timeout: 60000 });
  const first = await page.evaluate(() => window.digitfit.firstFrame);
  return { context, page, first };
}

const rows = [];
const row = (what, value, goal = '') => rows.push([what, value, goal]);

// ---- transfer
{
  sent = new Map();
  const { context, page } = await firstVisit();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await page.waitForTimeout(1000);
  const bytes = [...sent.entries()].sort((a, b) => b[1] - a[1]);
  sent = null;
  const total = bytes.reduce((s, [, b]) => s + b, 0);
  row('first visit, on the wire (gzip)', `${(total / 1024).toFixed(0)} KiB (${(total / 1000).toFixed(0)} kB)`, '<= 850 KB');
  row('  of which', bytes.map(([p, b]) => `${p.replace(/^\//, '') || '/'} ${(b / 1024).toFixed(1)}`).join(', '));
  await context.close();
}

// ---- first frame
{
  const cold = [];
  const warm = [];
  for (let i = 0; i < runs; i++) {
    const { context, page, first } = await firstVisit();
    cold.push(first);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await page.reload();
    await page.waitForFunction(() => window.digitfit.firstFrame !== null, null, { timeout: 60000 });
    warm.push(await page.evaluate(() => window.digitfit.firstFrame));
    await context.close();
  }
  row(`first frame, first visit (median of ${runs})`, `${median(cold).toFixed(0)} ms`, '');
  row(`first frame, repeat visit (median of ${runs})`, `${median(warm).toFixed(0)} ms`, '');
  console.log(`first-frame-ms=${median(cold).toFixed(0)}`);
  const slow = [];
  for (let i = 0; i < Math.min(runs, 3); i++) {
    const { context, first } = await firstVisit({ throttle: true });
    slow.push(first);
    await context.close();
  }
  row(`first frame, CPU 4x slower, Fast 4G (median of ${slow.length})`, `${median(slow).toFixed(0)} ms`, '< 2500 ms');
}

// ---- idle
{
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

// ---- made
{
  const context = await browser.newContext(phone);
  await context.addInitScript((text) => {
    if (localStorage.getItem('digitfit.store') === null) localStorage.setItem('digitfit.store', text);
  }, '# digitfit preferences\nCURRENT_LEVEL=300\nHOWTO_SEEN=1\nLEVEL_TIME_300=60000\n');
  const game = await Game.open(context, server.url);
  // The title makes the level that play goes on with while it shows; PLAY at once waits for it.
  const play = await game.rectOnScreen('title.play');
  const t0 = Date.now();
  await game.page.touchscreen.tap((play.x + play.w / 2) / play.ratio, (play.y + play.h / 2) / play.ratio);
  await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'level 301 shows', 120000);
  const shown = Date.now() - t0;
  await game.page.waitForFunction(() => window.digitfit.loop.paused, null, { timeout: 300000 });
  const ahead = Date.now() - t0;
  const longest = (await game.loop()).longestWork;
  for (let i = 0; i < 3 && (await game.state()).scene !== 'Title'; i++) {
    const { frames } = await game.loop();
    await game.page.goBack();
    await game.idle(frames);
  }
  await game.until((s) => s.scene === 'Title', 'back on the title');
  const t1 = Date.now();
  await game.tap('title.daily');
  await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the day\'s puzzle shows', 60000);
  const daily = Date.now() - t1;
  row('made: PLAY to the board of level 301 (made from nothing)', `${shown} ms`);
  row('made: until levels 302 and 303 are made too', `${ahead} ms`);
  row('made: DAILY to the day\'s puzzle', `${daily} ms`);
  const loop = await game.loop();
  row('made: longest slice of the background work', `${loop.longestAdvance.toFixed(1)} ms`, '<= 16 ms');
  row('made: longest turn of the game\'s routines (scene starts included)', `${loop.longestWork.toFixed(1)} ms (${longest.toFixed(1)} before the daily)`);
  await context.close();
}

await browser.close();
await browserServer.close();
await server.close();
const width = Math.max(...rows.map((r) => r[0].length));
for (const [what, value, goal] of rows) console.log(`${what.padEnd(width)}  ${value}${goal ? `   goal ${goal}` : ''}`);

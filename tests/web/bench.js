// Benchmarks of the browser build, in Debian's chromium on a 390 x 844 phone at a pixel ratio of 3,
// each in one run beside its reference (scripts/bench-web.sh runs it beside the desktop game):
//   transfer   bytes on the wire of everything a first visit loads, the offline copy included, from
//              a server that sends gzip only and from one that sends brotli where it can
//   start      with the CPU slowed 4x on DevTools' "Fast 4G" link: the first frame of a first visit
//              (cold cache) and of a repeat visit (the offline copy); on its "Slow 4G" link, served
//              gzipped: the first paint, beside a bare page of one line of text on the same link; the
//              longest task of the main thread while the game starts, from the long-task entries
//   first      navigation to the first frame on localhost, a first visit and a repeat visit
//   idle       CPU of all the browser's processes over 10 s on the game screen, beside a static page
//   made       level 301 made in the page, a slice at a time: PLAY to its board, the levels ahead made
//              while it shows, a daily puzzle; and the longest time the game's routines held the
//              page's thread in one turn meanwhile
//   taps       a tap's work on the main thread and its latency to the screen, beside a bare canvas
//              page, at CPU 1x and 6x (tests/web/tapbench.js; TAP_RATES sets the throttlings)
//   node tests/web/bench.js [DIST [REFERENCE_DIST]]     RUNS sets the runs of each timing (default 5), ROWS the parts
// With REFERENCE_DIST (another build, an older one say), every start row measures both builds,
// taking turns, and shows the reference's figure in brackets; the taps are timed on both too.
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumFlags, findChromium, networks, phone, recordLongTasks, throttle, untilPage } from './browser.js';
import { Game } from './game.js';
import { serve } from './server.js';
import { median, tapRows } from './tapbench.js';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const dist = resolve(process.argv[2] ?? join(root, 'build-web/dist'));
const reference = process.argv[3] ? resolve(process.argv[3]) : null;
const runs = Number(process.env.RUNS ?? 5);
// ROWS=start,first measures only those parts (transfer, start, first, idle, made, taps); all by default.
const measuring = (part) => !process.env.ROWS || process.env.ROWS.split(',').includes(part);

const list = (values) => `[${values.map((v) => v.toFixed(0)).join(', ')}]`;

let sent = null; // path -> bytes, while a first visit is counted
const onSent = (path, bytes) => {
  if (sent) sent.set(path, (sent.get(path) ?? 0) + bytes);
};
// Each build served twice: as it is, and by a server that sends gzip only.
async function site(folder) {
  return { brotli: await serve(folder, { onSent }), gzip: await serve(folder, { onSent, encodings: ['gzip'] }) };
}
const builds = [{ name: 'game', ...(await site(dist)) }];
if (reference) builds.push({ name: 'reference', ...(await site(reference)) });
const bareFolder = mkdtempSync(join(tmpdir(), 'digitfit-bare-'));
writeFileSync(join(bareFolder, 'index.html'), '<!doctype html><meta name="viewport" content="width=device-width"><title>bare</title><p>Digit Fit</p>');
const bare = await serve(bareFolder, { encodings: ['gzip'] });

const browserServer = await chromium.launchServer({ executablePath: findChromium(), args: chromiumFlags });
const browser = await chromium.connect(browserServer.wsEndpoint());
const browserPid = browserServer.process().pid;

// CPU time, in clock ticks, of the browser and every process under it.
function browserTicks() {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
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
const hz = 100; // USER_HZ on Linux

async function newContext() {
  const context = await browser.newContext(phone);
  await recordLongTasks(context);
  return context;
}

// A visit in a new tab of the context: the first frame (null for a page that is not the game), the
// first paints and the longest task of the main thread until then and a second after, in ms from the
// navigation's start.
async function visit(context, url, { cpu = 1, network = null, game = true } = {}) {
  const page = await context.newPage();
  const cdp = await throttle(page, { cpu, network });
  await page.goto(url);
  const done = game ? 'window.digitfit && window.digitfit.firstFrame !== null' : "performance.getEntriesByName('first-contentful-paint').length > 0";
  await untilPage(cdp, done, url);
  // The tasks that follow the first frame (the offline copy's registration, the ads' start) count too.
  await page.waitForTimeout(1000);
  const result = await page.evaluate(() => {
    const paint = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
    return {
      first: window.digitfit ? window.digitfit.firstFrame : null,
      paint: paint('first-paint'),
      contentful: paint('first-contentful-paint'),
      longest: Math.max(0, ...window.longTasks.map(([, d]) => d)),
    };
  });
  return { page, ...result };
}

async function untilOfflineCopy(page) {
  const version = await page.evaluate(() => window.digitfit.version);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  for (const end = Date.now() + 30000; !(await page.evaluate(async (v) => (await caches.keys()).includes('digitfit-' + v), version));)
    if (Date.now() > end) throw new Error('no offline copy');
    else await page.waitForTimeout(200);
}

const rows = [];
const row = (what, value, goal = '') => rows.push([what, value, goal]);
// Medians of the builds' figures, the game's first, the reference's in brackets.
const both = (figures, unit = ' ms', all = true) =>
  figures.map((f, i) => {
    const text = `${median(f).toFixed(0)}${unit}${all ? `  ${list(f)}` : ''}`;
    return i === 0 ? text : `(reference ${text})`;
  }).join('  ');
// Runs measure(build) RUNS times for each build, the builds taking turns.
async function taking(turns, measure) {
  const figures = builds.map(() => []);
  for (let i = 0; i < turns; i++) for (const [b, build] of builds.entries()) figures[b].push(...[await measure(build)].flat());
  return figures;
}

// ---- transfer
for (const [encoding, goal] of measuring('transfer') ? [['gzip', '<= 350 KB'], ['brotli', '<= 300 KB']] : []) {
  for (const build of builds) {
    sent = new Map();
    const context = await newContext();
    const { page } = await visit(context, build[encoding].url);
    await untilOfflineCopy(page);
    await page.waitForTimeout(1000);
    const bytes = [...sent.entries()].sort((a, b) => b[1] - a[1]);
    sent = null;
    const total = bytes.reduce((s, [, b]) => s + b, 0);
    const label = build.name === 'game' ? '' : ` ${build.name}`;
    row(`first visit${label}, on the wire (${encoding})`, `${(total / 1000).toFixed(0)} KB (${(total / 1024).toFixed(0)} KiB)`, label ? '' : goal);
    row('  by file (KB)', bytes.map(([p, b]) => `${p.replace(/^\//, '') || '/'} ${(b / 1000).toFixed(1)}`).join(', '));
    await context.close();
  }
}

// ---- start on a phone's link and CPU
if (measuring('start')) {
  const tasks = builds.map(() => []);
  const repeat = builds.map(() => []);
  const cold = await taking(runs, async (build) => {
    const context = await newContext();
    const first = await visit(context, build.brotli.url, { cpu: 4, network: networks.fast4g });
    await untilOfflineCopy(first.page);
    await first.page.close();
    const again = await visit(context, build.brotli.url, { cpu: 4, network: networks.fast4g });
    const b = builds.indexOf(build);
    repeat[b].push(again.first);
    tasks[b].push(first.longest, again.longest);
    await context.close();
    return first.first;
  });
  row(`first frame, cold cache, CPU 4x + Fast 4G (median of ${runs})`, both(cold), '<= 900 ms');
  row(`repeat visit (the offline copy), CPU 4x + Fast 4G (median of ${runs})`, both(repeat), '<= 350 ms');
  row(`  longest start-up task of those visits (median of ${2 * runs})`, both(tasks));

  const slowTasks = builds.map(() => []);
  const paints = builds.map(() => []);
  const contentful = await taking(runs, async (build) => {
    const context = await newContext();
    const v = await visit(context, build.gzip.url, { cpu: 4, network: networks.slow4g });
    const b = builds.indexOf(build);
    paints[b].push(v.paint);
    slowTasks[b].push(v.longest);
    await context.close();
    return v.contentful;
  });
  const bareContentful = [];
  for (let i = 0; i < runs; i++) {
    const context = await newContext();
    bareContentful.push((await visit(context, bare.url, { cpu: 4, network: networks.slow4g, game: false })).contentful);
    await context.close();
  }
  row(`first paint, CPU 4x + Slow 4G, gzip (median of ${runs})`, both(paints));
  row(`first contentful paint, the same (median of ${runs})`, both(contentful), '< 1800 ms');
  row(`  a bare page of one line, the same (median of ${runs})`, `${median(bareContentful).toFixed(0)} ms  ${list(bareContentful)}`);
  row(`  longest start-up task of those visits (median of ${runs})`, both(slowTasks));

  const local = await taking(runs, async (build) => {
    const context = await newContext();
    const v = await visit(context, build.brotli.url, { cpu: 4 });
    await context.close();
    return v.longest;
  });
  row(`longest start-up task, CPU 4x, localhost (median of ${runs})`, both(local), '<= 50 ms');
}

// ---- first frame on localhost
if (measuring('first')) {
  const warm = builds.map(() => []);
  const cold = await taking(runs, async (build) => {
    const context = await newContext();
    const first = await visit(context, build.brotli.url);
    await untilOfflineCopy(first.page);
    await first.page.reload();
    await first.page.waitForFunction(() => window.digitfit.firstFrame !== null, null, { timeout: 60000 });
    warm[builds.indexOf(build)].push(await first.page.evaluate(() => window.digitfit.firstFrame));
    await context.close();
    return first.first;
  });
  row(`first frame, localhost, first visit (median of ${runs})`, both(cold, ' ms', false));
  row(`first frame, localhost, repeat visit (median of ${runs})`, both(warm, ' ms', false));
  console.log(`first-frame-ms=${median(cold[0]).toFixed(0)}`);
}

// ---- idle
if (measuring('idle') && process.env.IDLE_ROUNDS !== '0') {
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

    const game = await Game.open(context, builds[0].brotli.url);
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
if (measuring('made')) {
  const context = await browser.newContext(phone);
  await context.addInitScript((text) => {
    if (localStorage.getItem('digitfit.store') === null) localStorage.setItem('digitfit.store', text);
  }, '# digitfit preferences\nCURRENT_LEVEL=300\nHOWTO_SEEN=1\nLEVEL_TIME_300=60000\n');
  const game = await Game.open(context, builds[0].brotli.url);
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

// ---- taps
if (measuring('taps')) await tapRows(browser, builds[0].brotli.url, row, {
  rates: (process.env.TAP_RATES ?? '1,6').split(',').map(Number),
  reference: builds[1]?.brotli.url ?? null,
});

await browser.close();
await browserServer.close();
for (const build of builds) {
  await build.brotli.close();
  await build.gzip.close();
}
await bare.close();
rmSync(bareFolder, { recursive: true, force: true });
const width = Math.max(...rows.map((r) => r[0].length));
for (const [what, value, goal] of rows) console.log(`${what.padEnd(width)}  ${value}${goal ? `   goal ${goal}` : ''}`);

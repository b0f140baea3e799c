// The cost of a tap in the browser build, beside a bare full-screen canvas page that paints the whole
// canvas again on every tap, in the same browser and at the same CPU throttling. Each tap is a
// finger's touch through DevTools, traced by the browser itself:
//   work      main-thread time of the page's own handling of the tap up to its frame drawn: the
//             touch's event handlers and the first frame callback after them (the game's code, or
//             the bare page's fill)
//   all       every main-thread task from the touch until its frame is drawn, the browser's own
//             style, paint and commit of the canvas included
//   painted   from the touch to the presentation of the frame that shows it (the browser's EventLatency)
//   on screen from the touch to the end of the display compositor's first swap after the tap's
//             picture was drawn (on the page, or by the painter's worker, whose frames the
//             browser's EventLatency does not wait for)
//   worker    where the painter draws in a worker: its task that replays the tap's frame, all its
//             tasks in the tap's time, and the time from the touch to the end of that frame's task
//   after     the frame callbacks that follow within the tap's time (an animation the tap set off)
// The game's taps: a cell that selects a slot, a number that goes into it, on the first level and on
// the last (the largest board), and a message dialog opened over the board and closed.
import { writeFileSync } from 'node:fs';
import { Game } from './game.js';
import { phone, throttle } from './browser.js';

const storeKey = 'digitfit.store';

export const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

// The trace's top-level slices of one thread, with those nested in them dropped.
export function outermost(events) {
  const sorted = [...events].sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const out = [];
  let end = -Infinity;
  for (const e of sorted) {
    if (e.ts >= end) {
      out.push(e);
      end = e.ts + e.dur;
    }
  }
  return out;
}

// Records the page's trace around a run of taps; tap(i) makes the i-th touch and its marks.
class TapTrace {
  constructor(cdp) {
    this.cdp = cdp;
    this.events = [];
    cdp.on('Tracing.dataCollected', (d) => this.events.push(...d.value));
  }

  async start() {
    this.events = [];
    await this.cdp.send('Tracing.start', {
      traceConfig: { includedCategories: ['devtools.timeline', 'toplevel', 'input', 'blink.user_timing', 'disabled-by-default-devtools.timeline', 'viz'] },
      transferMode: 'ReportEvents',
    });
  }

  async stop() {
    const done = new Promise((resolve) => this.cdp.once('Tracing.tracingComplete', resolve));
    await this.cdp.send('Tracing.end');
    await done;
    return this.events;
  }
}

// Per tap between the marks tap-N-begin and tap-N-end: { work, all, painted } in milliseconds.
export function tapsOf(events, inWorker = false) {
  const named = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
    events.some((m) => m.pid === e.pid && m.name.startsWith('tap-')));
  if (!named) throw new Error('no main thread of the page in the trace');
  const onMain = events.filter((e) => e.pid === named.pid && e.tid === named.tid && e.ph === 'X');
  const tasks = outermost(onMain.filter((e) => e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask'));
  const own = outermost(onMain.filter((e) => ['EventDispatch', 'FireAnimationFrame', 'TimerFire'].includes(e.name)));
  const marks = new Map();
  for (const e of events.filter((x) => x.pid === named.pid && x.name.startsWith('tap-'))) marks.set(e.name, e.ts);
  // The browser reports each touch's latency as a begin and an end, one after the other on one thread.
  const latencies = events.filter((e) => e.name === 'EventLatency' && (e.ph === 'b' || e.ph === 'e')).sort((x, y) => x.ts - y.ts);
  const painted = [];
  for (const [n, b] of latencies.entries()) {
    if (b.ph !== 'b' || b.args?.event_latency?.event_type !== 'TOUCH_RELEASED') continue;
    const e = latencies.slice(n + 1).find((x) => x.ph === 'e' && x.tid === b.tid && x.id2?.local === b.id2?.local);
    if (e) painted.push({ ts: b.ts, ms: (e.ts - b.ts) / 1000 });
  }
  // The page's painter's worker, where it draws there: its tasks.
  const workerThread = inWorker && events.find((e) => e.name === 'thread_name' && e.pid === named.pid && /^DedicatedWorker/.test(e.args.name));
  const workerTasks = workerThread
    ? outermost(events.filter((e) => e.pid === named.pid && e.tid === workerThread.tid && e.ph === 'X' &&
      (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask')))
    : [];
  // The display compositor's swaps: a picture reaches the screen at the end of the first after it was drawn.
  const swaps = events.filter((e) => e.name === 'Display::DrawAndSwap' && e.ph === 'X').sort((a, b) => a.ts - b.ts);
  const taps = [];
  for (let i = 0; marks.has(`tap-${i}-begin`); i++) {
    const begin = marks.get(`tap-${i}-begin`);
    const end = marks.get(`tap-${i}-end`);
    const inside = (e) => e.ts >= begin && e.ts < end;
    const input = own.filter((e) => inside(e) && e.name === 'EventDispatch');
    const frames = own.filter((e) => inside(e) && e.name === 'FireAnimationFrame');
    // Its frame: the first callback after the touch's last handler.
    const lastInput = input.length ? input[input.length - 1].ts : begin;
    const first = frames.find((e) => e.ts > lastInput);
    const drawn = first ? first.ts + first.dur : end;
    const sum = (list) => list.reduce((s, e) => s + e.dur, 0) / 1000;
    // The worker's frame: its first task after the page's frame began.
    const workerFrame = first ? workerTasks.find((e) => e.ts >= first.ts && e.ts < end) : undefined;
    const touched = input.length ? input[0].ts : begin;
    const picture = Math.max(drawn, workerFrame ? workerFrame.ts + workerFrame.dur : 0);
    const swap = swaps.find((e) => e.ts >= picture);
    taps.push({
      onScreen: swap && swap.ts < end ? (swap.ts + swap.dur - touched) / 1000 : NaN,
      worker: workerFrame ? workerFrame.dur / 1000 : NaN,
      workerAll: sum(workerTasks.filter(inside)),
      toWorker: workerFrame ? (workerFrame.ts + workerFrame.dur - touched) / 1000 : NaN,
      work: sum(input) + (first ? first.dur / 1000 : 0),
      input: sum(input),
      frame: first ? first.dur / 1000 : NaN,
      all: sum(tasks.filter((e) => inside(e) && e.ts < drawn)),
      painted: painted.find(inside)?.ms ?? NaN,
      after: sum(frames.filter((e) => e !== first && e.ts > lastInput)),
      afterFrames: frames.filter((e) => e !== first && e.ts > lastInput).length,
    });
  }
  return taps;
}

// A finger's touch at a point of the page, in CSS pixels, between the two marks of tap i; settle()
// resolves once the page has drawn it. The end mark waits a little past that, so that the frame's
// commit and presentation fall inside.
async function touch(page, cdp, i, x, y, settle) {
  await page.evaluate((n) => performance.mark(`tap-${n}-begin`), i);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settle();
  await page.evaluate((n) => performance.mark(`tap-${n}-end`), i);
}

// The bare page: a canvas over the whole screen at device pixels, painted whole in the frame after
// each touch, alternating two colours. With ?work, each frame also does a fixed piece of arithmetic,
// which tells how much slower the throttling makes this machine's main thread in fact.
const barePage = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1, user-scalable=no">
<style>html,body{margin:0;height:100%;overflow:hidden;touch-action:none}canvas{display:block;width:100%;height:100%}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const g = c.getContext('2d');
window.painted = 0;
window.fixedWork = 0;
const work = () => { let x = 0; for (let i = 0; i < window.fixedWork; i++) x = (x * 31 + i) | 0; return x; };
const paint = () => { work(); g.fillStyle = window.painted % 2 ? '#1e2a44' : '#2a1e44'; g.fillRect(0, 0, c.width, c.height); window.painted++; };
paint();
c.addEventListener('touchend', () => requestAnimationFrame(paint));
</script>`;
// Iterations of that arithmetic: a few milliseconds here, unthrottled.
const kFixedWork = 4e6;

// How long a tap is left to settle before the next, at that throttling.
const settleMillis = (rate) => 250 + 120 * rate;

export async function bareTaps(context, rate, count, fixedWork = 0) {
  const page = await context.newPage();
  await page.setContent(barePage);
  await page.evaluate((n) => { window.fixedWork = n; }, fixedWork);
  const cdp = await throttle(page, { cpu: rate });
  const trace = new TapTrace(cdp);
  await page.waitForTimeout(500);
  await trace.start();
  for (let i = 0; i < count; i++) {
    const before = await page.evaluate(() => window.painted);
    await touch(page, cdp, i, 100 + (i % 5) * 40, 300 + (i % 7) * 50, async () => {
      await page.waitForTimeout(settleMillis(rate));
      if ((await page.evaluate(() => window.painted)) === before) throw new Error('the bare page did not paint');
    });
  }
  const taps = tapsOf(await trace.stop());
  await page.close();
  return taps;
}

// The game's taps on the level with that index: { select: [...], place: [...], dialog: [...] }.
export async function gameTaps(context, url, rate, level, maxNumbers) {
  const game = await Game.open(context, url);
  await game.page.evaluate(([key, n]) => localStorage.setItem(key, `# digitfit preferences\nHOWTO_SEEN=1\nCURRENT_LEVEL=${n}\n`), [storeKey, level]);
  await game.reload();
  await game.tap('title.play');
  let state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
  // Past the ads' and the banner's start-up routines, and any notice shown over the board (the
  // storage's advice, say).
  await game.page.waitForTimeout(4500);
  await game.idle();
  for (let s = await game.state(); s.dialogs.alert.visible; s = await game.state()) await game.tap('alert.close');
  state = await game.until((s) => s.touch_allowed, 'the board takes touches');
  const cdp = await throttle(game.page, { cpu: rate });
  const trace = new TapTrace(cdp);
  const kinds = [];
  let i = 0;
  const tapWidget = async (widget, kind) => {
    const r = await game.rectOnScreen(widget);
    const { draws } = await game.loop();
    await touch(game.page, cdp, i++, (r.x + r.w / 2) / r.ratio, (r.y + r.h / 2) / r.ratio, () => game.page.waitForTimeout(settleMillis(rate)));
    kinds.push(kind);
    await game.idle();
    if ((await game.loop()).draws === draws) throw new Error(`${kind}: the game drew nothing after ${widget}`);
  };
  await trace.start();
  if (process.env.TAP_PROFILE) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
  }
  // A number with no slot selected: the message dialog over the board, then its close button.
  await tapWidget(`number ${state.numbers.find((n) => n.filled === '').digits}`, 'dialog');
  await tapWidget('alert.close', 'dialog');
  state = await game.until((s) => s.touch_allowed, 'the board takes touches');
  let placed = 0;
  for (let guard = 0; guard < 100 && placed < maxNumbers; guard++) {
    state = await game.until((s) => s.touch_allowed, 'the board takes touches');
    const index = state.numbers.findIndex((n) => n.filled === '');
    if (index < 0) break;
    const slot = state.numbers[index];
    let selected = false;
    // A second touch on a crossing cell switches to its other slot.
    for (const [row, col] of slot.cells.flatMap((c) => [c, c])) {
      // Past a double tap's time, so that a second touch on a cell is a tap of its own.
      await game.page.waitForTimeout(350);
      await tapWidget(`cell ${row} ${col}`, 'select');
      const now = await game.state();
      if (now.selected_idx === index) {
        selected = true;
        break;
      }
    }
    if (!selected) throw new Error(`slot ${index} cannot be selected`);
    await tapWidget(`number ${slot.digits}`, 'place');
    placed++;
  }
  if (process.env.TAP_PROFILE) writeFileSync(`${process.env.TAP_PROFILE}-${level}.cpuprofile`, JSON.stringify((await cdp.send('Profiler.stop')).profile));
  const events = await trace.stop();
  if (process.env.TAP_TRACE) writeFileSync(`${process.env.TAP_TRACE}-${level}.json`, JSON.stringify(events));
  if (process.env.TAP_TRACE) writeFileSync(`${process.env.TAP_TRACE}-${level}.kinds.json`, JSON.stringify(kinds));
  const inWorker = (await game.page.evaluate(() => window.digitfit.drawing)) === 'worker';
  const taps = tapsOf(events, inWorker);
  game.noErrors();
  await game.page.close();
  const byKind = { select: [], place: [], dialog: [] };
  taps.forEach((t, n) => byKind[kinds[n]].push(t));
  return byKind;
}

// The rows: for each throttling, the game's taps by kind beside the bare page's, and how much slower
// the throttled main thread is in fact (DevTools suspends it in slices, which a loaded machine
// stretches): the bare page's fixed arithmetic against its time unthrottled.
// With a reference build's address too, its taps are made in the same run, level after level in
// turn with the game's, and shown after the game's rows.
export async function tapRows(browser, url, row, { rates = [1, 6], levels = [0, 299], numbers = 4, bareCount = 12, reference = null } = {}) {
  const fmt = (v) => (Number.isFinite(v) ? v.toFixed(1) : '-');
  const signed = (v) => (Number.isFinite(v) && v >= 0 ? `+${fmt(v)}` : fmt(v));
  const m = (list, key) => median(list.map((t) => t[key]).filter(Number.isFinite));
  let fixedAt1 = NaN;
  for (const rate of [...new Set([1, ...rates])]) {
    const context = await browser.newContext(phone);
    const bare = await bareTaps(context, rate, bareCount);
    const fixed = m(await bareTaps(context, rate, bareCount / 2, kFixedWork), 'work') - m(bare, 'work');
    if (rate === 1) fixedAt1 = fixed;
    if (!rates.includes(rate)) {
      await context.close();
      continue;
    }
    const builds = [{ name: '', url, taps: { select: [], place: [], dialog: [] } }];
    if (reference) builds.push({ name: ', reference', url: reference, taps: { select: [], place: [], dialog: [] } });
    for (const level of levels) {
      for (const build of builds) {
        const taps = await gameTaps(context, build.url, rate, level, numbers);
        for (const kind of Object.keys(build.taps)) build.taps[kind].push(...taps[kind]);
      }
    }
    await context.close();
    const barePainted = m(bare, 'painted');
    row(`tap at CPU ${rate}x: bare canvas page (median of ${bare.length})`,
      `work ${fmt(m(bare, 'work'))} ms, all ${fmt(m(bare, 'all'))} ms, painted ${fmt(barePainted)} ms, on screen ${fmt(m(bare, 'onScreen'))} ms` +
      (rate === 1 ? '' : `; its fixed work takes ${fmt(fixed / fixedAt1)}x its time at 1x`));
    for (const build of builds) for (const kind of ['select', 'place', 'dialog']) {
      const list = build.taps[kind];
      const worst = Math.max(...list.map((t) => t.work));
      row(`tap at CPU ${rate}x: ${kind}${build.name} (median of ${list.length})`,
        `work ${fmt(m(list, 'work'))} ms (most ${fmt(worst)}; input ${fmt(m(list, 'input'))}, frame ${fmt(m(list, 'frame'))}), ` +
        `all ${fmt(m(list, 'all'))} ms, painted ${fmt(m(list, 'painted'))} ms, ${signed(m(list, 'painted') - barePainted)} ms on the bare page; ` +
        `on screen ${fmt(m(list, 'onScreen'))} ms, ${signed(m(list, 'onScreen') - m(bare, 'onScreen'))} on the bare page; ` +
        (list.some((t) => Number.isFinite(t.worker))
          ? `worker: its frame ${fmt(m(list, 'worker'))} ms (all its tasks ${fmt(m(list, 'workerAll'))}), touch to its frame drawn ${fmt(m(list, 'toWorker'))} ms; `
          : '') +
        `after it ${fmt(m(list, 'afterFrames'))} frames, ${fmt(m(list, 'after'))} ms`,
        rate === 6 && !build.name ? 'work <= 6 ms, painted <= +2 ms' : '');
    }
  }
}

// Run by itself: node tests/web/tapbench.js [DIST [REFERENCE_DIST]]   (TAP_RATES=1,6 and TAP_NUMBERS=4 pick the runs,
// FLAGS adds browser flags; TAP_TRACE=PREFIX keeps each level's trace and its taps' kinds, TAP_PROFILE=PREFIX a CPU profile)
if (import.meta.url === `file://${process.argv[1]}`) {
  const { resolve, join } = await import('node:path');
  const { fileURLToPath } = await import('node:url');
  const { launch } = await import('./browser.js');
  const { serve } = await import('./server.js');
  const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
  const server = await serve(resolve(process.argv[2] ?? join(root, 'build-web/dist')));
  const browser = await launch((process.env.FLAGS ?? '').split(' ').filter(Boolean));
  const rows = [];
  const referenceServer = process.argv[3] ? await serve(resolve(process.argv[3])) : null;
  await tapRows(browser, server.url, (...r) => rows.push(r), {
    rates: (process.env.TAP_RATES ?? '1,6').split(',').map(Number),
    numbers: Number(process.env.TAP_NUMBERS ?? 4),
    reference: referenceServer?.url ?? null,
  });
  await referenceServer?.close();
  await browser.close();
  await server.close();
  const width = Math.max(...rows.map((r) => r[0].length));
  for (const [what, value, goal] of rows) console.log(`${what.padEnd(width)}  ${value}${goal ? `   goal ${goal}` : ''}`);
}

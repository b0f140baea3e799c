// Where a start's main thread goes, at CPU 4x on DevTools' "Fast 4G" link: a first visit (cold
// cache) and a repeat visit (the offline copy) of each build, the builds taking turns, each visit
// traced. Per visit: the first frame, the main thread's busy time until it, and the tasks over 50 ms
// (the first frame's own task apart); with TRACE_TASKS=1 every task over 15 ms with what ran in it.
//   node tests/web/starttrace.js DIST [REFERENCE_DIST]     RUNS sets the rounds (default 3);
//   NETWORK=slow4g takes DevTools' "Slow 4G" link; TRACE_OUT=PREFIX keeps each visit's trace as
//   PREFIX-BUILD-VISIT-ROUND.json
import { writeFileSync } from 'node:fs';
import { chromium } from 'playwright-core';
import { chromiumFlags, findChromium, networks, phone, throttle, untilPage } from './browser.js';
import { serve } from './server.js';
import { median, outermost } from './tapbench.js';

const dists = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? 3);
const categories = ['devtools.timeline', 'toplevel', 'v8', 'blink.user_timing', 'loading', 'disabled-by-default-devtools.timeline'];
const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumFlags });

// The main thread's outermost tasks of the page's renderer, in ms from the navigation.
function tasksOf(events) {
  const start = events.find((e) => e.name === 'navigationStart')?.ts;
  if (start === undefined) throw new Error('no navigationStart in the trace');
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
    events.some((m) => m.pid === e.pid && m.name === 'ParseHTML'));
  const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X');
  const tasks = [];
  for (const e of outermost(onMain.filter((e) => e.name === 'ThreadControllerImpl::RunTask'))) {
    const end = e.ts + e.dur;
    const inner = onMain.filter((i) => i !== e && i.ts >= e.ts && i.ts + i.dur <= end && i.dur > 3000 && i.name !== 'ThreadControllerImpl::RunTask');
    tasks.push({ at: (e.ts - start) / 1000, ms: e.dur / 1000, what: [...new Set(inner.map((i) => `${i.name} ${(i.dur / 1000).toFixed(0)}`))].slice(0, 6).join(', ') });
  }
  return tasks;
}

async function visit(context, url, label) {
  const page = await context.newPage();
  const cdp = await throttle(page, { cpu: 4, network: networks[process.env.NETWORK ?? 'fast4g'] });
  await browser.startTracing(page, { categories });
  await page.goto(url);
  await untilPage(cdp, 'window.digitfit && window.digitfit.firstFrame !== null', url);
  await page.waitForTimeout(500);
  const trace = await browser.stopTracing();
  if (process.env.TRACE_OUT) writeFileSync(`${process.env.TRACE_OUT}-${label}.json`, trace);
  const first = (await cdp.send('Runtime.evaluate', { expression: 'window.digitfit.firstFrame', returnByValue: true })).result.value;
  const tasks = tasksOf(JSON.parse(trace.toString()).traceEvents);
  const before = tasks.filter((t) => t.at < first);
  const frame = before.at(-1);
  const long = before.filter((t) => t !== frame && t.ms > 50);
  if (process.env.TRACE_TASKS) for (const t of tasks.filter((t) => t.ms > 15)) console.log(`  ${label} @${t.at.toFixed(0)} ${t.ms.toFixed(0)} ms: ${t.what}`);
  return { page, first, busy: before.reduce((a, t) => a + t.ms, 0), long: long.map((t) => Math.round(t.ms)) };
}

const results = dists.map(() => ({ cold: [], repeat: [] }));
const servers = await Promise.all(dists.map((d) => serve(d)));
for (let round = 0; round < runs; round++) {
  for (const [b, server] of servers.entries()) {
    const context = await browser.newContext(phone);
    const cold = await visit(context, server.url, `${b}-cold-${round}`);
    const version = await cold.page.evaluate(() => window.digitfit.version);
    await cold.page.waitForFunction(async (v) => navigator.serviceWorker.controller !== null && (await caches.keys()).includes('digitfit-' + v), version, { timeout: 30000, polling: 200 });
    await cold.page.close();
    const repeat = await visit(context, server.url, `${b}-repeat-${round}`);
    results[b].cold.push(cold);
    results[b].repeat.push(repeat);
    await context.close();
  }
}
for (const [b, dist] of dists.entries()) {
  for (const kind of ['cold', 'repeat']) {
    const r = results[b][kind];
    console.log(`${dist} ${kind}: first frame ${median(r.map((v) => v.first)).toFixed(0)} ms, main thread busy before it ` +
      `${median(r.map((v) => v.busy)).toFixed(0)} ms, tasks over 50 ms before it (its own apart) ${r.map((v) => `[${v.long.join(' ')}]`).join(' ')}`);
  }
}
await browser.close();
for (const s of servers) await s.close();

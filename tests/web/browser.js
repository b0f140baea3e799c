// Debian's chromium for the browser tests and benchmarks, through playwright-core (which brings no
// browser of its own), with a phone's screen.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// CHROMIUM names the browser; else chromium on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  throw new Error("no chromium on PATH: install Debian's chromium or set CHROMIUM");
}

// Without the background-networking flags chromium keeps calling out of a closed network.
export const chromiumFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

export function launch(extraFlags = []) {
  return chromium.launch({ executablePath: findChromium(), args: [...chromiumFlags, ...extraFlags] });
}

// A 390 x 844 phone at a pixel ratio of 3, by touch.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// DevTools' network presets: "Fast 4G" (9 Mbit/s down, 1.5 up, 60 ms) and "Slow 4G" (1.6 Mbit/s down,
// 750 kbit/s up, 150 ms), each at 90% of its rate and with its latency factor (2.75, 3.75).
export const networks = {
  fast4g: { offline: false, latency: 60 * 2.75, downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (1.5e6 / 8) * 0.9 },
  slow4g: { offline: false, latency: 150 * 3.75, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9 },
};

// Slows the page as DevTools does: its CPU `cpu` times, its link to one of `networks`.
export async function throttle(page, { cpu = 1, network = null } = {}) {
  const cdp = await page.context().newCDPSession(page);
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  if (cpu !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  return cdp;
}

// Before any script of the page: the main thread's long tasks (start, duration), as the browser
// reports them, in window.longTasks.
export async function recordLongTasks(context) {
  await context.addInitScript(() => {
    window.longTasks = [];
    try {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]);
      }).observe({ type: 'longtask', buffered: true });
    } catch {}
  });
}

// Waits, through DevTools, until the page's own expression holds: playwright's waits first evaluate
// its own script of some hundred KB in the page, a task of 80-100 ms at CPU 4x in the middle of a start.
export async function untilPage(cdp, expression, what, timeout = 60000) {
  const waited = await cdp.send('Runtime.evaluate', {
    awaitPromise: true,
    expression: `new Promise((resolve, reject) => { const end = Date.now() + ${timeout}; (function check() { if (${expression}) resolve(); else if (Date.now() > end) reject(new Error('timed out')); else setTimeout(check, 50); })(); })`,
  });
  if (waited.exceptionDetails) throw new Error(`${what}: ${waited.exceptionDetails.exception?.description ?? waited.exceptionDetails.text}`);
}

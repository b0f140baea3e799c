// The web toolchain's smoke program (tools/websmoke) on a phone-sized page in Debian's chromium:
// it draws the whole canvas at device pixels with WebGL and without, a touch or a click counts once,
// the main loop sleeps while idle, and IDBFS keeps the tap count across a reload.
//   SMOKE_DIR   the built program (default build-web/websmoke)
//   CHROMIUM    the browser (default: chromium on PATH)
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, phone } from './browser.js';
import { decodePng } from './png.js';
import { serve } from './server.js';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const smokeDir = resolve(process.env.SMOKE_DIR ?? join(root, 'build-web/websmoke'));

const background = [24, 32, 58];
const colours = [[220, 40, 40], [40, 200, 60], [40, 90, 230]];

let server;
before(async () => {
  server = await serve(smokeDir);
});
after(async () => {
  await server?.close();
});

async function openPhone(browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  return { context, page, errors };
}

// Resolves once the program has read its save folder and drawn, and its loop has gone to sleep.
async function settled(page, condition = 'true') {
  await page.waitForFunction(`window.smoke && window.smoke.loaded && window.smoke.draws > 0 && window.smoke.paused && (${condition})`,
    null, { timeout: 15000 });
  return page.evaluate(() => ({ ...window.smoke }));
}

async function screen(page) {
  return decodePng(await page.screenshot());
}

function assertColour(actual, expected, where) {
  const far = actual.some((v, i) => Math.abs(v - expected[i]) > 6);
  assert.ok(!far, `${where}: ${actual} is not ${expected}`);
}

function whitePixels(image, x0, y0, x1, y1) {
  let count = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      if (image.pixel(x, y).every((v) => v > 230)) count++;
    }
  }
  return count;
}

const renderers = [
  { name: 'with WebGL', flags: [], renderer: 'opengles2' },
  { name: 'without WebGL', flags: ['--disable-webgl'], renderer: 'software' },
];

for (const { name, flags, renderer } of renderers) {
  describe(`the smoke page ${name}`, () => {
    let browser;
    before(async () => {
      browser = await launch(flags);
    });
    after(async () => {
      await browser?.close();
    });

    test('draws the whole canvas at device pixels, and each touch or click changes the colour once', { timeout: 60000 }, async () => {
      const { page, errors, context } = await openPhone(browser);
      await page.goto(server.url);
      let state = await settled(page);
      assert.equal(state.renderer, renderer);
      assert.deepEqual([state.width, state.height], [1170, 2532]);
      assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [1170, 2532]);

      let image = await screen(page);
      assert.deepEqual([image.width, image.height], [1170, 2532]);
      assertColour(image.pixel(585, 1266), colours[0], 'the rectangle');
      // The far corners too: a renderer that fills only part of the canvas leaves them black.
      assertColour(image.pixel(4, 4), background, 'the top-left corner');
      assertColour(image.pixel(1165, 2527), background, 'the bottom-right corner');
      // Two lines of white text above the rectangle, 28 CSS pixels tall: rasterised at device pixels.
      assert.ok(whitePixels(image, 0, 500, 1170, 844) > 2000, 'the text shows above the rectangle');

      // Asleep while idle: the loop does not run at all.
      const frames = state.frames;
      await page.waitForTimeout(400);
      assert.equal(await page.evaluate(() => window.smoke.frames), frames);

      await page.touchscreen.tap(195, 422);
      state = await settled(page, 'window.smoke.taps === 1');
      assert.ok(state.frames > frames, 'a touch wakes the loop');
      // SDL reports the finger and a mouse press it makes from it; the browser's own emulated mouse
      // events do not arrive, so counting fingers and non-touch presses counts each touch once.
      assert.equal(state.fingerDowns, 1);
      assert.equal(state.touchMouseDowns, 1);
      assert.equal(state.mouseDowns, 0);
      image = await screen(page);
      assertColour(image.pixel(585, 1266), colours[1], 'the rectangle after a touch');

      await page.mouse.click(195, 422);
      state = await settled(page, 'window.smoke.taps === 2');
      assert.deepEqual([state.fingerDowns, state.mouseDowns], [1, 1]);
      image = await screen(page);
      assertColour(image.pixel(585, 1266), colours[2], 'the rectangle after a click');

      assert.deepEqual(errors, []);
      await context.close();
    });
  });
}

describe('the smoke page\'s save folder', () => {
  let browser;
  before(async () => {
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
  });

  test('keeps the tap count in IndexedDB across a reload', { timeout: 60000 }, async () => {
    const { page, errors, context } = await openPhone(browser);
    await page.goto(server.url);
    assert.equal((await settled(page)).taps, 0);
    for (let i = 0; i < 3; i++) await page.touchscreen.tap(195, 422);
    await settled(page, 'window.smoke.taps === 3 && window.smoke.saves > 0 && !Module.smokeSync.busy');

    await page.reload();
    const state = await settled(page);
    assert.equal(state.taps, 3);
    assert.equal(state.saveErrors, 0);
    const image = await screen(page);
    assertColour(image.pixel(585, 1266), colours[0], 'the rectangle after the reload');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

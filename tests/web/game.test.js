// The browser build (build-web/dist) in Debian's chromium on a 390 x 844 phone at a pixel ratio of 3,
// by touch: what the player sees, at device pixels and with or without WebGL; a tap counts once;
// progress kept across reloads, by one tab only; offline after one visit and a new build on the next;
// the back gesture; sound unlocked by the first touch; the store page opened from the touch; the
// first level's guide and the zoom by two fingers.
//   WEB_DIST    the built folder (default build-web/dist)
//   CHROMIUM    the browser (default: chromium on PATH)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, phone } from './browser.js';
import { Game, assertColour, near } from './game.js';
import { serve } from './server.js';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const dist = resolve(process.env.WEB_DIST ?? join(root, 'build-web/dist'));
const storeKey = 'digitfit.store';
// The headless game, to compare answers with: SIM names it, else the desktop build's (scripts/test.sh).
const sim = resolve(process.env.SIM ?? join(root, 'build/src/apps/sim/digitfit-sim'));

let server;
before(async () => {
  server = await serve(dist);
});
after(async () => {
  await server?.close();
});

function withBrowser(flags = []) {
  const holder = {};
  before(async () => {
    holder.browser = await launch(flags);
  });
  after(async () => {
    await holder.browser?.close();
  });
  return holder;
}

// The share of pixels along the row through the rectangle's middle that are the strike-through mark's red.
function redAcross(image, r) {
  let red = 0;
  let all = 0;
  const y = Math.round(r.y + r.h / 2);
  for (let x = Math.ceil(r.x); x < r.x + r.w; x++, all++) {
    const [cr, cg, cb] = image.pixel(x, y);
    if (cr > 200 && cg < 140 && cb < 140) red++;
  }
  return red / all;
}

// The first level's guide seen: a test about something else plays from the title without it. A
// context's pages start from a store that says so (a store already there is left as it is).
async function guideSeen(context) {
  await context.addInitScript((key) => {
    if (localStorage.getItem(key) === null) localStorage.setItem(key, '# digitfit preferences\nHOWTO_SEEN=1\n');
  }, storeKey);
}

// Two fingers on the page, in CSS pixels: put down at `from`, moved to `to`, lifted.
async function pinch(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const points = (ps) => ps.map(([x, y], id) => ({ x, y, id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(to) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A point of a cell clear of its digit: a quarter of the way in from its top left corner.
function cellBackground(image, r) {
  return image.pixel(r.x + r.w / 4, r.y + r.h / 4);
}

// The game paints with the canvas's 2D drawing, which the browser has with or without WebGL.
for (const { name, flags } of [
  { name: 'with WebGL', flags: [] },
  { name: 'without WebGL', flags: ['--disable-webgl'] },
]) {
  describe(`the game ${name}`, () => {
    const holder = withBrowser(flags);

    test('the title fills the phone\'s screen; Play, a cell and a number, each touched once, show the slot green and the number struck through', { timeout: 90000 }, async () => {
      const context = await holder.browser.newContext(phone);
      await guideSeen(context);
      const game = await Game.open(context, server.url);
      assert.ok((await game.query('log')).log.includes('renderer: canvas'));
      let state = await game.state();
      assert.equal(state.scene, 'Title');

      // The canvas is the viewport, in device pixels: no band at any edge, the title's own background
      // in every corner.
      const layout = await game.layout();
      assert.deepEqual([layout.width, layout.height], [1170, 2532]);
      assert.deepEqual([layout.rect.width, layout.rect.height], [390, 844]);
      let image = await game.screen();
      assert.deepEqual([image.width, image.height], [1170, 2532]);
      const background = image.pixel(585, 40);
      for (const [x, y] of [[2, 2], [1167, 2], [2, 2529], [1167, 2529]]) assertColour(image.pixel(x, y), background, `corner ${x},${y}`, 2);
      const play = await game.rectOnScreen('title.play');
      const green = image.pixel(play.x + 8, play.y + 8);
      assert.ok(green[1] > green[0] + 60 && green[1] > green[2] + 40, `Play is green: ${green}`);
      let white = 0;
      for (let x = play.x; x < play.x + play.w; x += 2) if (image.pixel(x, play.y + play.h / 2).every((v) => v > 230)) white++;
      assert.ok(white > 20, 'PLAY is written on the button');

      // Asleep while nothing changes and nothing is due (the ads' start-up routines have run out): the
      // browser loop does not turn at all.
      await game.page.waitForFunction(() => window.digitfit.loop.paused && window.digitfit.loop.waitMillis < 0, null, { timeout: 10000 });
      const { frames } = await game.loop();
      await game.page.waitForTimeout(1000);
      assert.equal((await game.loop()).frames, frames, 'no frames while idle');

      await game.tap('title.play');
      state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
      assert.equal(state.clicks, 1, 'Play touched once clicks once');

      // A cell where two open slots cross: one touch selects one of them, a second switches to the
      // other. A touch counted twice would select and switch at once.
      const open = state.numbers.map((n, i) => ({ ...n, i })).filter((n) => n.filled === '');
      let crossing;
      for (const a of open)
        for (const b of open)
          if (a.dir === 'HOR' && b.dir === 'VER')
            for (const cell of a.cells) if (b.cells.some((c) => c[0] === cell[0] && c[1] === cell[1])) crossing ??= { a, b, cell };
      assert.ok(crossing, 'the first level has two open slots that cross');
      const cellName = `cell ${crossing.cell[0]} ${crossing.cell[1]}`;
      await game.tap(cellName);
      const first = (await game.state()).selected_idx;
      assert.ok([crossing.a.i, crossing.b.i].includes(first), `a touch selects a slot through the cell (${first})`);
      assert.equal((await game.state()).zoom, 1, 'a touch counted twice would be a double tap, which zooms');
      // The second touch after a look at the first one's slot, past the time of a double tap.
      await game.page.waitForTimeout(400);
      await game.tap(cellName);
      assert.equal((await game.state()).zoom, 1, 'two touches a while apart are two taps');
      const second = (await game.state()).selected_idx;
      assert.equal(second, first === crossing.a.i ? crossing.b.i : crossing.a.i, 'a second touch switches to the crossing slot');

      const slot = state.numbers[second];
      await game.tap(`number ${slot.digits}`);
      state = await game.state();
      assert.equal(state.numbers[second].filled, slot.digits);
      assert.equal(state.clicks, 1);
      image = await game.screen();
      for (const [row, col] of slot.cells) {
        const expected = state.board.cells[row][col].bg.slice(0, 3);
        assert.ok(expected[1] > 200 && expected[0] < 100, `the placed slot's cells are green in the state: ${expected}`);
        assertColour(cellBackground(image, await game.rectOnScreen(`cell ${row} ${col}`)), expected, `cell ${row} ${col}`);
      }
      const chip = state.panel.flat().find((p) => p.text === slot.digits);
      assert.ok(chip.mark, 'the placed number is marked in the state');
      assert.ok(redAcross(image, await game.rectOnScreen(`number ${slot.digits}`)) > 0.5, 'the placed number is struck through');
      const other = open.find((n) => n.i !== second && n.digits.length === slot.digits.length) ?? open.find((n) => n.i !== second);
      assert.ok(redAcross(image, await game.rectOnScreen(`number ${other.digits}`)) < 0.05, 'a number not placed is not');

      game.noErrors();
      await context.close();
    });
  });
}

// A frame paints only what changed: after each step of a game, the canvas is read, the whole picture
// is painted again (window.Module._digitfit_redraw) and read again, and the two must be the same to
// the last pixel. Steps: cells, a number placed, a message over the board, a hint and its flash, the
// panel scrolled, the board zoomed by two fingers, the settings dialog.
for (const { name, flags } of [
  { name: 'with WebGL', flags: [] },
  { name: 'without WebGL', flags: ['--disable-webgl'] },
]) {
  describe(`the picture painted by parts ${name}`, () => {
    const holder = withBrowser(flags);

    test('is the picture painted whole, after every step of a game', { timeout: 120000 }, async () => {
      const context = await holder.browser.newContext(phone);
      await context.addInitScript((key) => {
        if (localStorage.getItem(key) === null) localStorage.setItem(key, '# digitfit preferences\nHOWTO_SEEN=1\nTOTAL_COIN=1000\n');
      }, storeKey);
      const game = await Game.open(context, server.url);
      // The canvas as the steps left it, then painted whole: the pixels that differ, and the first.
      const compare = async (step) => {
        // A routine due in the moment between the two readings would change the picture itself.
        await game.page.waitForFunction(() => window.digitfit.loop.paused && (window.digitfit.loop.waitMillis < 0 || window.digitfit.loop.waitMillis > 800), null, { timeout: 10000 });
        const painted = (await game.loop()).painted;
        const result = await game.page.evaluate(async () => {
          const c = Module.canvas;
          const g = c.getContext('2d');
          const before = g.getImageData(0, 0, c.width, c.height).data;
          const draws = window.digitfit.loop.draws;
          Module._digitfit_redraw();
          while (window.digitfit.loop.draws === draws || !window.digitfit.loop.paused) await new Promise((r) => requestAnimationFrame(r));
          const after = g.getImageData(0, 0, c.width, c.height).data;
          let differ = 0;
          let first = -1;
          for (let i = 0; i < before.length; i += 4)
            if (before[i] !== after[i] || before[i + 1] !== after[i + 1] || before[i + 2] !== after[i + 2]) {
              if (differ++ === 0) first = i / 4;
            }
          return { differ, first: first < 0 ? null : [first % c.width, Math.floor(first / c.width)], whole: window.digitfit.loop.painted };
        });
        assert.equal(result.whole, 1, `${step}: the redraw paints every pixel`);
        assert.equal(result.differ, 0, `${step}: ${result.differ} pixels differ from the picture painted whole, the first at ${result.first}`);
        return painted;
      };

      await compare('the title');
      await game.tap('title.play');
      let state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
      await game.page.waitForTimeout(4500); // the banner comes after 4 s
      await game.idle();
      await compare('the board');
      // A number with no slot selected: the message, over the board, then closed.
      await game.tap(`number ${state.numbers.find((n) => n.filled === '').digits}`);
      assert.equal((await game.state()).dialogs.alert.visible, true);
      await compare('the message over the board');
      await game.tap('alert.close');
      await compare('the message closed');
      const slot = state.numbers.findIndex((n) => n.filled === '');
      await game.selectSlot(slot);
      const cellShare = await compare('a slot selected');
      assert.ok(cellShare > 0 && cellShare < 0.5, `a tap on a cell paints a part of the canvas: ${cellShare}`);
      await game.tap(`number ${state.numbers[slot].digits}`);
      await compare('a number placed');
      await game.tap('hud.hint');
      await compare('the hint offered');
      await game.tap('suggestion.ok');
      await game.page.waitForTimeout(200);
      await compare('the hint and its flash');
      await game.until((s) => s.touch_allowed, 'the flash ends', 10000);
      await compare('the flash over');
      // The panel dragged by a finger.
      const panel = await game.rectOnScreen('panel');
      const [py, px0, px1] = [(panel.y + panel.h / 2) / panel.ratio, (panel.x + panel.w * 0.8) / panel.ratio, (panel.x + panel.w * 0.2) / panel.ratio];
      const cdp = await context.newCDPSession(game.page);
      const { frames } = await game.loop();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: px0, y: py }] });
      for (let i = 1; i <= 4; i++) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: px0 + ((px1 - px0) * i) / 4, y: py }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await game.idle(frames);
      await compare('the panel scrolled');
      const cell = await game.rectOnScreen('cell 6 6');
      const [x, y] = [(cell.x + cell.w / 2) / cell.ratio, (cell.y + cell.h / 2) / cell.ratio];
      const before = (await game.loop()).frames;
      await pinch(game.page, [[x - 20, y], [x + 20, y]], [[x - 70, y], [x + 70, y]]);
      await game.idle(before);
      assert.ok((await game.state()).zoom > 1, 'the board zoomed');
      await compare('the board zoomed');
      await game.tap('hud.settings');
      await compare('the settings dialog');
      await game.tap('settings.close');
      await compare('the settings dialog closed');
      game.noErrors();
      await context.close();
    });
  });
}

describe('the picture at device pixels', () => {
  // The canvas can be read back, so what the screen shows is compared with what
  // the game drew: one pixel of the picture to one pixel of the screen, text included.
  const holder = withBrowser(['--disable-webgl']);
  for (const { ratio, viewport } of [
    { ratio: 3, viewport: { width: 390, height: 844 } },
    { ratio: 2.625, viewport: { width: 412, height: 915 } },
  ]) {
    test(`at a pixel ratio of ${ratio} the screen shows the canvas one to one, also turned on its side`, { timeout: 60000 }, async () => {
      const context = await holder.browser.newContext({ ...phone, viewport, deviceScaleFactor: ratio });
      const game = await Game.open(context, server.url);
      for (const turned of [false, true]) {
        if (turned) {
          const { frames } = await game.loop();
          await game.page.setViewportSize({ width: viewport.height, height: viewport.width });
          await game.idle(frames);
        }
        const view = turned ? { width: viewport.height, height: viewport.width } : viewport;
        const layout = await game.layout();
        assert.deepEqual([layout.width, layout.height], [Math.round(view.width * ratio), Math.round(view.height * ratio)]);
        const image = await game.screen();
        assert.deepEqual([image.width, image.height], [layout.width, layout.height]);
        // Every third pixel of every third row of the canvas, as RGB bytes.
        const drawn = Buffer.from(await game.page.evaluate(() => {
          const c = Module.canvas;
          const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          let text = '';
          for (let y = 0; y < c.height; y += 3)
            for (let x = 0; x < c.width; x += 3) {
              const i = (y * c.width + x) * 4;
              text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
            }
          return btoa(text);
        }), 'base64');
        let differ = 0;
        let count = 0;
        for (let y = 0; y < image.height; y += 3) {
          for (let x = 0; x < image.width; x += 3, count++) {
            const i = count * 3;
            if (!near(image.pixel(x, y), [drawn[i], drawn[i + 1], drawn[i + 2]], 2)) differ++;
          }
        }
        assert.ok(differ / count < 0.001, `${(100 * differ / count).toFixed(2)}% of the screen differs from the canvas`);
        // The whole game shows: Play inside the screen, the canvas's bands (sideways) at its sides.
        const play = await game.rectOnScreen('title.play');
        assert.ok(play.x > 0 && play.y > 0 && play.x + play.w < image.width && play.y + play.h < image.height, 'Play is on the screen');
        if (turned) assert.ok(layout.offsetX > 0 && layout.offsetY < 1, 'sideways, the canvas keeps its full height between bands');
        else assert.ok(layout.offsetX < 1 && layout.offsetY < 1, 'upright, no bands');
      }
      game.noErrors();
      await context.close();
    });
  }
});

describe('progress', () => {
  const holder = withBrowser();

  test('a finished level stores the next one, still there after a reload; a second tab saves nothing', { timeout: 120000 }, async () => {
    const context = await holder.browser.newContext(phone);
    await guideSeen(context);
    const game = await Game.open(context, server.url);
    assert.equal(await game.page.evaluate(() => window.digitfit.storeLock), 'held');
    // A second tab of the game, open from the start: it keeps its hands off the store, and says so.
    const second = await Game.open(context, server.url);
    await second.page.waitForFunction(() => window.digitfit.storeLock !== 'pending');
    assert.equal(await second.page.evaluate(() => window.digitfit.storeLock), 'elsewhere');

    await game.tap('title.play');
    // The last number comes after a quiet spell, in which the browser loop slept: the touch is
    // handled at the time it arrived, so the 2 s that the level-completed dialog waits start then.
    let touched = 0;
    await game.solveLevel(async () => {
      await game.page.waitForTimeout(3000);
      touched = Date.now();
    });
    assert.equal((await game.state()).dialogs.success.visible, false, 'the dialog waits');
    let state = await game.until((s) => s.dialogs.success.visible, 'the level-completed dialog shows');
    assert.ok(Date.now() - touched > 1800, `the dialog came ${Date.now() - touched} ms after the touch`);
    state = await game.until((s) => s.prefs.CURRENT_LEVEL === 1, 'the next level is stored');
    const stored = await game.page.evaluate((key) => localStorage.getItem(key), storeKey);
    assert.match(stored, /^CURRENT_LEVEL=1$/m);

    // The second tab plays on its own copy (a number touched with no slot selected saves the message
    // it shows) and writes nothing over the first tab's progress.
    await second.tap('title.play');
    let other = await second.until((s) => s.scene === 'GameScene' && s.dialogs.alert.visible, 'the second tab says the game is open');
    assert.equal(other.dialogs.alert.text, 'THE GAME IS ALREADY OPEN. PROGRESS IN THIS COPY WILL NOT BE SAVED.');
    await second.tap('alert.close');
    other = await second.until((s) => s.touch_allowed && !s.dialogs.alert.visible, 'the second tab shows the board');
    await second.tap(`number ${other.numbers.find((n) => !n.given).digits}`);
    await second.until((s) => s.dialogs.alert.visible, 'the second tab shows its message');
    assert.equal(await second.page.evaluate((key) => localStorage.getItem(key), storeKey), stored);
    assert.ok((await second.query('log')).log.some((l) => l.includes('open in another tab')));
    second.noErrors();
    await second.page.close();

    await game.reload();
    state = await game.state();
    assert.equal(state.prefs.CURRENT_LEVEL, 1, 'the next level is still stored after a reload');
    assert.equal(await game.page.evaluate(() => window.digitfit.storeLock), 'held', 'the reloaded tab writes again');
    await game.tap('title.play');
    state = await game.until((s) => s.scene === 'GameScene', 'the board shows');
    assert.equal(state.level_title, 'LEVEL 2');
    game.noErrors();
    await context.close();
  });

  test('a store that cannot be written is told once, logged once, and the game goes on', { timeout: 60000 }, async () => {
    const context = await holder.browser.newContext(phone);
    await guideSeen(context); // the one write before storage refuses them all
    // Storage that refuses every write, as a full quota or some private modes do.
    await context.addInitScript(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException('the quota is full', 'QuotaExceededError');
      };
    });
    const game = await Game.open(context, server.url);
    await game.tap('title.play');
    const state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
    // A number touched with no slot selected shows a message and saves; each save fails.
    const told = [];
    for (const n of state.numbers.filter((x) => !x.given).slice(0, 2)) {
      await game.tap(`number ${n.digits}`);
      for (let s = await game.state(); s.dialogs.alert.visible; s = await game.state()) {
        told.push(s.dialogs.alert.text);
        await game.tap('alert.close');
      }
    }
    assert.equal(told.filter((t) => t === 'PROGRESS COULD NOT BE SAVED.').length, 1, `told once: ${JSON.stringify(told)}`);
    const log = (await game.query('log')).log.filter((l) => l.includes('could not be saved'));
    assert.equal(log.length, 1, `one line for the failed saves: ${log}`);
    assert.match(log[0], /QuotaExceededError/);
    assert.deepEqual(game.errors, [`digitfit: ${log[0]}`], 'the one error the page shows is that line');
    assert.equal((await game.state()).scene, 'GameScene', 'the game goes on');
    await context.close();
  });
});

describe('offline', () => {
  const holder = withBrowser();

  test('after one visit the game starts and plays with the network off, and a new build replaces the copy on the next visit', { timeout: 120000 }, async () => {
    // A copy of the build, so that a new one can be made of it.
    const site = mkdtempSync(join(tmpdir(), 'digitfit-site-'));
    cpSync(dist, site, { recursive: true });
    const local = await serve(site);
    try {
      const context = await holder.browser.newContext(phone);
      await guideSeen(context);
      const game = await Game.open(context, local.url);
      const version = await game.page.evaluate(() => window.digitfit.version);
      await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
      await game.page.waitForFunction(async (v) => (await caches.keys()).includes('digitfit-' + v), version, { timeout: 20000 });

      await context.setOffline(true);
      await game.reload();
      await game.tap('title.play');
      let state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows offline');
      const n = state.numbers.find((x) => !x.given);
      await game.selectSlot(state.numbers.indexOf(n));
      await game.tap(`number ${n.digits}`);
      state = await game.state();
      assert.equal(state.numbers.find((x) => x.digits === n.digits).filled, n.digits, 'a number is placed offline');
      // Another address of the same page (another seed) also starts offline.
      await game.goto(local.url + '?seed=7');
      await context.setOffline(false);

      // A new build: other bytes, so another version.
      const next = 'f'.repeat(version.length);
      for (const file of ['index.html', 'shell.js', 'sw.js']) {
        const path = join(site, file);
        writeFileSync(path, readFileSync(path, 'utf8').replaceAll(version, next));
      }
      await game.goto(local.url);
      assert.equal(await game.page.evaluate(() => window.digitfit.version), next, 'the next visit runs the new build');
      await game.page.waitForFunction(async (v) => {
        const keys = (await caches.keys()).filter((k) => k.startsWith('digitfit-'));
        return keys.length === 1 && keys[0] === 'digitfit-' + v;
      }, next, { timeout: 20000 });
      game.noErrors();
      await context.close();
    } finally {
      await local.close();
      rmSync(site, { recursive: true, force: true });
    }
  });
});

describe('comfort on the phone', () => {
  const holder = withBrowser();

  test('the first play of level 1 shows the guide once; two fingers zoom the board and tap nothing', { timeout: 90000 }, async () => {
    const context = await holder.browser.newContext(phone);
    const game = await Game.open(context, server.url);
    await game.tap('title.play');
    let state = await game.until((s) => s.scene === 'GameScene', 'the board shows');
    assert.equal(state.dialogs.howto.visible, true, 'a new player\'s first game shows the guide');
    const guide = await game.rectOnScreen('howto');
    assertColour((await game.screen()).pixel(guide.x + 10, guide.y + 10), [246, 247, 252], 'the guide\'s window');
    await game.tap('howto.close');
    assert.equal((await game.state()).dialogs.howto.visible, false, 'a touch closes it');
    await game.reload();
    await game.tap('title.play');
    state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows again');
    assert.equal(state.dialogs.howto.visible, false, 'and never again');

    // Two fingers spread over the board: it zooms about them, and neither finger selects a cell.
    const cell = await game.rectOnScreen('cell 6 6');
    const [x, y] = [(cell.x + cell.w / 2) / cell.ratio, (cell.y + cell.h / 2) / cell.ratio];
    const { frames } = await game.loop();
    await pinch(game.page, [[x - 20, y], [x + 20, y]], [[x - 70, y], [x + 70, y]]);
    await game.idle(frames);
    state = await game.state();
    assert.ok(state.zoom >= 2.5, `the board zoomed by the fingers' spread (to its most, at least): ${state.zoom}`);
    assert.equal(state.selected_idx, -1, 'a pinch is no tap');
    const zoomed = await game.rectOnScreen('cell 6 6');
    assert.ok(zoomed.w > cell.w * 2.4, `the cell grew on the screen: ${cell.w} to ${zoomed.w} px`);
    game.noErrors();
    await context.close();
  });
});

describe('the page around the game', () => {
  const holder = withBrowser();

  test('the back gesture closes a dialog and stays on the page; sound starts with the first touch and sleeps in silence; Rate opens the store page in a new tab from the touch', { timeout: 90000 }, async () => {
    const context = await holder.browser.newContext(phone);
    await guideSeen(context);
    const store = [];
    await context.route('https://digitfit.example.org/**', (route) => {
      store.push(route.request().url());
      route.fulfill({ contentType: 'text/html', body: '<title>store</title>' });
    });
    const game = await Game.open(context, server.url);
    assert.equal(await game.page.evaluate(() => Module.digitfitAudio.context), null, 'no sound before a touch');
    await game.tap('title.play');
    await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
    assert.equal(await game.page.evaluate(() => Module.digitfitAudio.context.state), 'running', 'the first touch starts the sound');
    await game.page.waitForFunction(() => Module.digitfitAudio.context.state === 'suspended', null, { timeout: 10000 });

    await game.tap('hud.settings');
    assert.equal((await game.state()).dialogs.settings.visible, true);
    const address = game.page.url();
    const { frames } = await game.loop();
    await game.page.goBack();
    await game.idle(frames);
    let state = await game.state();
    assert.equal(state.dialogs.settings.visible, false, 'back closes the dialog');
    assert.equal(state.scene, 'GameScene');
    assert.equal(game.page.url(), address, 'the page stays');
    await game.page.goBack();
    await game.until((s) => s.scene === 'Title', 'a second back gesture goes from the board to the title');
    assert.equal(game.page.url(), address, 'a second back gesture is the game\'s too');
    await game.tap('title.play');
    await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows again');

    // The new tab is asked for inside the touch's own event, which browsers require for it.
    await game.page.evaluate(() => {
      const open = window.open;
      window.openedDuring = [];
      window.open = function (...args) {
        window.openedDuring.push(window.event ? window.event.type : 'no event');
        return open.apply(this, args);
      };
    });
    await game.tap('hud.settings');
    const [tab] = await Promise.all([context.waitForEvent('page'), game.tap('settings.rate')]);
    await tab.waitForLoadState();
    assert.equal(await tab.title(), 'store');
    assert.deepEqual(await game.page.evaluate(() => window.openedDuring), ['touchend']);
    state = await game.state();
    assert.deepEqual(state.opened_urls, [store[0]]);
    game.noErrors();
    await context.close();
  });

  test('window.digitfit.query answers with the same text as digitfit-sim on the same screen', { timeout: 60000 }, async (t) => {
    if (!existsSync(sim)) {
      t.skip(`no digitfit-sim at ${sim} (build the desktop game, or set SIM)`);
      return;
    }
    const context = await holder.browser.newContext(phone);
    const game = await Game.open(context, `${server.url}?seed=1`);
    const lines = [await game.page.evaluate(() => window.digitfit.query('where title.play'))];
    await game.tap('title.play');
    // Past the ads' and the board's start-up routines, as the sim's wait is.
    await game.page.waitForTimeout(5000);
    await game.idle();
    for (const line of ['where cell 8 5', 'where panel', 'where number 4567', 'where nothing', 'tap title.play', 'state'])
      lines.push(await game.page.evaluate((l) => window.digitfit.query(l), line));
    // The phone's screen in its points: the sim's pixel is a point (160 to the inch), the page's is a
    // third of one, and the game sizes what a finger touches in points.
    const run = spawnSync(sim, ['--screen', '390x844', '--seed', '1'], {
      input: 'where title.play\ntap title.play\nwait 5\nwhere cell 8 5\nwhere panel\nwhere number 4567\nwhere nothing\nstate\n',
      encoding: 'utf8',
    });
    const expected = run.stdout.trim().split('\n');
    // The same answers, but for the clock's reading and the lines that name the line they answer.
    const withoutTime = (line) => line.replace(/"time":[0-9.e+-]+,/, '').replace(/"line":[0-9]+/, '"line":N');
    const web = lines.filter((l, i) => i !== 5); // the sim has no refusal for tap, the web does
    assert.deepEqual(web.map(withoutTime), expected.map(withoutTime));
    assert.match(lines[5], /"error":"the web build answers only state, where WIDGET and log/);
    game.noErrors();
    await context.close();
  });

  test('?seed=N deals the same game', { timeout: 90000 }, async () => {
    const context = await holder.browser.newContext(phone);
    const boards = [];
    for (const seed of [5, 5]) {
      const game = await Game.open(context, `${server.url}?seed=${seed}`);
      // Coins for a hint, whose cell is drawn at random.
      await game.page.evaluate((key) => localStorage.setItem(key, '# digitfit preferences\nTOTAL_COIN=1000\nHOWTO_SEEN=1\n'), storeKey);
      await game.reload();
      await game.tap('title.play');
      await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
      await game.tap('hud.hint');
      if ((await game.state()).dialogs.suggestion.visible) await game.tap('suggestion.ok');
      const state = await game.until((s) => s.touch_allowed, 'the hint is shown');
      assert.ok(state.prefs.TOTAL_COIN < 1000, 'the hint was bought');
      boards.push(state.board.cells.map((row) => row.map((c) => c.label).join('|')).join('\n'));
      game.noErrors();
      await game.page.close();
    }
    assert.equal(boards[0], boards[1]);
    await context.close();
  });
});

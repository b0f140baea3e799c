// The browser build (build-web/dist) in Debian's chromium on a 390 x 844 phone at a pixel ratio of 3,
// by touch: what the player sees, at device pixels and with or without WebGL; a tap counts once;
// progress kept across reloads, by one tab only; offline after one visit and a new build on the next;
// the folder served by nginx as a host would, and a new release replacing the offline copy whole;
// the back gesture; sound unlocked by the first touch; the store page opened from the touch; the
// first level's guide and the zoom by two fingers.
//   WEB_DIST    the built folder (default build-web/dist)
//   WEB_BUILD_DIR   the program's build folder, for a second release (default build-web/game)
//   NGINX       the web server (default /usr/sbin/nginx)
//   CHROMIUM    the browser (default: chromium on PATH)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { launch, phone } from './browser.js';
import { Game, assertColour, near } from './game.js';
import { serveByNginx } from './nginx.js';
import { serve } from './server.js';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const dist = resolve(process.env.WEB_DIST ?? join(root, 'build-web/dist'));
const storeKey = 'digitfit.store';
// The headless game, to compare answers with: SIM names it, else the desktop build's (scripts/test.sh).
const sim = resolve(process.env.SIM ?? join(root, 'build/src/apps/sim/digitfit-sim'));

// Skips a test that compares with digitfit-sim where there is none.
function withoutSim(t) {
  if (existsSync(sim)) return false;
  t.skip(`no digitfit-sim at ${sim} (build the desktop game, or set SIM)`);
  return true;
}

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

      // A cell where two open slots cross: one touch selects one of them, a second 0.15 s later
      // switches to the other. A touch counted twice would select and switch at once.
      const open = state.numbers.map((n, i) => ({ ...n, i })).filter((n) => n.filled === '');
      let crossing;
      for (const a of open)
        for (const b of open)
          if (a.dir === 'HOR' && b.dir === 'VER')
            for (const cell of a.cells) if (b.cells.some((c) => c[0] === cell[0] && c[1] === cell[1])) crossing ??= { a, b, cell };
      assert.ok(crossing, 'the first level has two open slots that cross');
      const cellName = `cell ${crossing.cell[0]} ${crossing.cell[1]}`;
      const r = await game.rectOnScreen(cellName);
      const { frames: before } = await game.loop();
      await game.page.touchscreen.tap((r.x + r.w / 2) / r.ratio, (r.y + r.h / 2) / r.ratio);
      assert.equal((await game.state()).selected_idx, crossing.a.i, 'a touch selects the slot across');
      await game.page.waitForTimeout(150);
      await game.page.touchscreen.tap((r.x + r.w / 2) / r.ratio, (r.y + r.h / 2) / r.ratio);
      await game.idle(before);
      const second = (await game.state()).selected_idx;
      assert.equal(second, crossing.b.i, 'a second touch 0.15 s later switches to the crossing slot');
      assert.equal((await game.state()).zoom, 1, 'two quick touches are two taps, not a zoom');

      const slot = state.numbers[second];
      await game.tap(`number ${slot.digits}`);
      state = await game.state();
      assert.equal(state.numbers[second].filled, slot.digits);
      assert.equal(state.clicks, 1);
      await game.settled();  // the digits have dropped into their cells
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

// The levels past 300 and the day's puzzle are made in the page, a slice at a time: the same levels
// as the headless game makes for the same number and date.
describe('levels made in the page', () => {
  const holder = withBrowser();

  // The sim's state on a store like the page's, after the taps, with every slice run.
  function simState(store, taps, args = []) {
    const dir = mkdtempSync(join(tmpdir(), 'digitfit-made-'));
    const file = join(dir, 'store.txt');
    writeFileSync(file, store);
    const run = spawnSync(sim, ['--screen', '390x844', '--prefs', file, ...args], {
      input: `${taps.map((t) => `tap ${t}\nwait 0`).join('\n')}\nstate\n`,
      encoding: 'utf8',
    });
    rmSync(dir, { recursive: true, force: true });
    return JSON.parse(run.stdout.trim().split('\n').pop());
  }
  const digits = (state) => state.board.cells.map((row) => row.map((c) => c.digit).join(',')).join('|');

  test('level 301 and the daily puzzle of a date are those of digitfit-sim', { timeout: 120000 }, async (t) => {
    if (!existsSync(sim)) {
      t.skip(`no digitfit-sim at ${sim} (build the desktop game, or set SIM)`);
      return;
    }
    const store = '# digitfit preferences\nCURRENT_LEVEL=300\nHOWTO_SEEN=1\nLEVEL_TIME_300=60000\n';
    const context = await holder.browser.newContext(phone);
    await context.clock.setFixedTime(new Date(2027, 0, 10, 12, 0, 0));
    await context.addInitScript(([key, text]) => {
      if (localStorage.getItem(key) === null) localStorage.setItem(key, text);
    }, [storeKey, store]);
    const game = await Game.open(context, server.url);
    await game.tap('title.play');
    const level = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'level 301 is made and shown', 60000);
    assert.equal(level.level_title, 'LEVEL 301');
    const simLevel = simState(store, ['title.play']);
    assert.equal(level.level_check, simLevel.level_check);
    assert.equal(digits(level), digits(simLevel));

    // Back to the title (a notice on the board, such as how to keep the progress, closes first).
    for (let i = 0; i < 3 && (await game.state()).scene !== 'Title'; i++) {
      const { frames } = await game.loop();
      await game.page.goBack();
      await game.idle(frames);
    }
    await game.until((s) => s.scene === 'Title', 'back on the title');
    await game.tap('title.daily');
    const daily = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the day\'s puzzle shows', 60000);
    assert.equal(daily.daily, '2027-01-10');
    const simDaily = simState(store, ['title.daily'], ['--date', '2027-01-10']);
    assert.equal(daily.level_check, simDaily.level_check);
    assert.equal(digits(daily), digits(simDaily));
    game.noErrors();
    await context.close();
  });
});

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
          // Where the painter draws (a worker, or the page), it reads the canvas back.
          const before = (await window.digitfit.pixels()).data;
          const draws = window.digitfit.loop.draws;
          Module._digitfit_redraw();
          while (window.digitfit.loop.draws === draws || !window.digitfit.loop.paused) await new Promise((r) => requestAnimationFrame(r));
          const { width, data: after } = await window.digitfit.pixels();
          let differ = 0;
          let first = -1;
          for (let i = 0; i < before.length; i += 4)
            if (before[i] !== after[i] || before[i + 1] !== after[i + 1] || before[i + 2] !== after[i + 2]) {
              if (differ++ === 0) first = i / 4;
            }
          return { differ, first: first < 0 ? null : [first % width, Math.floor(first / width)], whole: window.digitfit.loop.painted };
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

// The picture is drawn by a worker on the canvas handed to it where the browser can, and by the page
// itself where it cannot (no transferControlToOffscreen, or ?draw=page): the same game, the same pixels.
describe('the painter', () => {
  const holder = withBrowser();

  test('draws in a worker where the browser can and on the page where it cannot, to the same pixels', { timeout: 120000 }, async () => {
    const pictures = [];
    for (const { how, query, init, where } of [
      { how: 'the canvas handed to a worker', query: '', where: 'worker' },
      { how: 'asked to draw on the page', query: '&draw=page', where: 'page' },
      { how: 'a browser that cannot hand the canvas over', query: '', where: 'page',
        init: () => delete HTMLCanvasElement.prototype.transferControlToOffscreen },
    ]) {
      const context = await holder.browser.newContext(phone);
      await context.addInitScript((key) => localStorage.setItem(key, '# digitfit preferences\nHOWTO_SEEN=1\nTOTAL_COIN=1000\n'), storeKey);
      if (init) await context.addInitScript(init);
      const game = await Game.open(context, `${server.url}?seed=5${query}`);
      assert.equal(await game.page.evaluate(() => window.digitfit.drawing), where, how);
      const shots = [];
      const shoot = async () => {
        await game.settled();
        shots.push(await game.page.evaluate(async () => {
          const { width, height, data } = await window.digitfit.pixels();
          const digest = [...new Uint8Array(await crypto.subtle.digest('SHA-256', data))].map((b) => b.toString(16).padStart(2, '0')).join('');
          const i = (Math.round(height / 2) * width + Math.round(width / 2)) * 4;
          return { width, height, digest, middle: [data[i], data[i + 1], data[i + 2]] };
        }));
      };
      await shoot();
      await game.tap('title.play');
      const state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, `${how}: the board shows`);
      await game.page.waitForTimeout(4500); // the banner comes after 4 s
      await game.tap(`cell ${state.numbers.find((n) => !n.given).cells[0].join(' ')}`);
      await shoot();
      await game.tap('hud.settings');
      await shoot();
      // On screen too: the screenshot shows what was drawn.
      const screen = await game.screen();
      const last = shots[shots.length - 1];
      assertColour(screen.pixel(Math.round(last.width / 2), Math.round(last.height / 2)), last.middle, `${how}: the screen's middle`, 2);
      pictures.push({ how, shots });
      game.noErrors();
      await context.close();
    }
    const [worker, ...pages] = pictures;
    for (const page of pages)
      worker.shots.forEach((shot, n) => assert.deepEqual(page.shots[n], shot, `picture ${n}: ${page.how} is the worker's`));
  });

  test('a painter that cannot be loaded is told on the title screen, with TRY AGAIN', { timeout: 60000 }, async () => {
    const context = await holder.browser.newContext(phone);
    const page = await context.newPage();
    await page.route('**/painter.*.js', (route) => route.fulfill({ status: 404, body: 'not found' }));
    await page.goto(server.url);
    await page.waitForFunction(() => window.digitfit.trouble !== null, null, { timeout: 15000 });
    assert.deepEqual(await page.evaluate(() => window.digitfit.trouble), { problem: 'file', retry: true });
    assert.match(await page.evaluate(() => document.getElementById('problem').textContent), /could not be loaded \(painter\.js\)/);
    await context.close();
  });
});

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
        const drawn = Buffer.from(await game.page.evaluate(async () => {
          const { width, height, data } = await window.digitfit.pixels();
          let text = '';
          for (let y = 0; y < height; y += 3)
            for (let x = 0; x < width; x += 3) {
              const i = (y * width + x) * 4;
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
        // The whole game shows: Play inside the screen, and the canvas covers it, upright or sideways.
        const play = await game.rectOnScreen('title.play');
        assert.ok(play.x > 0 && play.y > 0 && play.x + play.w < image.width && play.y + play.h < image.height, 'Play is on the screen');
        assert.ok(Math.abs(layout.offsetX) < 1 && Math.abs(layout.offsetY) < 1, `no bands (${layout.offsetX}, ${layout.offsetY})`);
      }
      game.noErrors();
      await context.close();
    });
  }
});

// The phone and tablet shapes, upright and on their side, at pixel ratios 2 to 3: the page lays the
// game out as digitfit-sim does at the same size in CSS pixels (the driver's layout test checks every
// screen of every shape), a finger-sized target reads so on the screen, and turning the phone keeps
// the board, the selection and the open dialog. WEB_SHOTS names a folder for the screenshots.
describe('every screen shape', () => {
  const holder = withBrowser(['--disable-webgl']);
  const shots = process.env.WEB_SHOTS;
  const shoot = async (game, name) => {
    await game.settled();
    if (shots) writeFileSync(join(shots, `${name}.png`), await game.page.screenshot());
  };
  const shapes = [
    { width: 320, height: 568, ratio: 2 }, { width: 360, height: 640, ratio: 3 }, { width: 390, height: 844, ratio: 3 },
    { width: 412, height: 915, ratio: 2.625 }, { width: 768, height: 1024, ratio: 2 }, { width: 844, height: 390, ratio: 3 },
    { width: 1024, height: 768, ratio: 2 },
  ];

  test('each shape lays out as digitfit-sim does at its size, and what a finger presses is at least 44 CSS px', { timeout: 240000 }, async (t) => {
    if (withoutSim(t)) return;
    const lines = ['where title.play', 'where board.zoom', 'where hud.hint', 'where numberat 0 0', 'where panel', 'where cell 0 0'];
    for (const { width, height, ratio } of shapes) {
      const name = `${width}x${height}`;
      const context = await holder.browser.newContext({ ...phone, viewport: { width, height }, deviceScaleFactor: ratio });
      await guideSeen(context);
      const game = await Game.open(context, `${server.url}?seed=1`);
      await shoot(game, `title-${name}`);
      const answers = [await game.page.evaluate(() => window.digitfit.query('where title.play'))];
      await game.tap('title.play');
      await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
      for (const line of lines.slice(1)) answers.push(await game.page.evaluate((l) => window.digitfit.query(l), line));
      const run = spawnSync(sim, ['--screen', name, '--seed', '1'], {
        input: `pref HOWTO_SEEN 1\n${lines[0]}\ntap title.play\n${lines.slice(1).join('\n')}\n`, encoding: 'utf8' });
      assert.deepEqual(answers.map((l) => l.replace(/"line":[0-9]+/, '')), run.stdout.trim().split('\n').map((l) => l.replace(/"line":[0-9]+/, '')), name);
      const state = await game.state();
      assert.deepEqual(state.canvas.screen, [Math.round(width * ratio), Math.round(height * ratio)], `${name}: the canvas in device pixels`);
      for (const widget of ['hud.hint', 'hud.settings', 'numberat 0 0']) {
        const r = await game.rectOnScreen(widget);
        assert.ok(r.w / r.ratio >= 44 - 0.01 && r.h / r.ratio >= 44 - 0.01, `${name}: ${widget} is ${r.w / r.ratio} x ${r.h / r.ratio} CSS px`);
      }
      await game.tap('hud.settings');
      await shoot(game, `settings-${name}`);
      const rate = await game.rectOnScreen('settings.rate');
      assert.ok(rate.h / rate.ratio >= 44 - 0.01, `${name}: RATE US is ${rate.h / rate.ratio} CSS px tall`);
      game.noErrors();
      await context.close();
    }
  });

  test('turning the phone keeps the board, the selection and the open dialog; the zoom control zooms the turned board', { timeout: 90000 }, async () => {
    const context = await holder.browser.newContext(phone);
    await guideSeen(context);
    const game = await Game.open(context, server.url);
    await game.tap('title.play');
    let state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
    const open = state.numbers.findIndex((n) => n.filled === '');
    state = await game.selectSlot(open);
    // The selected slot reads in grey too: its cells' green carries a dark bar low across them.
    const [emptyRow, emptyCol] = state.numbers[open].cells.find(([r, c]) => state.board.cells[r][c].label === '');
    await game.settled();
    const grey = ([r, g, b]) => 0.299 * r + 0.587 * g + 0.114 * b;
    const tile = await game.rectOnScreen(`cell ${emptyRow} ${emptyCol}`);
    const picture = await game.screen();
    const plain = grey(picture.pixel(tile.x + tile.w / 2, tile.y + tile.h * 0.3));
    const bar = grey(picture.pixel(tile.x + tile.w / 2, tile.y + tile.h * 0.84));
    assert.ok(plain - bar > 40, `the selected cell's bar in grey: ${bar} under ${plain}`);
    await game.tap('hud.settings');
    await shoot(game, 'turn-upright');
    const before = await game.state();
    const turn = async (width, height) => {
      const { frames } = await game.loop();
      await game.page.setViewportSize({ width, height });
      await game.idle(frames);
      return game.state();
    };
    const strip = (s) => ({ board: s.board, numbers: s.numbers, panel: s.panel, selected_idx: s.selected_idx, dialogs: s.dialogs, zoom: s.zoom });
    state = await turn(844, 390);
    assert.deepEqual(state.canvas.screen, [2532, 1170]);
    assert.deepEqual(strip(state), strip(before), 'the same game, turned');
    await shoot(game, 'turn-sideways');
    const image = await game.screen();
    const close = await game.rectOnScreen('settings.close');
    assert.ok(close.x > 0 && close.y > 0 && close.x + close.w < image.width && close.y + close.h < image.height, 'the dialog is on the screen');
    assertColour(image.pixel(close.x + 10, close.y + close.h / 2), [196, 70, 70], 'its close button', 6);
    await game.tap('settings.close');
    assert.equal((await game.state()).selected_idx, before.selected_idx);
    await game.tap('board.zoom');
    state = await game.state();
    assert.ok(state.zoom > 1, `the zoom control zooms the board: ${state.zoom}`);
    const [row, col] = state.numbers[state.selected_idx].cells[0];
    const cell = await game.rectOnScreen(`cell ${row} ${col}`);
    assert.ok(cell.w / cell.ratio >= 44, `a cell of the zoomed board is ${cell.w / cell.ratio} CSS px`);
    await shoot(game, 'turn-zoomed');
    state = await turn(390, 844);
    assert.equal(state.selected_idx, before.selected_idx, 'turned back, the same selection');
    await shoot(game, 'turn-back');
    game.noErrors();
    await context.close();
  });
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

  // The copy in the page's storage is written after the touch's frame, so a page that goes in
  // between must write it as it goes.
  for (const { what, go } of [
    { what: 'closed', go: (game) => game.page.close() },
    // This chromium freezes a page for DevTools without telling it: the page hears the browser's
    // event first, then is frozen, so nothing it would do later runs.
    {
      what: 'frozen',
      go: async (game) => {
        await game.page.evaluate(() => document.dispatchEvent(new Event('freeze')));
        await (await game.page.context().newCDPSession(game.page)).send('Page.setWebLifecycleState', { state: 'frozen' });
      },
    },
  ]) {
    test(`a save touched just before the page is ${what} is in the page's storage`, { timeout: 60000 }, async () => {
      const context = await holder.browser.newContext(phone);
      await guideSeen(context);
      const game = await Game.open(context, server.url);
      await game.tap('title.play');
      await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
      await game.tap('hud.settings');
      const r = await game.rectOnScreen('settings.sound');
      // The copy is not written after the touch's frame (drawn by the painter, which may be a worker
      // of its own): only the page's going writes it.
      await game.page.evaluate(() => {
        window.requestAnimationFrame = () => 0;
        window.Module.digitfitStorage.afterFrame = () => {};
      });
      await game.page.touchscreen.tap((r.x + r.w / 2) / r.ratio, (r.y + r.h / 2) / r.ratio);
      // The touch is the program's once its save waits for the page's storage: then the page goes.
      await game.page.waitForFunction(() => {
        const storage = window.Module.digitfitStorage;
        // Nor by the timer of a save without a frame, on a machine slow enough to reach it first.
        if (storage.pending.size > 0) clearTimeout(storage.timer);
        return storage.pending.size > 0;
      }, null, { polling: 10 });
      await go(game);
      const other = await context.newPage();
      await other.goto(new URL('version.txt', server.url).href);
      // Another page of the origin sees a write a moment after it is made.
      let stored = null;
      for (const until = Date.now() + 2000; Date.now() < until; await other.waitForTimeout(50)) {
        stored = await other.evaluate((key) => localStorage.getItem(key), storeKey);
        if (/^SOUND_OFF=1$/m.test(stored ?? '')) break;
      }
      assert.match(stored ?? '', /^SOUND_OFF=1$/m);
      await context.close();
    });
  }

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

  // Reading the page's storage writes what waits first, and nobody hears how that went: a refusal
  // there must still reach the player with the next save.
  test('a write that fails before the storage is read is told with the next save', { timeout: 60000 }, async () => {
    const context = await holder.browser.newContext(phone);
    await guideSeen(context);
    await context.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (...args) {
        if (window.refuseWrites) throw new DOMException('the quota is full', 'QuotaExceededError');
        return setItem.apply(this, args);
      };
    });
    const game = await Game.open(context, server.url);
    await game.tap('title.play');
    const state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
    // A save waits for the page's storage, and the storage is read before it is written.
    await game.page.evaluate((key) => {
      window.refuseWrites = true;
      const storage = window.Module.digitfitStorage;
      storage.keep(key, localStorage.getItem(key));
      storage.flush(false);
    }, storeKey);
    await game.tap(`number ${state.numbers.find((x) => !x.given).digits}`);
    const told = [];
    for (let tries = 0; tries < 20 && !told.includes('PROGRESS COULD NOT BE SAVED.'); tries++) {
      const s = await game.state();
      if (s.dialogs.alert.visible) {
        told.push(s.dialogs.alert.text);
        await game.tap('alert.close');
      } else {
        await game.page.waitForTimeout(100);
      }
    }
    assert.ok(told.includes('PROGRESS COULD NOT BE SAVED.'), `told: ${JSON.stringify(told)}`);
    await context.close();
  });
});

// The store as a phone's browser may hand it over: storage that throws, fills up or is gone.
const kept = '# digitfit preferences\nCURRENT_LEVEL=41\nHOWTO_SEEN=1\nTOTAL_COIN=900\n';
async function storedAs(context, text) {
  await context.addInitScript(([key, value]) => {
    if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
  }, [storeKey, text]);
}

// A browser that keeps the page's storage for good, so that the game has no advice to give.
async function keptForGood(context) {
  await context.addInitScript(() => {
    if (!navigator.storage) return;
    navigator.storage.persisted = async () => true;
    navigator.storage.persist = async () => true;
  });
}

describe('storage that fails, and progress carried elsewhere', () => {
  const holder = withBrowser();

  test('a store that cannot be read is tried again, and if it still cannot, never written over; the player is told', { timeout: 90000 }, async () => {
    const cases = [
      { what: 'a read that fails once', failures: 1, read: true },
      { what: 'a read that always fails', failures: Infinity, read: false },
      { what: 'storage gone from the page', gone: true, read: false },
    ];
    for (const c of cases) {
      const context = await holder.browser.newContext(phone);
      await storedAs(context, kept);
      await context.addInitScript(([key, failures, gone]) => {
        const getItem = Storage.prototype.getItem;
        window.storedText = () => getItem.call(localStorage, key);
        let failed = 0;
        Storage.prototype.getItem = function (k) {
          if (k === key && failed < failures) {
            failed++;
            throw new DOMException('the storage is busy', 'UnknownError');
          }
          return getItem.call(this, k);
        };
        if (gone) {
          Object.defineProperty(window, 'localStorage', {
            get() {
              throw new DOMException('storage is turned off', 'SecurityError');
            },
          });
        }
      }, [storeKey, c.failures === Infinity ? 1e9 : (c.failures ?? 0), !!c.gone]);
      const game = await Game.open(context, server.url);
      let state = await game.state();
      assert.equal(state.prefs.CURRENT_LEVEL, c.read ? 41 : 0, c.what);
      assert.equal(state.prefs.TOTAL_COIN, c.read ? 900 : 0, c.what);
      await game.tap('title.play');
      state = await game.until((s) => s.scene === 'GameScene', `${c.what}: the board shows`);
      if (!c.read) {
        assert.equal(state.dialogs.alert.text, 'THE SAVED GAME COULD NOT BE OPENED. PROGRESS WILL NOT BE SAVED.', c.what);
        await game.tap('alert.close');
        // Read as a first run, so the first level's guide shows.
        if ((await game.state()).dialogs.howto.visible) await game.tap('howto.close');
        // A message of the board saves its type: nothing reaches the page's storage.
        state = await game.until((s) => s.touch_allowed, `${c.what}: the board takes touches`);
        await game.tap(`number ${state.numbers.find((n) => !n.given).digits}`);
        await game.until((s) => s.dialogs.alert.visible, `${c.what}: the message shows`);
      }
      if (!c.gone) {
        const stored = await game.page.evaluate(() => window.storedText());
        if (c.read) assert.match(stored, /^CURRENT_LEVEL=41$[^]*^TOTAL_COIN=900$/m, `${c.what}: the progress read is saved on`);
        else assert.equal(stored, kept, `${c.what}: the stored progress is whole`);
      }
      assert.ok((await game.query('log')).log.some((l) => l.includes('cannot be read')) === !c.read, c.what);
      await context.close();
    }
  });

  test('the query tells whether the browser keeps the storage for good; where it may purge it, the player is told once how to keep the progress', { timeout: 90000 }, async () => {
    for (const { persisted, told } of [{ persisted: false, told: true }, { persisted: true, told: false }, { persisted: null, told: true }]) {
      const context = await holder.browser.newContext(phone);
      await storedAs(context, '# digitfit preferences\nCURRENT_LEVEL=1\nHOWTO_SEEN=1\n');
      await context.addInitScript((answer) => {
        if (answer === null) {
          Object.defineProperty(navigator, 'storage', { value: undefined });
        } else {
          navigator.storage.persisted = async () => answer;
          navigator.storage.persist = async () => answer;
        }
      }, persisted);
      const game = await Game.open(context, server.url);
      const state = await game.until((s) => s.storage && (persisted === null || s.storage.persisted === persisted), 'the answer is known');
      assert.deepEqual(state.storage, { persisted }, `persisted ${persisted}`);
      await game.tap('title.play');
      const board = await game.until((s) => s.scene === 'GameScene', 'the board shows');
      const advice = 'THIS BROWSER MAY CLEAR YOUR PROGRESS. TO KEEP IT, ADD THE GAME TO YOUR HOME SCREEN.';
      assert.equal(board.dialogs.alert.visible && board.dialogs.alert.text === advice, told, `persisted ${persisted}`);
      if (told) {
        await game.tap('alert.close');
        await game.reload();
        await game.tap('title.play');
        const again = await game.until((s) => s.scene === 'GameScene', 'the board shows again');
        assert.equal(again.dialogs.alert.visible, false, 'told once');
      }
      game.noErrors();
      await context.close();
    }
  });

  test('a second tab takes over once the first closes: it reads the stored progress again, saves from then on, and says so', { timeout: 120000 }, async () => {
    const context = await holder.browser.newContext(phone);
    await guideSeen(context);
    await keptForGood(context);
    const first = await Game.open(context, server.url);
    const second = await Game.open(context, server.url);
    await second.page.waitForFunction(() => window.digitfit.storeLock === 'elsewhere');
    await first.tap('title.play');
    await first.solveLevel();
    await first.until((s) => s.prefs.CURRENT_LEVEL === 1, 'the first tab stores the next level');
    assert.equal((await second.state()).prefs.CURRENT_LEVEL, 0, 'the second tab holds what it read');
    await first.page.close();

    await second.page.waitForFunction(() => window.digitfit.storeLock === 'held', null, { timeout: 15000 });
    let state = await second.until((s) => s.prefs.CURRENT_LEVEL === 1, 'the second tab reads the progress again');
    await second.tap('title.play');
    state = await second.until((s) => s.scene === 'GameScene', 'the board shows');
    assert.equal(state.level_title, 'LEVEL 2');
    assert.equal(state.dialogs.alert.text, 'THE GAME WAS CLOSED IN THE OTHER TAB. THIS TAB NOW SAVES YOUR PROGRESS.');
    await second.tap('alert.close');
    const after = (await second.state()).dialogs.alert;
    assert.equal(after.visible, false, `the old word that it saves nothing is gone: ${after.text}`);
    await second.tap('hud.settings');
    await second.tap('settings.sound');
    const stored = await second.page.evaluate((key) => localStorage.getItem(key), storeKey);
    assert.match(stored, /^SOUND_OFF=1$/m, 'the second tab saves');
    assert.match(stored, /^CURRENT_LEVEL=1$/m, 'and never its old progress');
    second.noErrors();
    await context.close();
  });

  test('progress moves between the browser and the desktop\'s file: a code or a file out, a code pasted or a file chosen in, after a question', { timeout: 120000 }, async (t) => {
    if (withoutSim(t)) return;
    const work = mkdtempSync(join(tmpdir(), 'digitfit-move-'));
    try {
      const context = await holder.browser.newContext({ ...phone, acceptDownloads: true });
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await storedAs(context, '# digitfit preferences\nHOWTO_SEEN=1\nTOTAL_COIN=175\n');
      const game = await Game.open(context, server.url);
      await game.tap('title.play');
      let state = await game.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
      await game.selectSlot(state.numbers.findIndex((n) => !n.given));
      await game.tap(`number ${state.numbers.find((n) => !n.given).digits}`);
      await game.tap('hud.settings');
      await game.tap('settings.move');
      state = await game.state();
      const code = state.dialogs.move.text;
      assert.match(code, /^DF1-/);
      await game.tap('move.copy');
      assert.equal((await game.state()).dialogs.alert.text, 'THE CODE IS COPIED. PASTE IT INTO THE GAME ON THE OTHER DEVICE.');
      assert.equal(await game.page.evaluate(() => navigator.clipboard.readText()), code);
      await game.tap('alert.close');
      const download = game.page.waitForEvent('download');
      await game.tap('move.export');
      const file = join(work, 'from-browser.txt');
      await (await download).saveAs(file);
      const stored = await game.page.evaluate((key) => localStorage.getItem(key), storeKey);
      assert.equal(readFileSync(file, 'utf8'), stored, 'the file is the store\'s own text');
      // The desktop's store file, read by the desktop's own code, holds the same progress.
      const desktop = spawnSync(sim, ['--prefs', file, '--assets', join(root, 'assets')], { input: 'state\n', encoding: 'utf8' });
      assert.deepEqual(JSON.parse(desktop.stdout).prefs, state.prefs);
      await context.close();

      // A desktop's store file into a fresh browser: chosen, asked about, taken whole.
      const made = join(work, 'desktop.txt');
      spawnSync(sim, ['--prefs', made, '--assets', join(root, 'tests/fixtures/levels'), '--start', 'game'],
        { input: 'pref TOTAL_COIN 321\npref CURRENT_LEVEL 2\npref HOWTO_SEEN 1\n', encoding: 'utf8' });
      const fresh = await holder.browser.newContext(phone);
      await storedAs(fresh, '# digitfit preferences\nHOWTO_SEEN=1\n');
      const other = await Game.open(fresh, server.url);
      await other.tap('title.play');
      await other.until((s) => s.scene === 'GameScene' && s.touch_allowed, 'the board shows');
      await other.tap('hud.settings');
      await other.tap('settings.move');
      // A damaged code changes nothing.
      await other.tap('move.paste');
      await other.page.fill('#digitfit-paste textarea', code.slice(0, -2) + (code.endsWith('0') ? '1' : '0') + code.slice(-1));
      await other.page.click('#digitfit-paste [data-act=ok]');
      await other.until((s) => s.dialogs.move.field.startsWith('DF1-'), 'the code is in the field');
      await other.tap('move.import');
      assert.equal((await other.state()).dialogs.alert.text, 'THIS CODE OR FILE IS DAMAGED. NOTHING WAS CHANGED.');
      await other.tap('alert.close');
      assert.equal(await other.page.evaluate((key) => localStorage.getItem(key), storeKey), '# digitfit preferences\nHOWTO_SEEN=1\n');
      await other.tap('move.paste');
      await other.page.setInputFiles('#digitfit-paste input[type=file]', made);
      await other.until((s) => s.dialogs.move.field === "A SAVED GAME'S FILE", 'the file is in the field');
      await other.tap('move.import');
      assert.equal((await other.state()).dialogs.confirm.text, 'REPLACE LEVEL 1 AND 0 COINS WITH LEVEL 3 AND 321 COINS?');
      await other.tap('confirm.ok');
      state = await other.until((s) => s.dialogs.alert.text === 'PROGRESS IMPORTED.', 'the import is told');
      assert.equal(state.level_title, 'LEVEL 3');
      // The store taken in whole; the browser then notes that it told the player how to keep it.
      const taken = await other.page.evaluate((key) => localStorage.getItem(key), storeKey);
      assert.equal(taken.replace(/^STORAGE_ADVISED=1\n/m, ''), readFileSync(made, 'utf8'));
      other.noErrors();
      await fresh.close();
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  });
});

describe('offline', () => {
  const holder = withBrowser();

  test('after one visit the game starts and plays with the network off; a visit starts from the copy at once and puts a new build in its place, which the visit after runs', { timeout: 120000 }, async () => {
    // A copy of the build, so that a new one can be made of it.
    const site = mkdtempSync(join(tmpdir(), 'digitfit-site-'));
    cpSync(dist, site, { recursive: true, preserveTimestamps: true });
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
      await game.playOneNumber('offline');
      // Another address of the same page (another seed) also starts offline.
      await game.goto(local.url + '?seed=7');
      await context.setOffline(false);

      // A new build: other bytes, so another version.
      const next = 'f'.repeat(version.length);
      for (const file of ['index.html', 'sw.js']) {
        const path = join(site, file);
        writeFileSync(path, readFileSync(path, 'utf8').replaceAll(version, next));
        for (const copy of ['.gz', '.br']) rmSync(path + copy, { force: true });
      }
      await game.goto(local.url);
      assert.equal(await game.page.evaluate(() => window.digitfit.version), version, 'the next visit starts from the copy');
      // It looks for a new build once it shows, and the new build's copy takes the old one's place.
      const copies = () => game.page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('digitfit-')));
      for (const end = Date.now() + 20000; (await copies()).join() !== 'digitfit-' + next; await game.page.waitForTimeout(200))
        assert.ok(Date.now() < end, `the new build's copy: ${await copies()}`);
      await game.goto(local.url);
      assert.equal(await game.page.evaluate(() => window.digitfit.version), next, 'the visit after runs the new build');
      game.noErrors();
      await context.close();
    } finally {
      await local.close();
      rmSync(site, { recursive: true, force: true });
    }
  });
});

describe('on a host', () => {
  const holder = withBrowser();
  // The program's build folder, whose program a second release is made of.
  const program = join(resolve(process.env.WEB_BUILD_DIR ?? join(root, 'build-web/game')), 'src/apps/web');
  const hashedName = /\.[0-9a-f]{12}\.[a-z]+$/;
  const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

  // One response of the host, as the browser would take it: its status, headers and bytes on the wire.
  function ask(url, headers = {}) {
    return new Promise((done, fail) => {
      http.get(url, { headers }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      }).on('error', fail);
    });
  }

  // A second release: the same program with other levels (the first two swapped), made as the build
  // makes its folder.
  function nextRelease(work) {
    const assets = join(work, 'assets');
    cpSync(join(root, 'assets/Data'), join(assets, 'Data'), { recursive: true });
    for (const [from, to] of [['lst_0', 'lst_1'], ['lst_1', 'lst_0']])
      cpSync(join(root, `assets/Data/${from}.txt`), join(assets, `Data/${to}.txt`));
    const made = [
      [join(root, 'tools/levelpack/levelpack.py'), '--assets', assets, '--out', join(work, 'digitfit.levels')],
      [join(root, 'src/apps/web/make_dist.py'), '--program', program, '--levels', join(work, 'digitfit.levels'),
        '--page', join(root, 'src/apps/web/page'), '--icon', join(root, 'src/apps/desktop/digitfit.svg'), '--out', join(work, 'dist')],
    ].map((args) => spawnSync('python3', args, { encoding: 'utf8' }));
    for (const run of made) assert.equal(run.status, 0, run.stderr);
    return join(work, 'dist');
  }

  // A level file's numbers, as the game's state lists their digits.
  const levelDigits = (name) =>
    readFileSync(join(root, `assets/Data/${name}.txt`), 'utf8').trim().split('\n').slice(1)
      .map((line) => line.split('|').map((cell) => cell.split(',')[2]).join('')).sort();
  const boardDigits = (state) => state.numbers.map((n) => n.digits).sort();

  test('nginx with the sample configuration sends each file precompressed, the hashed names kept a year and the page and worker asked again; the game plays from it', { timeout: 90000 }, async () => {
    const host = await serveByNginx(dist);
    try {
      const names = readdirSync(dist).filter((n) => !/\.(gz|br)$/.test(n));
      assert.deepEqual(names.filter((n) => !hashedName.test(n)).sort(), ['index.html', 'sw.js', 'version.txt'], 'every other name carries its hash');
      for (const name of names) {
        const bytes = readFileSync(join(dist, name));
        if (hashedName.test(name)) assert.equal(name.match(/\.([0-9a-f]{12})\.[a-z]+$/)[1], sha256(bytes).slice(0, 12), `${name} is named by its bytes`);
        const plain = await ask(host.url + name);
        assert.equal(plain.status, 200, name);
        assert.ok(plain.body.equals(bytes), `${name} as it is to a browser that takes no encoding`);
        assert.equal(plain.headers['cache-control'], hashedName.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache', name);
        assert.equal(plain.headers['x-content-type-options'], 'nosniff', name);
        for (const [encoding, suffix, unpack] of [['br', '.br', brotliDecompressSync], ['gzip', '.gz', gunzipSync]]) {
          if (!existsSync(join(dist, name + suffix))) continue;
          const packed = await ask(host.url + name, { 'Accept-Encoding': encoding === 'br' ? 'br, gzip' : 'gzip' });
          assert.equal(packed.headers['content-encoding'], encoding, `${name} ${encoding}`);
          assert.equal(packed.headers.vary, 'Accept-Encoding', name);
          assert.ok(packed.body.equals(readFileSync(join(dist, name + suffix))), `${name}${suffix} sent as the build made it`);
          assert.ok(unpack(packed.body).equals(bytes), `${name}${suffix} is the file`);
        }
        // Asked again, an unchanged file costs only its headers.
        assert.equal((await ask(host.url + name, { 'If-None-Match': plain.headers.etag })).status, 304, name);
      }
      for (const [type, ending] of [['application/wasm', '.wasm'], ['text/javascript; charset=utf-8', '.js'], ['application/manifest+json; charset=utf-8', '.webmanifest']])
        assert.equal((await ask(host.url + names.find((n) => n.endsWith(ending)))).headers['content-type'], type, ending);
      for (const n of ['wasm', 'js', 'levels']) assert.ok(existsSync(join(dist, names.find((x) => x.endsWith('.' + n)) + '.br')), `the ${n} is precompressed`);
      // A name the folder does not have is refused, never another file in its place.
      assert.equal((await ask(host.url + 'digitfit.000000000000.wasm')).status, 404);

      const context = await holder.browser.newContext(phone);
      await guideSeen(context);
      const game = await Game.open(context, host.url);
      const sent = await game.page.evaluate(() =>
        performance.getEntriesByType('resource').map((e) => ({ name: new URL(e.name).pathname.slice(1), wire: e.encodedBodySize, size: e.decodedBodySize })));
      const wasm = sent.find((e) => e.name.endsWith('.wasm'));
      assert.ok(wasm && wasm.wire < wasm.size / 2, `the code came compressed: ${JSON.stringify(wasm)}`);
      assert.ok(sent.every((e) => names.includes(e.name)), `only the folder's files: ${sent.map((e) => e.name)}`);
      await game.playOneNumber('from the host');
      game.noErrors();
      await context.close();
    } finally {
      await host.close();
    }
  });

  test('a new release put on the host replaces the offline copy whole at the next visit, never mixed with the old one; the visit after runs it, also offline', { timeout: 120000 }, async () => {
    const work = mkdtempSync(join(tmpdir(), 'digitfit-release-'));
    const site = join(work, 'site');
    cpSync(dist, site, { recursive: true });
    const host = await serveByNginx(site);
    try {
      const next = nextRelease(work);
      const context = await holder.browser.newContext(phone);
      await guideSeen(context);
      const game = await Game.open(context, host.url);
      const first = await game.page.evaluate(() => window.digitfit.version);
      await game.page.waitForFunction(async (v) => (await caches.keys()).includes('digitfit-' + v), first, { timeout: 20000 });
      await game.tap('title.play');
      assert.deepEqual(boardDigits(await game.until((s) => s.scene === 'GameScene', 'the board shows')), levelDigits('lst_0'));

      // The release goes up as the README has it: the new hashed files beside the old ones, then
      // the page and the worker.
      const second = readFileSync(join(next, 'version.txt'), 'utf8').trim();
      assert.notEqual(second, first);
      const last = (n) => /^(index\.html|sw\.js)/.test(n);
      for (const name of [...readdirSync(next).filter((n) => !last(n)), ...readdirSync(next).filter(last)]) cpSync(join(next, name), join(site, name));

      await game.goto(host.url);
      assert.equal(await game.page.evaluate(() => window.digitfit.version), first, 'the next visit starts from the copy');
      const copies = () => game.page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('digitfit-')));
      for (const end = Date.now() + 20000; (await copies()).join() !== 'digitfit-' + second; await game.page.waitForTimeout(200))
        assert.ok(Date.now() < end, `the new release's copy: ${await copies()}`);
      // The copy is the new release's files, each byte for byte.
      const copy = await game.page.evaluate(async (key) => {
        const cache = await caches.open(key);
        const entries = [];
        for (const request of await cache.keys()) {
          const bytes = await (await cache.match(request)).arrayBuffer();
          const digest = [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))].map((b) => b.toString(16).padStart(2, '0')).join('');
          entries.push([new URL(request.url).pathname.slice(1), digest]);
        }
        return entries.sort();
      }, 'digitfit-' + second);
      const expected = readdirSync(next).filter((n) => !/\.(gz|br)$/.test(n) && !/^icon-(?!48\.).*\.png$/.test(n) && n !== 'sw.js' && n !== 'version.txt').sort()
        .map((n) => [n, sha256(readFileSync(join(next, n)))]);
      assert.deepEqual(copy, expected);

      // The visit after runs the new release, from the copy alone.
      await context.setOffline(true);
      await game.goto(host.url);
      assert.equal(await game.page.evaluate(() => window.digitfit.version), second, 'the visit after runs the new release');
      const loaded = await game.page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)));
      const ours = readdirSync(next);
      assert.ok(loaded.every((n) => ours.includes(n)), `only the new release's files: ${loaded}`);
      await game.tap('title.play');
      assert.deepEqual(boardDigits(await game.until((s) => s.scene === 'GameScene', 'the board shows')), levelDigits('lst_1'), "the new release's first level");
      game.noErrors();
      await context.close();
    } finally {
      await host.close();
      rmSync(work, { recursive: true, force: true });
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
    assertColour((await game.screen()).pixel(guide.x + guide.w / 2, guide.y + 10), [246, 247, 252], 'the guide\'s window');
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

describe('the first second', () => {
  const holder = withBrowser();

  // The box around the pixels of the region (canvas units, placed as the title scene places them)
  // that are not the title's background, in screenshot pixels.
  function ink(image, l, [x0, y0, x1, y1], fromBottom = false) {
    const y = (u) => l.offsetY + (u + (fromBottom ? l.canvasHeight - 1334 : (l.canvasHeight - 1334) / 2)) * l.scale;
    const x = (u) => l.offsetX + u * l.scale;
    const box = [Infinity, Infinity, -Infinity, -Infinity];
    for (let py = Math.round(y(y0)); py < y(y1); py++)
      for (let px = Math.round(x(x0)); px < x(x1); px++)
        if (!near(image.pixel(px, py), [24, 32, 58], 24)) {
          box[0] = Math.min(box[0], px);
          box[1] = Math.min(box[1], py);
          box[2] = Math.max(box[2], px);
          box[3] = Math.max(box[3], py);
        }
    return box;
  }
  const regions = [
    { name: 'the emblem', rect: [195, 250, 555, 610] },
    { name: 'the name', rect: [0, 660, 750, 800] },
    { name: 'the tagline', rect: [0, 800, 750, 860] },
    { name: 'the footer', rect: [0, 1230, 750, 1280], fromBottom: true },
  ];

  test('with the code held back the page shows the title and a progress bar, and the canvas takes over in the frame it first draws, each part where it was', { timeout: 60000 }, async () => {
    const context = await holder.browser.newContext(phone);
    const page = await context.newPage();
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/digitfit.*.wasm', async (route) => {
      await held;
      await route.continue();
    });
    // Each turn of the page's frames: whether the title was on screen before and after it, and the
    // pictures the game had drawn by its end.
    await context.addInitScript(() => {
      window.turns = [];
      const ask = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) =>
        ask((time) => {
          const title = document.getElementById('title');
          const before = title && !title.hidden;
          callback(time);
          // The canvas holds the game's picture once its painter says so (a worker's frame is on screen).
          window.turns.push({ before, after: title && !title.hidden, draws: window.digitfit && window.digitfit.firstFrame !== null ? 1 : 0 });
        });
    });
    await page.goto(server.url);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    const waiting = await page.evaluate(() => ({
      title: !document.getElementById('title').hidden,
      bar: getComputedStyle(document.getElementById('progress')).display !== 'none',
      started: window.digitfit.firstFrame,
    }));
    assert.deepEqual(waiting, { title: true, bar: true, started: null }, 'the first paint is the title with its bar, before the code');
    const before = await new Game(page).screen();
    // The bar's track, across the place of the game's Play button (the canvas is the whole screen).
    const height = Math.max(1334, (750 * before.height) / before.width);
    const scale = Math.min(before.width / 750, before.height / height);
    const track = before.pixel(Math.round(200 * scale), Math.round((1005 + (height - 1334) / 2) * scale));
    assert.ok(near(track, [38, 52, 92], 10) || near(track, [67, 170, 90], 10), `the progress bar's track: ${track}`);

    release();
    const game = new Game(page);
    await game.started();
    const turns = await page.evaluate(() => window.turns);
    const first = turns.findIndex((t) => t.draws > 0);
    assert.ok(first >= 0, 'the game drew');
    assert.deepEqual([turns[first].before, turns[first].after], [true, false], 'the title goes in the turn the canvas first draws');
    assert.ok(turns.slice(0, first).every((t) => t.after), 'and not before');

    const after = await game.screen();
    const l = await game.layout();
    for (const { name, rect, fromBottom } of regions) {
      const a = ink(before, l, rect, fromBottom);
      const b = ink(after, l, rect, fromBottom);
      assert.ok(a.every((v, i) => Math.abs(v - b[i]) <= 4), `${name} stays where it was: [${a}] then [${b}]`);
    }
    game.noErrors();
    await context.close();
  });

  for (const { what, refuse, problem, said } of [
    { what: 'a code that does not come', refuse: (route) => route.abort('connectionrefused'), problem: 'connection', said: /^No connection\./ },
    { what: 'a code the server does not have', refuse: (route) => route.fulfill({ status: 404, body: 'not found' }), problem: 'file', said: /could not be loaded \(digitfit\.wasm\)/ },
  ]) {
    test(`${what}: the title says so with TRY AGAIN, which loads the game in place once the file comes`, { timeout: 60000 }, async () => {
      const context = await holder.browser.newContext(phone);
      const page = await context.newPage();
      const asked = new Map();
      page.on('request', (r) => {
        const name = new URL(r.url()).pathname;
        asked.set(name, (asked.get(name) ?? 0) + 1);
      });
      await page.route('**/digitfit.*.wasm', refuse);
      await page.goto(server.url);
      await page.waitForFunction(() => window.digitfit.trouble !== null);
      assert.deepEqual(await page.evaluate(() => window.digitfit.trouble), { problem, retry: true });
      const shown = await page.evaluate(() => ({
        text: document.getElementById('problem').textContent,
        button: document.getElementById('retry').textContent,
        visible: [...document.querySelectorAll('#problem, #again')].every((e) => e.getBoundingClientRect().height > 0),
        bar: document.getElementById('progress').getBoundingClientRect().height,
      }));
      assert.match(shown.text, said);
      assert.equal(shown.button, 'TRY AGAIN');
      assert.ok(shown.visible, 'the message and the button are on screen');
      assert.equal(shown.bar, 0, 'the progress bar gives way to them');

      await page.unroute('**/digitfit.*.wasm');
      await page.evaluate(() => (window.samePage = true));
      await page.tap('#retry');
      const game = new Game(page);
      await game.started();
      assert.equal(await page.evaluate(() => window.samePage), true, 'the game loads in place, without a reload');
      assert.equal((await game.state()).scene, 'Title');
      const levels = [...asked].filter(([name]) => /^\/digitfit\.[0-9a-f]+\.levels$/.test(name));
      assert.deepEqual(levels.map(([, n]) => n), [1], 'what had come is not asked for again');
      assert.equal(await page.evaluate(() => document.getElementById('title').hidden), true, 'the canvas shows');
      await context.close();
    });
  }

  test('a damaged pack of levels, a browser without WebAssembly and one without JavaScript are each told in plain words', { timeout: 60000 }, async () => {
    const damaged = await holder.browser.newContext(phone);
    let page = await damaged.newPage();
    await page.route('**/digitfit.*.levels', (route) => route.fulfill({ status: 200, body: 'DFLP\x01\x05 cut short' }));
    await page.goto(server.url);
    await page.waitForFunction(() => window.digitfit.trouble !== null);
    assert.deepEqual(await page.evaluate(() => window.digitfit.trouble), { problem: 'file', retry: true });
    assert.match(await page.textContent('#problem'), /could not be loaded \(digitfit\.levels\)/);
    // Loaded again whole, the game starts.
    await page.unroute('**/digitfit.*.levels');
    await Promise.all([page.waitForEvent('load'), page.tap('#retry')]);
    await new Game(page).started();
    await damaged.close();

    const old = await holder.browser.newContext(phone);
    await old.addInitScript(() => delete window.WebAssembly);
    page = await old.newPage();
    await page.goto(server.url);
    assert.deepEqual(await page.evaluate(() => window.digitfit.trouble), { problem: 'browser', retry: false });
    assert.match(await page.textContent('#problem'), /^This browser cannot run Digit Fit \(it has no WebAssembly\)/);
    assert.equal(await page.isVisible('#retry'), false, 'trying again cannot help');
    await old.close();

    const noScript = await holder.browser.newContext({ ...phone, javaScriptEnabled: false });
    page = await noScript.newPage();
    await page.goto(server.url);
    const seen = await page.evaluate(() => {
      const shown = (e) => e !== null && e.getBoundingClientRect().height > 0 && getComputedStyle(e).display !== 'none';
      const said = [...document.querySelectorAll('#title noscript div')].find(shown);
      return { said: said ? said.textContent : null, bar: shown(document.getElementById('progress')),
        loading: shown(document.getElementById('loading')), title: document.getElementById('title').textContent.includes('DIGIT FIT') };
    });
    assert.deepEqual(seen, { said: "Digit Fit needs JavaScript. Turn it on in this browser's settings to play.", bar: false, loading: false, title: true },
      'it says why, nothing pretends to load, and the title is there all the same');
    await noScript.close();
  });

  test('the page names the game, its colours and icons for a home screen and a link preview', async () => {
    const page = readFileSync(join(dist, 'index.html'), 'utf8');
    const meta = (attr, name) => page.match(new RegExp(`<meta ${attr}="${name}" content="([^"]*)"`))?.[1];
    assert.match(meta('name', 'description') ?? '', /number fill-in puzzle/);
    assert.equal(meta('property', 'og:title'), 'Digit Fit');
    assert.ok(meta('property', 'og:description'));
    // The title screen's background: the bar of a phone's browser and the splash of the installed game match it.
    assert.equal(meta('name', 'theme-color'), '#18203a');
    const link = (rel) => page.match(new RegExp(`<link rel="${rel}"[^>]* href="([^"]*)"`))?.[1];
    const manifest = JSON.parse(readFileSync(join(dist, link('manifest')), 'utf8'));
    assert.equal(manifest.name, 'Digit Fit');
    assert.equal(manifest.theme_color, '#18203a');
    assert.equal(manifest.background_color, '#18203a');
    const tab = { src: link('icon'), sizes: '48x48' };
    for (const icon of [...manifest.icons, { src: meta('property', 'og:image'), sizes: '512x512' }, { src: link('apple-touch-icon'), sizes: '180x180' }, tab]) {
      const png = readFileSync(join(dist, icon.src));
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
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
    if (withoutSim(t)) return;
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
    // And for the screen's pixels: the page's are device pixels, three to the sim's CSS pixel.
    const withoutTime = (line) => line.replace(/"time":[0-9.e+-]+,/, '').replace(/"line":[0-9]+/, '"line":N')
      .replace(/"screen":\[[0-9]+,[0-9]+\]/, '"screen":S')
      .replace(/"storage":\{[^}]*\},/, ''); // the browser's own field: what it keeps of the page's storage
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

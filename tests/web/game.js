// The browser build's game on one page, as the browser tests and benchmarks drive it: it asks the
// live game where things are (window.digitfit.query, the sim's read-only commands) and touches
// them as a finger would, and it reads the pixels the player sees.
import assert from 'node:assert/strict';
import { decodePng } from './png.js';

export class Game {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('console', (message) => {
      if (message.type() === 'error') this.errors.push(message.text());
    });
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  // A new page of the context at the address, once the game runs and has drawn.
  static async open(context, url) {
    const game = new Game(await context.newPage());
    await game.goto(url);
    return game;
  }

  async goto(url) {
    await this.page.goto(url);
    await this.started();
  }

  async reload() {
    await this.page.reload();
    await this.started();
  }

  async started() {
    assert.equal(await this.page.evaluate(() => window.digitfit.started), true, 'the game starts');
    await this.idle();
    // A worker's first frame reaches the screen a little after the program drew it; the page's title
    // screen covers the canvas until then.
    await this.page.waitForFunction(() => window.digitfit.firstFrame !== null, null, { timeout: 15000 });
  }

  // The answer of a read-only command, parsed.
  async query(line) {
    return JSON.parse(await this.page.evaluate((l) => window.digitfit.query(l), line));
  }

  state() {
    return this.query('state');
  }

  loop() {
    return this.page.evaluate(() => ({ ...window.digitfit.loop }));
  }

  // Resolves once the browser loop has drawn what changed and gone to sleep, or goes on only with
  // work in the background (a level being made) with the picture up to date.
  async idle(framesBefore = 0) {
    await this.page.waitForFunction(
      (before) => window.digitfit.loop.draws > 0 && window.digitfit.loop.frames > before &&
        (window.digitfit.loop.paused || window.digitfit.loop.busy),
      framesBefore, { timeout: 15000 });
    // Where a worker draws, its picture reaches the screen a little after the program drew it.
    await this.page.evaluate(() => window.digitfit.onScreen && window.digitfit.onScreen());
  }

  // Resolves once the loop sleeps past any animation, whose frames wake it every few milliseconds.
  async settled() {
    await this.page.waitForFunction(() => {
      const loop = window.digitfit.loop;
      return loop.paused && (loop.waitMillis < 0 || loop.waitMillis > 100);
    }, null, { timeout: 15000 });
  }

  // Waits until the state satisfies the test, polling; returns that state.
  async until(test, what, timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
      const state = await this.state();
      if (test(state)) return state;
      if (Date.now() > end) assert.fail(`${what}: not within ${timeout} ms; state: ${JSON.stringify(state).slice(0, 400)}`);
      await this.page.waitForTimeout(100);
    }
  }

  // Where the canvas lays out: canvas units to CSS pixels of the page and to pixels of a screenshot,
  // as the engine places its canvas (state.canvas) on the screen.
  async layout() {
    const { canvas } = await this.state();
    return this.page.evaluate((units) => {
      const c = Module.canvas;
      const r = c.getBoundingClientRect();
      const scale = Math.min(c.width / units.width, c.height / units.height);
      return { width: c.width, height: c.height, rect: r.toJSON(), canvasWidth: units.width, canvasHeight: units.height, scale,
        offsetX: (c.width - units.width * scale) / 2, offsetY: (c.height - units.height * scale) / 2, ratio: devicePixelRatio };
    }, canvas);
  }

  // The widget's rectangle in pixels of a screenshot taken at the device's pixel ratio, with that
  // ratio (screenshot pixels per CSS pixel).
  async rectOnScreen(widget) {
    const answer = await this.query(`where ${widget}`);
    assert.ok(answer.rect, `where ${widget}: ${JSON.stringify(answer)}`);
    const l = await this.layout();
    const [x, y, w, h] = answer.rect;
    return {
      x: (l.rect.left * l.ratio) + l.offsetX + x * l.scale,
      y: (l.rect.top * l.ratio) + l.offsetY + y * l.scale,
      w: w * l.scale,
      h: h * l.scale,
      ratio: l.ratio,
    };
  }

  // A finger's tap on the widget's centre; resolves once the game has drawn the result (with drawn
  // only: once it has drawn its first picture, an animation may go on).
  async tap(widget, { drawn = false } = {}) {
    const r = await this.rectOnScreen(widget);
    const { frames, draws } = await this.loop();
    await this.page.touchscreen.tap((r.x + r.w / 2) / r.ratio, (r.y + r.h / 2) / r.ratio);
    if (drawn) await this.page.waitForFunction((before) => window.digitfit.loop.draws > before, draws, { timeout: 15000 });
    else await this.idle(frames);
  }

  async screen() {
    return decodePng(await this.page.screenshot());
  }

  // Fails the test on any console error or uncaught exception the page had.
  noErrors() {
    assert.deepEqual(this.errors, [], 'no console errors');
  }

  // Selects the slot of numberLst's entry `index`: a tap on one of its cells, and another where the
  // first chose the crossing slot.
  async selectSlot(index) {
    let state = await this.state();
    const slot = state.numbers[index];
    for (const [row, col] of [...slot.cells, ...slot.cells]) {
      await this.tap(`cell ${row} ${col}`);
      state = await this.state();
      if (state.selected_idx === index) return state;
    }
    assert.fail(`slot ${index} (${slot.digits}) cannot be selected`);
  }

  // From the title: Play, then the first number that is not given into its slot; asserts that it
  // is placed there and returns the state.
  async playOneNumber(where) {
    await this.tap('title.play');
    const state = await this.until((s) => s.scene === 'GameScene' && s.touch_allowed, `the board shows ${where}`);
    const n = state.numbers.find((x) => !x.given);
    await this.selectSlot(state.numbers.indexOf(n));
    await this.tap(`number ${n.digits}`);
    const after = await this.state();
    assert.equal(after.numbers.find((x) => x.digits === n.digits).filled, n.digits, `a number is placed ${where}`);
    return after;
  }

  // Plays the level on screen to its end: each number that is still open goes into its slot.
  // beforeLast runs before the number that ends the level is touched, which resolves once the game
  // has drawn it (the celebration that follows goes on).
  async solveLevel(beforeLast = async () => {}) {
    for (let guard = 0; guard < 200; guard++) {
      const state = await this.until((s) => s.touch_allowed || s.numbers.every((n) => n.filled !== ''), 'the board takes touches');
      const index = state.numbers.findIndex((n) => n.filled === '');
      if (index < 0) return state;
      await this.selectSlot(index);
      const last = state.numbers.filter((n) => n.filled === '').length === 1;
      if (last) await beforeLast();
      await this.tap(`number ${state.numbers[index].digits}`, { drawn: last });
    }
    assert.fail('the level did not end');
  }
}

// Whether two colours are the same within a little (what scaling or blending leaves).
export function near(actual, expected, tolerance = 8) {
  return actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
}

export function assertColour(actual, expected, where, tolerance = 8) {
  assert.ok(near(actual, expected, tolerance), `${where}: [${actual}] is not [${expected}]`);
}

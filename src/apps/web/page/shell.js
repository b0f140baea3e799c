// The page around the game. It starts the program (digitfit.js) on the canvas and gives it what only
// a page has: the canvas's size in device pixels, the store's lock between tabs, the browser's back
// gesture, sound unlocked by the first touch, persistent storage and the offline copy. For tests and
// scripts, window.digitfit.query(LINE) answers the read-only commands of digitfit-sim (state, where
// WIDGET, log) on the live game, with the same JSON text.
'use strict';
(function () {
  const VERSION = '@VERSION@';
  const canvas = document.getElementById('canvas');
  let started = false;
  let lockSettled = false;
  let onStarted;

  const digitfit = (window.digitfit = {
    version: VERSION,
    // Resolves true once the game runs, false when it cannot run here.
    started: new Promise((resolve) => (onStarted = resolve)),
    // performance.now() when the first picture was drawn.
    firstFrame: null,
    // The browser loop: its turns, the pictures drawn, whether it sleeps, and for how long before a
    // routine of the game is due (-1: until input); the share of the canvas the last drawing painted.
    loop: { frames: 0, draws: 0, paused: false, waitMillis: -1, painted: 0 },
    // Who writes the store: 'pending', 'held' (this tab), 'elsewhere' (another tab), 'none' (no Web Locks).
    storeLock: 'pending',
    query(line) {
      if (!started) throw new Error('digitfit has not started');
      return Module.ccall('digitfit_query', 'string', ['string'], [String(line)]);
    },
  });

  function cannotRun(why) {
    const box = document.getElementById('cannot-run');
    box.querySelector('p').textContent = 'Digit Fit cannot run in this browser' + (why ? ': ' + why : '.');
    box.hidden = false;
    canvas.hidden = true;
  }
  if (typeof WebAssembly !== 'object') {
    cannotRun('it has no WebAssembly.');
    return;
  }

  // ---- sound: one-shot buffers, and a context that sleeps through silence -------------------------
  const audio = {
    context: null,
    clips: new Map(), // name -> { samples: Float32Array, rate }
    buffers: new Map(),
    playing: 0,
    idleTimer: 0,
    // Browsers let a page sound only from a touch, a click or a key: the first one starts the context.
    unlock() {
      if (!this.context) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        this.context = new Context();
        // iOS sounds a context only once something has started inside the touch itself.
        const source = this.context.createBufferSource();
        source.buffer = this.context.createBuffer(1, 1, 22050);
        source.connect(this.context.destination);
        source.start();
      }
      if (this.context.state !== 'running') this.context.resume().catch(() => {});
      this.sleepSoon();
    },
    play(name, samples, rate, volume) {
      if (samples) {
        const copy = new Float32Array(samples.length);
        for (let i = 0; i < samples.length; i++) copy[i] = samples[i] / 32768;
        this.clips.set(name, { samples: copy, rate });
      }
      const clip = this.clips.get(name);
      if (!clip) return;
      this.unlock();
      const context = this.context;
      if (!context) return;
      let buffer = this.buffers.get(name);
      if (!buffer) {
        buffer = context.createBuffer(1, clip.samples.length, clip.rate);
        buffer.getChannelData(0).set(clip.samples);
        this.buffers.set(name, buffer);
      }
      const source = context.createBufferSource();
      const gain = context.createGain();
      source.buffer = buffer;
      gain.gain.value = volume;
      source.connect(gain);
      gain.connect(context.destination);
      this.playing++;
      clearTimeout(this.idleTimer);
      source.onended = () => {
        this.playing--;
        source.disconnect();
        gain.disconnect();
        this.sleepSoon();
      };
      source.start();
    },
    // A suspended context does no audio processing at all until the next sound.
    sleepSoon() {
      clearTimeout(this.idleTimer);
      this.idleTimer = setTimeout(() => {
        if (this.playing === 0 && this.context && this.context.state === 'running') this.context.suspend().catch(() => {});
      }, 2000);
    },
  };

  // ---- the program --------------------------------------------------------------------------------
  const Module = (window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // Every file of one build carries its version, so that a new build is never mixed with cached parts of an old one.
    locateFile: (path) => path + '?v=' + VERSION,
    onAbort: (what) => cannotRun('it stopped (' + what + ').'),
    digitfitLoop: digitfit.loop,
    digitfitCanvas: null,
    digitfitStoreLock: 'pending',
    digitfitAudio: audio,
    digitfitFirstFrame() {
      digitfit.firstFrame = performance.now();
      // The offline copy is made once the game shows, from what the page has just loaded.
      setTimeout(registerOfflineCopy, 0);
    },
    digitfitStarted(ok) {
      started = ok;
      if (!ok) {
        cannotRun(Module.digitfitLastError);
      } else if (lockSettled) {
        Module._digitfit_store_lock_settled();
      }
      onStarted(ok);
    },
  });

  // ---- the canvas in device pixels ----------------------------------------------------------------
  // The program's window is the canvas's box in device pixels: the CSS size times the pixel ratio,
  // or, where the browser reports it, the exact box that the canvas is snapped to on the screen (at
  // ratios such as 2.625 the two differ by a pixel, and only the exact one maps one pixel of the
  // picture onto one pixel of the screen). An exact box far from the other is not of this screen
  // (an emulated pixel ratio reports the real one), and is not taken.
  function measured(entry) {
    const rect = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const size = { width: Math.round(rect.width * ratio), height: Math.round(rect.height * ratio) };
    const box = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box && Math.abs(box.inlineSize - rect.width * ratio) <= 1 && Math.abs(box.blockSize - rect.height * ratio) <= 1)
      return { width: box.inlineSize, height: box.blockSize };
    return size;
  }
  function resized(size) {
    if (size.width <= 0 || size.height <= 0) return;
    Module.digitfitCanvas = size;
    if (started) Module._digitfit_resize(size.width, size.height);
  }
  // The program starts at the size measured last (or its own measure of the CSS box) and ignores a
  // size it already has.
  const measureAgain = () => resized(measured(null));
  if (window.ResizeObserver) {
    const observer = new ResizeObserver((entries) => resized(measured(entries[entries.length - 1])));
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (e) {
      observer.observe(canvas);
    }
  } else {
    window.addEventListener('resize', measureAgain);
    window.addEventListener('orientationchange', measureAgain);
  }
  // A new pixel ratio (zoom, another screen) is measured too: it may leave the CSS box as it is.
  (function watchRatio() {
    if (!window.matchMedia) return;
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    const changed = () => {
      query.removeEventListener('change', changed);
      measureAgain();
      watchRatio();
    };
    query.addEventListener('change', changed);
  })();

  // ---- one tab writes the store -------------------------------------------------------------------
  // A Web Lock held for the page's life. A second tab finds it taken and saves nothing (the game
  // tells the player), so that neither tab undoes the other's progress. A reload finds the lock still
  // held by the document it replaces for a moment, so a taken lock is waited for briefly before it
  // counts as another tab's.
  function settleLock(state) {
    Module.digitfitStoreLock = digitfit.storeLock = state;
    lockSettled = true;
    if (started) Module._digitfit_store_lock_settled();
  }
  const holdForever = () => new Promise(() => {});
  if (navigator.locks && navigator.locks.request) {
    navigator.locks
      .request('digitfit-store', { ifAvailable: true }, (lock) => {
        if (lock) {
          settleLock('held');
          return holdForever();
        }
        const giveUp = new AbortController();
        const timer = setTimeout(() => giveUp.abort(), 2000);
        navigator.locks
          .request('digitfit-store', { signal: giveUp.signal }, () => {
            clearTimeout(timer);
            settleLock('held');
            return holdForever();
          })
          .catch(() => settleLock('elsewhere'));
        return undefined;
      })
      .catch(() => settleLock('none'));
  } else {
    settleLock('none');
  }

  // ---- the first touch: sound, the back gesture, persistent storage -------------------------------
  // The browser's back gesture acts as the game's back: an entry of our own sits on the history, and
  // going back from it asks the game. When the game has nothing to go back from (the title), the
  // browser goes on back and leaves the page. The entry is added from a touch, since browsers skip
  // entries that a page added before the player did anything.
  let armed = false;
  function arm() {
    if (armed) return;
    history.pushState({ digitfit: VERSION }, '');
    armed = true;
  }
  window.addEventListener('popstate', () => {
    if (!armed) return;
    armed = false;
    if (!started) return;
    if (Module._digitfit_back()) arm();
    else history.back();
  });
  let touched = false;
  function firstTouch() {
    arm();
    if (touched) return;
    touched = true;
    audio.unlock();
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage
        .persisted()
        .then((yes) => yes || navigator.storage.persist())
        .then((yes) => console.info('digitfit: the saved game is ' + (yes ? 'kept by the browser' : 'kept while the browser has room')))
        .catch(() => {});
    }
  }
  for (const type of ['touchend', 'pointerup', 'keydown']) window.addEventListener(type, firstTouch, { capture: true });

  // The page itself never scrolls, zooms or bounces.
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // ---- the offline copy -----------------------------------------------------------------------------
  function registerOfflineCopy() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('digitfit: no offline copy: ' + e.message));
  }
})();

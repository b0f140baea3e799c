// The page around the game. It loads the program (digitfit.js, its code digitfit.wasm and the levels
// digitfit.levels, side by side, the code compiled while it arrives) behind the title screen that
// index.html paints by itself, and says in plain words when that fails. Then it starts the program on
// the canvas and gives it what only a page has: the canvas's size in device pixels, the store's lock
// between tabs, the browser's back gesture, sound unlocked by the first touch, persistent storage, the
// clipboard, downloads and a box to paste a code into or choose a file with, and the offline copy.
// For tests and scripts, window.digitfit.query(LINE) answers the read-only commands of digitfit-sim
// (state, where WIDGET, log) on the live game, with the same JSON text.
'use strict';
(async function () {
  const VERSION = '@VERSION@';
  // The bytes of the files that the progress bar counts, as they are once unpacked.
  const SIZES = @SIZES@;
  const canvas = document.getElementById('canvas');
  const title = document.getElementById('title');
  let started = false;
  let lockSettled = false;
  let storageAnswer = null; // what the browser said of persistent storage, for the program once it runs
  let onStarted;

  const digitfit = (window.digitfit = {
    version: VERSION,
    // Resolves true once the game runs, false when it cannot run here.
    started: new Promise((resolve) => (onStarted = resolve)),
    // performance.now() when the first picture was drawn.
    firstFrame: null,
    // What the title screen says while the game is not on it: null, or { problem, retry } once a load
    // failed ('connection', 'file' or 'browser'), with whether "try again" is offered.
    trouble: null,
    // The browser loop: its turns, the pictures drawn, whether it sleeps, and for how long before a
    // routine of the game is due (-1: until input); the share of the canvas the last drawing painted;
    // whether it goes on with work due at once (a level being made) with the picture up to date, the
    // longest time in ms that the game's routines held the thread in one turn, and the longest of the
    // advances that ran such work.
    loop: { frames: 0, draws: 0, paused: false, waitMillis: -1, painted: 0, busy: false, longestWork: 0, longestAdvance: 0 },
    // Who writes the store: 'pending', 'held' (this tab), 'elsewhere' (another tab), 'none' (no Web Locks).
    storeLock: 'pending',
    query(line) {
      if (!started) throw new Error('digitfit has not started');
      return Module.ccall('digitfit_query', 'string', ['string'], [String(line)]);
    },
  });

  // ---- the store's copy in the page's storage ------------------------------------------------------
  // A save lands in the program's memory at once; its copy in localStorage, a synchronous write of the
  // whole store that a slow phone feels, waits until the frame that shows the touch is drawn. Whenever
  // the page may go (hidden, frozen, closed, reloaded by the game) the copy is written there and then.
  const storage = {
    pending: new Map(), // key -> text not yet written
    timer: 0,
    soon: false, // the timer is the one set after a frame
    failing: false, // the last write failed; the program hears when this changes
    // True once the text is written or waits to be; false when an immediate write failed.
    keep(key, text) {
      this.pending.set(key, text);
      if (document.visibilityState === 'hidden') return this.flush(false, true);
      // The frame the save causes sets the write right after it (afterFrame); a save that changed
      // nothing on the screen draws no frame, and is written a little later on its own.
      if (!this.timer) this.timer = setTimeout(() => this.flush(true), 200);
      return true;
    },
    // The end of the program's frame: the writes that wait follow it, once the browser has drawn it.
    afterFrame() {
      if (this.soon || !this.pending.size) return;
      clearTimeout(this.timer);
      this.soon = true;
      this.timer = setTimeout(() => this.flush(true), 0);
    },
    // tell: a change of outcome from the last write goes to the program (digitfit_store_written);
    // heard: the program learns this write's outcome at all (told, or by keep's answer). A write it
    // never learns of (the one before the store is read again) leaves the news to the next.
    flush(tell, heard = tell) {
      clearTimeout(this.timer);
      this.timer = 0;
      this.soon = false;
      // Module is the program's, which a page that goes early may not have yet.
      const program = window.Module || {};
      let ok = true;
      for (const [key, text] of this.pending) {
        try {
          localStorage.setItem(key, text);
        } catch (e) {
          ok = false;
          program.digitfitStoreError = String(e && e.name ? e.name + ': ' + e.message : e);
        }
      }
      this.pending.clear();
      if (!heard) return ok;
      const changed = ok === this.failing;
      if (tell && changed && program._digitfit_store_written) program._digitfit_store_written(ok ? 1 : 0);
      this.failing = !ok;
      return ok;
    },
  };
  const flushStorage = () => storage.flush(true);
  addEventListener('pagehide', flushStorage);
  document.addEventListener('freeze', flushStorage);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flushStorage();
  });
  function reload() {
    storage.flush(false);
    location.reload();
  }

  // ---- loading, and what the player is told when it fails -------------------------------------------
  // Each file of the build under the name that its bytes give it (make_dist.py).
  const NAMES = @NAMES@;
  const address = (name) => NAMES[name] || name;
  class LoadError extends Error {
    constructor(problem, message) {
      super(message);
      this.problem = problem;
    }
  }
  const says = {
    connection: () => 'No connection. Digit Fit needs the network the first time it loads; after that it also plays offline.',
    file: (what) => 'Part of the game could not be loaded (' + what + '). Please try again.',
    browser: (what) => 'This browser cannot run Digit Fit (' + what + '). An up-to-date Chrome, Firefox or Safari can.',
  };
  let retried = null; // resolves when the player taps "try again"
  let again = () => {};
  document.getElementById('retry').addEventListener('click', () => again());
  // The title screen says what went wrong; with retry, its button tries again and the promise
  // resolves then.
  function tell(problem, what, retry) {
    title.hidden = false;
    canvas.hidden = digitfit.firstFrame !== null;
    document.getElementById('progress').hidden = document.getElementById('loading').hidden = true;
    const box = document.getElementById('problem');
    box.textContent = says[problem](what);
    box.hidden = false;
    document.getElementById('again').hidden = !retry;
    digitfit.trouble = { problem, retry: Boolean(retry) };
    if (!retry) return null;
    if (!retried) {
      retried = new Promise((resolve) => {
        again = () => {
          again = () => {};
          retried = null;
          digitfit.trouble = null;
          box.hidden = document.getElementById('again').hidden = true;
          document.getElementById('progress').hidden = document.getElementById('loading').hidden = false;
          resolve();
        };
      });
    }
    return retried;
  }
  function cannotRun(why) {
    // A program that stopped starts again with the page.
    const promise = tell('browser', why, started || digitfit.firstFrame !== null);
    if (promise) promise.then(reload);
  }

  // The progress bar: the bytes of the code and the levels that have arrived, drawn once a frame.
  const arrived = {};
  const bar = document.getElementById('progress');
  let drawing = false;
  function progress(name, bytes) {
    arrived[name] = bytes;
    if (drawing) return;
    drawing = true;
    requestAnimationFrame(() => {
      drawing = false;
      const total = Object.values(SIZES).reduce((a, b) => a + b, 0);
      const done = Object.keys(SIZES).reduce((a, k) => a + Math.min(arrived[k] || 0, SIZES[k]), 0);
      const percent = Math.round((100 * done) / total);
      bar.firstElementChild.style.width = percent + '%';
      bar.setAttribute('aria-valuenow', String(percent));
    });
  }
  // Calls fn in a task of its own once the page has handled what waits: a message to itself (a timer
  // nested as deep as a chain of steps waits 4 ms). The program's start steps are chained by it too.
  const soon = (() => {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    return (fn) => {
      waiting.push(fn);
      channel.port2.postMessage(0);
    };
  })();
  const nextTask = () => new Promise(soon);
  // The code as it arrives, counted, handed to the compiler a piece a task: the offline copy gives
  // all of it at once, and the compiler would take it in one task too long for a phone's thread.
  const PIECE = 65536;
  function paced(name, response) {
    const reader = response.body.getReader();
    let bytes = 0;
    const body = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        for (let at = 0; at < value.byteLength; at += PIECE) {
          if (at > 0) await nextTask();
          const piece = value.subarray(at, at + PIECE);
          controller.enqueue(piece);
          progress(name, (bytes += piece.byteLength));
        }
      },
      cancel: (reason) => reader.cancel(reason),
    });
    return new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
  }
  async function fetched(name) {
    let response;
    try {
      response = await fetch(address(name), { credentials: 'same-origin' });
    } catch (e) {
      throw new LoadError('connection', name + ': ' + e.message);
    }
    if (!response.ok) throw new LoadError('file', name + ': HTTP ' + response.status);
    return response;
  }
  // The code, compiled while it downloads where the browser can; a second read without streaming
  // where the server does not name it as WebAssembly.
  async function compiled(name) {
    const response = await fetched(name);
    try {
      if (typeof WebAssembly.compileStreaming === 'function' && response.body &&
          /^application\/wasm\b/.test(response.headers.get('Content-Type') || '')) {
        return await WebAssembly.compileStreaming(paced(name, response));
      }
      const bytes = await response.arrayBuffer();
      progress(name, bytes.byteLength);
      return await WebAssembly.compile(bytes);
    } catch (e) {
      if (e instanceof LoadError) throw e;
      throw new LoadError(e instanceof WebAssembly.CompileError ? 'file' : 'connection', name + ': ' + e.message);
    }
  }
  async function bytesOf(name) {
    const response = await fetched(name);
    try {
      const bytes = new Uint8Array(await response.arrayBuffer());
      progress(name, bytes.length);
      return bytes;
    } catch (e) {
      throw new LoadError('connection', name + ': ' + e.message);
    }
  }
  // Each part is loaded once; a part that failed is loaded again after the player's "try again".
  function part(load) {
    let promise = null;
    return async () => {
      for (;;) {
        promise = promise || load();
        try {
          return await promise;
        } catch (e) {
          promise = null;
          if (!(e instanceof LoadError)) throw e;
          console.warn('digitfit: ' + e.message);
          await tell(e.problem, e.message.split(':')[0], true);
        }
      }
    };
  }
  const code = part(() => compiled('digitfit.wasm'));
  const levels = part(() => bytesOf('digitfit.levels'));
  const script = (name) =>
    new Promise((resolve, reject) => {
      const element = document.createElement('script');
      element.src = address(name);
      element.onload = resolve;
      element.onerror = () => {
        element.remove();
        reject(new LoadError(navigator.onLine === false ? 'connection' : 'file', name));
      };
      document.body.appendChild(element);
    });
  // The painter's script, where the page paints itself; in a worker, the worker loads it.
  const replayer = part(() => (painter.worker ? Promise.resolve() : script('painter.js')));
  const program = part(async () => {
    await replayer();
    await script('digitfit.js');
  });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    cannotRun('it has no WebAssembly');
    return;
  }
  code();
  levels();
  // The rest is for once the program runs: it waits for a task of its own, on a phone's CPU the page's
  // one script would hold the thread too long.
  await nextTask();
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

  // ---- the labels' pixels ------------------------------------------------------------------------------
  // The program's labels, drawn on a canvas of the page's own in the fonts of its title screen: white,
  // their coverage in alpha, a line as high as the font's ascent and descent. A label that does not fit
  // in its width, or holds a line feed, is broken into lines at its spaces.
  const labels = {
    drawing: null,
    font: null,
    lines(context, text, width) {
      if (!text.includes('\n') && context.measureText(text).width <= width) return [text];
      const lines = [];
      for (const paragraph of text.split('\n')) {
        let line = '';
        for (const word of paragraph.split(' ')) {
          const longer = line ? line + ' ' + word : word;
          if (line && context.measureText(longer).width > width) {
            lines.push(line);
            line = word;
          } else {
            line = longer;
          }
        }
        lines.push(line);
      }
      return lines;
    },
    // Draws the label on the context's canvas, sized to it: [width, height].
    paint(context, text, size, bold, wrap, align) {
      this.font = this.font || getComputedStyle(document.body).fontFamily;
      const font = (bold ? 'bold ' : '') + size + 'px ' + this.font;
      context.font = font;
      const metrics = context.measureText('Hg');
      const ascent = Math.ceil(metrics.fontBoundingBoxAscent ?? size * 0.93);
      const line = ascent + Math.ceil(metrics.fontBoundingBoxDescent ?? size * 0.24);
      const lines = this.lines(context, text, wrap);
      const widths = lines.map((l) => Math.ceil(context.measureText(l).width));
      const width = Math.max(1, ...widths);
      const height = line * lines.length;
      // A new size clears the canvas and its state.
      context.canvas.width = width;
      context.canvas.height = height;
      context.font = font;
      context.fillStyle = '#fff';
      lines.forEach((l, i) => {
        const x = align === 0 ? 0 : align === 2 ? width - widths[i] : (width - widths[i]) / 2;
        context.fillText(l, x, ascent + i * line);
      });
      return [width, height];
    },
    // The label drawn white as a picture for the painter (painter.js), never read back: an
    // ImageBitmap off one canvas where the browser can, else a canvas of its own. Null when it
    // cannot be drawn. The page draws it, not the painter's worker: a worker's text differs from
    // the page's by a little at the glyphs' edges.
    picture(text, size, bold, wrap, align) {
      const offscreen = typeof OffscreenCanvas === 'function' && OffscreenCanvas.prototype.transferToImageBitmap;
      let context = offscreen ? this.drawing : null;
      if (!context) context = (offscreen ? new OffscreenCanvas(1, 1) : document.createElement('canvas')).getContext('2d');
      if (!context) return null;
      if (offscreen) this.drawing = context;
      const [width, height] = this.paint(context, text, size, bold, wrap, align);
      return { width, height, white: offscreen ? context.canvas.transferToImageBitmap() : context.canvas };
    },
  };

  // ---- the painter: the program's frames drawn in a worker, or on the page ---------------------------
  // The program hands over each frame's drawing commands whole (CanvasPainter.cpp); painter.js replays
  // them. Where the canvas can be handed to a worker, it draws there, and the browser commits the
  // canvas off the page's thread; elsewhere (or with ?draw=page) the page replays them on the canvas
  // itself. The title screen goes once the first frame is on the canvas.
  const inWorker = typeof canvas.transferControlToOffscreen === 'function' && typeof Worker === 'function' &&
    new URLSearchParams(location.search).get('draw') !== 'page';
  const painter = {
    where: inWorker ? 'worker' : 'page',
    // Started at once, so that its script arrives beside the code.
    worker: inWorker ? new Worker(address('painter.js')) : null,
    replayer: null,
    // Whether the canvas has lost the last frame's pixels, and the size it was drawn at.
    cleared: true,
    w: -1,
    h: -1,
    nextId: 1,
    images: [], // [image, its label or coverage] not yet sent
    ahead: [], // [image, rgb] to make ready before the frame that draws them
    sending: false,
    frames: 0,
    asked: new Map(), // a question to the worker (its pixels, its frames on screen) -> its promise's resolve
    nextAsk: 1,
    // The canvas goes to the painter; its size, which the program sets, is kept here from then on.
    open() {
      const proto = HTMLCanvasElement.prototype;
      const size = { width: canvas.width, height: canvas.height };
      const offscreen = this.worker ? canvas.transferControlToOffscreen() : null;
      // A canvas loses its pixels whenever its size is set, even to the size it has.
      ['width', 'height'].forEach((name) => {
        const d = Object.getOwnPropertyDescriptor(proto, name);
        Object.defineProperty(canvas, name, {
          configurable: true,
          enumerable: true,
          get: () => (offscreen ? size[name] : d.get.call(canvas)),
          set: (v) => {
            this.cleared = true;
            if (offscreen) size[name] = v;
            else d.set.call(canvas, v);
          },
        });
      });
      if (offscreen) {
        this.worker.onmessage = ({ data }) => this.heard(data);
        this.worker.postMessage({ canvas: offscreen }, [offscreen]);
      } else {
        this.replayer = new DigitfitReplayer(canvas, (message) => this.heard(message));
      }
    },
    start() {
      if (this.worker) this.worker.postMessage({ start: true });
      else this.replayer.start();
    },
    // Whether the canvas still holds the last frame at this size.
    begin(w, h) {
      const kept = !this.cleared && this.w === w && this.h === h;
      this.cleared = false;
      this.w = w;
      this.h = h;
      return kept;
    },
    // A label or a shape becomes an image of a new number.
    define(source) {
      const id = this.nextId++;
      this.images.push([id, source]);
      this.soon();
      return id;
    },
    // True when the picture was made here, now.
    prepare(id, rgb) {
      this.ahead.push([id, rgb]);
      if (this.worker) return this.soon(), false;
      const pictures = this.replayer.pictures.get(id);
      const made = !(pictures && pictures.has(rgb));
      this.send(null);
      return made;
    },
    // Images defined between frames go over by themselves, at the end of the program's call.
    soon() {
      if (this.sending) return;
      this.sending = true;
      queueMicrotask(() => {
        this.sending = false;
        if (this.images.length || this.ahead.length) this.send(null);
      });
    },
    send(frame) {
      const message = { images: this.images, prepare: this.ahead, frame };
      const moved = this.images.map(([, source]) => source.white).filter((white) => white && white.close);
      if (frame) moved.push(frame);
      this.images = [];
      this.ahead = [];
      const first = frame !== null && ++this.frames === 1;
      if (this.worker) {
        if (first) message.shown = 0;
        this.worker.postMessage(message, moved);
      } else {
        this.replayer.receive(message);
        if (first) shown();
      }
    },
    heard(message) {
      if (message.lost) this.cleared = true;
      if (message.restored) {
        this.cleared = true;
        if (started) Module._digitfit_redraw();
      }
      // The page's next frame, the first with the worker's picture in it, is the one without the title.
      if (message.shown === 0) requestAnimationFrame(shown);
      if (message.shown) {
        this.asked.get(message.shown)();
        this.asked.delete(message.shown);
      }
      if (message.pixels) {
        this.asked.get(message.pixels)(message);
        this.asked.delete(message.pixels);
      }
    },
    // Resolves once every frame sent so far is on screen.
    onScreen() {
      if (!this.worker) return new Promise((resolve) => requestAnimationFrame(() => resolve()));
      const ask = this.nextAsk++;
      return new Promise((resolve) => {
        this.asked.set(ask, resolve);
        this.worker.postMessage({ frames: ask });
      });
    },
    // The canvas's pixels once every frame sent so far is drawn: { width, height, data }.
    pixels() {
      if (!this.worker) return Promise.resolve(this.replayer.pixels());
      const ask = this.nextAsk++;
      return new Promise((resolve) => {
        this.asked.set(ask, resolve);
        this.worker.postMessage({ pixels: ask });
      });
    },
  };
  // A painter that could not be loaded, or stopped, leaves the canvas as it was: the page starts again.
  if (painter.worker)
    painter.worker.onerror = (e) => {
      console.error('digitfit: the painter stopped: ' + (e.message || 'its script could not be loaded'));
      tell('file', 'painter.js', true).then(reload);
    };
  digitfit.drawing = painter.where;
  digitfit.pixels = () => painter.pixels();
  digitfit.onScreen = () => painter.onScreen();
  // The first frame is on the canvas: it takes over from the title screen.
  function shown() {
    digitfit.firstFrame = performance.now();
    if (!digitfit.trouble) title.hidden = true;
  }

  // ---- the program --------------------------------------------------------------------------------
  const Module = (window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // Every file of one build is named by its bytes, so that a new build is never mixed with cached parts of an old one.
    locateFile: address,
    onAbort: (what) => cannotRun('it stopped: ' + what),
    // The program starts once its code and the levels are here.
    instantiateWasm(imports, receive) {
      Promise.all([code(), levels()])
        .then(async ([module, pack]) => {
          Module.digitfitLevels = pack;
          receive(await WebAssembly.instantiate(module, imports), module);
        })
        .catch((e) => cannotRun(e.message));
      return {};
    },
    digitfitLevels: null,
    digitfitLabels: labels,
    digitfitDraw: painter,
    digitfitStorage: storage,
    digitfitSoon: soon,
    digitfitLoop: digitfit.loop,
    digitfitCanvas: null,
    digitfitStoreLock: 'pending',
    digitfitAudio: audio,
    digitfitFirstFrame() {
      // The offline copy is made once the game shows, from what the page has just loaded.
      setTimeout(registerOfflineCopy, 0);
    },
    digitfitStarted(state) {
      const ok = state === 1;
      started = ok;
      if (state === 2) {
        // Loaded again with the page, the file may come whole.
        tell('file', 'digitfit.levels', true).then(reload);
      } else if (!ok) {
        cannotRun(Module.digitfitLastError || 'it did not start');
      } else {
        if (lockSettled) Module._digitfit_store_lock_settled();
        if (storageAnswer) tellStorage();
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
  // The CSS size goes with it: the game lays out for its shape, which the rounding to whole device
  // pixels bends a little.
  function measured(entry) {
    const rect = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const css = { cssWidth: rect.width, cssHeight: rect.height };
    const size = { width: Math.round(rect.width * ratio), height: Math.round(rect.height * ratio), ...css };
    const box = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box && Math.abs(box.inlineSize - rect.width * ratio) <= 1 && Math.abs(box.blockSize - rect.height * ratio) <= 1)
      return { width: box.inlineSize, height: box.blockSize, ...css };
    return size;
  }
  function resized(size) {
    if (size.width <= 0 || size.height <= 0) return;
    const last = Module.digitfitCanvas;
    Module.digitfitCanvas = size;
    if (!started) return;
    // A new shape at the same device pixels (they round alike) is laid out again all the same.
    if (last && last.width === size.width && last.height === size.height &&
        (last.cssWidth !== size.cssWidth || last.cssHeight !== size.cssHeight)) Module._digitfit_reshape();
    else Module._digitfit_resize(size.width, size.height);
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
          .catch(() => {
            settleLock('elsewhere');
            // Once the other tab closes, this one writes: the game reads the store again first.
            navigator.locks
              .request('digitfit-store', () => {
                settleLock('held');
                return holdForever();
              })
              .catch(() => {});
          });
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
        .then((yes) => {
          console.info('digitfit: the saved game is ' + (yes ? 'kept by the browser' : 'kept while the browser has room'));
          settleStorage(yes);
        })
        .catch(() => {});
    }
  }
  for (const type of ['touchend', 'pointerup', 'keydown']) window.addEventListener(type, firstTouch, { capture: true });

  // ---- persistent storage -------------------------------------------------------------------------
  // Whether the browser keeps the saved game for good. Where it may still purge it (Safari deletes a
  // site's storage after seven days without a visit unless the game is on the home screen; others
  // under storage pressure), the game tells the player once how to keep the progress. Asked at the
  // start, and asked for on the first touch, where browsers may grant it.
  const onHomeScreen = () =>
    navigator.standalone === true || (window.matchMedia && window.matchMedia('(display-mode: standalone)').matches);
  function tellStorage() {
    const persisted = storageAnswer.persisted;
    Module._digitfit_storage_settled(persisted === null ? -1 : persisted ? 1 : 0, persisted !== true && !onHomeScreen() ? 1 : 0);
  }
  function settleStorage(persisted) {
    storageAnswer = { persisted };
    if (started) tellStorage();
  }
  if (navigator.storage && navigator.storage.persisted) navigator.storage.persisted().then(settleStorage, () => settleStorage(null));
  else settleStorage(null);

  // ---- text to and from the player: the clipboard, a download, a box to paste into ------------------
  Module.digitfitTransfer = {
    // Inside the touch that asked: the copy command where the page has it, else the clipboard's own.
    copy(text) {
      const area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.style.cssText = 'position:fixed;top:0;left:0;opacity:0';
      document.body.appendChild(area);
      area.select();
      let done = false;
      try {
        done = document.execCommand('copy');
      } catch (e) {
        done = false;
      }
      area.remove();
      if (!done && navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch((e) => console.warn('digitfit: the code could not be copied: ' + e));
        done = true;
      }
      return done;
    },
    download(name, text) {
      try {
        const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        return true;
      } catch (e) {
        console.warn('digitfit: the file could not be saved: ' + e);
        return false;
      }
    },
    // A box of the page's own over the game: the phone's own paste works in it, and a file can be
    // chosen; what the player gives goes to the game's move dialog.
    ask() {
      const box = pasteBox();
      box.querySelector('textarea').value = '';
      box.style.display = 'flex';
      box.querySelector('textarea').focus();
    },
  };
  let box = null;
  function pasteBox() {
    if (box) return box;
    box = document.createElement('div');
    box.id = 'digitfit-paste';
    box.style.cssText =
      'position:fixed;inset:0;z-index:10;display:none;align-items:center;justify-content:center;background:rgba(0,0,0,.6);font:16px sans-serif';
    box.innerHTML =
      '<form style="background:#fff;color:#223;width:min(90vw,420px);padding:16px;border-radius:8px;box-sizing:border-box">' +
      '<p style="margin:0 0 8px;font-weight:bold">PASTE A CODE, OR CHOOSE A FILE</p>' +
      '<textarea rows="4" style="width:100%;box-sizing:border-box;font:16px monospace" autocomplete="off" spellcheck="false"></textarea>' +
      '<input type="file" accept=".txt,text/plain" hidden>' +
      '<p style="display:flex;gap:8px;margin:8px 0 0">' +
      '<button type="button" data-act="file">CHOOSE FILE</button>' +
      '<button type="submit" data-act="ok">OK</button>' +
      '<button type="button" data-act="cancel">CANCEL</button></p></form>';
    const close = () => {
      box.style.display = 'none';
    };
    const give = (text) => {
      close();
      if (started) Module.ccall('digitfit_paste', null, ['string'], [text]);
    };
    const file = box.querySelector('input[type=file]');
    box.querySelector('form').addEventListener('submit', (e) => {
      e.preventDefault();
      give(box.querySelector('textarea').value);
    });
    box.querySelector('[data-act=cancel]').addEventListener('click', close);
    box.querySelector('[data-act=file]').addEventListener('click', () => file.click());
    file.addEventListener('change', () => {
      const chosen = file.files && file.files[0];
      file.value = '';
      if (!chosen) return;
      // No saved game is larger; a larger file is handed on cut, and the game refuses it.
      chosen.slice(0, (1 << 20) + 1).text().then(give, (e) => console.warn('digitfit: the file could not be read: ' + e));
    });
    // Typing in the box is for the box: the game under it hears no key.
    for (const type of ['keydown', 'keyup', 'keypress']) box.addEventListener(type, (e) => e.stopPropagation());
    document.body.appendChild(box);
    return box;
  }

  // The page itself never scrolls, zooms or bounces.
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // ---- the offline copy -----------------------------------------------------------------------------
  // A page that started from the copy asks whether there is a new build, for the next visit.
  function registerOfflineCopy() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const fromCopy = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker
      .register('sw.js')
      .then((registration) => fromCopy && registration.update())
      .catch((e) => console.warn('digitfit: no offline copy: ' + e.message));
  }

  // The program comes last: it reads the Module above as it starts.
  program();
})();

// The game's picture, painted from the program's drawing commands: a frame is a list of numbers
// (begin, clip, fill, draw an image in a colour, free an image, end) that the program writes into
// its memory and hands over whole, and the images are defined beside it (a label as the page drew
// it in white, a shape's coverage as bytes). Where the browser can, this runs in a worker of
// its own on the canvas's OffscreenCanvas, and the browser commits the canvas off the page's thread;
// elsewhere the page loads it and replays the same commands on the canvas itself.
'use strict';
(function (scope) {
  // The commands' codes and their numbers after the code (CanvasPainter.cpp writes the same).
  const BEGIN = 1; // width, height, kept
  const CLIP = 2; // x, y, width, height
  const FILL = 3; // x, y, width, height, rgba
  const DRAW = 4; // image, rgb, x, y, alpha
  const FREE = 5; // image
  const END = 6;

  class Replayer {
    // tell(message) says to the page that the picture was lost ({ lost: true }) or may be painted again
    // ({ restored: true }).
    constructor(canvas, tell) {
      this.canvas = canvas;
      this.tell = tell;
      this.context = null;
      this.labels = new Map(); // image -> { width, height, white: the label drawn white } or { width, height, alpha }
      this.pictures = new Map(); // image -> Map(rgb -> picture in that colour)
      this.scratch = null;
      this.fill = null; // the fill colour set last (rgba; opaque white is -1), null once the state is restored
      canvas.addEventListener('contextlost', () => tell({ lost: true }));
      canvas.addEventListener('contextrestored', () => tell({ restored: true }));
    }

    open() {
      if (!this.context) this.context = this.canvas.getContext('2d', { alpha: false });
      return this.context;
    }

    // The browser makes the canvas's pixels at the first drawing: one pixel, under the page's title
    // screen, and the first frame paints every pixel anyway.
    start() {
      this.open().fillRect(0, 0, 1, 1);
    }

    // A scratch canvas of the size, cleared; a picture is taken off it as an ImageBitmap where the
    // browser can, else it is a canvas of its own.
    scratchOf(w, h) {
      let c;
      if (typeof OffscreenCanvas === 'function' && OffscreenCanvas.prototype.transferToImageBitmap) {
        c = this.scratch || (this.scratch = new OffscreenCanvas(w, h));
        if (c.width !== w || c.height !== h) {
          c.width = w;
          c.height = h;
        } else {
          c.getContext('2d').clearRect(0, 0, w, h);
        }
      } else {
        c = document.createElement('canvas');
        c.width = w;
        c.height = h;
      }
      return c;
    }

    // The image's picture in a colour, kept beside its others. A label is seen in a few colours (a
    // chip picked out, then used): older ones go. A shape's small image (a rounded corner) is drawn
    // in every colour of the tiles it rounds.
    tinted(id, rgb) {
      let kept = this.pictures.get(id);
      const hit = kept && kept.get(rgb);
      if (hit) return hit;
      const source = this.labels.get(id);
      if (!source) return null;
      const { width: w, height: h } = source;
      const c = this.scratchOf(w, h);
      const g = c.getContext('2d');
      const colour = 'rgb(' + (rgb >> 16) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ')';
      if (source.alpha) {
        const rgba = new Uint8ClampedArray(w * h * 4);
        for (let i = 0, n = source.alpha.length; i < n; i++) {
          rgba[i * 4] = rgb >> 16;
          rgba[i * 4 + 1] = (rgb >> 8) & 255;
          rgba[i * 4 + 2] = rgb & 255;
          rgba[i * 4 + 3] = source.alpha[i];
        }
        g.putImageData(new ImageData(rgba, w, h), 0, 0);
      } else {
        // The label as the page drew it in white, then the colour over its coverage.
        g.drawImage(source.white, 0, 0);
        g.globalCompositeOperation = 'source-in';
        g.fillStyle = colour;
        g.fillRect(0, 0, w, h);
        g.globalCompositeOperation = 'source-over';
      }
      const picture = c.transferToImageBitmap ? c.transferToImageBitmap() : c;
      if (!kept) this.pictures.set(id, (kept = new Map()));
      if (kept.size >= (w * h <= 64 * 64 ? 16 : 4)) {
        const oldest = kept.keys().next().value;
        if (kept.get(oldest).close) kept.get(oldest).close();
        kept.delete(oldest);
      }
      kept.set(rgb, picture);
      return picture;
    }

    free(id) {
      const kept = this.pictures.get(id);
      if (kept) for (const picture of kept.values()) if (picture.close) picture.close();
      const source = this.labels.get(id);
      if (source && source.white && source.white.close) source.white.close();
      this.pictures.delete(id);
      this.labels.delete(id);
    }

    // Images defined, pictures made ahead ([image, rgb]), then the frame's commands.
    receive({ images, prepare, frame }) {
      if (images) for (const [id, source] of images) this.labels.set(id, source);
      if (prepare) for (const [id, rgb] of prepare) this.tinted(id, rgb);
      if (frame) this.replay(new Int32Array(frame));
    }

    replay(ops) {
      const c = this.open();
      for (let i = 0; i < ops.length; ) {
        switch (ops[i]) {
          case BEGIN: {
            // A canvas loses its pixels whenever its size is set: only a new size is set.
            if (this.canvas.width !== ops[i + 1]) this.canvas.width = ops[i + 1];
            if (this.canvas.height !== ops[i + 2]) this.canvas.height = ops[i + 2];
            c.save();
            this.fill = null;
            i += 4;
            break;
          }
          case CLIP:
            c.restore();
            c.save();
            c.beginPath();
            c.rect(ops[i + 1], ops[i + 2], ops[i + 3], ops[i + 4]);
            c.clip();
            this.fill = null;
            i += 5;
            break;
          case FILL: {
            const key = ops[i + 5];
            if (this.fill !== key) {
              const r = (key >>> 24) & 255;
              const g = (key >>> 16) & 255;
              const b = (key >>> 8) & 255;
              const a = key & 255;
              c.fillStyle = a === 255 ? 'rgb(' + r + ',' + g + ',' + b + ')' : 'rgba(' + r + ',' + g + ',' + b + ',' + a / 255 + ')';
              this.fill = key;
            }
            c.fillRect(ops[i + 1], ops[i + 2], ops[i + 3], ops[i + 4]);
            i += 6;
            break;
          }
          case DRAW: {
            const picture = this.tinted(ops[i + 1], ops[i + 2]);
            const a = ops[i + 5];
            if (picture) {
              if (a !== 255) c.globalAlpha = a / 255;
              c.drawImage(picture, ops[i + 3], ops[i + 4]);
              if (a !== 255) c.globalAlpha = 1;
            }
            i += 6;
            break;
          }
          case FREE:
            this.free(ops[i + 1]);
            i += 2;
            break;
          case END:
            c.restore();
            i += 1;
            break;
          default:
            throw new Error('painter: unknown command ' + ops[i] + ' at ' + i);
        }
      }
    }

    // The picture's pixels, as a test reads them.
    pixels() {
      const c = this.open();
      const image = c.getImageData(0, 0, this.canvas.width, this.canvas.height);
      return { width: image.width, height: image.height, data: image.data };
    }
  }

  if (typeof WorkerGlobalScope !== 'undefined' && scope instanceof WorkerGlobalScope) {
    // The worker: the page sends the canvas first, then frames; it hears when a frame it marked is
    // on screen, and the pixels it asks for.
    let replayer = null;
    scope.onmessage = ({ data }) => {
      if (data.canvas) {
        replayer = new Replayer(data.canvas, (message) => scope.postMessage(message));
        return;
      }
      if (data.start) {
        replayer.start();
        return;
      }
      if (data.frames !== undefined) {
        // Every frame sent before is drawn; the answer follows once they are on screen.
        requestAnimationFrame(() => scope.postMessage({ shown: data.frames }));
        return;
      }
      if (data.pixels !== undefined) {
        const answer = replayer.pixels();
        scope.postMessage({ pixels: data.pixels, width: answer.width, height: answer.height, data: answer.data }, [answer.data.buffer]);
        return;
      }
      replayer.receive(data);
      // The worker's frame goes to the screen once this task ends; its next frame's callback runs
      // after that.
      if (data.shown !== undefined) requestAnimationFrame(() => scope.postMessage({ shown: data.shown }));
    };
  } else {
    scope.DigitfitReplayer = Replayer;
  }
})(self);

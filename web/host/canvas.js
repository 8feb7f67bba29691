// The page's side of the web renderer: rasters kept as canvases by id, and the frame drawn on
// the page's canvas from them. The C++ decides what to draw and where (the same display list
// as the desktop's); this draws it with Canvas 2D.

const kFont = 'Andika';

function cssColour(argb) {
  const a = ((argb >>> 24) & 255) / 255;
  return `rgba(${(argb >>> 16) & 255}, ${(argb >>> 8) & 255}, ${argb & 255}, ${a})`;
}

function fontOf(pixels, bold) {
  return `${bold ? 'bold ' : ''}${pixels}px ${kFont}`;
}

function makeSurface(width, height) {
  if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(width, height);
  const c = document.createElement('canvas');
  c.width = width;
  c.height = height;
  return c;
}

// c' = c * mul + add on straight colours, alpha kept: drawn over what is there, only where it is.
function tint(g, width, height, mul, add) {
  if (mul > 1 - 1 / 512 && add < 1 / 512) return;
  const a = 1 - mul;
  const k = a > 0 ? Math.min(1, add / a) : 0;
  const grey = Math.round(k * 255);
  g.globalCompositeOperation = 'source-atop';
  g.fillStyle = `rgba(${grey}, ${grey}, ${grey}, ${a})`;
  g.fillRect(0, 0, width, height);
  g.globalCompositeOperation = 'source-over';
}

// The lines a text breaks into at `wrap` pixels: at line ends of its own, and at spaces where
// the next word would pass the width. A word wider than the width stays whole on its line.
function wrapLines(g, text, wrap) {
  const lines = [];
  for (const paragraph of text.split('\n')) {
    let line = '';
    for (const word of paragraph.split(' ')) {
      const longer = line ? `${line} ${word}` : word;
      if (line && g.measureText(longer).width > wrap) {
        lines.push(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push(line);
  }
  return lines;
}

export function createCanvasHost(canvas, assets) {
  const screen = canvas.getContext('2d', { alpha: false });
  const rasters = new Map();
  const measurer = makeSurface(1, 1).getContext('2d');

  function newRaster(id, width, height) {
    const surface = makeSurface(width, height);
    rasters.set(id, surface);
    return surface.getContext('2d');
  }

  // Ascent and the height of one line of the font at a size.
  function metrics(pixels, bold) {
    measurer.font = fontOf(pixels, bold);
    const m = measurer.measureText('Hg');
    const ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent;
    const descent = m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent;
    return { ascent, line: ascent + descent };
  }

  return {
    shapeRaster(id, width, height, boxX, boxY, sx, sy, kind, w, h, radius, points, fill, stroke, strokeWidth, evenOdd) {
      const g = newRaster(id, width, height);
      g.setTransform(sx, 0, 0, sy, -boxX * sx, -boxY * sy);
      g.beginPath();
      if (kind === 0) {
        if (radius > 0) g.roundRect(0, 0, w, h, radius);
        else g.rect(0, 0, w, h);
      } else if (kind === 1) {
        if (w > 0 && h > 0) g.ellipse(w / 2, h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
      } else {
        for (let i = 0; i + 1 < points.length; i += 2) {
          if (i === 0) g.moveTo(points[i], points[i + 1]);
          else g.lineTo(points[i], points[i + 1]);
        }
        if (points.length) g.closePath();
      }
      if (fill >>> 24) {
        g.fillStyle = cssColour(fill);
        g.fill(evenOdd ? 'evenodd' : 'nonzero');
      }
      if (stroke >>> 24 && strokeWidth > 0) {
        g.strokeStyle = cssColour(stroke);
        g.lineWidth = strokeWidth;
        g.lineJoin = 'round';
        g.stroke();
      }
    },

    linesRaster(id, width, height, boxX, boxY, sx, sy, segments) {
      const g = newRaster(id, width, height);
      g.setTransform(sx, 0, 0, sy, -boxX * sx, -boxY * sy);
      g.lineCap = 'round';
      // A hairline stays one screen pixel wide whatever the scale.
      const hairline = 1 / Math.sqrt(sx * sy);
      for (let i = 0; i + 5 < segments.length; i += 6) {
        g.strokeStyle = cssColour(segments[i + 5] >>> 0);
        g.lineWidth = segments[i + 4] > 0 ? segments[i + 4] : hairline;
        g.beginPath();
        g.moveTo(segments[i], segments[i + 1]);
        g.lineTo(segments[i + 2], segments[i + 3]);
        g.stroke();
      }
    },

    measureText(text, pixels, bold, wrap) {
      measurer.font = fontOf(pixels, bold);
      const lines = wrapLines(measurer, text, wrap);
      let width = 0;
      for (const line of lines) width = Math.max(width, measurer.measureText(line).width);
      const m = metrics(pixels, bold);
      return { width: Math.ceil(width), height: Math.ceil(m.line * lines.length) };
    },

    textRaster(id, width, height, text, pixels, bold, wrap, align, left, top, textWidth, colour) {
      const g = newRaster(id, width, height);
      g.font = fontOf(pixels, bold);
      g.fillStyle = cssColour(colour);
      g.textBaseline = 'alphabetic';
      const m = metrics(pixels, bold);
      const lines = wrapLines(g, text, wrap);
      lines.forEach((line, i) => {
        const w = g.measureText(line).width;
        let x = left;
        if (align === 1) x += (textWidth - w) / 2;
        if (align === 2) x += textWidth - w;
        g.fillText(line, Math.round(x), Math.round(top + i * m.line + m.ascent));
      });
    },

    pictureRaster(id, width, height, path, pictureWidth, pictureHeight, sx, sy, mul, add) {
      const picture = assets.image(path);
      if (!picture) return false;
      const g = newRaster(id, width, height);
      g.imageSmoothingQuality = 'high';
      g.drawImage(picture, 0, 0, pictureWidth * sx, pictureHeight * sy);
      tint(g, width, height, mul, add);
      return true;
    },

    rasterPixel(id, x, y) {
      const surface = rasters.get(id);
      if (!surface || x < 0 || y < 0 || x >= surface.width || y >= surface.height) return 0;
      const [r, g, b, a] = surface.getContext('2d').getImageData(x, y, 1, 1).data;
      const pre = (c) => Math.floor((c * a + 127) / 255);
      return ((a << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b)) >>> 0;
    },

    freeRaster(id) {
      const surface = rasters.get(id);
      if (!surface) return;
      // Let the canvas's pixels go now rather than when it is collected.
      surface.width = 0;
      surface.height = 0;
      rasters.delete(id);
    },

    beginFrame(rects, background, stageX, stageY, stageWidth, stageHeight) {
      screen.save();
      screen.beginPath();
      for (let i = 0; i + 3 < rects.length; i += 4) screen.rect(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
      screen.clip();
      screen.fillStyle = cssColour(background);
      for (let i = 0; i + 3 < rects.length; i += 4) screen.fillRect(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
      screen.beginPath();
      screen.rect(stageX, stageY, stageWidth, stageHeight);
      screen.clip();
    },

    drawRaster(id, x, y, w, h, alpha, flipX, flipY, exact, sx, sy, sw, sh) {
      const surface = rasters.get(id);
      if (!surface) return;
      screen.globalAlpha = alpha / 255;
      screen.imageSmoothingEnabled = !exact;
      screen.imageSmoothingQuality = 'high';
      if (flipX || flipY) {
        screen.save();
        screen.translate(flipX ? x + w : x, flipY ? y + h : y);
        screen.scale(flipX ? -1 : 1, flipY ? -1 : 1);
        screen.drawImage(surface, 0, 0, w, h);
        screen.restore();
      } else if (sw > 0 && sh > 0) {
        screen.drawImage(surface, sx, sy, sw, sh, x, y, w, h);
      } else {
        screen.drawImage(surface, x, y, w, h);
      }
      screen.globalAlpha = 1;
    },

    fillRect(x, y, w, h, colour) {
      screen.fillStyle = cssColour(colour);
      screen.fillRect(x, y, w, h);
    },

    endFrame() {
      screen.restore();
    },
  };
}

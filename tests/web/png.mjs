// A small PNG reader and writer for the browser tests: enough to compare the browser's
// screenshots with the desktop snapshot tool's pictures, and to write a difference picture
// when they disagree. Non-interlaced PNGs of 8 or 16 bits a channel, any colour type.

import zlib from 'node:zlib';

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
// Channels of each colour type: grey, -, RGB, palette, grey + alpha, -, RGBA.
const kChannels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; `bpp` is the bytes of one pixel (at least 1).
function unfilter(data, height, stride, bpp) {
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const type = data[y * (stride + 1)];
    const src = y * (stride + 1) + 1;
    const row = y * stride;
    const prev = row - stride;
    for (let i = 0; i < stride; ++i) {
      const raw = data[src + i];
      const a = i >= bpp ? out[row + i - bpp] : 0;
      const b = y > 0 ? out[prev + i] : 0;
      const c = y > 0 && i >= bpp ? out[prev + i - bpp] : 0;
      let v;
      switch (type) {
        case 0: v = raw; break;
        case 1: v = raw + a; break;
        case 2: v = raw + b; break;
        case 3: v = raw + ((a + b) >> 1); break;
        case 4: v = raw + paeth(a, b, c); break;
        default: throw new Error(`PNG row ${y} has the unknown filter ${type}`);
      }
      out[row + i] = v & 0xff;
    }
  }
  return out;
}

// { width, height, data: RGBA bytes, 4 a pixel, row after row }.
export function decodePng(bytes) {
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG (no signature)');
  let pos = 8;
  let header = null;
  let palette = null;
  let transparency = null;
  const compressed = [];
  while (pos + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    pos += 12 + length;
    if (type === 'IHDR') {
      header = {
        width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12],
      };
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'tRNS') {
      transparency = body;
    } else if (type === 'IDAT') {
      compressed.push(body);
    } else if (type === 'IEND') {
      break;
    }
  }
  if (!header) throw new Error('PNG without IHDR');
  const { width, height, depth, colour, interlace } = header;
  const channels = kChannels[colour];
  if (!channels) throw new Error(`PNG colour type ${colour} is not one PNG has`);
  if (interlace !== 0) throw new Error('interlaced PNGs are not read here');
  if (depth !== 8 && depth !== 16) throw new Error(`PNG of ${depth} bits a channel is not read here`);
  const bytesPerChannel = depth / 8;
  const bpp = channels * bytesPerChannel;
  const stride = width * bpp;
  const raw = unfilter(zlib.inflateSync(Buffer.concat(compressed)), height, stride, bpp);
  const data = Buffer.alloc(width * height * 4);
  const sample = (i, k) => raw[i * bpp + k * bytesPerChannel]; // the high byte of 16-bit samples
  for (let i = 0; i < width * height; ++i) {
    let r, g, b, a = 255;
    switch (colour) {
      case 0: r = g = b = sample(i, 0); break;
      case 2: r = sample(i, 0); g = sample(i, 1); b = sample(i, 2); break;
      case 3: {
        const index = raw[i];
        if (!palette || index * 3 + 2 >= palette.length) throw new Error(`PNG palette index ${index} out of range`);
        r = palette[index * 3]; g = palette[index * 3 + 1]; b = palette[index * 3 + 2];
        if (transparency && index < transparency.length) a = transparency[index];
        break;
      }
      case 4: r = g = b = sample(i, 0); a = sample(i, 1); break;
      case 6: r = sample(i, 0); g = sample(i, 1); b = sample(i, 2); a = sample(i, 3); break;
    }
    data[i * 4] = r; data[i * 4 + 1] = g; data[i * 4 + 2] = b; data[i * 4 + 3] = a;
  }
  return { width, height, data };
}

const kCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(buffer) {
  let c = 0xffffffff;
  for (const byte of buffer) c = kCrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// An RGBA image (as decodePng gives) as PNG bytes.
export function encodePng({ width, height, data }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  const rows = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; ++y) data.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([
    kSignature, chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0)),
  ]);
}

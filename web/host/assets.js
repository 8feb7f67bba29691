// The decoded pictures and sounds of the movies that live, by package path: a picture as a
// decoded HTMLImageElement (drawn by the canvas host), a sound as a WebAudio AudioBuffer (or,
// when long, the MP3 itself, streamed by an audio element). Each entry counts its holders (the
// C++'s movies, and the sounds it fetched for a movie); the last to let go forgets it.

// A sound at least this long is streamed when played, not decoded whole: a song decoded to
// samples would take tens of megabytes.
const kStreamFromBytes = 256 * 1024;

const kPictureTypes = { 1: 'image/svg+xml', 2: 'image/png' };
const kSound = 3;

async function decodePicture(bytes, type) {
  const address = URL.createObjectURL(new Blob([bytes], { type }));
  const image = new Image();
  try {
    image.src = address;
    await image.decode();
    return image;
  } catch (e) {
    return null;
  } finally {
    // A decoded image keeps its pixels; the address is not needed any more.
    URL.revokeObjectURL(address);
  }
}

export function createAssets(course, loader, sound) {
  const entries = new Map();   // path -> entry
  const holders = new Map();   // holder -> Set of paths
  const gone = new Set();      // holders already let go: a decode finishing late is dropped

  function holdFor(holder, path, entry) {
    let paths = holders.get(holder);
    if (!paths) holders.set(holder, (paths = new Set()));
    if (!paths.has(path)) {
      paths.add(path);
      entry.holders += 1;
    }
  }

  async function decodeSound(entry, bytes) {
    if (bytes.length >= kStreamFromBytes) {
      entry.stream = new Blob([bytes], { type: 'audio/mpeg' });
      return true;
    }
    const context = sound.context();
    if (!context) {
      // No sound can exist yet: the sound is decoded when it first plays.
      entry.bytes = bytes;
      return true;
    }
    try {
      entry.buffer = await context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
      return true;
    } catch (e) {
      return false;
    }
  }

  async function decodeEntry(entry, kind, bytes) {
    if (kind === kSound) return { ok: await decodeSound(entry, bytes), width: 0, height: 0 };
    const image = await decodePicture(bytes, kPictureTypes[kind] || 'application/octet-stream');
    entry.image = image;
    return image ? { ok: true, width: image.naturalWidth, height: image.naturalHeight } : { ok: false, width: 0, height: 0 };
  }

  function forget(path, entry) {
    entries.delete(path);
    entry.image = null;
    entry.buffer = null;
    entry.stream = null;
    entry.bytes = null;
  }

  return {
    // Decodes the body of fetch `request` as `kind` for `holder`, and tells the C++ how it went;
    // a path decoded already is shared. The C++'s answer says whether it is kept.
    decode(holder, request, path, kind) {
      const bytes = loader.take(request);
      let entry = entries.get(path);
      if (!entry) {
        entry = { kind, holders: 0, image: null, buffer: null, stream: null, bytes: null, failed: false, result: null };
        entries.set(path, entry);
        entry.result = bytes ? decodeEntry(entry, kind, bytes) : Promise.resolve({ ok: false, width: 0, height: 0 });
      }
      holdFor(holder, path, entry);
      entry.result.then((result) => {
        if (gone.has(holder)) return;
        const keep = course()._course_asset_decoded(request, result.ok ? 1 : 0, result.width, result.height);
        if (!keep && entries.get(path) === entry) {
          entry.failed = true;
          entry.image = null;
          entry.buffer = null;
          entry.stream = null;
          entry.bytes = null;
        }
      });
    },
    // Holds a path already decoded for another holder too: 1 when there was one.
    hold(holder, path) {
      const entry = entries.get(path);
      if (!entry || entry.failed || !(entry.buffer || entry.stream || entry.bytes || entry.image)) return 0;
      holdFor(holder, path, entry);
      return 1;
    },
    release(holder) {
      gone.add(holder);
      const paths = holders.get(holder);
      holders.delete(holder);
      if (!paths) return;
      for (const path of paths) {
        const entry = entries.get(path);
        if (!entry) continue;
        entry.holders -= 1;
        if (entry.holders <= 0) forget(path, entry);
      }
    },
    // For the canvas host: the decoded picture of a path, or null (not loaded, or refused).
    image(path) {
      const entry = entries.get(path);
      return entry && !entry.failed ? entry.image : null;
    },
    // For the sound host: the entry of a sound, or null.
    sound(path) {
      const entry = entries.get(path);
      return entry && !entry.failed && entry.kind === kSound ? entry : null;
    },
    // How many paths are kept now (for tests of the release).
    size() {
      return entries.size;
    },
  };
}

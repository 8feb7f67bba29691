// Plays the course's sounds on WebAudio for the C++ (WebSound): each channel is one source,
// started from the decoded buffer the asset store keeps, or, for a long sound kept as MP3, an
// audio element streaming it. The context is made while the page loads and resumed by a press
// (browsers start sound only from a gesture). Every ended source is reported, so the C++ knows
// exactly what plays. Two seconds after the last sound has ended the context is suspended, as
// the desktop closes its audio device, so a still screen keeps no audio thread busy; the next
// sound wakes it.

const kUndecodable = -2;
const kQuietBeforeSuspendMs = 2000;

export function createSound(course, test) {
  let context = null;
  let assets = null;
  const voices = new Map();   // channel -> { stop() }
  let quiet = null;           // the timer that suspends the context once nothing has played a while

  function make() {
    try {
      if (!context) context = new AudioContext();
    } catch (e) {
      context = null;
    }
  }

  function wake() {
    if (quiet) clearTimeout(quiet);
    quiet = null;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }

  // One timer, once the last voice has gone; none runs while a sound plays or after the suspend.
  function rest() {
    if (voices.size || quiet || !context || context.state !== 'running') return;
    quiet = setTimeout(() => {
      quiet = null;
      if (!voices.size && context.state === 'running') context.suspend().catch(() => {});
    }, kQuietBeforeSuspendMs);
  }

  function forget(channel) {
    voices.delete(channel);
    rest();
  }

  function ended(channel, voice) {
    if (voices.get(channel) !== voice) return;
    forget(channel);
    course()._course_sound_ended(channel);
  }

  function failed(channel, voice) {
    if (voices.get(channel) !== voice) return;
    forget(channel);
    course()._course_sound_failed(channel, kUndecodable);
  }

  function heard(path, movie) {
    test.sounds.push({ path, movie, at: performance.now() });
  }

  function startBuffer(channel, voice, buffer, path, movie) {
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.onended = () => ended(channel, voice);
    voice.stop = () => {
      source.onended = null;
      try {
        source.stop();
      } catch (e) {
        // It had not started or has ended: nothing plays either way.
      }
      source.disconnect();
    };
    source.start();
    heard(path, movie);
  }

  function startStream(channel, voice, stream, path, movie) {
    const address = URL.createObjectURL(stream);
    const audio = new Audio();
    const done = () => URL.revokeObjectURL(address);
    audio.onended = () => {
      done();
      ended(channel, voice);
    };
    audio.onerror = () => {
      done();
      failed(channel, voice);
    };
    voice.stop = () => {
      audio.onended = null;
      audio.onerror = null;
      audio.pause();
      audio.removeAttribute('src');
      done();
    };
    audio.src = address;
    audio.play().then(() => heard(path, movie), () => {
      if (voices.get(channel) !== voice) return;
      done();
      failed(channel, voice);
    });
  }

  return {
    useAssets(store) {
      assets = store;
    },
    // The context for decoding, or null while none can exist yet.
    context() {
      return context;
    },
    // While the page loads: the context, suspended until a press resumes it.
    prepare() {
      make();
    },
    // Called from a press: makes the context if it isn't there, and wakes it.
    unlock() {
      make();
      wake();
      rest();
    },
    play(channel, path, movie, streamed) {
      const entry = assets && assets.sound(path);
      if (!entry) return 0;
      const voice = { stop() {} };
      voices.set(channel, voice);
      wake();
      if (entry.stream) {
        startStream(channel, voice, entry.stream, path, movie);
      } else if (entry.buffer && context) {
        startBuffer(channel, voice, entry.buffer, path, movie);
      } else if (entry.bytes) {
        // Decoded now, on its first play: no context could exist when it came.
        this.unlock();
        if (!context) {
          forget(channel);
          return 0;
        }
        const bytes = entry.bytes;
        context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)).then(
          (buffer) => {
            entry.buffer = buffer;
            entry.bytes = null;
            if (voices.get(channel) === voice) startBuffer(channel, voice, buffer, path, movie);
          },
          () => {
            entry.failed = true;
            entry.bytes = null;
            failed(channel, voice);
          });
      } else {
        forget(channel);
        return 0;
      }
      return 1;
    },
    stop(channel) {
      const voice = voices.get(channel);
      if (!voice) return;
      forget(channel);
      voice.stop();
    },
    stopAll() {
      const all = [...voices.values()];
      voices.clear();
      for (const voice of all) voice.stop();
      rest();
    },
  };
}

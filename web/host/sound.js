// Plays the course's sounds on WebAudio for the C++ (WebSound): each channel is one source,
// started from the decoded buffer the asset store keeps, or, for a long sound kept as MP3, an
// audio element streaming it. The context is made and resumed by a press (browsers start sound
// only from a gesture). Every ended source is reported, so the C++ knows exactly what plays.

const kUndecodable = -2;

export function createSound(course, test) {
  let context = null;
  let assets = null;
  const voices = new Map();   // channel -> { stop() }

  function ended(channel, voice) {
    if (voices.get(channel) !== voice) return;
    voices.delete(channel);
    course()._course_sound_ended(channel);
  }

  function failed(channel, voice) {
    if (voices.get(channel) !== voice) return;
    voices.delete(channel);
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
    // Called from a press: makes the context, or wakes it.
    unlock() {
      try {
        if (!context) context = new AudioContext();
        if (context.state === 'suspended') context.resume().catch(() => {});
      } catch (e) {
        context = null;
      }
    },
    play(channel, path, movie, streamed) {
      const entry = assets && assets.sound(path);
      if (!entry) return 0;
      const voice = { stop() {} };
      voices.set(channel, voice);
      if (entry.stream) {
        startStream(channel, voice, entry.stream, path, movie);
      } else if (entry.buffer && context) {
        startBuffer(channel, voice, entry.buffer, path, movie);
      } else if (entry.bytes) {
        // Decoded now, on its first play: no context could exist when it came.
        this.unlock();
        if (!context) {
          voices.delete(channel);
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
        voices.delete(channel);
        return 0;
      }
      return 1;
    },
    stop(channel) {
      const voice = voices.get(channel);
      if (!voice) return;
      voices.delete(channel);
      voice.stop();
    },
    stopAll() {
      const all = [...voices.values()];
      voices.clear();
      for (const voice of all) voice.stop();
    },
  };
}

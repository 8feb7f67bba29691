#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace media {

// What the start of a file says about it as MP3.
struct Mp3Probe {
  std::string error;             // empty when the bytes are MP3 audio; else why not, in words
  std::size_t first_frame = 0;   // offset of the first frame header, past any ID3v2 tag
  int sample_rate = 0;           // of the first frame
  int channels = 0;
  // The length of the run of frames from the first on, counted by their headers alone (a
  // few microseconds for a song). At most a frame or two more than a decoder gives (it drops
  // an encoder's info frame and padding); less when junk inside the file breaks the run.
  double estimated_seconds = 0;
  bool ok() const { return error.empty(); }
};

// Whether the bytes are MP3 audio, by their frame headers alone, before any decoder sees them:
// after an optional ID3v2 tag, a run of consecutive valid MPEG audio frame headers, each
// frame's length leading exactly to the next header. Three frames in a row are asked for; a
// shorter run counts only when it ends the file (a very short sound), optionally followed by
// an ID3v1 tag. Files of other kinds (MIDI, FLAC, WAV, VOC, Ogg) are named in the error.
Mp3Probe probe_mp3(std::string_view bytes);

}  // namespace media

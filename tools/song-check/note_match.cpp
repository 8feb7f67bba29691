/*
 * Looks up, for each voiced frame, the first note whose time span holds it and compares the two
 * pitches; both must count seconds from the same start.
 */
#include "tools/song-check/note_match.hpp"

#include <cmath>

namespace songcheck {

NoteMatch match_notes(const std::vector<PitchFrame>& frames, const coursebuild::SongScore& score) {
  NoteMatch m;
  for (const auto& f : frames) {
    if (f.hz <= 0) continue;
    ++m.voiced;
    for (const auto& n : score.notes) {
      if (f.seconds < n.start || f.seconds >= n.start + n.seconds) continue;
      // Twelve times the base-2 logarithm of the ratio is the distance in semitones: against 440
      // Hz, 466 Hz is 0.99 away and counts, while 470 Hz is 1.14 away and doesn't.
      if (!n.pitch.empty() && std::abs(12 * std::log2(f.hz / coursebuild::note_frequency(n.pitch))) <= 1.0) ++m.on_note;
      break;
    }
  }
  return m;
}

}  // namespace songcheck

#pragma once

#include <vector>

#include "tools/course-build/song_audio.hpp"
#include "tools/song-check/pitch_tracker.hpp"

namespace songcheck {

// How well a voice keeps to the tune: of the frames where it is voiced, how many sound the note
// the melody plays at that moment, within a semitone. Voiced frames over a rest or outside the
// sung phrases count against it.
struct NoteMatch {
  int voiced = 0;
  int on_note = 0;
  double share() const { return voiced > 0 ? static_cast<double>(on_note) / voiced : 0.0; }
};

NoteMatch match_notes(const std::vector<PitchFrame>& frames, const coursebuild::SongScore& score);

}  // namespace songcheck

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "media/graphic.hpp"
#include "media/value.hpp"

namespace media {

// Properties of a placement at one frame; absent ones keep the value of the key before.
struct Keyframe {
  int frame = 1;
  std::optional<double> x, y, scale_x, scale_y, alpha;
};

// One thing placed on a symbol's timeline from frame `first` to frame `last` (inclusive): an
// instance of another symbol, or a leaf graphic (shape, text field, picture).
struct Placement {
  int index = 0;               // order in the symbol: lower indexes lie lower in the stacking order
  std::string name;            // instance name; empty for anonymous artwork
  std::string symbol;          // library symbol, or empty for a graphic
  std::shared_ptr<const Graphic> graphic;
  int first = 1;
  int last = 1;
  double x = 0, y = 0, scale_x = 1, scale_y = 1, alpha = 1;
  bool visible = true;
  std::vector<Keyframe> keys;  // sorted by frame, all within first..last

  bool spans(int frame) const { return frame >= first && frame <= last; }
};

struct TimelineSound {
  int frame = 1;
  std::string path;            // package-relative, already resolved
};

// A clip class of a movie's library: frames 1..frame_count, labels, placements, sounds and the
// behaviour class with its settings.
struct Symbol {
  std::string name;
  int frame_count = 1;
  std::map<std::string, int, std::less<>> labels;
  std::set<int> stops;         // a playing clip stops when it enters one of these frames
  bool loop = true;            // a playing clip past its last frame goes back to 1, or stops there
  bool autoplay = false;       // a new instance starts playing from frame 1
  std::string class_name;      // behaviour class, empty for none
  Settings settings;
  std::vector<Placement> placements;
  std::vector<TimelineSound> sounds;

  // Frame number of a label, or 0.
  int frame_of(std::string_view label) const;
};

}  // namespace media

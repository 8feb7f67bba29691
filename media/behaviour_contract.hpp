#pragma once

#include <string>
#include <utility>
#include <vector>

// What a behaviour class needs from the clip it runs on, written once beside the class. The
// behaviour binds its children from it, the content checker validates a package against it,
// and the class table of docs/content-format.md is made from it. Plain data only.
namespace media {

// What a child must be for the behaviour to use it.
enum class ChildKind { Any, Clip, Text };

// How many members a numbered family has.
struct MemberCount {
  int fixed = 0;        // used when `setting` is empty and `open` is false
  std::string setting{};  // the count is this setting's value (its default when absent)
  bool open = false;    // as many as the clip holds, numbered on from the first without a gap
};

// A child the behaviour addresses: one name, or a family of `name` + number (`btnUnitt13`,
// `drag2`), or with `columns` a grid of `name` + row + column (`ch21`).
struct ChildNeed {
  std::string name{};                   // the name, or the prefix of a numbered family
  bool numbered = false;
  int first = 0;                      // number of the first member
  MemberCount count{};                  // of a numbered family
  bool grid = false;                  // members are name + row (first on) + column (1 on)
  MemberCount columns{};                // of a grid
  std::string name_setting{};           // the name is this setting's value (`returnButton`)
  std::string only_if{};                // addressed only while this flag setting is true
  ChildKind kind = ChildKind::Any;
  int min_frames = 1;                 // a clip with at least this many frames
  int first_frame = 1;                // the frames of the owner on which it is addressed
  int last_frame = 1;                 // 0: every frame of the owner
  bool optional = false;              // used when present, never reported
  std::string role{};                   // what it is for, shown in report lines
  std::vector<ChildNeed> children{};    // children of it (of each member) that it addresses
};

enum class SettingType { WholeNumber, Number, Flag, Text, TextList };

struct SettingNeed {
  std::string name{};
  SettingType type = SettingType::WholeNumber;
  bool required = false;
  double low = 0;                     // range of a number; low == high means any
  double high = 0;
  std::vector<std::string> one_of{};    // the texts a text setting may be; empty: any
  std::string fallback{};               // the default as content authors read it ("3", "F1")
  bool names_sound = false;           // a text naming an MP3 relative to the movie's folder
  std::string role{};
};

// A library symbol of the clip's movie that the behaviour creates or finds.
struct LibraryNeed {
  std::string symbol{};                 // `Good`, `Wrong`, `Selector`, `Main`
  std::string role{};
  std::string class_name{};             // the class the symbol must carry; empty: any
  std::string child{};                  // a child each frame from `child_from` on must hold
  int child_from = 1;
};

struct FrameLabel {
  std::string label{};
  int frame = 1;
};

struct BehaviourContract {
  std::string class_name{};             // the name content registers the class under
  std::string placed_on{};              // where content puts the class
  std::string note{};                   // what the table of classes says besides the settings
  int min_frames = 1;
  std::vector<FrameLabel> labels{};
  std::vector<ChildNeed> children{};
  std::vector<SettingNeed> settings{};
  std::vector<LibraryNeed> library{};

  const SettingNeed* setting(const std::string& name) const {
    for (const auto& s : settings)
      if (s.name == name) return &s;
    return nullptr;
  }
};

}  // namespace media

/*
 * Turns the text of a movie document into a Movie, or into one error message that names the file
 * and the place. read_movie first builds a JSON document through UniqueKeysBuilder, which stops at
 * a repeated key, then hands it to Reader, which checks the fields while it fills the Movie.
 * Errors travel as exceptions and become messages in read_movie; problems that need not stop the
 * movie go to the warn callback. Loops between symbols are cut before sizes are measured, because
 * the measuring recurses along placements with no loop guard of its own.
 */
#include "media/movie_reader.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <functional>
#include <map>
#include <set>
#include <iterator>
#include <vector>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "media/content_package.hpp"
#include "media/movie.hpp"
#include "media/package_rules.hpp"

namespace media {

namespace {

using Json = nlohmann::json;

// Limits that keep a hostile or mistyped file from asking for absurd amounts of work.
constexpr int kMaxFrames = 100000;
constexpr int kMaxStageSide = 16384;
// The outermost list of a setting is at depth 0, so eight lists may nest and a ninth is refused.
constexpr int kMaxSettingDepth = 8;
// Counts every placement of a symbol whatever frames it spans, so it bounds more than what shows
// at one moment.
constexpr double kMaxClipsPerInstance = 1e6;
constexpr int kMaxNesting = 100;
// Bounds the depth of the library walks below, which recurse along placements.
constexpr std::size_t kMaxSymbols = 10000;

// A content error at a field of the document; caught in read_movie and turned into its message.
struct FieldError : std::runtime_error {
  // An empty field stands for the document as a whole; the message then has no leading colon.
  FieldError(const std::string& field, const std::string& what)
      : std::runtime_error(field.empty() ? what : field + ": " + what) {}
};

// "symbols" and "Main" give "symbols.Main"; an empty path gives the bare name, as for top-level
// fields.
std::string member(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}
// Indexes count from 0, so the first child is "children[0]".
std::string item(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

const char* kind_of(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a truth value";
    case Json::value_t::null: return "null";
    default: return "a number";
  }
}

// Gives messages such as "stage.width: must be a number, not a text".
[[noreturn]] void wrong_type(const std::string& path, const char* wanted, const Json& got) {
  throw FieldError(path, std::string("must be ") + wanted + ", not " + kind_of(got));
}

void expect_object(const Json& j, const std::string& path) {
  if (!j.is_object()) wrong_type(path, "an object", j);
}

// Every field of an object must be one of `known`: a misspelt field is found at once.
void only_fields(const Json& j, const std::string& path, std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : j.items()) {
    (void)value;
    // nlohmann's objects iterate in key order, so of several unknown fields the alphabetically
    // first is reported, not the first in the text.
    if (std::find(known.begin(), known.end(), key) == known.end())
      throw FieldError(member(path, key), "unknown field");
  }
}

// Integers become doubles too. The parser already refuses text such as 1e999, so the finite check
// is a second barrier.
double number(const Json& j, const std::string& path) {
  if (!j.is_number()) wrong_type(path, "a number", j);
  double d = j.get<double>();
  if (!std::isfinite(d)) throw FieldError(path, "must be a finite number");
  return d;
}

double non_negative(const Json& j, const std::string& path) {
  double d = number(j, path);
  if (d < 0) throw FieldError(path, "must not be negative");
  return d;
}

// 2.0 counts as whole, 2.5 does not. The bound of 1e15 keeps the cast to long long defined and
// stays below 2^53, up to which a double holds each integer exactly.
long long whole(const Json& j, const std::string& path) {
  double d = number(j, path);
  if (d != std::floor(d) || std::abs(d) > 1e15) throw FieldError(path, "must be a whole number");
  return static_cast<long long>(d);
}

// Both ends are allowed. The range is checked on the long long, before narrowing, so a value too
// large for int is refused rather than wrapped.
int whole_in(const Json& j, const std::string& path, int low, int high) {
  long long v = whole(j, path);
  if (v < low || v > high)
    throw FieldError(path, std::to_string(v) + " is out of range " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int>(v);
}

bool truth(const Json& j, const std::string& path) {
  if (!j.is_boolean()) wrong_type(path, "a truth value (true or false)", j);
  return j.get<bool>();
}

// Returns a reference into the document, not a copy, so the Json must outlive every use of it.
const std::string& text(const Json& j, const std::string& path) {
  if (!j.is_string()) wrong_type(path, "a text", j);
  return j.get_ref<const std::string&>();
}

Color color(const Json& j, const std::string& path) {
  auto c = Color::parse(text(j, path));
  if (!c) throw FieldError(path, "must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
  return *c;
}

Point point(const Json& j, const std::string& path) {
  // The size is tested before indexing, because operator[] on a const Json array does not check
  // bounds.
  if (!j.is_array() || j.size() != 2) throw FieldError(path, "must be a point [x, y]");
  return {number(j[0], item(path, 0)), number(j[1], item(path, 1))};
}

// Works by recursion, the path growing with each list, so an error names the exact item, such as
// "settings.sizes[2][0]".
Value setting(const Json& j, const std::string& path, int depth) {
  switch (j.type()) {
    case Json::value_t::boolean: return Value(j.get<bool>());
    case Json::value_t::string: return Value(j.get<std::string>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return Value(number(j, path));
    case Json::value_t::array: {
      // Tested before the items are visited, which is what ends the recursion; even an empty list
      // is refused at this depth.
      if (depth >= kMaxSettingDepth) throw FieldError(path, "lists nest too deep");
      Value::List list;
      for (std::size_t i = 0; i < j.size(); ++i) list.push_back(setting(j[i], item(path, i), depth + 1));
      return Value(std::move(list));
    }
    // Objects and null end here. No return is needed, since wrong_type is declared noreturn.
    default: wrong_type(path, "a number, a text, a truth value or a list of them", j);
  }
}

// Reads one movie document into a Movie; throws FieldError at the first content error.
class Reader {
 public:
  // file_name and warn are kept by reference, so both must outlive the Reader. The path has to be
  // set before folder() is called, which derives the folder from it.
  Reader(const std::string& movie_path, const std::string& file_name,
         const std::function<void(std::string_view)>& warn)
      : file_(file_name), warn_(warn) {
    movie_ = std::make_shared<Movie>();
    movie_->path = movie_path;
    folder_ = movie_->folder();
  }

  // The order decides which error an author sees first: an unknown top-level field comes ahead of
  // a wrong format or version, and those ahead of anything inside the stage or the symbols.
  std::shared_ptr<Movie> read(const Json& doc) {
    expect_object(doc, "");
    only_fields(doc, "", {"format", "version", "stage", "root", "symbols"});
    // Fields are tested with contains before they are read, because operator[] on a const Json
    // object requires the key to exist.
    if (!doc.contains("format")) throw FieldError("format", "missing; a movie starts with \"format\": \"course-movie\"");
    if (text(doc["format"], "format") != "course-movie") throw FieldError("format", "must be \"course-movie\"");
    if (!doc.contains("version")) throw FieldError("version", "missing; must be 1");
    if (whole(doc["version"], "version") != 1) throw FieldError("version", "must be 1");
    // Without this field the optional stays empty; an empty stage object gives settings filled
    // with the defaults.
    if (doc.contains("stage")) movie_->stage = stage(doc["stage"]);
    if (!doc.contains("root")) throw FieldError("root", "missing");
    movie_->root = text(doc["root"], "root");
    if (!doc.contains("symbols")) throw FieldError("symbols", "missing");
    const Json& symbols = doc["symbols"];
    expect_object(symbols, "symbols");
    if (symbols.size() > kMaxSymbols)
      throw FieldError("symbols", "more than " + std::to_string(kMaxSymbols) + " symbols");
    // cut_cycles looks the root up with at, which would throw without a useful message if the
    // symbol were absent.
    if (!symbols.contains(movie_->root)) throw FieldError("root", "no symbol \"" + movie_->root + "\" in symbols");
    for (const auto& [name, body] : symbols.items()) {
      // An empty Placement::symbol marks a child that holds a graphic, so a symbol with an empty
      // name could not be told from that.
      if (name.empty()) throw FieldError("symbols", "a symbol name must not be empty");
      // The raw library goes along so that a child may name a symbol that is read later and is not
      // in movie_->symbols yet.
      Symbol s = symbol(name, body, symbols);
      movie_->symbols.emplace(name, std::move(s));
    }
    cut_cycles();
    check_size();
    return movie_;
  }

 private:
  // Without a callback the warning is dropped and reading goes on just the same.
  void warn(const std::string& where, const std::string& what) {
    if (warn_) warn_(file_ + ": " + where + ": " + what);
  }

  // A symbol placed inside itself, directly or through others, would build clips without end:
  // such placements are skipped. The walk starts at the root, so the cut falls on the placement
  // that closes the loop, deepest from the root.
  void cut_cycles() {
    // None is not reached yet, Open is on the path now being walked, Done is fully walked. A name
    // first met through mark[] starts as None, the enum's zero value.
    enum class Mark { None, Open, Done };
    std::map<std::string, Mark, std::less<>> mark;
    // Depth-first walk. If root A places B and B places A, A is Open when B is walked, so B loses
    // its placement of A and A keeps B. The walk recurses inside erase_if's predicate; that works
    // because an Open symbol is not entered again, so the list being filtered is not changed
    // underneath it.
    std::function<void(Symbol&)> visit = [&](Symbol& s) {
      mark[s.name] = Mark::Open;
      std::erase_if(s.placements, [&](const Placement& p) {
        if (p.symbol.empty()) return false;
        Mark m = mark[p.symbol];
        if (m == Mark::Open) {
          // p.index is the child's position in the document's list, so the warning points at the
          // right entry even when earlier children were skipped.
          warn(member(member("symbols", s.name), "children") + "[" + std::to_string(p.index) + "]",
               "symbol \"" + p.symbol + "\" would contain itself; skipped");
          return true;
        }
        // at finds the name, since placement keeps only children whose symbol is in the library. A
        // symbol that is Done may be placed again: sharing one is no loop.
        if (m == Mark::None) visit(movie_->symbols.at(p.symbol));
        return false;
      });
      mark[s.name] = Mark::Done;
    };
    visit(movie_->symbols.at(movie_->root));
    // Symbols the root does not reach can still form loops among themselves, and check_size
    // recurses through them too.
    for (auto& [name, s] : movie_->symbols)
      if (mark[name] == Mark::None) visit(s);
  }

  // Guards against a small file that nests symbols so deep, or so often, that building one
  // instance would exhaust the stack or the memory. Runs on the loop-free library.
  void check_size() {
    // clips counts the instance itself and everything below it; depth counts the symbol steps
    // below it, 0 when it holds only graphics.
    struct Size {
      double clips;
      int depth;
    };
    std::map<std::string, Size, std::less<>> sizes;
    // Each symbol is measured once and remembered. Without that, a chain in which every symbol
    // places the next one twice would double the work at each level. A symbol with two graphics
    // has 1 + 1 + 1 = 3 clips; one that places it ten times has 1 + 10 * 3 = 31 and depth 1.
    std::function<Size(const Symbol&)> measure = [&](const Symbol& s) {
      if (auto it = sizes.find(s.name); it != sizes.end()) return it->second;
      Size size{1, 0};
      for (const auto& p : s.placements) {
        Size inner = p.symbol.empty() ? Size{1, 0} : measure(movie_->symbols.at(p.symbol));
        // The cap of 2,000,000 is still over the limit, so a sum that reaches it is refused all
        // the same while the numbers stay small.
        size.clips = std::min(size.clips + inner.clips, kMaxClipsPerInstance * 2);
        size.depth = std::max(size.depth, inner.depth + (p.symbol.empty() ? 0 : 1));
      }
      sizes[s.name] = size;
      return size;
    };
    // Symbols that no placement holds are judged as well, since code can create them by name.
    for (const auto& [name, s] : movie_->symbols) {
      Size size = measure(s);
      // Exactly 100 levels pass, as do exactly 1,000,000 clips below.
      if (size.depth > kMaxNesting)
        throw FieldError(member("symbols", name), "symbols nest more than " + std::to_string(kMaxNesting) + " deep");
      if (size.clips > kMaxClipsPerInstance)
        throw FieldError(member("symbols", name), "an instance would hold more than 1000000 clips");
    }
  }

  // Resolves a picture or sound path against the movie's folder and records it as an asset;
  // a path that leaves the package is dropped with a warning. The dropped path becomes "" in
  // the graphic or timeline sound: the renderer draws nothing for an empty path and the clip
  // starts no sound for it, both silently, since this warning has already said why.
  std::string asset(const Json& j, const std::string& path) {
    const std::string& relative = text(j, path);
    auto resolved = ContentPackage::resolve(folder_, relative);
    if (!resolved) {
      warn(path, "\"" + relative + "\" " + unresolvable_reason(folder_, relative) + "; not used");
      return {};
    }
    // The set answers whether a path was met before, the list keeps the order of first mention.
    // The loader opens and counts each listed asset, so a picture used by many children must be
    // listed once or its bytes would be added to the total repeatedly.
    if (seen_assets_.insert(*resolved).second) movie_->assets.push_back(*resolved);
    return *resolved;
  }

  // Starts from the defaults and replaces only the fields that are present.
  StageSettings stage(const Json& j) {
    const std::string path = "stage";
    expect_object(j, path);
    only_fields(j, path, {"width", "height", "fps", "background"});
    StageSettings s;
    if (j.contains("width")) s.width = whole_in(j["width"], member(path, "width"), 1, kMaxStageSide);
    if (j.contains("height")) s.height = whole_in(j["height"], member(path, "height"), 1, kMaxStageSide);
    if (j.contains("fps")) {
      // Read as a plain number, so a fractional rate such as 23.976 passes.
      s.fps = number(j["fps"], member(path, "fps"));
      if (s.fps <= 0 || s.fps > 1000) throw FieldError(member(path, "fps"), "must be above 0 and at most 1000");
    }
    if (j.contains("background")) s.background = color(j["background"], member(path, "background"));
    return s;
  }

  Symbol symbol(const std::string& name, const Json& j, const Json& library) {
    const std::string path = member("symbols", name);
    expect_object(j, path);
    only_fields(j, path, {"frames", "labels", "autoplay", "loop", "stop", "class", "settings", "sounds", "children"});
    Symbol s;
    // cut_cycles and check_size file their marks and sizes under this name, so it must equal the
    // symbol's key in movie_->symbols.
    s.name = name;
    if (j.contains("frames")) s.frame_count = whole_in(j["frames"], member(path, "frames"), 1, kMaxFrames);
    // Taken after "frames" is read, because labels, stops, sounds and children are all checked
    // against it: with 10 frames, a label on frame 11 is an error.
    const int last = s.frame_count;
    if (j.contains("labels")) {
      const std::string at = member(path, "labels");
      expect_object(j["labels"], at);
      for (const auto& [label, frame] : j["labels"].items()) s.labels[label] = whole_in(frame, member(at, label), 1, last);
    }
    if (j.contains("autoplay")) s.autoplay = truth(j["autoplay"], member(path, "autoplay"));
    if (j.contains("loop")) s.loop = truth(j["loop"], member(path, "loop"));
    if (j.contains("stop")) {
      const std::string at = member(path, "stop");
      if (!j["stop"].is_array()) wrong_type(at, "a list of frame numbers", j["stop"]);
      for (std::size_t i = 0; i < j["stop"].size(); ++i) s.stops.insert(whole_in(j["stop"][i], item(at, i), 1, last));
    }
    if (j.contains("class")) s.class_name = text(j["class"], member(path, "class"));
    if (j.contains("settings")) {
      const std::string at = member(path, "settings");
      expect_object(j["settings"], at);
      // Depth starts at 0 for each setting, so nesting is limited per setting and not across the
      // whole object.
      for (const auto& [key, value] : j["settings"].items()) s.settings[key] = setting(value, member(at, key), 0);
    }
    if (j.contains("sounds")) {
      const std::string at = member(path, "sounds");
      if (!j["sounds"].is_array()) wrong_type(at, "a list", j["sounds"]);
      for (std::size_t i = 0; i < j["sounds"].size(); ++i) {
        const Json& e = j["sounds"][i];
        const std::string here = item(at, i);
        expect_object(e, here);
        only_fields(e, here, {"frame", "path"});
        if (!e.contains("path")) throw FieldError(member(here, "path"), "missing");
        TimelineSound sound;
        if (e.contains("frame")) sound.frame = whole_in(e["frame"], member(here, "frame"), 1, last);
        sound.path = asset(e["path"], member(here, "path"));
        // A sound whose path asset turned down comes back empty and is left out of the timeline
        // altogether.
        if (!sound.path.empty()) s.sounds.push_back(std::move(sound));
      }
    }
    if (j.contains("children")) {
      const std::string at = member(path, "children");
      if (!j["children"].is_array()) wrong_type(at, "a list", j["children"]);
      for (std::size_t i = 0; i < j["children"].size(); ++i) {
        auto p = placement(j["children"][i], item(at, i), last, library);
        if (!p) continue;
        // The index is the place in the document, not in s.placements: if the second of three
        // children is skipped, the others keep 0 and 2.
        p->index = static_cast<int>(i);
        s.placements.push_back(std::move(*p));
      }
    }
    return s;
  }

  // Reads one child. Wrong fields throw, but an unknown symbol only warns and gives nothing, so
  // the rest of the movie still loads. The common fields are read first, so a bad x is an error
  // even on a child that would be skipped.
  std::optional<Placement> placement(const Json& j, const std::string& path, int last, const Json& library) {
    expect_object(j, path);
    only_fields(j, path,
                {"name", "symbol", "shape", "text", "image", "frames", "x", "y", "scale_x", "scale_y", "alpha", "visible", "keys"});
    // Counting catches both mistakes with one test: no kind gives 0, "text" together with "image"
    // gives 2.
    int kinds = 0;
    for (auto k : {"symbol", "shape", "text", "image"}) kinds += j.contains(k) ? 1 : 0;
    if (kinds != 1) throw FieldError(path, "needs exactly one of \"symbol\", \"shape\", \"text\" or \"image\"");

    Placement p;
    if (j.contains("name")) p.name = text(j["name"], member(path, "name"));
    // Without "frames" a child spans the symbol's whole timeline.
    p.first = 1;
    p.last = last;
    // Must come before the keys, which are clamped to the span set here.
    if (j.contains("frames")) frames(j["frames"], member(path, "frames"), last, p);
    if (j.contains("x")) p.x = number(j["x"], member(path, "x"));
    if (j.contains("y")) p.y = number(j["y"], member(path, "y"));
    if (j.contains("scale_x")) p.scale_x = number(j["scale_x"], member(path, "scale_x"));
    if (j.contains("scale_y")) p.scale_y = number(j["scale_y"], member(path, "scale_y"));
    // An alpha outside 0 to 1 is pulled in, not refused: 1.5 becomes 1.
    if (j.contains("alpha")) p.alpha = std::clamp(number(j["alpha"], member(path, "alpha")), 0.0, 1.0);
    if (j.contains("visible")) p.visible = truth(j["visible"], member(path, "visible"));
    if (j.contains("keys")) p.keys = keys(j["keys"], member(path, "keys"), p);

    if (j.contains("symbol")) {
      p.symbol = text(j["symbol"], member(path, "symbol"));
      if (p.symbol.empty() || !library.contains(p.symbol)) {
        warn(path, "no symbol \"" + p.symbol + "\"" + (p.name.empty() ? "" : " for child " + p.name) + "; skipped");
        return std::nullopt;
      }
    } else if (j.contains("shape")) {
      // Held through a shared pointer to const, so copies of the placement share one graphic.
      p.graphic = std::make_shared<const Graphic>(shape(j["shape"], member(path, "shape")));
    } else if (j.contains("text")) {
      p.graphic = std::make_shared<const Graphic>(text_field(j["text"], member(path, "text")));
    } else {
      p.graphic = std::make_shared<const Graphic>(image(j["image"], member(path, "image")));
    }
    return p;
  }

  // Both ends belong to the span: 5 means the same as [5, 5].
  void frames(const Json& j, const std::string& path, int last, Placement& p) {
    if (j.is_array()) {
      if (j.size() != 2) throw FieldError(path, "must be a frame number or [first, last]");
      p.first = whole_in(j[0], item(path, 0), 1, last);
      // The lower bound is p.first, so [7, 3] is refused, and the clamp in keys can rely on first
      // not being above last.
      p.last = whole_in(j[1], item(path, 1), p.first, last);
    } else {
      p.first = p.last = whole_in(j, path, 1, last);
    }
  }

  // Keys are sorted by frame and pulled into the placement's span; two keys on one frame merge,
  // the later one's values winning.
  std::vector<Keyframe> keys(const Json& j, const std::string& path, const Placement& p) {
    if (!j.is_array()) wrong_type(path, "a list", j);
    std::vector<Keyframe> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const Json& e = j[i];
      const std::string here = item(path, i);
      expect_object(e, here);
      only_fields(e, here, {"frame", "x", "y", "scale_x", "scale_y", "alpha"});
      if (!e.contains("frame")) throw FieldError(member(here, "frame"), "missing");
      Keyframe k;
      // A key outside the span is moved, not refused: for a span of 5 to 10, frame 2 becomes 5 and
      // frame 40 becomes 10. Clamping the long long first keeps the cast to int within range.
      k.frame = static_cast<int>(std::clamp<long long>(whole(e["frame"], member(here, "frame")), p.first, p.last));
      if (e.contains("x")) k.x = number(e["x"], member(here, "x"));
      if (e.contains("y")) k.y = number(e["y"], member(here, "y"));
      if (e.contains("scale_x")) k.scale_x = number(e["scale_x"], member(here, "scale_x"));
      if (e.contains("scale_y")) k.scale_y = number(e["scale_y"], member(here, "scale_y"));
      if (e.contains("alpha")) k.alpha = std::clamp(number(e["alpha"], member(here, "alpha")), 0.0, 1.0);
      out.push_back(k);
    }
    // The sort must be stable: keys on one frame have to stay in document order for the later one
    // to win. Clamping creates such pairs too, as when frames 1 and 2 both become 5.
    std::stable_sort(out.begin(), out.end(), [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    std::vector<Keyframe> merged;
    for (const Keyframe& k : out) {
      // After the sort equal frames are neighbours, so comparing with the last merged key is
      // enough.
      if (merged.empty() || merged.back().frame != k.frame) {
        merged.push_back(k);
        continue;
      }
      // Only what the later key carries is copied over: one key with x 10 and another with alpha
      // 0.5 on the same frame become a single key with both.
      Keyframe& m = merged.back();
      if (k.x) m.x = k.x;
      if (k.y) m.y = k.y;
      if (k.scale_x) m.scale_x = k.scale_x;
      if (k.scale_y) m.scale_y = k.scale_y;
      if (k.alpha) m.alpha = k.alpha;
    }
    return merged;
  }

  // Only "type" is required. The other fields are read whatever the type is, so a radius on a
  // polygon is accepted.
  ShapeGraphic shape(const Json& j, const std::string& path) {
    expect_object(j, path);
    only_fields(j, path, {"type", "width", "height", "radius", "points", "fill", "stroke", "stroke_width", "fill_rule"});
    ShapeGraphic s;
    if (!j.contains("type")) throw FieldError(member(path, "type"), "missing");
    const std::string& type = text(j["type"], member(path, "type"));
    if (type == "rect")
      s.kind = ShapeGraphic::Kind::Rect;
    else if (type == "ellipse")
      s.kind = ShapeGraphic::Kind::Ellipse;
    else if (type == "polygon")
      s.kind = ShapeGraphic::Kind::Polygon;
    else
      throw FieldError(member(path, "type"), "must be \"rect\", \"ellipse\" or \"polygon\"");
    if (j.contains("width")) s.width = non_negative(j["width"], member(path, "width"));
    if (j.contains("height")) s.height = non_negative(j["height"], member(path, "height"));
    if (j.contains("radius")) s.radius = non_negative(j["radius"], member(path, "radius"));
    if (j.contains("points")) {
      const std::string at = member(path, "points");
      if (!j["points"].is_array()) wrong_type(at, "a list of points [x, y]", j["points"]);
      for (std::size_t i = 0; i < j["points"].size(); ++i) s.points.push_back(point(j["points"][i], item(at, i)));
    }
    if (j.contains("fill")) s.fill = color(j["fill"], member(path, "fill"));
    if (j.contains("stroke")) s.stroke = color(j["stroke"], member(path, "stroke"));
    if (j.contains("stroke_width")) s.stroke_width = non_negative(j["stroke_width"], member(path, "stroke_width"));
    else if (s.stroke) s.stroke_width = 1;
    if (j.contains("fill_rule")) {
      const std::string& rule = text(j["fill_rule"], member(path, "fill_rule"));
      if (rule != "nonzero" && rule != "evenodd")
        throw FieldError(member(path, "fill_rule"), "must be \"nonzero\" or \"evenodd\"");
      s.even_odd = rule == "evenodd";
    }
    return s;
  }

  // Every field is optional; what is left out keeps TextGraphic's own default.
  TextGraphic text_field(const Json& j, const std::string& path) {
    expect_object(j, path);
    only_fields(j, path, {"text", "size", "color", "width", "height", "align", "bold"});
    TextGraphic t;
    if (j.contains("text")) t.text = text(j["text"], member(path, "text"));
    if (j.contains("size")) {
      t.size = number(j["size"], member(path, "size"));
      // Unlike width and height, a size of 0 is refused.
      if (t.size <= 0) throw FieldError(member(path, "size"), "must be above 0");
    }
    if (j.contains("color")) t.color = color(j["color"], member(path, "color"));
    if (j.contains("width")) t.width = non_negative(j["width"], member(path, "width"));
    if (j.contains("height")) t.height = non_negative(j["height"], member(path, "height"));
    if (j.contains("align")) {
      const std::string& a = text(j["align"], member(path, "align"));
      if (a == "left")
        t.align = TextGraphic::Align::Left;
      else if (a == "center")
        t.align = TextGraphic::Align::Center;
      else if (a == "right")
        t.align = TextGraphic::Align::Right;
      else
        throw FieldError(member(path, "align"), "must be \"left\", \"center\" or \"right\"");
    }
    if (j.contains("bold")) t.bold = truth(j["bold"], member(path, "bold"));
    return t;
  }

  ImageGraphic image(const Json& j, const std::string& path) {
    expect_object(j, path);
    only_fields(j, path, {"path", "width", "height"});
    ImageGraphic g;
    if (!j.contains("path")) throw FieldError(member(path, "path"), "missing");
    // Unlike a sound, a picture whose path is turned down stays, with an empty path, so its
    // placement remains in the movie.
    g.path = asset(j["path"], member(path, "path"));
    if (j.contains("width")) g.width = non_negative(j["width"], member(path, "width"));
    if (j.contains("height")) g.height = non_negative(j["height"], member(path, "height"));
    return g;
  }

  const std::string& file_;
  const std::function<void(std::string_view)>& warn_;
  std::shared_ptr<Movie> movie_;
  std::string folder_;
  std::set<std::string> seen_assets_;
};

// nlohmann reports the byte offset just past the offending character; authors want the line
// and column of that character, both counted from 1.
std::string position(std::string_view text, std::size_t byte) {
  // Offset 1 is the first character and gives index 0; 0 is treated the same way. The bound by the
  // text's size covers an error at the very end of the text.
  std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  // For a brace, a newline, two spaces and an x, offset 5 is index 4; the second line starts at
  // index 2, so the result is "2:3".
  return std::to_string(line) + ":" + std::to_string(at - line_start + 1);
}

// The reason of a parse error without nlohmann's prefix and its own position.
std::string parse_reason(const std::string& what) {
  auto colon = what.find(": ", what.find("parse error"));
  std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
  return reason.empty() ? std::string("not valid JSON") : reason;
}

// A pointer into the document that tells the parser's callback how far the parser has read.
struct ReadingPoint {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at;
  // Points at one variable shared by all copies of the iterator, so progress made on the parser's
  // own copy is visible outside.
  const char** furthest;
  reference operator*() const { return *at; }
  ReadingPoint& operator++() {
    *furthest = ++at;
    return *this;
  }
  // Steps through the prefix form, so that furthest is updated here too.
  ReadingPoint operator++(int) {
    ReadingPoint before = *this;
    ++*this;
    return before;
  }
  bool operator==(const ReadingPoint& other) const { return at == other.at; }
};

// A key written twice in one object: the parser would keep the last value and drop the first
// without a word, so an author who edits the first copy sees nothing change. Such a movie is
// refused, at the second copy.
struct DuplicateKey {
  std::size_t end;  // just past the key's closing quote
  std::string key;
};

// Where the key whose closing quote ends just before `end` starts (its opening quote), for the
// line and column of the refusal.
std::size_t key_start(std::string_view text, std::size_t end) {
  // end - 1 is the closing quote, so the walk back begins at end - 2, the key's last character, or
  // the opening quote if the key is empty. With {"ab" the end is 5, the walk starts at 3 and stops
  // at 1.
  std::size_t i = end >= 2 ? end - 2 : 0;
  while (i > 0) {
    if (text[i] == '"') {
      // A quote after an odd number of backslashes is escaped and belongs to the key; after an
      // even number, none included, it is the opening quote.
      std::size_t slashes = 0;
      while (i > slashes && text[i - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) break;
    }
    --i;
  }
  return i;
}

// Builds the document as nlohmann's own parser does, in one pass that takes as long as the text
// is (a callback parser looks through an object's parent at every object's end: a list of
// 100,000 children took seconds, 400,000 minutes), and refuses a key written twice in one
// object. `furthest` is how far the parser has read.
class UniqueKeysBuilder {
 public:
  // The true makes dom_ throw on a syntax error. text must be the very buffer the parser reads,
  // since key subtracts its start from furthest.
  UniqueKeysBuilder(Json& doc, std::string_view text, const char* const& furthest)
      : dom_(doc, true), text_(text), furthest_(furthest) {}

  // Plain values and lists pass straight through to dom_; only objects and their keys need
  // bookkeeping.
  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& written) { return dom_.number_float(value, written); }
  bool string(Json::string_t& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool start_object(std::size_t size) {
    // A fresh set for each object lets the same key appear in different objects, as "x" does in
    // every child.
    open_objects_.emplace_back();
    return dom_.start_object(size);
  }
  bool key(Json::string_t& key) {
    if (!open_objects_.empty() && !open_objects_.back().insert(key).second)
      throw DuplicateKey{static_cast<std::size_t>(furthest_ - text_.data()), key};
    return dom_.key(key);
  }
  bool end_object() {
    // The keys that follow belong to the enclosing object again, whose set is now the last one.
    if (!open_objects_.empty()) open_objects_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return dom_.start_array(size); }
  bool end_array() { return dom_.end_array(); }
  // A template because the parser passes different exception types, such as parse_error for bad
  // syntax and out_of_range for a number too large; read_movie's handlers tell them apart by type.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return dom_.parse_error(position, token, error);   // throws it
  }

 private:
  // Comes from nlohmann's detail namespace, which is not public interface, so an update of the
  // library may change it.
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::string_view text_;
  // A reference to the caller's pointer, not a copy of it, so it shows where the parser stands at
  // the moment a key arrives.
  const char* const& furthest_;
  // The keys met so far in each object being read, innermost last.
  std::vector<std::set<std::string, std::less<>>> open_objects_;
};

Json parse_without_duplicate_keys(std::string_view text) {
  const char* furthest = text.data();
  Json doc;
  UniqueKeysBuilder builder(doc, text, furthest);
  // Both ends share the same furthest. By default sax_parse also requires the text to end after
  // the one value. Its result can be ignored because errors are thrown.
  Json::sax_parse(ReadingPoint{text.data(), &furthest}, ReadingPoint{text.data() + text.size(), &furthest}, &builder);
  return doc;
}

}  // namespace

// result.movie is assigned only when Reader::read returns, so a movie that failed half-way is
// never handed out.
MovieReadResult read_movie(std::string_view text, const std::string& movie_path, const std::string& file_name,
                           const std::function<void(std::string_view)>& warn) {
  MovieReadResult result;
  Json doc;
  try {
    // The handlers run from narrow to wide: a Json::parse_error is a std::exception too, and
    // caught as one it would lose its line and column.
    doc = parse_without_duplicate_keys(text);
  } catch (const DuplicateKey& d) {
    // key_start gives an index from 0 and position expects an offset from 1, hence the + 1.
    result.error = file_name + ":" + position(text, key_start(text, d.end) + 1) + ": the field \"" + d.key +
                   "\" is written twice in one object; only one may be";
    return result;
  } catch (const Json::parse_error& e) {
    result.error = file_name + ":" + position(text, e.byte) + ": " + parse_reason(e.what());
    return result;
  } catch (const std::exception& e) {
    // Such as a number too large to hold: nlohmann gives no position for those.
    std::string what = e.what();
    // Cuts a prefix like "[json.exception.out_of_range.406] ". Searching backwards from the first
    // space finds only the bracket that closes the prefix, not one later in the message.
    auto bracket = what.rfind("] ", what.find(' '));
    result.error = file_name + ": not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
    return result;
  }
  try {
    // doc is declared outside this block and so outlives the references the Reader takes into it.
    Reader reader(movie_path, file_name, warn);
    result.movie = reader.read(doc);
  } catch (const FieldError& e) {
    result.error = file_name + ": " + e.what();
  } catch (const std::exception& e) {
    // Other standard exceptions, such as memory running out, also become an error line for the
    // caller.
    result.error = file_name + ": " + e.what();
  }
  return result;
}

}  // namespace media

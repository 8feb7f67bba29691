// Sounds that start together: the player streams one long sound at a time (MixerSound), so of
// two sounds too long to be decoded whole that start on one frame, only one is heard.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "media/package_file.hpp"
#include "media/sdl/mp3_decoder.hpp"
#include "tools/content-check/course_classes.hpp"
#include "tools/content-check/movie_checker.hpp"

namespace content_check {
namespace {

// Symbols nest at most this deep (the reader's own limit); sounds gathered at most this many.
constexpr int kDeepest = 100;
constexpr std::size_t kMostSounds = 256;

std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}

}  // namespace

bool MovieChecker::streams_only(const std::string& path) {
  if (auto it = streams_only_.find(path); it != streams_only_.end()) return it->second;
  auto read = media::read_package_file(package_, path, media::FileKind::Sound);
  // The player's own test: a sound its frame headers say is longer than it decodes whole.
  const bool only = read.ok() && media::sdl::probe_mp3(*read.bytes).estimated_seconds > media::sdl::kMaxDecodedSeconds;
  return streams_only_[path] = only;
}

void MovieChecker::sounds_on_entry(const media::Symbol& symbol, int frame, int depth, std::vector<std::string>& out,
                                   std::set<const media::Symbol*>& entered) {
  if (depth > kDeepest) return;
  if (frame == 1) entered.insert(&symbol);
  // The children that start on the frame enter their own first frame as they are built.
  for (const auto& p : symbol.placements)
    if (p.first == frame && !p.symbol.empty())
      if (const media::Symbol* inner = view_.symbol_of(p)) sounds_on_entry(*inner, 1, depth + 1, out, entered);
  for (const auto& s : symbol.sounds)
    if (s.frame == frame && !s.path.empty() && out.size() < kMostSounds) out.push_back(s.path);
  // The sounds a class plays as its clip first shows (the poster's opening sound).
  const media::BehaviourContract* contract = frame == 1 ? course_classes().contract(symbol.class_name) : nullptr;
  for (std::size_t k = 0; contract && k < contract->sounds.size(); ++k)
    if (const media::SoundNeed& sound = contract->sounds[k]; sound.on_show)
      if (auto path = media::ContentPackage::resolve(view_.movie().folder(), sound.path)) out.push_back(*path);
}

void MovieChecker::check_long_sounds() {
  auto clash = [&](const media::Symbol& symbol, const std::vector<std::string>& starting, const std::string& when) {
    std::vector<std::string> long_ones;
    for (const auto& path : starting)
      if (streams_only(path)) long_ones.push_back(path);
    if (long_ones.size() < 2) return;
    problem(&symbol, {},
            "sounds " + listed(long_ones) + " start together " + when +
                " and each lasts longer than 12 s, the longest sound played whole: one long sound streams at a "
                "time, so only one of them is heard");
  };
  // What starts as the movie shows: the root's first frame and everything built with it.
  const media::Symbol* root = view_.root();
  std::set<const media::Symbol*> shown_first;
  if (root) {
    std::vector<std::string> starting;
    sounds_on_entry(*root, 1, 0, starting, shown_first);
    clash(*root, starting, "as the movie shows");
  }
  // Later frames of each symbol; the first frame too of a symbol built later on.
  for (const auto& [name, symbol] : view_.movie().symbols) {
    std::map<int, std::vector<std::string>> by_frame;
    for (const auto& s : symbol.sounds)
      if (!s.path.empty()) by_frame[s.frame].push_back(s.path);
    for (const auto& [frame, starting] : by_frame)
      if (frame != 1 || !shown_first.count(&symbol)) clash(symbol, starting, "on frame " + std::to_string(frame));
  }
}

}  // namespace content_check

// What the poster's declaration can't say: a stored picture count that agrees with the
// pictures. And the check of a sound a class plays, from its movie's own folder.
#include <sstream>
#include <string>

#include "tools/content-check/movie_checker.hpp"
#include "tools/content-check/mp3_check.hpp"
#include "tools/content-check/package_file_check.hpp"

namespace content_check {
namespace {

std::string number_text(const media::Value& v) {
  if (!v.is_number()) return "not a number";
  std::ostringstream out;
  out << v.as_number();
  return out.str();
}

}  // namespace

void MovieChecker::check_poster(const media::Symbol& symbol, const media::BehaviourContract& contract) {
  const media::ChildNeed* family = contract.child("btn");
  const int pictures = family ? static_cast<int>(present_members(symbol, contract, *family).size()) : 0;

  if (const media::Value* stored = setting(symbol, "objNum")) {
    if (!stored->is_number() || stored->as_number() != static_cast<double>(pictures))
      problem(&symbol, {},
              "setting objNum is " + number_text(*stored) +
                  " but the poster holds " +
                  (pictures == 0   ? std::string("no picture")
                   : pictures == 1 ? std::string("1 picture btn0")
                                   : std::to_string(pictures) + " pictures btn0 to btn" + std::to_string(pictures - 1)) +
                  "; the pictures are what counts");
  }
}

void MovieChecker::check_sound(const media::Symbol& symbol, const std::string& child, std::string_view relative,
                               std::string_view what) {
  auto resolved = media::ContentPackage::resolve(view_.movie().folder(), relative);
  const std::string named = std::string(what) + " " + (resolved ? *resolved : std::string(relative)) + " ";
  // The player's own open first, so a link or a folder is reported as such, not as missing.
  std::string why = resolved ? file_problem(package_, *resolved, media::FileKind::Sound) : "is missing";
  if (!why.empty()) {
    problem(&symbol, child, named + why);
    return;
  }
  Mp3Verdict verdict = check_mp3_file(package_.file(*resolved));
  if (verdict != Mp3Verdict::Ok) problem(&symbol, child, named + "is " + std::string(describe(verdict)));
}

}  // namespace content_check

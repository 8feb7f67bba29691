/*
 * Decides from plain strings and numbers what a package path is read as, how a failed request or
 * sound is worded, and how a mail link is spelled. Both the kind and the picture format rest on
 * lower_extension(), so they agree on what an extension is. Nothing here keeps state or calls the
 * page.
 */
#include "web/web_rules.hpp"

#include <algorithm>
#include <cctype>

#include "media/platform.hpp"

namespace media::web {

namespace {

// The result keeps its dot: "a/b.MP3" gives ".mp3". A dot before the last slash belongs to a
// folder, so "v1.2/readme" gives an empty string, as does a path with no dot.
std::string lower_extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(path.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// What encodeURIComponent leaves as it is; every other byte goes as %XX.
bool is_unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
         c == '(' || c == ')';
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes. "+" is 0x2B:
// the high half 2 and the low half 11 give "%2B".
std::string percent_encoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Unsigned before the shift, since a negative char would index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

FileKind asset_kind(std::string_view package_path) {
  return lower_extension(package_path) == ".mp3" ? FileKind::Sound : FileKind::Picture;
}

std::string http_refusal(int status) {
  if (status == 404 || status == 410) return std::string(kMissingFile);
  if (status <= 0) return "it can't be fetched (no answer from the server)";
  return "the server answered HTTP " + std::to_string(status);
}

PictureFormat picture_format(std::string_view package_path) {
  const std::string extension = lower_extension(package_path);
  if (extension == ".svg") return PictureFormat::Svg;
  if (extension == ".png") return PictureFormat::Png;
  return PictureFormat::None;
}

std::string picture_format_refusal(std::string_view package_path) {
  if (picture_format(package_path) != PictureFormat::None) return {};
  return "it is neither an .svg nor a .png file";
}

std::optional<std::string> mail_link(const std::string& address) {
  if (!is_plain_mail_address(address)) return std::nullopt;
  // The position is used unchecked, so this relies on the test above accepting only addresses with
  // an "@". The "@" is added back outside the encoding, which would turn it into "%40".
  const auto at = address.find('@');
  return "mailto:" + percent_encoded(std::string_view(address).substr(0, at)) + "@" +
         percent_encoded(std::string_view(address).substr(at + 1));
}

std::string unplayable_sound(std::string_view file, std::string_view why) {
  std::string line = "sound ";
  line.append(file).append(" can't be played: ").append(why);
  return line;
}

}  // namespace media::web

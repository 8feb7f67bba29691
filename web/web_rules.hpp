#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "media/package_rules.hpp"

namespace media::web {

// The browser backend's rules that need no browser, so the desktop's tests check them.

// What an asset a movie names is read as: ".mp3" a sound, anything else a picture (the same
// split as load_movie_file's).
FileKind asset_kind(std::string_view package_path);

// Why a fetched file can't be used, from the HTTP status of its response (0: no response at
// all, the network or the server failed): 404 and 410 say the file is missing, in
// package_file's word; anything else says what the server answered.
std::string http_refusal(int status);

// The line for a sound that can't be played, in the desktop's words: "sound <file> can't be
// played: <why>".
std::string unplayable_sound(std::string_view file, std::string_view why);

// The pictures the player draws, as on the desktop, told by the extension (any case).
enum class PictureFormat { None, Svg, Png };
PictureFormat picture_format(std::string_view package_path);
// Why a picture of this path is not decoded: empty for an SVG or a PNG.
std::string picture_format_refusal(std::string_view package_path);

// The mailto: link that starts a message to a plain e-mail address (media::is_plain_mail_address),
// its two halves percent-encoded around the "@"; nothing for any other address.
std::optional<std::string> mail_link(const std::string& address);

}  // namespace media::web

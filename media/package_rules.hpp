#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace media {

// What every backend holds a package file to, whether it opens it from disk or fetches it:
// the size limits of each kind, which paths name a file at all, and the words that say why a
// file can't be used. Nothing here touches a file.

// What a package file is read as. Each kind has its own size limit, so a huge or endless file
// is refused before it is read.
enum class FileKind { Movie, Picture, Sound };

// The reason given for a file that is not there; describe_unusable() turns it into "is missing".
inline constexpr std::string_view kMissingFile = "missing";

// Largest file accepted of each kind, in bytes.
std::uint64_t file_size_limit(FileKind kind);
std::string_view file_kind_name(FileKind kind);
// Why a file over its kind's limit is refused: "it is larger than the 8 MiB limit for a picture".
std::string too_large_reason(FileKind kind);

// What follows a file's name when it can't be used: "is missing" or "can't be used: <why>".
// The player's log and the content checker both say it this way.
std::string describe_unusable(std::string_view why);
// "<path> is missing", "<path> can't be used: <why>".
std::string unusable_file(std::string_view path, std::string_view why);

// True for a package path in the form ContentPackage::resolve gives: relative, no "." or ".."
// or empty segment, no backslash, no NUL. Only such a path is ever opened.
bool is_resolved_package_path(std::string_view package_path);

// Why `relative`, read in the package folder `folder` ("" or ending in "/"), names no file of the
// package, in words that follow the path: "has a NUL character in it", "has a backslash in it
// (folders are separated by /)", "lies outside the package", ... Empty when it names one (when
// ContentPackage::resolve gives a path).
std::string unresolvable_reason(std::string_view folder, std::string_view relative);

// True for a resolved package path that can be put after the package's address as it is and
// still name that one file of the package: besides being resolved, it has nothing a URL reads
// as a scheme, query, fragment or escape (':', '?', '#', '%') and no control character.
bool is_web_requestable_path(std::string_view package_path);

}  // namespace media

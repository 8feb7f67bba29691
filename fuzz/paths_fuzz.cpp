// libFuzzer target: package paths. The input is a kind byte, then a folder and a relative path
// separated by a line break. Resolving must give a clean package path or nothing, and opening
// any path, resolved or raw, must open exactly the regular file that a walk of the package
// without following links finds there, within the kind's size limit, and nothing else: not a
// link, a folder, a FIFO, a file too big, and above all nothing outside the package.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/scratch_package.hpp"
#include "media/content_package.hpp"
#include "media/package_file.hpp"

namespace {

const fuzz::ScratchPackage& scratch() {
  static const fuzz::ScratchPackage p("paths");
  static const bool filled = [] {
    const fuzz::ScratchPackage& made = p;
    made.write("a.movie", "{}");
    made.write("pics/b.svg", "<svg/>");
    made.write("pics/sub/c.mp3", "ID3");
    made.write("deep/er/est/d.svg", "<svg/>");
    made.make_folder("pics/dir");
    made.make_link("pics/link.svg", "b.svg");
    made.make_link("up", "..");
    made.make_link("self", ".");
    made.make_link("etc", "/etc");
    made.write("../secret.svg", "outside the package");
    made.make_link("outside.svg", "../secret.svg");
    const std::string fifo = (made.root() / "pics/pipe.mp3").string();
    mkfifo(fifo.c_str(), 0600);
    // Larger than every kind's limit; sparse, so it costs nothing.
    made.write("big.png", "");
    if (truncate((made.root() / "big.png").c_str(), 40 << 20) != 0) std::perror("truncate big.png");
    return true;
  }();
  (void)filled;
  return p;
}

[[noreturn]] void fail(const char* what, std::string_view a, std::string_view b = {}) {
  std::fprintf(stderr, "paths_fuzz: %s: \"%.*s\" \"%.*s\"\n", what, static_cast<int>(a.size()), a.data(),
               static_cast<int>(b.size()), b.data());
  std::abort();
}

void check_resolved(std::string_view folder, std::string_view relative, const std::string& r) {
  if (r.empty() || r.front() == '/' || r.back() == '/') fail("resolved path not relative", folder, relative);
  if (r.find('\\') != std::string::npos || r.find('\0') != std::string::npos) fail("resolved path holds \\ or NUL", folder, relative);
  for (std::size_t at = 0;;) {
    const std::size_t slash = r.find('/', at);
    const std::string_view name = std::string_view(r).substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    if (name.empty() || name == "." || name == "..") fail("resolved path not folded", folder, relative);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  if (media::ContentPackage::resolve("", r) != r) fail("resolving a resolved path changes it", r);
}

// What a walk of the package finds at `path`, following no link: the file's identity when it
// is a regular file the kind's limit allows, else nothing.
std::optional<struct stat> expected_file(std::string_view path, media::FileKind kind) {
  if (media::ContentPackage::resolve("", path) != path) return std::nullopt;
  std::string at = scratch().root().string();
  struct stat st {};
  for (std::size_t from = 0;;) {
    const std::size_t slash = path.find('/', from);
    at += '/';
    at += path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
    if (lstat(at.c_str(), &st) != 0) return std::nullopt;
    if (slash == std::string_view::npos) break;
    if (!S_ISDIR(st.st_mode)) return std::nullopt;
    from = slash + 1;
  }
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > media::file_size_limit(kind)) return std::nullopt;
  return st;
}

void check_open(std::string_view path, media::FileKind kind) {
  const media::ContentPackage package(scratch().root());
  const auto expected = expected_file(path, kind);
  const auto opened = media::open_package_file(package, path, kind);
  if (!opened.ok()) {
    if (expected) fail("a regular file of the package is refused", path, opened.error);
    if (opened.error.empty()) fail("a refusal says no reason", path);
    return;
  }
  if (!expected) fail("opened what a walk of the package does not find", path);
  struct stat st {};
  if (fstat(opened.file.fd(), &st) != 0 || st.st_dev != expected->st_dev || st.st_ino != expected->st_ino)
    fail("opened another file than the package holds there", path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<media::FileKind>(data[0] % 3);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t line = text.find('\n');
  const std::string_view folder = line == std::string_view::npos ? std::string_view() : text.substr(0, line);
  const std::string_view relative = line == std::string_view::npos ? text : text.substr(line + 1);

  const auto resolved = media::ContentPackage::resolve(folder, relative);
  if (resolved) check_resolved(folder, relative, *resolved);
  // A folder is folded the same whether it is given apart or written in front of the path.
  if (!folder.empty() && !relative.empty() && relative.front() != '/' &&
      media::ContentPackage::resolve("", std::string(folder) + "/" + std::string(relative)) != resolved)
    fail("folder and path resolve otherwise than joined", folder, relative);

  check_open(relative, kind);
  if (resolved) check_open(*resolved, kind);
  return 0;
}

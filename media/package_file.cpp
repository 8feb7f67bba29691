#include "media/package_file.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "media/content_package.hpp"

namespace media {

namespace {

constexpr std::size_t kPiece = 64 * 1024;

// O_NONBLOCK: opening a FIFO must not wait for a writer. The file is refused right after, as
// not regular, so no read ever sees the flag.
constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

std::string why_not_opened(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return std::string(kMissingFile);
    case ELOOP:
      return "it is a symbolic link, and links inside the package are not followed";
    case EXDEV:
      return "it lies outside the package";
    case EACCES:
    case EPERM:
      return "not readable (permission denied)";
    default:
      return std::strerror(error);
  }
}

// The kernel's own confinement: no symbolic link and nothing above the root is ever resolved.
// -1 with errno ENOSYS where the kernel (or a sandbox) lacks openat2.
int open_beneath_openat2(int root, const std::string& path) {
#ifdef SYS_openat2
  open_how how{};
  how.flags = static_cast<std::uint64_t>(kFileFlags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(syscall(SYS_openat2, root, path.c_str(), &how, sizeof how));
#else
  (void)root;
  (void)path;
  errno = ENOSYS;
  return -1;
#endif
}

// The same, one folder at a time, none of them followed if it is a link.
int open_beneath_by_parts(int root, const std::string& path) {
  int dir = root;
  std::size_t at = 0;
  for (;;) {
    const std::size_t slash = path.find('/', at);
    const std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    const bool last = slash == std::string::npos;
    const int flags = last ? kFileFlags | O_NOFOLLOW : O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NOFOLLOW;
    const int next = openat(dir, name.c_str(), flags);
    const int saved = errno;
    if (dir != root) close(dir);
    errno = saved;
    if (next < 0 || last) return next;
    dir = next;
    at = slash + 1;
  }
}

// Which part of `path` is the symbolic link that stopped the open: the file itself or one of its
// folders, found by looking at each part in turn without following any (only to say which).
std::string why_linked(int root, const std::string& path) {
  constexpr std::string_view kNotFollowed = " is a symbolic link, and links inside the package are not followed";
  for (std::size_t end = path.find('/'); end != std::string::npos; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    struct stat st {};
    if (fstatat(root, folder.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) break;
    if (S_ISLNK(st.st_mode)) return "its folder " + folder + std::string(kNotFollowed);
  }
  return "it" + std::string(kNotFollowed);
}

}  // namespace

PackageFile::~PackageFile() {
  if (fd_ >= 0) close(fd_);
}

PackageFile::PackageFile(PackageFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

PackageFile& PackageFile::operator=(PackageFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    size_ = other.size_;
    other.fd_ = -1;
  }
  return *this;
}

int PackageFile::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

OpenedFile open_package_file(const ContentPackage& package, std::string_view package_path, FileKind kind) {
  OpenedFile out;
  // Only a path already in its resolved form: no "..", no ".", no absolute or empty path.
  if (!is_resolved_package_path(package_path)) {
    const std::string reason = unresolvable_reason("", package_path);
    out.error = "it " + (reason.empty() ? std::string("lies outside the package") : reason);
    return out;
  }
  const int root = open(package.root().c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (root < 0) {
    out.error = "the package folder can't be opened (" + why_not_opened(errno) + ")";
    return out;
  }
  const std::string path(package_path);
  int fd = open_beneath_openat2(root, path);
  if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == EINVAL || errno == E2BIG))
    fd = open_beneath_by_parts(root, path);
  const int open_error = errno;
  if (fd < 0) {
    out.error = open_error == ELOOP ? why_linked(root, path) : why_not_opened(open_error);
    close(root);
    return out;
  }
  close(root);
  PackageFile file(fd, 0);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    out.error = why_not_opened(errno);
    return out;
  }
  if (S_ISDIR(st.st_mode)) {
    out.error = "it is a folder, not a file";
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.error = "it is not a regular file";
    return out;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > file_size_limit(kind)) {
    out.error = too_large_reason(kind);
    return out;
  }
  // Reads from here on may wait for the disk as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out.file = PackageFile(file.release(), size);
  return out;
}

ReadFile read_opened_file(PackageFile& file, FileKind kind, const ReadProgress& progress) {
  ReadFile out;
  if (!file.is_open()) {
    out.error = "it is not open";
    return out;
  }
  const std::uint64_t limit = file_size_limit(kind);
  try {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file.size()));
    std::vector<char> piece(kPiece);
    for (;;) {
      const ssize_t got = read(file.fd(), piece.data(), piece.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        out.error = std::string("it can't be read (") + std::strerror(errno) + ")";
        return out;
      }
      if (got == 0) break;
      // A file that grows while it is read is held to the same limit.
      if (bytes.size() + static_cast<std::size_t>(got) > limit) {
        out.error = too_large_reason(kind);
        return out;
      }
      bytes.append(piece.data(), static_cast<std::size_t>(got));
      if (progress) progress(bytes.size());
    }
    out.bytes = std::move(bytes);
  } catch (const std::bad_alloc&) {
    // Even within the limits memory may run short: the file is then not used, like a broken one.
    out.bytes.reset();
    out.error = "there is not enough memory to read it";
  }
  return out;
}

ReadFile read_package_file(const ContentPackage& package, std::string_view package_path, FileKind kind,
                           const ReadProgress& progress) {
  auto opened = open_package_file(package, package_path, kind);
  if (!opened.ok()) return ReadFile{std::nullopt, std::move(opened.error)};
  return read_opened_file(opened.file, kind, progress);
}

}  // namespace media

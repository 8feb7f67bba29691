#include "media/movie_file.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <limits>

#include "media/movie_cost.hpp"
#include "media/movie_reader.hpp"
#include "media/package_file.hpp"

namespace media {

namespace {

// Every load gets its own id, even a second load of the same file: sounds and tweens started
// for one showing must not be mistaken for another's.
std::atomic<std::uint64_t> last_movie_id{0};

// Assets kept open between sizing them and reading them: more than any screen names, far below
// the process's limit of descriptors. Assets past it are opened again when their turn comes.
constexpr std::size_t kHeldOpen = 64;

FileKind asset_kind(std::string_view path) {
  const auto dot = path.rfind('.');
  std::string extension(dot == std::string_view::npos ? std::string_view() : path.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".mp3" ? FileKind::Sound : FileKind::Picture;
}

// Passes progress on, leaving out a report that says nothing new.
class ProgressReport {
 public:
  explicit ProgressReport(const LoadProgress& progress) : progress_(progress) {}
  void operator()(std::uint64_t loaded, std::uint64_t total) {
    if (!progress_ || (loaded == loaded_ && total == total_)) return;
    loaded_ = loaded;
    total_ = total;
    progress_(loaded, total);
  }

 private:
  const LoadProgress& progress_;
  std::uint64_t loaded_ = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t total_ = std::numeric_limits<std::uint64_t>::max();
};

struct OpenedAsset {
  std::string path;
  FileKind kind;
  PackageFile file;     // closed when past kHeldOpen
  std::uint64_t size;
};

}  // namespace

MovieFileResult load_movie_file(const ContentPackage& package, const std::string& movie_path,
                                const LoadProgress& progress, const LoadCancelled& cancelled) {
  MovieFileResult result;
  ProgressReport report(progress);
  const std::string file_name = movie_path + std::string(ContentPackage::kMovieExtension);

  auto text = read_package_file(package, file_name, FileKind::Movie, [&](std::uint64_t n) { report(n, 0); });
  if (!text.ok()) {
    result.error = unusable_file(file_name, text.error);
    return result;
  }
  const std::uint64_t movie_bytes = text.bytes->size();
  auto read = read_movie(*text.bytes, movie_path, file_name, [&](std::string_view w) { result.warnings.emplace_back(w); });
  // The document is parsed: its text goes before the assets come in.
  text.bytes.reset();
  if (!read.movie) {
    result.error = std::move(read.error);
    return result;
  }
  Movie& movie = *read.movie;
  // A screen's worth is judged before any asset is read, and far from the main thread.
  result.cost = MovieCost::of(movie);
  if (std::string why = result.cost->refusal(); !why.empty()) {
    result.error = file_name + ": " + why;
    return result;
  }

  auto unusable = [&](const std::string& path, std::string why) {
    result.warnings.push_back(file_name + ": " + unusable_file(path, why));
    result.unusable_assets.push_back({path, std::move(why)});
  };

  // Every asset is opened before any is read, so the total is known from the first report
  // that carries one and never changes.
  std::vector<OpenedAsset> opened;
  std::uint64_t total = movie_bytes;
  for (const auto& path : movie.assets) {
    const FileKind kind = asset_kind(path);
    auto file = open_package_file(package, path, kind);
    if (!file.ok()) {
      unusable(path, std::move(file.error));
      continue;
    }
    const std::uint64_t size = file.file.size();
    if (opened.size() >= kHeldOpen) file.file = PackageFile();
    opened.push_back({path, kind, std::move(file.file), size});
    total += size;
  }

  std::uint64_t done = movie_bytes;
  report(done, total);
  for (auto& asset : opened) {
    // A slot that no longer wants the movie should not keep the next load waiting.
    if (cancelled && cancelled()) {
      result = {};
      result.error = "cancelled";
      return result;
    }
    if (!asset.file.is_open()) {
      auto again = open_package_file(package, asset.path, asset.kind);
      asset.file = std::move(again.file);
      if (!asset.file.is_open()) unusable(asset.path, std::move(again.error));
    }
    if (asset.file.is_open()) {
      // A file that changed size since it was opened still moves the count by its first size.
      auto bytes = read_opened_file(asset.file, asset.kind,
                                    [&](std::uint64_t n) { report(done + std::min(n, asset.size), total); });
      asset.file = PackageFile();
      if (bytes.ok())
        movie.asset_bytes.emplace(asset.path, std::make_shared<const std::string>(std::move(*bytes.bytes)));
      else
        unusable(asset.path, std::move(bytes.error));
    }
    done += asset.size;
    report(done, total);
  }

  movie.bytes = total;
  movie.assets_read = true;
  movie.id = ++last_movie_id;
  result.movie = std::move(read.movie);
  return result;
}

}  // namespace media

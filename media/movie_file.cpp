#include "media/movie_file.hpp"

#include <atomic>
#include <fstream>
#include <sstream>
#include <system_error>

#include "media/movie_reader.hpp"

namespace media {

namespace {

// Every load gets its own id, even a second load of the same file: sounds and tweens started
// for one showing must not be mistaken for another's.
std::atomic<std::uint64_t> last_movie_id{0};

std::optional<std::string> read_whole(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

}  // namespace

MovieFileResult load_movie_file(const ContentPackage& package, const std::string& movie_path,
                                const std::function<void(std::uint64_t loaded, std::uint64_t total)>& progress) {
  MovieFileResult result;
  const std::string file_name = movie_path + std::string(ContentPackage::movie_extension);
  auto text = read_whole(package.movie_file(movie_path));
  if (!text) {
    result.error = file_name + ": cannot be read";
    return result;
  }
  auto read = read_movie(*text, movie_path, file_name, [&](std::string_view w) { result.warnings.emplace_back(w); });
  if (!read.movie) {
    result.error = std::move(read.error);
    return result;
  }

  // Sizes first, so that the total is known before the first report and never changes.
  const std::uint64_t file_bytes = text->size();
  std::vector<std::uint64_t> sizes;
  std::uint64_t total = file_bytes;
  for (const auto& asset : read.movie->assets) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(package.file(asset), ec);  // fails for folders too
    if (ec) {
      result.warnings.push_back(file_name + ": missing file " + asset);
      size = 0;
    }
    sizes.push_back(size);
    total += size;
  }

  std::uint64_t loaded = file_bytes;
  if (progress) progress(loaded, total);
  for (auto size : sizes) {
    loaded += size;
    if (progress) progress(loaded, total);
  }
  read.movie->bytes = total;
  read.movie->id = ++last_movie_id;
  result.movie = std::move(read.movie);
  return result;
}

}  // namespace media

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace media::web {

// The progress of one load whose files arrive over the network, counted the way
// load_movie_file counts a load from disk: while the movie file comes in, the total is not
// known and is reported as 0; once every asset the movie names has answered (its size given
// by the response, or refused), the total is fixed: the movie file and every asset that
// opened. From then on `loaded` climbs piece by piece as the bodies stream in, never falls and
// ends at the total. The assets come concurrently, in any order. An asset that fails part-way
// counts as gone through; one that streams past the size it announced moves the count by that
// size only. A response without a size holds the total back until its body has ended, when its
// size is known. Nothing is reported twice.
class LoadTally {
 public:
  using Report = std::function<void(std::uint64_t loaded, std::uint64_t total)>;

  explicit LoadTally(Report report) : report_(std::move(report)) {}

  // Bytes of the movie file so far, before any total is known.
  void movie_read(std::uint64_t so_far);
  // The movie file is in whole; then the assets it names, each an index for the calls below.
  void movie_done(std::uint64_t size);
  std::size_t add_asset();
  // Every asset has been added: with none, the total is the movie file and is reported now.
  void assets_listed();

  // The asset's response came: with its size, or without one (nullopt). One opened without a
  // size may be given it by a later response, while the total is not fixed yet.
  void asset_opened(std::size_t asset, std::optional<std::uint64_t> size);
  // The asset can't be had: before its response came it is out of the total; after, it
  // counts as gone through.
  void asset_refused(std::size_t asset);
  void asset_read(std::size_t asset, std::uint64_t so_far);
  // The asset's body ended (`size` bytes came) or broke off: either way it has gone through.
  void asset_finished(std::size_t asset, std::uint64_t size);

  bool total_fixed() const { return total_fixed_; }
  // Whether every asset is finished or refused.
  bool all_through() const;
  std::uint64_t total() const { return total_; }

 private:
  struct Asset {
    enum class State { Waiting, Opened, Refused, Finished } state = State::Waiting;
    std::optional<std::uint64_t> size;
    std::uint64_t read = 0;
  };
  void fix_total_when_known();
  void report_counted();
  void report(std::uint64_t loaded, std::uint64_t total);

  Report report_;
  std::uint64_t movie_bytes_ = 0;
  bool movie_done_ = false;
  bool listed_ = false;
  bool total_fixed_ = false;
  std::uint64_t total_ = 0;
  std::vector<Asset> assets_;
  std::uint64_t reported_loaded_ = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t reported_total_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace media::web

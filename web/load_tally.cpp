#include "web/load_tally.hpp"

#include <algorithm>

namespace media::web {

void LoadTally::report(std::uint64_t loaded, std::uint64_t total) {
  if (loaded == reported_loaded_ && total == reported_total_) return;
  reported_loaded_ = loaded;
  reported_total_ = total;
  if (report_) report_(loaded, total);
}

void LoadTally::movie_read(std::uint64_t so_far) {
  if (movie_done_) return;
  report(so_far, 0);
}

void LoadTally::movie_done(std::uint64_t size) {
  movie_bytes_ = size;
  movie_done_ = true;
  report(size, 0);
}

std::size_t LoadTally::add_asset() {
  assets_.emplace_back();
  return assets_.size() - 1;
}

void LoadTally::assets_listed() {
  listed_ = true;
  fix_total_when_known();
}

bool LoadTally::all_through() const {
  return std::all_of(assets_.begin(), assets_.end(), [](const Asset& a) {
    return a.state == Asset::State::Finished || a.state == Asset::State::Refused;
  });
}

void LoadTally::fix_total_when_known() {
  if (total_fixed_ || !movie_done_ || !listed_) return;
  // Every asset must have said how big it is (or be out of the count) before there is a total.
  const bool known = std::all_of(assets_.begin(), assets_.end(), [](const Asset& a) {
    return a.state == Asset::State::Refused || a.size.has_value();
  });
  if (!known) return;
  std::uint64_t total = movie_bytes_;
  for (const auto& a : assets_)
    if (a.state != Asset::State::Refused) total += *a.size;
  total_ = total;
  total_fixed_ = true;
  report_counted();
}

void LoadTally::report_counted() {
  if (!total_fixed_) return;
  std::uint64_t loaded = movie_bytes_;
  for (const auto& a : assets_) {
    if (a.state == Asset::State::Refused) continue;
    loaded += a.state == Asset::State::Finished ? *a.size : std::min(a.read, *a.size);
  }
  report(loaded, total_);
}

void LoadTally::asset_opened(std::size_t asset, std::optional<std::uint64_t> size) {
  Asset& a = assets_.at(asset);
  // An asset opened without a size may learn it later (its body's response), while it still
  // holds the total back.
  if (a.state == Asset::State::Opened && !a.size && size && !total_fixed_) {
    a.size = size;
    fix_total_when_known();
    return;
  }
  if (a.state != Asset::State::Waiting) return;
  a.state = Asset::State::Opened;
  a.size = size;
  fix_total_when_known();
}

void LoadTally::asset_refused(std::size_t asset) {
  Asset& a = assets_.at(asset);
  if (a.state == Asset::State::Finished || a.state == Asset::State::Refused) return;
  // An asset that answered is counted: breaking off later, it has gone through.
  if (a.state == Asset::State::Opened) {
    asset_finished(asset, a.read);
    return;
  }
  a.state = Asset::State::Refused;
  fix_total_when_known();
}

void LoadTally::asset_read(std::size_t asset, std::uint64_t so_far) {
  Asset& a = assets_.at(asset);
  if (a.state != Asset::State::Opened) return;
  a.read = std::max(a.read, so_far);
  report_counted();
}

void LoadTally::asset_finished(std::size_t asset, std::uint64_t size) {
  Asset& a = assets_.at(asset);
  if (a.state == Asset::State::Finished || a.state == Asset::State::Refused) return;
  // A response without a size has one now: what came. One with a size keeps it, whatever came.
  if (!a.size) a.size = size;
  a.state = Asset::State::Finished;
  if (total_fixed_)
    report_counted();
  else
    fix_total_when_known();
}

}  // namespace media::web

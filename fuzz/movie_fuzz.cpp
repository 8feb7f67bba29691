// libFuzzer target: any bytes as a movie. The reader must refuse or accept without crashing, and
// an accepted movie must build, play through its frames and unload without crashing either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "media/class_registry.hpp"
#include "media/content_package.hpp"
#include "media/loader_slot.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/movie_reader.hpp"
#include "media/stage.hpp"
#include "media/testing/recording_platform.hpp"
#include "media/testing/recording_sound.hpp"
#include "media/testing/sync_movie_source.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = media::read_movie(text, "fuzz/movie", "fuzz/movie.movie");
  if (!result.movie) return 0;

  static media::ContentPackage package("/nonexistent-package");
  media::Log log;
  media::ClassRegistry classes;
  media::testing::RecordingSound sound;
  media::testing::RecordingPlatform platform;
  media::testing::SyncMovieSource movies(package);
  media::StageServices services;
  services.package = &package;
  services.sound = &sound;
  services.platform = &platform;
  services.movies = &movies;
  services.classes = &classes;
  services.log = &log;
  media::Stage stage(services);
  auto root = stage.show_root_movie(result.movie);
  if (!root) return 0;
  // Every symbol of the library, built and played a few frames, the way code creates them.
  for (const auto& [name, symbol] : result.movie->symbols) {
    auto clip = stage.instantiate(result.movie, name);
    if (!clip) continue;
    root->add_child(clip);
    clip->play_from(1);
    clip->set_width(10);
    (void)clip->hit_point({5, 5});
  }
  for (int i = 0; i < 8; ++i) stage.tick(1.0 / 24);
  stage.pointer_down({10, 10});
  stage.pointer_up({10, 10});
  root->remove_child(root->child("nothing"));
  stage.root().remove_child(root.get());
  stage.release_retired();
  return 0;
}

// Loading a unit of the built sample course: its tab screen, its poster (24 pictures for unit
// 19) and its workbook, each read, parsed and built in a loader slot with its behaviours, as
// the menu and the tab screen load them. Files come from the page cache after the first round.

#include <benchmark/benchmark.h>

#include <string>

#include "app/course_classes.hpp"
#include "media/loader_slot.hpp"
#include "media/testing/driver.hpp"

namespace {

void load_movie(benchmark::State& state, const std::string& movie) {
  media::testing::Driver d(COURSE_PACKAGE, course_app::register_course_classes);
  auto slot = d.stage().create_loader_slot("");
  d.stage().root().add_child(slot);
  for (auto _ : state) {
    slot->load(movie);
    d.settle();
    if (!slot->content()) state.SkipWithError(("can't load " + movie + " from " COURSE_PACKAGE).c_str());
    slot->unload_and_stop();
    d.stage().release_retired();
  }
}

void BM_LoadUnitTabScreen(benchmark::State& s) { load_movie(s, "unitTab1"); }
void BM_LoadPosterOf24(benchmark::State& s) { load_movie(s, "contents/mainScenes/units/unit19/poster"); }
void BM_LoadWorkbook(benchmark::State& s) { load_movie(s, "contents/mainScenes/units/unit19/workbook"); }

}  // namespace

BENCHMARK(BM_LoadUnitTabScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPosterOf24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorkbook)->Unit(benchmark::kMillisecond);

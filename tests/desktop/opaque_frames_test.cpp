#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "media/sdl/scene_renderer.hpp"
#include "media/sdl/stage_window.hpp"
#include "media/testing/driver.hpp"
#include "xvfb_server.hpp"

// The GL window's pixels carry no alpha a compositor could blend the desktop through: the scene
// renderer leaves every pixel of a target that keeps alpha opaque, bars included, on each of
// SDL's GL render drivers; and StageWindow::make_opaque, which presenting runs where the
// framebuffer has alpha, sets it to 1 without touching a colour.
namespace {

using media::sdl::StageWindow;

constexpr int kWidth = 500, kHeight = 300;   // the 400 x 300 fixture with bars left and right

struct OpaqueFrames : ::testing::TestWithParam<std::string> {
  std::unique_ptr<app_test::XvfbServer> x;
  std::unique_ptr<StageWindow> window;
  SDL_Texture* target = nullptr;

  void SetUp() override {
    if (!app_test::on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    x = std::make_unique<app_test::XvfbServer>(kWidth, kHeight);
    ASSERT_FALSE(x->display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", x->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    StageWindow::Options o;
    o.windowed = true;
    o.stage_width = kWidth;
    o.stage_height = kHeight;
    o.gl = true;
    o.render_driver = GetParam();
    std::string error;
    window = StageWindow::open(o, error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_EQ(window->presenting(), StageWindow::Presenting::Gl);
    // A target that keeps alpha, cleared to nothing: what is drawn is all that shows.
    target = SDL_CreateTexture(window->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_SetRenderTarget(window->renderer(), target), 0) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(window->renderer(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(window->renderer(), 0, 0, 0, 0);
    SDL_RenderClear(window->renderer());
  }
  void TearDown() override {
    if (target) SDL_DestroyTexture(target);
    window.reset();
    SDL_Quit();
  }
  std::vector<std::uint32_t> pixels() {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(kWidth) * kHeight);
    EXPECT_EQ(SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), kWidth * 4), 0)
        << SDL_GetError();
    return p;
  }
  static std::size_t not_opaque(const std::vector<std::uint32_t>& p) {
    std::size_t n = 0;
    for (std::uint32_t v : p) n += (v >> 24) != 0xff;
    return n;
  }
};

TEST_P(OpaqueFrames, TheSceneRendererLeavesEveryPixelOpaque) {
  media::testing::Driver driver{std::string(COURSE_FIXTURES) + "/sdl/render"};
  ASSERT_NE(driver.open("main"), nullptr);
  // Half-clear and faded boxes lie over the stage; the bars hold nothing but the background.
  media::sdl::SceneRenderer scene(window->renderer(), driver.package(), driver.stage().log());
  scene.draw(driver.stage(), media::Viewport::fit(400, 300, kWidth, kHeight));
  const auto p = pixels();
  EXPECT_EQ(not_opaque(p), 0u) << "bar pixel " << std::hex << p[2] << ", half-clear box pixel "
                               << p[static_cast<std::size_t>(140) * kWidth + 50 + 320];
}

TEST_P(OpaqueFrames, MakeOpaqueSetsAlphaAndKeepsTheColours) {
  SDL_Renderer* r = window->renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 200, 100, 50, 128);
  SDL_Rect half{0, 0, kWidth / 2, kHeight};
  SDL_RenderFillRect(r, &half);
  const auto before = pixels();
  ASSERT_GT(not_opaque(before), 0u) << "the target starts with clear and half-clear pixels";
  ASSERT_TRUE(StageWindow::make_opaque(r)) << SDL_GetError();
  const auto after = pixels();
  EXPECT_EQ(not_opaque(after), 0u);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += (before[i] & 0xffffffu) != (after[i] & 0xffffffu);
  EXPECT_EQ(changed, 0u) << "colours stay as they were";
}

INSTANTIATE_TEST_SUITE_P(GlDrivers, OpaqueFrames, ::testing::Values("opengl", "opengles2"),
                         [](const auto& param_info) { return param_info.param; });

TEST(MakeOpaque, SaysNoWhereTheRendererCantAndLeavesThePixels) {
  // SDL's software renderer has no blend mode of its own making.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, 0x40102030u);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(StageWindow::make_opaque(r));
  SDL_RenderPresent(r);
  EXPECT_EQ(static_cast<const std::uint32_t*>(surface->pixels)[0], 0x40102030u) << "nothing was drawn";
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

}  // namespace

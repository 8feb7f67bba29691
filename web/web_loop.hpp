#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "media/compose/viewport.hpp"
#include "media/log.hpp"
#include "web/web_pointer.hpp"

namespace media::web {
class WebRenderer;
}

namespace course_web {

class WebRoot;

// The course's loop in a browser tab, which has no loop of its own to give: the page calls in
// on its events and its animation frames, and asks for the next frame only when this says so.
// A frame ticks the stage at the launcher's frame rate (one tick per 1/fps of time gone by, a
// few at most to catch up), hands finished loads over at once, and draws through the renderer
// when the stage changed or the canvas needs it. Another frame is wanted only while something
// moves, a load runs or a delay waits; every other wake-up (a pointer, a piece of a download,
// a decoded picture, a sound that ended) asks for one frame when it changed anything. A still
// screen therefore costs no frame and no timer. Exit tears the stage down once the handler
// that quit has returned, and the page shows its closing screen; start() begins again.
class WebLoop {
 public:
  WebLoop();
  ~WebLoop();
  WebLoop(const WebLoop&) = delete;
  WebLoop& operator=(const WebLoop&) = delete;

  media::Log& log() { return log_; }
  // The course starts at its launcher, on a canvas of so many CSS pixels at this pixel ratio.
  void start(double css_width, double css_height, double device_pixel_ratio);
  void resize(double css_width, double css_height, double device_pixel_ratio);
  // One animation frame at the page's clock: true when another is wanted.
  bool frame(double now_ms);

  bool pointer_down(const media::web::PointerSample& sample);
  void pointer_move(const media::web::PointerSample& sample);
  void pointer_up(const media::web::PointerSample& sample);
  void pointer_cancel(int id);
  void pointer_cancel_all();

  // The page's reports of its fetches, decodes and sounds, handed to whoever asked.
  void fetch_sized(int request, int status, std::optional<std::uint64_t> length);
  bool fetch_opened(int request, std::optional<std::uint64_t> length);
  bool fetch_read(int request, std::uint64_t so_far);
  void fetch_finished(int request, std::uint64_t size);
  void fetch_failed(int request, int status);
  bool asset_decoded(int request, bool ok, double width, double height);
  void sound_ended(int channel);
  void sound_failed(int channel, int status);

  // window.courseTest.clip(path): the clip's place on the page, as JSON ("null" when none).
  std::string clip_json(std::string_view path) const;

  // After every call from the page: the course ends if it quit, else one frame is asked for
  // when the call changed what shows or set something going.
  void after_event();

 private:
  bool busy() const;
  bool running() const;
  void launcher_shown(double now_ms);
  void fit_viewport();
  void draw();
  void show_cursor();
  void end();

  media::Log log_;
  std::unique_ptr<WebRoot> root_;
  std::unique_ptr<media::web::WebRenderer> renderer_;
  std::unique_ptr<media::web::WebPointer> pointer_;
  media::Viewport viewport_;
  double css_width_ = 0;
  double css_height_ = 0;
  double pixel_ratio_ = 1;
  double next_tick_ms_ = 0;
  bool was_busy_ = false;
  bool damaged_ = true;
  bool hand_cursor_ = false;
  std::uint64_t drawn_revision_ = 0;
  std::uint64_t frames_drawn_ = 0;
};

}  // namespace course_web

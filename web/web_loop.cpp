#include "web/web_loop.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "media/stage.hpp"
#include "web/clip_report.hpp"
#include "web/host_calls.hpp"
#include "web/web_renderer.hpp"
#include "web/web_root.hpp"

namespace media::web {

int next_host_id() {
  static int last = 0;
  return ++last;
}

}  // namespace media::web

namespace course_web {

namespace {
// Ticks one frame may run to catch up after the page was slow or hidden; past that the clock
// starts afresh rather than racing through what was missed.
constexpr int kMostTicksPerFrame = 3;
}  // namespace

WebLoop::WebLoop() {
  // Every line goes to the page: window.courseTest.log keeps it, and the console shows it when
  // the address asks for the log (?log).
  log_.set_sink([](std::string_view line) { host_log(std::string(line).c_str()); });
}

WebLoop::~WebLoop() { end(); }

bool WebLoop::running() const { return root_ && root_->launcher() == WebRoot::Launcher::Shown; }

bool WebLoop::busy() const { return root_ && (root_->stage().animating() || root_->movies().busy()); }

void WebLoop::start(double css_width, double css_height, double device_pixel_ratio) {
  if (root_) return;
  root_ = std::make_unique<WebRoot>(log_);
  renderer_ = std::make_unique<media::web::WebRenderer>(root_->package(), log_);
  media::Stage& stage = root_->stage();
  pointer_ = std::make_unique<media::web::WebPointer>(
      media::web::WebPointer::Sink{[&stage](media::Point p) { stage.pointer_move(p); },
                                   [&stage](media::Point p) { stage.pointer_down(p); },
                                   [&stage](media::Point p) { stage.pointer_up(p); }},
      media::web::WebPointer::Geometry{[this](media::Point p) { return viewport_.to_stage(p); },
                                       [&stage](media::Point p) {
                                         return p.x >= 0 && p.y >= 0 && p.x <= stage.settings().width &&
                                                p.y <= stage.settings().height;
                                       }});
  root_->movies().on_finished([] { host_request_frame(); });
  drawn_revision_ = 0;
  frames_drawn_ = 0;
  hand_cursor_ = false;
  was_busy_ = false;
  resize(css_width, css_height, device_pixel_ratio);
  root_->start();
  host_request_frame();
}

void WebLoop::fit_viewport() {
  const int out_w = static_cast<int>(std::lround(css_width_ * pixel_ratio_));
  const int out_h = static_cast<int>(std::lround(css_height_ * pixel_ratio_));
  const media::StageSettings settings = root_ ? root_->stage().settings() : media::StageSettings{};
  viewport_ = media::Viewport::fit(settings.width, settings.height, out_w, out_h);
}

void WebLoop::resize(double css_width, double css_height, double device_pixel_ratio) {
  css_width_ = std::max(0.0, css_width);
  css_height_ = std::max(0.0, css_height);
  pixel_ratio_ = device_pixel_ratio > 0 ? device_pixel_ratio : 1;
  fit_viewport();
  // The canvas's pixels were cleared with its new size: all of it is drawn again.
  if (renderer_) renderer_->damage_all();
  damaged_ = true;
  if (root_) host_request_frame();
}

void WebLoop::launcher_shown(double now_ms) {
  // The stage has the launcher's size now.
  fit_viewport();
  if (renderer_) renderer_->damage_all();
  damaged_ = true;
  next_tick_ms_ = now_ms;
  log_.line("web: the launcher shows on a stage of " + std::to_string(root_->stage().settings().width) + " x " +
            std::to_string(root_->stage().settings().height));
  host_started();
}

void WebLoop::draw() {
  media::Stage& stage = root_->stage();
  if (!renderer_ || (!damaged_ && stage.revision() == drawn_revision_)) return;
  const bool drawn = renderer_->draw(stage, viewport_);
  drawn_revision_ = stage.revision();
  damaged_ = false;
  if (!drawn) return;
  host_frame_drawn();
  // The start-up measurements wait for this line, as on the desktop.
  if (++frames_drawn_ == 1) log_.line("first frame drawn");
}

void WebLoop::show_cursor() {
  const bool hand = running() && root_->stage().hand_cursor();
  if (hand == hand_cursor_) return;
  hand_cursor_ = hand;
  host_set_hand_cursor(hand ? 1 : 0);
}

bool WebLoop::frame(double now_ms) {
  if (!root_) return false;
  if (root_->launcher() == WebRoot::Launcher::Loading) {
    switch (root_->poll_launcher()) {
      case WebRoot::Launcher::Loading:
        return root_->movies().busy();
      case WebRoot::Launcher::Failed:
        end();
        return false;
      case WebRoot::Launcher::Shown:
        launcher_shown(now_ms);
        break;
    }
  }
  media::Stage& stage = root_->stage();
  const double fps = std::clamp(stage.settings().fps, 1.0, 240.0);
  const double frame_ms = 1000.0 / fps;
  const bool moving = busy();
  if (moving && !was_busy_) next_tick_ms_ = std::max(next_tick_ms_, now_ms);
  was_busy_ = moving;
  if (moving && now_ms >= next_tick_ms_) {
    for (int ticks = 0; ticks < kMostTicksPerFrame && now_ms >= next_tick_ms_; ++ticks) {
      stage.tick(1.0 / fps);
      next_tick_ms_ += frame_ms;
      if (root_->platform().quit_requested()) break;
    }
    if (next_tick_ms_ <= now_ms) next_tick_ms_ = now_ms + frame_ms;
  } else {
    // Between ticks a finished load is handed over at once: a screen shows as soon as it came.
    stage.deliver_loads();
  }
  if (root_->platform().quit_requested()) {
    end();
    return false;
  }
  show_cursor();
  draw();
  return busy() || damaged_ || stage.revision() != drawn_revision_;
}

void WebLoop::after_event() {
  if (!root_) return;
  if (root_->platform().quit_requested()) {
    end();
    return;
  }
  if (running()) show_cursor();
  const bool changed = running() && (damaged_ || root_->stage().revision() != drawn_revision_);
  if (changed || busy()) host_request_frame();
}

void WebLoop::end() {
  const bool had_course = root_ != nullptr;
  pointer_.reset();
  renderer_.reset();
  root_.reset();
  if (hand_cursor_) host_set_hand_cursor(0);
  hand_cursor_ = false;
  if (had_course) host_show_closing();
}

bool WebLoop::pointer_down(const media::web::PointerSample& sample) {
  return running() && pointer_->down(sample);
}

void WebLoop::pointer_move(const media::web::PointerSample& sample) {
  if (running()) pointer_->move(sample);
}

void WebLoop::pointer_up(const media::web::PointerSample& sample) {
  if (running()) pointer_->up(sample);
}

void WebLoop::pointer_cancel(int id) {
  if (running()) pointer_->cancel(id);
}

void WebLoop::pointer_cancel_all() {
  if (running()) pointer_->cancel_all();
}

void WebLoop::fetch_sized(int request, int status, std::optional<std::uint64_t> length) {
  if (root_ && root_->movies().owns(request)) root_->movies().sized(request, status, length);
}

bool WebLoop::fetch_opened(int request, std::optional<std::uint64_t> length) {
  if (!root_) return false;
  if (root_->movies().owns(request)) return root_->movies().opened(request, length);
  if (root_->sound().owns(request)) return root_->sound().opened(request, length);
  return false;
}

bool WebLoop::fetch_read(int request, std::uint64_t so_far) {
  if (!root_) return false;
  if (root_->movies().owns(request)) return root_->movies().read(request, so_far);
  if (root_->sound().owns(request)) return root_->sound().read(request, so_far);
  return false;
}

void WebLoop::fetch_finished(int request, std::uint64_t size) {
  if (!root_) return;
  if (root_->movies().owns(request))
    root_->movies().finished(request, size);
  else if (root_->sound().owns(request))
    root_->sound().finished(request, size);
}

void WebLoop::fetch_failed(int request, int status) {
  if (!root_) return;
  if (root_->movies().owns(request))
    root_->movies().failed(request, status);
  else if (root_->sound().owns(request))
    root_->sound().fetch_failed(request, status);
}

bool WebLoop::asset_decoded(int request, bool ok, double width, double height) {
  if (!root_) return false;
  if (root_->movies().owns(request)) return root_->movies().decoded(request, ok, width, height);
  if (root_->sound().owns(request)) return root_->sound().decoded(request, ok);
  return false;
}

void WebLoop::sound_ended(int channel) {
  if (root_) root_->sound().ended(static_cast<media::ChannelId>(channel));
}

void WebLoop::sound_failed(int channel, int status) {
  if (root_) root_->sound().failed(static_cast<media::ChannelId>(channel), status);
}

std::string WebLoop::clip_json(std::string_view path) const {
  if (!running()) return "null";
  return media::web::clip_report_json(root_->stage(), path, viewport_, pixel_ratio_);
}

}  // namespace course_web

// ---- what the page calls ---------------------------------------------------------------------

namespace {

course_web::WebLoop& the_loop() {
  static course_web::WebLoop loop;
  return loop;
}

media::web::PointerSample sample(int id, int kind, double x, double y, double time_ms, int button = 0) {
  media::web::PointerSample s;
  s.id = id;
  s.kind = kind == 1 ? media::web::PointerKind::Touch
                     : kind == 2 ? media::web::PointerKind::Pen : media::web::PointerKind::Mouse;
  s.output = {x, y};
  s.button = button;
  s.time_ms = time_ms;
  return s;
}

// A byte count from the page: a JavaScript number, whole and not negative.
std::uint64_t byte_count(double n) { return n > 0 && std::isfinite(n) ? static_cast<std::uint64_t>(n) : 0; }

std::string& text_buffer() {
  static std::string buffer;
  return buffer;
}

}  // namespace

extern "C" {

// The course starts (or starts again after Exit) at its launcher.
EMSCRIPTEN_KEEPALIVE void course_start(double css_width, double css_height, double device_pixel_ratio) {
  the_loop().start(css_width, css_height, device_pixel_ratio);
}

EMSCRIPTEN_KEEPALIVE void course_resize(double css_width, double css_height, double device_pixel_ratio) {
  the_loop().resize(css_width, css_height, device_pixel_ratio);
}

// 1 when the page should ask for another animation frame.
EMSCRIPTEN_KEEPALIVE int course_frame(double now_ms) { return the_loop().frame(now_ms) ? 1 : 0; }

// Pointer Events in output pixels; `kind` 0 mouse, 1 touch, 2 pen; `time_ms` the event's
// timeStamp. 1 from a press: the page captures that pointer.
EMSCRIPTEN_KEEPALIVE int course_pointer_down(int id, int kind, double x, double y, int button, double time_ms) {
  const bool taken = the_loop().pointer_down(sample(id, kind, x, y, time_ms, button));
  the_loop().after_event();
  return taken ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void course_pointer_move(int id, int kind, double x, double y, double time_ms) {
  the_loop().pointer_move(sample(id, kind, x, y, time_ms));
  the_loop().after_event();
}

EMSCRIPTEN_KEEPALIVE void course_pointer_up(int id, int kind, double x, double y, double time_ms) {
  the_loop().pointer_up(sample(id, kind, x, y, time_ms));
  the_loop().after_event();
}

// pointercancel or lostpointercapture of one pointer.
EMSCRIPTEN_KEEPALIVE void course_pointer_cancel(int id) {
  the_loop().pointer_cancel(id);
  the_loop().after_event();
}

// The window lost the focus or the page was hidden.
EMSCRIPTEN_KEEPALIVE void course_pointer_cancel_all() {
  the_loop().pointer_cancel_all();
  the_loop().after_event();
}

// The answer to a size request (HEAD): its HTTP status (0 for none) and Content-Length (-1 for none).
EMSCRIPTEN_KEEPALIVE void course_fetch_sized(int request, int status, double length) {
  the_loop().fetch_sized(request, status, length >= 0 ? std::optional(byte_count(length)) : std::nullopt);
  the_loop().after_event();
}

// A fetch's response came; `length` its Content-Length, or -1 without one. 0: stop it.
EMSCRIPTEN_KEEPALIVE int course_fetch_opened(int request, double length) {
  const bool go = the_loop().fetch_opened(request, length >= 0 ? std::optional(byte_count(length)) : std::nullopt);
  the_loop().after_event();
  return go ? 1 : 0;
}

// So many bytes of the body have come. 0: stop it.
EMSCRIPTEN_KEEPALIVE int course_fetch_read(int request, double so_far) {
  const bool go = the_loop().fetch_read(request, byte_count(so_far));
  the_loop().after_event();
  return go ? 1 : 0;
}

// The body is in whole, `size` bytes: the C++ copies it with host_fetch_copy during this call.
EMSCRIPTEN_KEEPALIVE void course_fetch_finished(int request, double size) {
  the_loop().fetch_finished(request, byte_count(size));
  the_loop().after_event();
}

// No usable response: the HTTP status, 0 for none, -1 when the body broke off.
EMSCRIPTEN_KEEPALIVE void course_fetch_failed(int request, int status) {
  the_loop().fetch_failed(request, status);
  the_loop().after_event();
}

// An asset was decoded (ok 1) or not; a picture's declared size. 0: the page drops it.
EMSCRIPTEN_KEEPALIVE int course_asset_decoded(int request, int ok, double width, double height) {
  const bool keep = the_loop().asset_decoded(request, ok != 0, width, height);
  the_loop().after_event();
  return keep ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void course_sound_ended(int channel) {
  the_loop().sound_ended(channel);
  the_loop().after_event();
}

// A sound could not be played after all: -2 the browser can't decode it, else an HTTP status.
EMSCRIPTEN_KEEPALIVE void course_sound_failed(int channel, int status) {
  the_loop().sound_failed(channel, status);
  the_loop().after_event();
}

// Room for a text of `size` bytes the page writes before calling course_clip_json.
EMSCRIPTEN_KEEPALIVE char* course_text_buffer(int size) {
  text_buffer().assign(static_cast<std::size_t>(std::max(0, size)) + 1, '\0');
  return text_buffer().data();
}

// window.courseTest.clip(path): JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* course_clip_json(const char* path) {
  static std::string json;
  json = the_loop().clip_json(path ? std::string_view(path) : std::string_view());
  return json.c_str();
}

}  // extern "C"

// The page drives everything through the exports above; nothing runs on its own.
int main() { return 0; }

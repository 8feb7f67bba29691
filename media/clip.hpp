#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/drawing.hpp"
#include "media/geometry.hpp"
#include "media/graphic.hpp"
#include "media/handler_list.hpp"
#include "media/mouse_event.hpp"

namespace media {

class Behaviour;
class Stage;
struct Movie;
struct Symbol;
struct Placement;

// A node of the display tree. A parent owns its children in stacking order (index 0 at the
// bottom). Everything else refers to a clip weakly (std::weak_ptr), so a clip that is gone
// resolves to nothing. Clips are made by the Stage; all of them belong to one stage.
class Clip : public std::enable_shared_from_this<Clip> {
 public:
  using Ptr = std::shared_ptr<Clip>;
  using FrameCallback = std::function<void()>;

  Clip(Stage& stage, std::shared_ptr<const Movie> movie, const Symbol* symbol);
  virtual ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  const std::shared_ptr<const Movie>& movie() const { return movie_; }
  const Symbol* symbol() const { return symbol_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name);
  // "root/slot/mainMenu_mc/btnUnit3": names from the stage down, for log lines.
  std::string path() const;

  // ---- tree ------------------------------------------------------------------------------
  Clip* parent() const { return parent_; }
  const std::vector<Ptr>& children() const { return children_; }
  std::size_t num_children() const { return children_.size(); }
  // The child of that name (the lowest one, if several share it), or null.
  Clip* child(std::string_view name) const;
  Ptr child_ptr(std::string_view name) const;
  // Index of a child in the stacking order, or -1.
  int index_of(const Clip* child) const;
  // Adds on top of all present children (moving it there if it is already a child).
  void add_child(const Ptr& child);
  // Inserts at `index` (clamped to 0..size), moving the child there and all above it up by one.
  void insert_child_at(const Ptr& child, std::size_t index);
  // Takes a child off. It is released only between events, so a running handler stays valid.
  void remove_child(Clip* child);
  bool is_ancestor_of(const Clip* other) const;

  // ---- timeline --------------------------------------------------------------------------
  int current_frame() const { return frame_; }
  int total_frames() const;
  bool playing() const { return playing_; }
  // Moves to a frame and stays there; a number past the last shows the last, below 1 the first.
  // New placements are built (with their own frame-1 entries), continuing ones kept, ended ones
  // removed, children added by code kept; then this frame's entry behaviour runs at once.
  void show_frame(int frame);
  // The same, by label; an unknown label changes nothing and returns false.
  bool show_label(std::string_view label);
  // Moves to a frame and plays on from it, one frame per tick.
  void play_from(int frame);
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  // One tick of a playing clip: the next frame, looping or stopping as the symbol says.
  void advance_frame();

  // ---- properties --------------------------------------------------------------------------
  double x() const { return x_; }
  double y() const { return y_; }
  double scale_x() const { return scale_x_; }
  double scale_y() const { return scale_y_; }
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  double brightness() const { return brightness_; }
  void set_x(double v);
  void set_y(double v);
  void set_position(double x, double y) { set_x(x); set_y(y); }
  void set_scale_x(double v);
  void set_scale_y(double v);
  void set_alpha(double v);
  void set_visible(bool v);
  // -1..1: negative darkens towards black (-0.3 keeps 70 %), positive lightens towards white.
  void set_brightness(double v);
  // Size of the clip's drawn content in its parent's coordinates (scale included).
  double width() const;
  double height() const;
  // Scales the clip so its drawn content has that size; an empty clip stays as it is.
  void set_width(double w);
  void set_height(double h);

  // ---- mouse -------------------------------------------------------------------------------
  bool button_mode() const { return button_mode_; }
  void set_button_mode(bool on);
  // A clip that is not mouse-enabled takes no mouse event, and nothing inside it does.
  bool mouse_enabled() const { return mouse_enabled_; }
  void set_mouse_enabled(bool on);
  // A clip whose children don't take the mouse takes every event inside it as a whole.
  bool mouse_children() const { return mouse_children_; }
  void set_mouse_children(bool on);
  // Attaching a handler under a key it already has keeps one; removing a missing one does nothing.
  // A handler whose owner is gone is dropped, never called (HandlerKey).
  void on(MouseEventType type, const HandlerKey& key, MouseHandler handler);
  void off(MouseEventType type, const HandlerKey& key);
  bool has_handler(MouseEventType type, const HandlerKey& key) const;
  std::size_t handler_count(MouseEventType type) const;
  // Runs this clip's handlers of the event's type, each seeing this clip as current target.
  void dispatch(MouseEvent event);

  // ---- frame callbacks ------------------------------------------------------------------------
  // Run once per tick while attached; attaching under a key already attached changes nothing.
  void add_frame_callback(const HandlerKey& key, FrameCallback fn);
  void remove_frame_callback(const HandlerKey& key);
  bool has_frame_callback(const HandlerKey& key) const;
  bool has_any_frame_callback() const { return !frame_callbacks_.empty(); }
  void run_frame_callbacks();

  // ---- content -----------------------------------------------------------------------------
  const Graphic* graphic() const { return graphic_.get(); }
  void set_graphic(std::shared_ptr<const Graphic> g);
  // Text of a text field (a clip whose graphic is a text); empty for other clips.
  const std::string& text() const { return text_; }
  void set_text(std::string text);
  // The line layer: drawing in this clip's coordinates. Any clip can carry one.
  Drawing& drawing();
  const Drawing* drawing_if_any() const { return drawing_.get(); }

  // ---- geometry ---------------------------------------------------------------------------
  Transform local_transform() const { return {scale_x_, scale_y_, x_, y_}; }
  // From this clip's coordinates to the stage's.
  Transform stage_transform() const;
  Point local_to_stage(Point p) const { return stage_transform().apply(p); }
  Point stage_to_local(Point p) const { return stage_transform().invert(p); }
  // Box of the drawn content (graphics, line layers, visible children) in this clip's coordinates.
  Rect content_bounds() const;
  Rect stage_bounds() const;
  // Bounding boxes in stage coordinates overlap.
  bool hit_test(const Clip& other) const;
  // Whether a stage point lies on the drawn outline of this clip or a visible descendant.
  bool hit_point(Point stage_point) const;
  // The same for a point in this clip's own coordinates, visibility of ancestors aside.
  bool contains_local(Point p) const;

  // ---- behaviour ---------------------------------------------------------------------------
  Behaviour* behaviour() const { return behaviour_.get(); }
  template <class T>
  T* behaviour_as() const { return dynamic_cast<T*>(behaviour_.get()); }
  void set_behaviour(std::unique_ptr<Behaviour> b);
  // The placement that built this clip, or null for clips made by code.
  const Placement* placement() const { return placement_; }

  // Stops this clip and everything below it: timelines, frame callbacks. Used by unload.
  void stop_everything();

 protected:
  // The stage the clip belongs to: the runtime's (the stage, loader slots, the behaviour base).
  // A behaviour reaches it only through the narrow operations of its base.
  Stage& stage() const { return *stage_; }

 private:
  friend class Stage;
  friend class Behaviour;
  // Builds a frame's children, starts its sounds, then runs its entry behaviour.
  void enter(int frame);
  void build_frame(int frame);
  void apply_keys(const Placement& p, int frame);
  void changed();

  Stage* stage_;
  std::shared_ptr<const Movie> movie_;
  const Symbol* symbol_;
  const Placement* placement_ = nullptr;
  std::string name_;
  Clip* parent_ = nullptr;
  std::vector<Ptr> children_;

  int frame_ = 0;
  bool playing_ = false;
  double x_ = 0, y_ = 0, scale_x_ = 1, scale_y_ = 1, alpha_ = 1, brightness_ = 0;
  bool visible_ = true;
  bool button_mode_ = false, mouse_enabled_ = true, mouse_children_ = true;

  std::map<MouseEventType, HandlerList<MouseHandler>> handlers_;
  HandlerList<FrameCallback> frame_callbacks_;

  std::shared_ptr<const Graphic> graphic_;
  std::string text_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<Behaviour> behaviour_;
};

}  // namespace media

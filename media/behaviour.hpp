#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/behaviour_contract.hpp"
#include "media/mouse_event.hpp"
#include "media/sound.hpp"
#include "media/tween_engine.hpp"
#include "media/value.hpp"

namespace media {

class Clip;
class ClassRegistry;
class LoaderSlot;
class Platform;
class Stage;
struct PublisherSettings;

// The class behind a clip. It is made when its clip is created, before the clip shows its
// first frame, and lives as long as the clip. `enter_frame` is the clip's entry behaviour: it
// runs each time the clip moves to a frame, after the frame's new children were built.
//
// The base is everything a behaviour reaches outside its own logic: its children (checked
// against the class's declaration), the log, sounds, loader slots, library clips, tweens and
// delays that end with the clip, drag, the platform and the publisher's settings.
class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual void enter_frame(int frame) { (void)frame; }

  Clip& clip() const { return *clip_; }
  // The declaration the class was registered with; null for a class registered without one.
  const BehaviourContract* declaration() const { return contract_; }

 protected:
  // Handler key for an operation of this behaviour. It carries the behaviour's life: a handler
  // left on a clip or slot that outlives the behaviour is dropped, never called.
  HandlerKey key(std::string op) const { return HandlerKey{this, std::move(op), life_}; }

  // ---- children -----------------------------------------------------------------------------
  // The child `name` of the clip (or of `parent`), or null; a miss is logged once with its place.
  Clip* required_child(std::string_view name) const;
  Clip* required_child(Clip& parent, std::string_view name) const;
  // The children the declaration has the clip address on `frame` that it lacks, in the
  // declaration's order: members of numbered families counted from the settings as read.
  std::vector<std::string> missing_children(int frame) const;

  // Looks up every child the declaration has the clip address on `frame`, and the children of
  // those it addresses, and keeps them for `bound`: members of numbered families counted from
  // the settings as the class reads them, an open family as far as its members run without a
  // gap, a name taken from a setting under the name the setting gives. Each missing child
  // that is not optional is logged once with its place. A frame builds its children afresh,
  // so a class binds at the start of each frame entry; a binding replaces the one before.
  void bind_children(int frame);
  // The same, leaving the missing children unlogged for a class that words the problem itself;
  // returns their paths (`countact_mc/website_mc`) in the declaration's order.
  std::vector<std::string> bind_children_quietly(int frame);
  // The child bound under `path` (a name, or `parent/name` for a child of a child); null when
  // it was missing at binding or has left that place since.
  Clip* bound(std::string_view path) const;
  Clip* bound(std::string_view parent, std::string_view name) const;

  // ---- settings -----------------------------------------------------------------------------
  // A setting of this clip as authored in its movie (null when absent).
  const Value& setting(std::string_view name) const;
  // A declared setting read by its declaration: the authored value when it has the declared
  // type (and a number lies in the declared range, a whole number with no fraction), else the
  // declared default, or the range's nearest end where the declaration clamps, with a line (a
  // line too for a required setting that is absent). The number is checked before it is an int.
  int whole_number_setting(std::string_view name) const;
  // A number's default may hang on a flag setting (`fallback_while`), read as the class reads it.
  double number_setting(std::string_view name) const;
  std::string text_setting(std::string_view name) const;
  bool flag_setting(std::string_view name) const;
  // The texts of a list (numbers in decimal); none when absent or not a list.
  std::vector<std::string> text_list_setting(std::string_view name) const;

  // ---- problems -----------------------------------------------------------------------------
  // Logs a problem of this clip's content once, naming the movie file and the clip path.
  void report(std::string_view what) const;
  // The same for a problem of another clip (a loaded screen's root).
  void report_about(const Clip& where, std::string_view what) const;
  void log(std::string_view line) const;
  // The number formed by the characters of `name` after `prefix` ("drag12" after "drag" is
  // 12); nothing when they are not a plain decimal number.
  static std::optional<int> number_after(std::string_view name, std::string_view prefix);

  // ---- sounds, slots and clips --------------------------------------------------------------
  // Plays a sound by a path relative to this clip's movie folder.
  Channel play_sound(std::string_view relative_path) const;
  // The path, relative to this clip's movie folder, of the sound the declaration calls `name`
  // (for member `member` of its family); empty when it declares none of that name.
  std::string declared_sound(std::string_view name, int member = 0) const;
  // Why the sound at a path relative to this clip's movie folder can't be played as the player
  // opens it (outside the package, missing, a link, a folder, too big); empty when it can.
  std::string sound_problem(std::string_view relative_path) const;
  // The sound a text setting declared with `names_sound` names, when the player can play it;
  // else empty, with one line saying why (no setting, no path, the file's problem) and then
  // `consequence`.
  std::string sound_setting(std::string_view name, std::string_view consequence) const;
  void stop_all_sounds() const;
  // A new, empty loader slot whose loads resolve against this clip's movie folder.
  std::shared_ptr<LoaderSlot> new_loader_slot() const;
  // An instance of a library symbol of this clip's movie at frame 1 (nothing if it has none).
  std::shared_ptr<Clip> create_library_clip(std::string_view symbol) const;
  // The same with no frame shown yet, so that it can go into the tree first; start_clip shows
  // its frame 1.
  std::shared_ptr<Clip> make_library_clip(std::string_view symbol) const;
  void start_clip(Clip& made) const;
  // A plain empty clip (a layer to draw on).
  std::shared_ptr<Clip> create_clip() const;

  // ---- time ---------------------------------------------------------------------------------
  // Tweens `target`; the tween ends quietly when the target goes.
  void tween(Clip& target, TweenRequest motion) const;
  // Calls `fn` after `seconds`, unless this behaviour's clip is gone by then.
  void after(double seconds, std::function<void()> fn) const;

  // ---- drag ---------------------------------------------------------------------------------
  // From now on `item` follows the pointer, until stop_drag.
  void start_drag(Clip& item) const;
  void stop_drag() const;
  // The next release anywhere calls `fn` (the release that ends a drag), while the clip lives.
  void on_release(const std::string& op, std::function<void(const MouseEvent&)> fn) const;
  void off_release(const std::string& op) const;

  // Whether the clip hangs in the stage's display tree (not only in a part taken off it).
  bool on_stage() const;

  // ---- outside ------------------------------------------------------------------------------
  Platform& platform() const;
  // The publisher's settings: its website, its sales address.
  const PublisherSettings& publisher() const;

 private:
  friend class Clip;
  friend class ClassRegistry;
  Stage& stage() const;
  void report_missing(std::string_view name, std::string_view used) const;
  // Whether the declaration has the clip address `need` on `frame`; `as_read` reads the flag
  // through its declaration as the class does, else as authored with the declared default.
  bool addressed(const ChildNeed& need, int frame, bool as_read) const;
  // The names `need` stands for under `parent`, read the same two ways.
  std::vector<std::string> names_of(const ChildNeed& need, const Clip& parent, bool as_read) const;
  // Binds the children `need` stands for under `parent` (path `prefix`), and theirs; adds the
  // paths of those missing to `missing`, logging them when `log_misses`.
  void bind_need(Clip& parent, const std::string& prefix, const ChildNeed& need, bool log_misses,
                 std::vector<std::string>& missing);
  std::vector<std::string> bind(int frame, bool log_misses);

  // A child as bound, and the clip it was bound under: one that has moved elsewhere is stale.
  struct BoundChild {
    std::weak_ptr<Clip> child;
    const Clip* parent = nullptr;
  };

  Clip* clip_ = nullptr;
  const BehaviourContract* contract_ = nullptr;
  std::map<std::string, BoundChild, std::less<>> bound_;
  // Ends with the behaviour: the life its handler keys carry.
  std::shared_ptr<const void> life_ = std::make_shared<char>();
};

}  // namespace media

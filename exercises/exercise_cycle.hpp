#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "media/behaviour.hpp"
#include "media/behaviour_contract.hpp"
#include "media/geometry.hpp"
#include "media/mouse_event.hpp"

namespace media {
class Clip;
}

namespace course {

// What the feedback cycle needs to know about the mechanic that runs it. The cycle itself is
// the same for every mechanic; only these facts differ.
struct CycleStyle {
  media::Point overlay;         // origin of both overlays in the exercise clip's coordinates
  bool stops_sounds = false;    // whether a check and a play-again silence the application
};

// The feedback and retry cycle shared by every exercise: the check and play-again buttons,
// the good and try-again overlays with their close button, and the try counter. A mechanic
// derives from it, says how answers are judged, locked and cleared, and calls
// `activate_check` from its answering action.
class ExerciseCycle : public media::Behaviour {
 public:
  // The family every exercise kind's declaration gives: what tools and tests ask the class
  // registry for to find every kind.
  static constexpr std::string_view kFamily = "exercise";

  // The exercise sets itself up the first time its clip shows frame 1, and stays there.
  void enter_frame(int frame) final;

  // Wires the input items; runs at setup and at the end of every play again, and may run any
  // number of times, leaving one handler per event.
  virtual void init() = 0;

  // Try counter: 1 at the start and after play again, raised at each wrong check. The
  // try-again overlay shows the frame of that number.
  int tries() const { return tries_; }
  // Whether the last check found every answer right.
  bool last_check_right() const { return last_check_right_; }
  // The try-again overlay shown last and the good overlay, until each is closed or removed.
  const std::weak_ptr<media::Clip>& try_again_overlay() const { return try_again_; }
  const std::weak_ptr<media::Clip>& good_overlay() const { return good_; }

 protected:
  explicit ExerciseCycle(CycleStyle style) : style_(std::move(style)) {}

  // What every exercise declares: its two buttons and the overlays it creates. A mechanic's
  // declaration starts from this.
  static media::BehaviourContract cycle_contract(std::string class_name, std::string placed_on);
  static constexpr std::string_view kCheckButton = "checkBtn";
  static constexpr std::string_view kAgainButton = "againBtn";
  // Logs each of the two buttons the clip lacks, once; for a mechanic that leaves their misses
  // to the base's words.
  void report_missing_buttons() const;

  // ---- what a mechanic supplies --------------------------------------------------------------
  // Reads the settings, binds the children and calls `init`. Runs once.
  virtual void setup() = 0;
  // Judges every answer, takes back the wrong ones and says whether all were right.
  virtual bool judge() = 0;
  // After a right check: the items stop taking the mouse, the answers stay on show.
  virtual void lock_items() = 0;
  // Play again: the answers are cleared and the items return to their start state.
  virtual void clear_answers() = 0;
  // After a try-again overlay was shown (null when the movie has no `Wrong`).
  virtual void after_try_again(media::Clip* overlay) { (void)overlay; }
  // Whether this mechanic shows its answers on the try-again overlay's frame labelled `answers`
  // (a match with lines, when its tries run out). The others never stand on that frame.
  virtual bool reveals_answers() const { return false; }

  // ---- the cycle -------------------------------------------------------------------------------
  // An active button shows the hand cursor, takes the mouse, shows at full brightness and runs
  // its action on a click; an inactive one does none of these and is dimmed to -0.3.
  // The answering action: `checkBtn` becomes active with the check as its click handler.
  void activate_check();
  void deactivate_check();
  // `againBtn` active, with play again on a click, and inactive.
  void activate_play_again();
  void deactivate_play_again();

  // Where the overlays go; a mechanic whose position is set per clip changes it in setup.
  void set_overlay_position(media::Point p) { style_.overlay = p; }

 private:
  // Click on the active check button: judge, then the right or the wrong outcome.
  void check();
  void show_good();
  // The wrong outcome: counter up, a fresh try-again overlay at the frame of the try.
  void show_try_again();
  // Click on the active play-again button: overlays off, counter 1, answers cleared, init.
  void play_again();
  // The frame the try-again overlay shows for the present try.
  int try_again_frame(const media::Clip& overlay) const;
  std::shared_ptr<media::Clip> show_overlay(std::string_view symbol, const std::string& close_op,
                                            std::weak_ptr<media::Clip> ExerciseCycle::*field);
  void close_overlay(const media::MouseEvent& event, const std::string& close_op,
                     std::weak_ptr<media::Clip> ExerciseCycle::*field);
  void take_off(std::weak_ptr<media::Clip>& field, const std::string& close_op);

  CycleStyle style_;
  int tries_ = 1;
  bool last_check_right_ = false;
  std::weak_ptr<media::Clip> try_again_;
  std::weak_ptr<media::Clip> good_;
  bool started_ = false;
};

}  // namespace course

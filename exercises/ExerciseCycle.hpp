#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "media/behaviour.hpp"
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
  std::string checkOp;          // name of the check handler on `checkBtn`
  std::string closeTryOp;       // name of the close handler on the try-again overlay's `exitTry`
  std::string playAgainOp;      // name of the play-again handler on `againBtn`
  bool stopsSounds = false;     // whether a check and a play-again silence the application
};

// The feedback and retry cycle shared by every exercise: the check and play-again buttons,
// the good and try-again overlays with their close button, and the try counter. A mechanic
// derives from it, says how answers are judged, locked and cleared, and calls `activateCheck`
// from its answering action.
class ExerciseCycle : public media::Behaviour {
 public:
  // Try counter: 1 at the start and after play again, raised at each wrong check. The
  // try-again overlay shows the frame of that number.
  int counter = 1;
  // The try-again overlay shown last and the good overlay, until each is closed or removed.
  std::weak_ptr<media::Clip> feedBack;
  std::weak_ptr<media::Clip> fullAnswer;

  // The exercise sets itself up the first time its clip shows frame 1, and stays there.
  void enter_frame(int frame) final;

  // Wires the input items; runs at setup and at the end of every play again, and may run any
  // number of times, leaving one handler per event.
  virtual void init() = 0;
  // Makes `againBtn` active (hand cursor, takes the mouse, play again on click), and inactive.
  void createRefreshBtn();
  void removeRefreshBtn();
  // Close handler of the good overlay's `exitTry`.
  void removegood(const media::MouseEvent& event);

  const CycleStyle& style() const { return style_; }

 protected:
  explicit ExerciseCycle(CycleStyle style) : style_(std::move(style)) {}

  // ---- what a mechanic supplies --------------------------------------------------------------
  // Reads the settings, binds the children and calls `init`. Runs once.
  virtual void setup() = 0;
  // Judges every answer, takes back the wrong ones and says whether all were right.
  virtual bool judge() = 0;
  // After a right check: the items stop taking the mouse, the answers stay on show.
  virtual void lockItems() = 0;
  // Play again: the answers are cleared and the items return to their start state.
  virtual void clearAnswers() = 0;
  // After a try-again overlay was shown (null when the movie has no `Wrong`).
  virtual void afterTryAgain(media::Clip* overlay) { (void)overlay; }

  // ---- the cycle -------------------------------------------------------------------------------
  // The answering action: `checkBtn` becomes active with the check as its click handler.
  void activateCheck();
  void deactivateCheck();
  // Click on the active check button: judge, then the right or the wrong outcome.
  void check(const media::MouseEvent& event);
  // The wrong outcome: counter up, a fresh try-again overlay at the frame of the try.
  void showTryAgain();
  // Close handler of the try-again overlay's `exitTry`.
  void closeTryAgain(const media::MouseEvent& event);
  // Click on the active play-again button: overlays off, counter 1, answers cleared, init.
  void playAgain(const media::MouseEvent& event);

  // Where the overlays go; a mechanic whose position is set per clip changes it in setup.
  void setOverlayPosition(media::Point p) { style_.overlay = p; }

  // ---- helpers -------------------------------------------------------------------------------
  // A child of the exercise clip, or null with a log line naming it (once per clip and name).
  media::Clip* requireChild(std::string_view name) const;
  // A diagnostic line naming the movie file and the exercise clip (media::clip_place).
  void report(std::string_view what) const;
  void reportOnce(std::string_view what) const;
  // The decimal index after `prefix` in a child's name ("drag12" -> 12), or -1.
  static int indexAfter(std::string_view name, std::string_view prefix);

 private:
  std::shared_ptr<media::Clip> createOverlay(std::string_view symbol, const std::string& closeOp,
                                             std::weak_ptr<media::Clip> ExerciseCycle::*field);
  void closeOverlay(const media::MouseEvent& event, const std::string& closeOp,
                    std::weak_ptr<media::Clip> ExerciseCycle::*field);
  void takeOff(std::weak_ptr<media::Clip>& field, const std::string& closeOp);
  void showGood();

  CycleStyle style_;
  bool started_ = false;
};

}  // namespace course

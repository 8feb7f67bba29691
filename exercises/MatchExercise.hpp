#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "exercises/ExerciseCycle.hpp"

namespace course {

// Drag items `drag0`..`drag<n-1>` that belong on the drop targets of the same index,
// `drop0`..`drop<n-1>`. A released item snaps onto the first free target it overlaps, or goes
// home. A check sends wrong items home. With lines, a grey line joins each item's home to the
// item, and the wrong check that reaches the try-again overlay's last frame shows the answers.
//
// Settings: pairs (n), lines, linePosition (stacking place of the line layers), and optionally
// overlayX/overlayY.
class MatchExercise : public ExerciseCycle {
 public:
  struct DragItem {
    std::weak_ptr<media::Clip> item;
    double xPos = 0;                       // home position
    double yPos = 0;
    std::optional<std::size_t> dropObj;    // index of the target that holds the item
    std::weak_ptr<media::Clip> line;       // the item's line layer, with lines
  };
  struct DropTarget {
    std::weak_ptr<media::Clip> target;
    bool Balnk = true;                     // free: no item holds the target
  };

  MatchExercise();

  std::size_t pairs = 0;
  bool lines = false;
  std::size_t linePosition = 0;
  std::vector<DragItem> DragArr;
  std::vector<DropTarget> DropArr;
  // The item pressed last, and its line layer, which the redraw draws on.
  std::optional<std::size_t> currentObj;
  std::weak_ptr<media::Clip> lineSprite;
  // Outcome of the release under way: true once a target has taken the item.
  bool flag = false;
  // Outcome of the check under way: true while no item has been found wrong.
  bool flagDrag = false;

  void init() override;
  // Press on a drag item: it follows the pointer until the next release anywhere.
  void dragObj(const media::MouseEvent& event);
  // Frame callback while the redraw is on: the line of the item pressed last.
  void drawLine();
  // The release that ends a drag: snap onto the first free target it overlaps, or go home.
  void dropObj(const media::MouseEvent& event);
  void checkWords(const media::MouseEvent& event) { check(event); }
  void checkPostions() { showTryAgain(); }
  void removefeedBack(const media::MouseEvent& event) { closeTryAgain(event); }
  void playAgain(const media::MouseEvent& event) { ExerciseCycle::playAgain(event); }
  // The answer reveal's lines: every item's home joined to its own target.
  void allLine();

  // Whether the exercise found all it needs and runs.
  bool ready() const { return ready_; }
  // Whether the redraw is attached to the exercise clip.
  bool redrawOn() const;

 protected:
  void setup() override;
  bool judge() override;
  void lockItems() override;
  void clearAnswers() override;
  void afterTryAgain(media::Clip* overlay) override;

 private:
  bool bindChildren();
  void goHome(std::size_t index);
  void freeTarget(std::optional<std::size_t>& link);
  void revealAnswers();
  static void drawSegment(media::Clip& layer, double fromX, double fromY, double toX, double toY);

  bool ready_ = false;
};

}  // namespace course

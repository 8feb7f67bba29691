#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exercises/exercise_cycle.hpp"

namespace course {

// Drag items `drag0`..`drag<n-1>` that belong on the drop targets of the same index,
// `drop0`..`drop<n-1>`. A released item snaps onto the first free target it overlaps, or goes
// home. A check sends wrong items home. With lines, a grey line joins each item's home to the
// item, and the wrong check that reaches the try-again overlay's last frame shows the answers.
class MatchExercise : public ExerciseCycle {
 public:
  struct DragItem {
    std::weak_ptr<media::Clip> item;
    double home_x = 0;
    double home_y = 0;
    std::optional<std::size_t> on_target;  // index of the target that holds the item
    std::weak_ptr<media::Clip> line;       // the item's line layer, with lines
  };
  struct DropTarget {
    std::weak_ptr<media::Clip> target;
    bool free = true;                      // no item holds the target
  };

  static const media::BehaviourContract& contract();
  MatchExercise();

  void init() override;

  const std::vector<DragItem>& items() const { return items_; }
  const std::vector<DropTarget>& targets() const { return targets_; }
  // Stacking place of the line layers among the clip's children.
  std::size_t line_position() const { return line_position_; }
  // Whether the exercise found all it needs and runs.
  bool ready() const { return ready_; }
  // Whether the redraw of the dragged item's line is attached to the exercise clip.
  bool redraw_on() const;

 protected:
  void setup() override;
  bool judge() override;
  void lock_items() override;
  void clear_answers() override;
  void after_try_again(media::Clip* overlay) override;
  bool reveals_answers() const override { return lines_; }

 private:
  // Takes the drag items and targets the binding found, after telling everything the exercise
  // lacks (the children missing from `missing_children`, the pairs, the lines' place); whether
  // it has all it needs.
  bool take_pairs(const std::vector<std::string>& missing_children);
  // Press on a drag item: it follows the pointer until the next release anywhere.
  void start_dragging(const media::MouseEvent& event);
  // Frame callback while the redraw is on: the line of the item pressed last.
  void draw_line();
  // The release that ends a drag: snap onto the first free target it overlaps, or go home.
  void drop();
  void go_home(std::size_t index);
  void free_target(std::optional<std::size_t>& link);
  // The last try of the kind with lines: every item on its target with its line.
  void reveal_answers();
  static void draw_segment(media::Clip& layer, double from_x, double from_y, double to_x, double to_y);

  std::size_t pairs_ = 0;
  bool lines_ = false;
  std::size_t line_position_ = 0;
  std::vector<DragItem> items_;
  std::vector<DropTarget> targets_;
  // The item pressed last; its line layer is the one the redraw draws on.
  std::optional<std::size_t> dragged_;
  bool ready_ = false;
};

}  // namespace course

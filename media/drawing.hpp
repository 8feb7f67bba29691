#pragma once

#include <vector>

#include "media/color.hpp"
#include "media/geometry.hpp"

namespace media {

// A line layer's drawing: straight segments in the owning clip's coordinates.
class Drawing {
 public:
  struct Segment {
    Point from, to;
    double thickness;
    Color color;
  };

  void clear();
  // Thickness in pixels, colour as 0xRRGGBB, alpha from 0 to 1.
  void line_style(double thickness, std::uint32_t rgb, double alpha);
  void move_to(double x, double y);
  void line_to(double x, double y);

  const std::vector<Segment>& segments() const { return segments_; }
  Rect bounds() const;

 private:
  std::vector<Segment> segments_;
  Point pen_;
  double thickness_ = 0;
  Color color_;
  bool styled_ = false;
};

}  // namespace media

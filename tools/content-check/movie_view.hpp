#pragma once

#include <string>
#include <string_view>

#include "media/movie.hpp"
#include "media/symbol.hpp"

namespace content_check {

// A parsed movie seen the way behaviours see the clips built from it: which named children a
// symbol holds on a frame, and what kind of thing each one is.
class MovieView {
 public:
  MovieView(const media::Movie& movie, std::string file) : movie_(movie), file_(std::move(file)) {}

  const media::Movie& movie() const { return movie_; }
  // Package-relative file name, with extension, for report lines.
  const std::string& file() const { return file_; }
  const media::Symbol* symbol(std::string_view name) const { return movie_.symbol(name); }
  const media::Symbol* root() const { return movie_.symbol(movie_.root); }

  // The child of that name on that frame of `owner`, as the runtime builds it: the lowest
  // placement of the name that spans the frame and is not a placement of a missing symbol.
  const media::Placement* child(const media::Symbol& owner, std::string_view name, int frame) const;
  // The symbol a placement is an instance of; null for shapes, texts and pictures.
  const media::Symbol* symbol_of(const media::Placement& placement) const;
  // Number of children the runtime builds on that frame of `owner`.
  int children_on(const media::Symbol& owner, int frame) const;

  static bool is_text_field(const media::Placement& placement);

 private:
  bool builds(const media::Placement& placement) const;

  const media::Movie& movie_;
  std::string file_;
};

}  // namespace content_check

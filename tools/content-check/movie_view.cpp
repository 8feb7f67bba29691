/*
 * Answers what a clip built from a movie holds on a frame, by scanning the owner's placements and
 * passing over those that build nothing.
 */
#include "tools/content-check/movie_view.hpp"

#include <variant>

namespace content_check {

bool MovieView::builds(const media::Placement& placement) const {
  // A symbol name decides alone: when the movie lacks that symbol, nothing is built, even if a
  // graphic is set.
  if (!placement.symbol.empty()) return movie_.symbol(placement.symbol) != nullptr;
  return placement.graphic != nullptr;
}

const media::Placement* MovieView::child(const media::Symbol& owner, std::string_view name, int frame) const {
  // The first match wins, so "lowest" rests on placements being stored lowest first.
  for (const auto& p : owner.placements)
    if (p.name == name && p.spans(frame) && builds(p)) return &p;
  return nullptr;
}

const media::Symbol* MovieView::symbol_of(const media::Placement& placement) const {
  return placement.symbol.empty() ? nullptr : movie_.symbol(placement.symbol);
}

int MovieView::children_on(const media::Symbol& owner, int frame) const {
  int n = 0;
  for (const auto& p : owner.placements)
    if (p.spans(frame) && builds(p)) ++n;
  return n;
}

bool MovieView::is_text_field(const media::Placement& placement) {
  return placement.graphic && std::holds_alternative<media::TextGraphic>(*placement.graphic);
}

}  // namespace content_check

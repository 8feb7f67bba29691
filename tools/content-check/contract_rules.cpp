// What every class declares of its clip, checked in the movie: the clip's frames and labels,
// the children it addresses on the frames it addresses them, its settings' types and ranges,
// the library symbols it creates and the sounds it plays.
#include <string>

#include "media/family_members.hpp"
#include "media/whole_number_setting.hpp"
#include "tools/content-check/movie_checker.hpp"

namespace content_check {
namespace {

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

}  // namespace

// Passed on to the shared function, so the checker words a range just as the media code does.
std::string MovieChecker::range_text(const media::SettingNeed& need) { return media::range_text(need); }

// Each part is checked even if an earlier one failed, so one run tells all that is wrong with the
// clip. The sounds a class declares are not among them: check_declared_sounds is a call of its
// own.
void MovieChecker::check_contract(const media::Symbol& symbol, const media::BehaviourContract& contract) {
  // Extra frames are no problem; only too few are.
  if (symbol.frame_count < contract.min_frames)
    problem(&symbol, {},
            "has " + std::to_string(symbol.frame_count) + " frames, needs " + std::to_string(contract.min_frames));
  for (const auto& label : contract.labels) {
    // Frame 0 means the clip has no such label, which gets its own wording below.
    const int at = symbol.frame_of(label.label);
    if (at != label.frame)
      problem(&symbol, {},
              "label " + label.label + (at == 0 ? std::string(" is missing") : " is on frame " + std::to_string(at)) +
                  ", needs frame " + std::to_string(label.frame));
  }
  for (const auto& need : contract.settings) check_setting_need(symbol, need);
  for (const auto& need : contract.children) check_child_need(symbol, contract, need, {});
  for (const auto& need : contract.library) check_library_need(need);
}

// A setting that is absent and one that is present but wrong are told differently. For an absent
// one the function ends early, as there is no value to look at.
void MovieChecker::check_setting_need(const media::Symbol& symbol, const media::SettingNeed& need) {
  using media::SettingType;
  const media::Value* v = setting(symbol, need.name);
  if (!v) {
    // An optional setting may be left out without a word; if it is there, its type is checked like
    // that of a required one.
    if (!need.required) return;
    if (need.type == SettingType::WholeNumber)
      problem(&symbol, {}, "setting " + need.name + " is missing (" + symbol.class_name + " needs a whole number" +
                               range_text(need) + ")");
    else
      problem(&symbol, {}, "setting " + need.name + " is missing (" + need.role + ")");
    return;
  }
  const std::string named = "setting " + need.name + " must be ";
  switch (need.type) {
    case SettingType::WholeNumber: {
      // As the class reads it; a number it takes the nearest end for is still told.
      if (media::read_whole_number(*v, &need).fault != media::WholeNumberFault::None)
        problem(&symbol, {}, named + "a whole number" + range_text(need));
      break;
    }
    case SettingType::Number:
      // Only the type is checked for this kind; no range is compared.
      if (!v->is_number()) problem(&symbol, {}, named + "a number");
      break;
    case SettingType::Flag:
      if (!v->is_bool()) problem(&symbol, {}, named + "true or false");
      break;
    case SettingType::Text: {
      // An empty text counts as no text. The break keeps such a value from being told a second
      // time by the list or the sound check.
      if (!v->is_string() || v->as_string().empty()) {
        problem(&symbol, {}, named + "a text (" + need.role + ")");
        break;
      }
      // Without a list of allowed values any text is fine, so the search starts out as found.
      bool listed = need.one_of.empty();
      for (const auto& allowed : need.one_of) listed = listed || allowed == v->as_string();
      if (!listed) problem(&symbol, {}, named + "one of " + joined(need.one_of));
      // A sound the clip plays must be in the package and play, as the player would find it.
      if (listed && need.names_sound) check_sound(symbol, {}, v->as_string(), "setting " + need.name + ": sound");
      break;
    }
    case SettingType::TextList:
      // The entries of the list are not looked at.
      if (!v->is_list()) problem(&symbol, {}, named + "a list (" + need.role + ")");
      break;
  }
}

std::optional<int> MovieChecker::member_count(const media::Symbol& symbol, const media::BehaviourContract& contract,
                                              const media::MemberCount& count) const {
  // A count the setting check reports is no count to look for children by.
  return media::member_count(symbol, contract, count);
}

// A true or false in the clip decides. With anything else the declared fallback does, and a name
// the contract doesn't declare counts as off.
bool MovieChecker::flag_on(const media::Symbol& symbol, const media::BehaviourContract& contract,
                           const std::string& name) const {
  const media::Value* v = setting(symbol, name);
  if (v && v->is_bool()) return v->as_bool();
  const media::SettingNeed* need = contract.setting(name);
  return need && need->flag_fallback();
}

// First works out the names the child can have, then looks for each of them on every frame it is
// needed on. shown_prefix is the path of the clips around it, used only in messages; the search
// itself uses the bare name.
void MovieChecker::check_child_need(const media::Symbol& owner, const media::BehaviourContract& contract,
                                    const media::ChildNeed& need, const std::string& shown_prefix) {
  // An optional child is passed over entirely, so its kind and its own children aren't checked
  // even when it is there.
  if (need.optional) return;
  // While its flag is off the class doesn't need the child, so its absence is no problem.
  if (!need.only_if.empty() && !flag_on(owner, contract, need.only_if)) return;
  std::vector<std::string> names;
  if (!need.name_setting.empty()) {
    const media::Value* v = setting(owner, need.name_setting);
    const media::SettingNeed* declared = contract.setting(need.name_setting);
    // The clip's own text goes first, then the declared fallback, and the need's name only when
    // the contract doesn't declare the setting.
    names.push_back(v && v->is_string() && !v->as_string().empty() ? v->as_string()
                    : declared                                     ? declared->fallback
                                                                   : need.name);
  } else if (!need.numbered) {
    names.push_back(need.name);
  } else if (need.count.open) {
    // An open family is counted from its first number up to the first gap on the first needed
    // frame: with b1, b2 and b4 present, only b1 and b2 are taken.
    int k = need.first;
    while (view_.child(owner, need.name + std::to_string(k), need.first_frame)) names.push_back(need.name + std::to_string(k++));
    // With no member there at all, the first name is still looked for, so that an empty family is
    // noticed.
    if (names.empty()) names.push_back(need.name + std::to_string(need.first));
  } else {
    const std::optional<int> members = member_count(owner, contract, need.count);
    // A plain row counts as one column, so that the test below serves both forms.
    const std::optional<int> columns = need.grid ? member_count(owner, contract, need.columns) : std::optional<int>(1);
    // Without a usable count the names can't be worked out. The setting behind it is told by its
    // own check, so nothing is added here.
    if (!members || !columns) return;
    for (int k = need.first; k < need.first + *members; ++k) {
      if (!need.grid) {
        names.push_back(need.name + std::to_string(k));
        continue;
      }
      // Rows start at need.first but columns always at 1: first 1 with 2 rows and 3 columns gives
      // 11, 12, 13, 21, 22, 23 after the name.
      for (int c = 1; c <= *columns; ++c) names.push_back(need.name + std::to_string(k) + std::to_string(c));
    }
  }

  // 0 stands for the owner's last frame.
  const int last = need.last_frame == 0 ? owner.frame_count : need.last_frame;
  for (const std::string& name : names) {
    const std::string shown = shown_prefix + name;
    bool looked_inside = false;
    for (int frame = need.first_frame; frame <= last; ++frame) {
      const media::Placement* p = need_placement(owner, name, frame, need.role, shown);
      // The inside is looked at once, on the first frame that has the child; otherwise a clip that
      // is too short would be told again for each frame. The loop goes on, since the child has to
      // be there on the later frames too.
      if (!p || looked_inside) continue;
      looked_inside = true;
      check_child_kind(owner, *p, need, contract, shown);
    }
  }
}

// Called with a placement already found, so it deals only with what the child is. A text field and
// a clip have needs of their own; any other kind is accepted as it stands.
void MovieChecker::check_child_kind(const media::Symbol& owner, const media::Placement& placement,
                                    const media::ChildNeed& need, const media::BehaviourContract& contract,
                                    const std::string& shown) {
  if (need.kind == media::ChildKind::Text) {
    if (!MovieView::is_text_field(placement))
      problem(&owner, shown, "is not a text field, so the text set on it does not show (" + need.role + ")");
    return;
  }
  if (need.kind != media::ChildKind::Clip) return;
  const media::Symbol* s = view_.symbol_of(placement);
  // Without a symbol there are no frames or children to go into, so the check has to end here.
  if (!s) {
    problem(&owner, shown, "is a drawing, not a clip (" + need.role + ")");
    return;
  }
  if (s->frame_count < need.min_frames)
    problem(&owner, shown,
            "has " + std::to_string(s->frame_count) + " frames, needs " + std::to_string(need.min_frames) + " (" +
                need.role + ")");
  // The child's symbol becomes the owner for the next level, and its name goes into the prefix, so
  // a message shows a path such as "door/handle".
  for (const auto& inner : need.children) check_child_need(*s, contract, inner, shown + "/");
}

std::vector<int> MovieChecker::present_members(const media::Symbol& owner, const media::BehaviourContract& contract,
                                               const media::ChildNeed& need) const {
  // A member counts as present if it is on the family's first needed frame; the later frames are
  // left to the child check.
  const auto holds = [&](const std::string& name) { return view_.child(owner, name, need.first_frame) != nullptr; };
  return media::present_members(owner, contract, need, holds);
}

void MovieChecker::check_declared_sounds(const media::Symbol& symbol, const media::BehaviourContract& contract) {
  for (const media::SoundNeed& sound : contract.sounds) {
    // Without a family the sound has one path, which is checked once for the clip.
    if (sound.per_member.empty()) {
      check_sound(symbol, {}, sound.path, sound.name);
      continue;
    }
    // A member's sound is looked for once the member is there; a missing member is told as such.
    const media::ChildNeed* family = contract.child(sound.per_member);
    // A family the contract doesn't declare gives no members to go through.
    if (!family) continue;
    // Each member has its own path, made from its number, and is told under its own name, such as
    // b3 for number 3.
    for (int k : present_members(symbol, contract, *family))
      check_sound(symbol, family->name + std::to_string(k), sound.path_of(k), sound.name);
  }
}

void MovieChecker::check_library_need(const media::LibraryNeed& need) {
  // insert says whether the name is new. Several clips may need the same library symbol, and its
  // problems should be told once, not once for each clip.
  if (!library_checked_.insert(need.symbol).second) return;
  const media::Symbol* symbol = view_.symbol(need.symbol);
  if (!symbol) {
    // Added to the report directly, because problem() is given a symbol and there is none here.
    report_.add({view_.file(), need.symbol, {}, "library symbol is missing (" + need.role + ")"});
    return;
  }
  // A need without a class name accepts a symbol of any class.
  if (!need.class_name.empty() && symbol->class_name != need.class_name)
    problem(symbol, {}, "library symbol " + need.symbol + " has class " +
                            (symbol->class_name.empty() ? std::string("none") : symbol->class_name) + ", needs " +
                            need.class_name);
  if (need.child.empty()) return;
  // The child is looked for from child_from to the end, or from frame 1 if the clip is shorter
  // than that: with child_from 3, a clip of 5 frames is searched on 3 to 5 and one of 2 frames on
  // 1 and 2.
  for (int f = symbol->frame_count >= need.child_from ? need.child_from : 1; f <= symbol->frame_count; ++f)
    need_placement(*symbol, need.child, f, "closes " + need.role, {});
}

}  // namespace content_check

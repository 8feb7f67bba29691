/*
 * Gives a behaviour its child clips, settings, sounds and stage services, measured against the
 * contract_ of its class. Binding expands the contract's child needs into names and stores the
 * clips it finds in bound_ under slash-separated paths; bound() reads only that map, so a bind has
 * to come first. Settings come from the clip's symbol, and one that is absent or of the wrong type
 * gives way to a fallback, with faults told through the stage's log. Most of the remaining methods
 * pass a request to the stage, adding this clip or its movie where the stage needs one.
 */
#include "media/behaviour.hpp"

#include <charconv>
#include <cmath>

#include "media/clip.hpp"
#include "media/clip_place.hpp"
#include "media/loader_slot.hpp"
#include "media/log.hpp"
#include "media/movie.hpp"
#include "media/package_rules.hpp"
#include "media/shortest_decimal.hpp"
#include "media/stage.hpp"
#include "media/whole_number_setting.hpp"

namespace media {

Stage& Behaviour::stage() const { return clip_->stage(); }

namespace {

// The one form a missing child is reported in, looked up at use or at binding.
std::string missing_child_line(const Clip& parent, std::string_view name) {
  return clip_place(parent) + ": has no child " + std::string(name);
}

}  // namespace

Clip* Behaviour::required_child(std::string_view name) const { return required_child(*clip_, name); }

Clip* Behaviour::required_child(Clip& parent, std::string_view name) const {
  Clip* found = parent.child(name);
  if (!found) stage().log().once(missing_child_line(parent, name));
  return found;
}

namespace {

// Both ends are inclusive, and a last_frame of 0 means no end: first 3 and last 0 covers frame 3
// and all later ones, first 3 and last 5 covers 3, 4 and 5.
bool on_frame(const ChildNeed& need, int frame) {
  return frame >= need.first_frame && (need.last_frame == 0 || frame <= need.last_frame);
}

}  // namespace

// Needs a contract_, which the callers check first. With as_read the flag goes through
// flag_setting(), which reports a value of the wrong type; without it the raw value is read, so
// that a mere check logs nothing. Both ways must give the same answer.
bool Behaviour::addressed(const ChildNeed& need, int frame, bool as_read) const {
  if (!on_frame(need, frame)) return false;
  if (need.only_if.empty()) return true;
  if (as_read) return flag_setting(need.only_if);
  const Value& flag = setting(need.only_if);
  const SettingNeed* declared = contract_->setting(need.only_if);
  // A flag that is absent or not a bool takes its declared fallback, and an undeclared one counts
  // as false.
  return flag.is_bool() ? flag.as_bool() : declared && declared->flag_fallback();
}

// Expands one need into the child names it stands for. A name taken from a setting wins over
// numbering, and a need that is not numbered gives its single name. As in addressed(), as_read
// chooses between the reporting readers and the silent ones.
std::vector<std::string> Behaviour::names_of(const ChildNeed& need, const Clip& parent, bool as_read) const {
  // A count read from a setting: as the class reads it, or its whole-number value as
  // authored, else the declared default.
  auto count_of = [&](const MemberCount& count) {
    if (count.setting.empty()) return count.fixed;
    if (as_read) return whole_number_setting(count.setting);
    return read_whole_number(setting(count.setting), contract_->setting(count.setting)).value;
  };
  if (!need.name_setting.empty()) {
    if (as_read) return {text_setting(need.name_setting)};
    const Value& v = setting(need.name_setting);
    const SettingNeed* declared = contract_->setting(need.name_setting);
    // need.name serves only when the setting is neither a text nor declared.
    return {v.is_string() ? v.as_string() : declared ? declared->fallback : need.name};
  }
  if (!need.numbered) return {need.name};
  std::vector<std::string> names;
  // An open count stops at the first gap: with first 1 and the children p1, p2 and p4, the names
  // are p1 and p2. The result therefore depends on what the parent holds at this moment.
  if (need.count.open) {
    // The members present from the first on; none present, the first is the one missing.
    for (int k = need.first; parent.child(need.name + std::to_string(k)); ++k)
      names.push_back(need.name + std::to_string(k));
    if (names.empty()) names.push_back(need.name + std::to_string(need.first));
    return names;
  }
  const int members = count_of(need.count);
  const int columns = need.grid ? count_of(need.columns) : 0;
  // A count of zero or less gives no names, so nothing is bound or missed.
  for (int k = need.first; k < need.first + members; ++k) {
    if (!need.grid) {
      names.push_back(need.name + std::to_string(k));
      continue;
    }
    // Rows start at need.first but columns start at 1: "cell" with first 1, two members and three
    // columns gives cell11, cell12, cell13, cell21, cell22, cell23.
    for (int c = 1; c <= columns; ++c) names.push_back(need.name + std::to_string(k) + std::to_string(c));
  }
  return names;
}

// Looks without binding: bound_ stays as it was and nothing is logged. It covers the clip's own
// children, not the needs nested inside them, and gives plain names where bind() gives paths.
std::vector<std::string> Behaviour::missing_children(int frame) const {
  std::vector<std::string> missing;
  if (!contract_) return missing;
  for (const ChildNeed& need : contract_->children) {
    if (need.optional || !addressed(need, frame, false)) continue;
    for (const std::string& name : names_of(need, *clip_, false))
      if (!clip_->child(name)) missing.push_back(name);
  }
  return missing;
}

void Behaviour::bind_children(int frame) { bind(frame, true); }

std::vector<std::string> Behaviour::bind_children_quietly(int frame) { return bind(frame, false); }

// Each bind starts afresh, so a child bound for an earlier frame is dropped unless its need also
// applies on this one. log_misses governs only the lines about missing children; faults in the
// settings read on the way are still reported.
std::vector<std::string> Behaviour::bind(int frame, bool log_misses) {
  bound_.clear();
  std::vector<std::string> missing;
  if (!contract_) return missing;
  for (const ChildNeed& need : contract_->children)
    if (addressed(need, frame, true)) bind_need(*clip_, std::string(), need, log_misses, missing);
  return missing;
}

// Works down the tree, with prefix holding the path so far: a child "btn" inside "panel" is stored
// as "panel/btn". When a child is missing its inner needs are skipped, so one absent parent gives
// one entry and not one for each descendant. An optional child that is absent leaves no trace.
void Behaviour::bind_need(Clip& parent, const std::string& prefix, const ChildNeed& need, bool log_misses,
                          std::vector<std::string>& missing) {
  for (const std::string& name : names_of(need, parent, true)) {
    const std::string path = prefix + name;
    Clip* found = parent.child(name);
    if (!found) {
      if (need.optional) continue;
      missing.push_back(path);
      if (log_misses) stage().log().once(missing_child_line(parent, name));
      continue;
    }
    // The weak pointer keeps a binding from holding a removed clip in memory. The parent is kept
    // as a bare address for bound() to compare.
    bound_[path] = BoundChild{found->weak_from_this(), &parent};
    // The children of a child are addressed on every frame the child is.
    for (const ChildNeed& inner : need.children)
      if (inner.only_if.empty() || flag_setting(inner.only_if)) bind_need(*found, path + "/", inner, log_misses, missing);
  }
}

// Null covers a path that was never bound, a clip that is gone, and a clip that has since left the
// parent it was found in. The stored parent is compared and not followed, so it may outlive its
// clip. The result is a plain pointer that keeps nothing alive, so look it up again instead of
// storing it.
Clip* Behaviour::bound(std::string_view path) const {
  auto it = bound_.find(path);
  if (it == bound_.end()) return nullptr;
  Clip* child = it->second.child.lock().get();
  return child && child->parent() == it->second.parent ? child : nullptr;
}

Clip* Behaviour::bound(std::string_view parent, std::string_view name) const {
  std::string path(parent);
  path += '/';
  path += name;
  return bound(path);
}

// Returns a reference in every case: without a symbol or an entry it is one shared default Value,
// which the typed readers test with is_null().
const Value& Behaviour::setting(std::string_view name) const {
  static const Value none;
  const Symbol* s = clip_->symbol();
  if (!s) return none;
  auto it = s->settings.find(name);
  return it == s->settings.end() ? none : it->second;
}

namespace {

const SettingNeed* declared(const BehaviourContract* contract, std::string_view name) {
  return contract ? contract->setting(name) : nullptr;
}

}  // namespace

// A required setting that is absent is told once, with the default read in its place.
void Behaviour::report_missing(std::string_view name, std::string_view used) const {
  // An optional or undeclared setting takes its default in silence.
  const SettingNeed* need = declared(contract_, name);
  if (need && need->required) report("setting " + std::string(name) + " is missing; using " + std::string(used));
}

// read_whole_number() settles both the value and the fault; this method only words the fault for
// the log. names_of() calls the same function for its silent count, so the two agree on how many
// children there are.
int Behaviour::whole_number_setting(std::string_view name) const {
  const SettingNeed* need = declared(contract_, name);
  const Value& v = setting(name);
  const WholeNumberRead read = read_whole_number(v, need);
  const std::string named = "setting " + std::string(name);
  const std::string used = "; using " + std::to_string(read.value);
  switch (read.fault) {
    case WholeNumberFault::None:
      break;
    case WholeNumberFault::Missing:
      report_missing(name, std::to_string(read.value));
      break;
    case WholeNumberFault::NotANumber:
      report(named + " is not a number" + used);
      break;
    case WholeNumberFault::NotWhole:
      // This fault and OutOfRange quote the authored value, which NotANumber can't do.
      report(named + " " + shortest_decimal(v.as_number()) + " is not a whole number" + used);
      break;
    case WholeNumberFault::OutOfRange:
      report(named + " " + shortest_decimal(v.as_number()) + " is out of range" + (need ? range_text(*need) : "") +
             used);
      break;
  }
  return read.value;
}

// An absent text gives the fallback without a report, even when it is required. An authored empty
// text is returned as it is.
std::string Behaviour::text_setting(std::string_view name) const {
  const SettingNeed* need = declared(contract_, name);
  const std::string fallback = need ? need->fallback : std::string();
  const Value& v = setting(name);
  if (v.is_null()) return fallback;
  if (!v.is_string()) {
    report("setting " + std::string(name) + " is not a text; using \"" + fallback + "\"");
    return fallback;
  }
  return v.as_string();
}

double Behaviour::number_setting(std::string_view name) const {
  const SettingNeed* need = declared(contract_, name);
  // A number may have two fallbacks, chosen by another setting that is a flag. The flag is read
  // even when the number itself is present, so a faulty flag is reported either way.
  const bool flag_on = need && !need->fallback_while.empty() && flag_setting(need->fallback_while);
  const double fallback = need ? need->number_fallback(flag_on) : 0;
  const Value& v = setting(name);
  if (v.is_null()) {
    report_missing(name, shortest_decimal(fallback));
    return fallback;
  }
  // NaN or infinity is no place or size to compute with.
  if (!v.is_number() || !std::isfinite(v.as_number())) {
    report("setting " + std::string(name) + " is not a number; using " + shortest_decimal(fallback));
    return fallback;
  }
  return v.as_number();
}

// An absent list and a value of another type both read as empty, but the absent one is reported
// only when required.
std::vector<std::string> Behaviour::text_list_setting(std::string_view name) const {
  const Value& v = setting(name);
  if (v.is_null()) {
    report_missing(name, "none");
    return {};
  }
  if (!v.is_list()) {
    report("setting " + std::string(name) + " is not a list; using none");
    return {};
  }
  return v.as_strings();
}

// Absence is not reported here, even for a required flag.
bool Behaviour::flag_setting(std::string_view name) const {
  const SettingNeed* need = declared(contract_, name);
  const bool fallback = need && need->flag_fallback();
  const Value& v = setting(name);
  if (v.is_null()) return fallback;
  if (!v.is_bool()) {
    report("setting " + std::string(name) + " is not true or false");
    return fallback;
  }
  return v.as_bool();
}

void Behaviour::report(std::string_view what) const { report_about(*clip_, what); }

void Behaviour::report_about(const Clip& where, std::string_view what) const {
  // The place is part of the line, so the same fault in two places makes two different lines.
  stage().log().once(clip_place(where) + ": " + std::string(what));
}

void Behaviour::log(std::string_view line) const { stage().log().line(line); }

// Takes the whole rest of the name as one number: "pic12" after "pic" gives 12. "pic" alone,
// "pic1a", "pic-1" and a number too large for int all give nothing. Leading zeros are accepted, so
// "pic07" gives 7.
std::optional<int> Behaviour::number_after(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
  return value;
}

Channel Behaviour::play_sound(std::string_view relative_path) const { return stage().play_sound(*clip_, relative_path); }

// An empty text means the contract declares no sound of this name.
std::string Behaviour::declared_sound(std::string_view name, int member) const {
  const SoundNeed* sound = contract_ ? contract_->sound(name) : nullptr;
  return sound ? sound->path_of(member) : std::string();
}

// Returns the reason a sound can't be used, or an empty text when none is found. The path is first
// resolved against the folder of the clip's movie, and only a path that resolves is put to the
// sound backend.
std::string Behaviour::sound_problem(std::string_view relative_path) const {
  const std::string folder = clip_->movie() ? clip_->movie()->folder() : std::string();
  const auto file = ContentPackage::resolve(folder, relative_path);
  if (!file) return std::string(relative_path) + " " + unresolvable_reason(folder, relative_path);
  const std::string why = stage().sound().problem(*file);
  return why.empty() ? std::string() : unusable_file(std::string(relative_path), why);
}

// Returns a path only after every check has passed; each failure is reported together with the
// consequence and gives an empty text. The declaration is checked first, so an undeclared name
// fails even with a good value. The result is the path as authored, still relative to the movie,
// which is the form play_sound() takes.
std::string Behaviour::sound_setting(std::string_view name, std::string_view consequence) const {
  const std::string then = "; " + std::string(consequence);
  const SettingNeed* need = declared(contract_, name);
  const Value& v = setting(name);
  if (!need || !need->names_sound) {
    report("setting " + std::string(name) + " is not declared as naming a sound" + then);
    return {};
  }
  if (v.is_null()) {
    report("has no " + std::string(name) + " setting" + then);
    return {};
  }
  if (!v.is_string() || v.as_string().empty()) {
    report("its " + std::string(name) + " setting is not the path of a sound" + then);
    return {};
  }
  if (const std::string why = sound_problem(v.as_string()); !why.empty()) {
    report("sound " + why + then);
    return {};
  }
  return v.as_string();
}

// A clip taken out of the tree, or not yet added, climbs to a top other than the stage's root.
bool Behaviour::on_stage() const {
  const Clip* top = clip_;
  while (top->parent()) top = top->parent();
  return top == &stage().root();
}

void Behaviour::stop_all_sounds() const { stage().stop_all_sounds(); }

std::shared_ptr<LoaderSlot> Behaviour::new_loader_slot() const {
  return stage().create_loader_slot(clip_->movie() ? clip_->movie()->folder() : std::string());
}

std::shared_ptr<Clip> Behaviour::create_library_clip(std::string_view symbol) const {
  return stage().instantiate(clip_->movie(), symbol);
}

// Null when the clip has no movie or the movie has no such symbol. Starting the clip is a separate
// call, start_clip().
std::shared_ptr<Clip> Behaviour::make_library_clip(std::string_view symbol) const {
  const Symbol* s = clip_->movie() ? clip_->movie()->symbol(symbol) : nullptr;
  return s ? stage().make_clip(clip_->movie(), *s) : nullptr;
}

void Behaviour::start_clip(Clip& made) const { stage().start(made); }

std::shared_ptr<Clip> Behaviour::create_clip() const { return stage().create_clip(); }

// The target must already be owned by a shared_ptr, or shared_from_this() throws. The same holds
// for this behaviour's clip in after().
void Behaviour::tween(Clip& target, TweenRequest motion) const { stage().tweens().add(target.shared_from_this(), std::move(motion)); }

void Behaviour::after(double seconds, std::function<void()> fn) const {
  stage().tweens().delay(seconds, std::move(fn), clip_->shared_from_this());
}

void Behaviour::start_drag(Clip& item) const { stage().start_drag(item); }

void Behaviour::stop_drag() const { stage().stop_drag(); }

void Behaviour::on_release(const std::string& op, std::function<void(const MouseEvent&)> fn) const {
  stage().on_release(*clip_, key(op), std::move(fn));
}

// Must be given the same op as on_release(), since both derive the handler's key from it.
void Behaviour::off_release(const std::string& op) const { stage().off_release(key(op)); }

Platform& Behaviour::platform() const { return stage().platform(); }

const PublisherSettings& Behaviour::publisher() const { return stage().publisher(); }

}  // namespace media

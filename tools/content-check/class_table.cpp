/*
 * Turns the declarations in a class registry into a Markdown table, one row per contract.
 * class_table writes the heading and asks class_table_row for each row, which fills its cells from
 * the small text functions above it. Those return plain pieces, and a piece with nothing to say is
 * left out, so the separators depend on what is already there. Nothing is checked against a movie
 * here.
 */
#include "tools/content-check/class_table.hpp"

namespace content_check {
namespace {

std::string code(const std::string& text) { return "`" + text + "`"; }

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// A last frame of 0 means up to the clip's end: first 1 gives "on every frame", first 3 gives
// "from frame 3".
std::string frames_text(const media::ChildNeed& need) {
  if (need.last_frame == 0) return need.first_frame == 1 ? "on every frame" : "from frame " + std::to_string(need.first_frame);
  // Frame 1 alone is the usual case and goes unsaid. It has to be caught before the next line,
  // which would print "on frame 1".
  if (need.first_frame == 1 && need.last_frame == 1) return {};
  if (need.first_frame == need.last_frame) return "on frame " + std::to_string(need.first_frame);
  return "on frames " + std::to_string(need.first_frame) + " to " + std::to_string(need.last_frame);
}

// An open count wins over a setting, and a setting over the fixed number, which has a meaning only
// when neither is given.
std::string count_text(const media::MemberCount& count) {
  if (count.open) return "as many as there are";
  if (!count.setting.empty()) return code(count.setting);
  return std::to_string(count.fixed);
}

// The name is written first, then the facts in brackets, then the children it holds. The order of
// the branches matters: a name taken from a setting goes before the numbered forms, and a grid
// before a plain row.
std::string child_text(const media::ChildNeed& need) {
  std::string text;
  std::vector<std::string> facts;
  if (!need.name_setting.empty()) {
    text = code(need.name);
    facts.push_back("or as named by " + code(need.name_setting));
  } else if (!need.numbered) {
    text = code(need.name);
  } else if (need.grid) {
    text = code(need.name) + " + row + column";
    facts.push_back(count_text(need.count) + " x " + count_text(need.columns));
  } else if (!need.count.open && need.count.setting.empty()) {
    text = code(need.name + std::to_string(need.first)) + " to " +
           code(need.name + std::to_string(need.first + need.count.fixed - 1));
  } else {
    // The last number depends on the content here, so the row shows the rule for the names and the
    // count as a fact.
    text = code(need.name) + " + k from " + std::to_string(need.first);
    facts.push_back(count_text(need.count));
  }
  if (need.kind == media::ChildKind::Text) facts.push_back("a text field");
  // One frame is what every clip has, so only a higher need is worth a word.
  if (need.min_frames > 1) facts.push_back(std::to_string(need.min_frames) + " frames");
  if (std::string frames = frames_text(need); !frames.empty()) facts.push_back(frames);
  if (!need.only_if.empty()) facts.push_back("while " + code(need.only_if));
  if (need.optional) facts.push_back("optional");
  if (!facts.empty()) {
    text += " (";
    for (std::size_t k = 0; k < facts.size(); ++k) text += (k ? "; " : "") + facts[k];
    text += ")";
  }
  if (!need.children.empty()) {
    std::vector<std::string> inner;
    // The same function describes the inner children, to any depth.
    for (const auto& c : need.children) inner.push_back(child_text(c));
    text += " holding ";
    // Three children read "a, b and c" and two read "a and b".
    for (std::size_t k = 0; k < inner.size(); ++k) text += (k == 0 ? "" : k + 1 == inner.size() ? " and " : ", ") + inner[k];
  }
  return text;
}

std::string setting_text(const media::SettingNeed& need) {
  std::vector<std::string> facts;
  if (!need.role.empty()) facts.push_back(need.role);
  // Equal ends mean that no range was declared. The cast prints them without decimals.
  if (need.low < need.high)
    facts.push_back(std::to_string(static_cast<long long>(need.low)) + " to " +
                    std::to_string(static_cast<long long>(need.high)));
  if (!need.one_of.empty()) {
    std::vector<std::string> quoted;
    for (const auto& v : need.one_of) quoted.push_back(code("\"" + v + "\""));
    facts.push_back("one of " + joined(quoted));
  }
  if (need.required) facts.push_back("required");
  if (!need.fallback.empty()) {
    std::string fallback = "default " + need.fallback;
    // The other default follows the first with its condition, as in "default 3, 5 while `x`".
    if (!need.fallback_while.empty()) fallback += ", " + need.fallback_while_on + " while " + code(need.fallback_while);
    facts.push_back(fallback);
  }
  std::string text = code(need.name);
  if (!facts.empty()) {
    text += " (";
    for (std::size_t k = 0; k < facts.size(); ++k) text += (k ? "; " : "") + facts[k];
    text += ")";
  }
  return text;
}

std::string sound_text(const media::SoundNeed& need) {
  std::string text = need.name + " " + code(need.path);
  // The k is the member's number, the same one that is put into the path for each member.
  if (!need.per_member.empty()) text += " for each " + code(need.per_member) + " + k";
  if (!need.role.empty()) text += " (" + need.role + ")";
  return text;
}

}  // namespace

// The cells have to keep the order of the heading in class_table: class, place, children,
// settings, sounds. Frames, labels and library symbols share the children cell.
std::string class_table_row(const media::BehaviourContract& contract) {
  std::vector<std::string> children;
  if (contract.min_frames > 1) children.push_back(std::to_string(contract.min_frames) + " frames of its own");
  if (!contract.labels.empty()) {
    std::vector<std::string> labels;
    for (const auto& l : contract.labels) labels.push_back(code(l.label) + " on " + std::to_string(l.frame));
    children.push_back("labels " + joined(labels));
  }
  for (const auto& need : contract.children) children.push_back(child_text(need));
  for (const auto& need : contract.library) {
    std::string text = "library " + code(need.symbol);
    if (!need.class_name.empty()) text += " of class " + code(need.class_name);
    if (!need.child.empty()) text += " holding " + code(need.child);
    children.push_back(text);
  }
  std::vector<std::string> settings;
  for (const auto& need : contract.settings) settings.push_back(setting_text(need));
  std::string settings_cell = settings.empty() ? "none" : joined(settings);
  // A note is added even when there are no settings, which then reads "none; " and the note.
  if (!contract.note.empty()) settings_cell += "; " + contract.note;
  std::string children_cell;
  for (const auto& c : children) children_cell += (children_cell.empty() ? "" : "; ") + c;
  std::string sounds_cell;
  for (const auto& need : contract.sounds) sounds_cell += (sounds_cell.empty() ? "" : "; ") + sound_text(need);
  return "| " + code(contract.class_name) + " | " + contract.placed_on + " | " +
         (children.empty() ? std::string("none") : children_cell) + " | " + settings_cell + " | " +
         (sounds_cell.empty() ? std::string("none") : sounds_cell) + " |";
}

std::string class_table(const media::ClassRegistry& registry) {
  std::string table =
      "| class | on | children and library clips it addresses | settings | sounds it plays by paths of its own "
      "|\n|---|---|---|---|---|\n";
  // Rows come in the order the registry gives its contracts; nothing is sorted here.
  for (const media::BehaviourContract* c : registry.contracts()) table += class_table_row(*c) + "\n";
  return table;
}

}  // namespace content_check

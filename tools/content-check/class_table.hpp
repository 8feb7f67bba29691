#pragma once

#include <string>

#include "media/behaviour_contract.hpp"
#include "media/class_registry.hpp"

namespace content_check {

// The table of classes of docs/content-format.md, made from the classes' declarations: one
// row per class, saying where content puts it, the children it addresses and its settings.
std::string class_table(const media::ClassRegistry& registry);
std::string class_table_row(const media::BehaviourContract& contract);

}  // namespace content_check

#pragma once

#include <memory>
#include <string>
#include <utility>

namespace media {

// Identifies a handler so that attaching it twice keeps one: the owner (usually the behaviour
// object) and the operation's name. An owner that can end before what it listens to gives its
// life as well (a behaviour ends with its clip, while a clip or slot it listens to may stay):
// once that has ended the handler is dropped, never called.
class HandlerKey {
 public:
  HandlerKey() = default;
  // An owner that outlives every handler it attaches (a test's, the runtime's own).
  HandlerKey(const void* owner, std::string op) : owner_(owner), op_(std::move(op)) {}
  // An owner whose life ends when `owner_life` expires.
  HandlerKey(const void* owner, std::string op, std::weak_ptr<const void> owner_life)
      : owner_(owner), op_(std::move(op)), owner_life_(std::move(owner_life)), gives_life_(true) {}

  const void* owner() const { return owner_; }
  const std::string& op() const { return op_; }
  bool owner_gone() const { return gives_life_ && owner_life_.expired(); }
  // The owner and the operation tell keys apart; the life is the owner's, not a part of the key.
  bool operator==(const HandlerKey& other) const { return owner_ == other.owner_ && op_ == other.op_; }

 private:
  const void* owner_ = nullptr;
  std::string op_;
  std::weak_ptr<const void> owner_life_;
  bool gives_life_ = false;
};

}  // namespace media

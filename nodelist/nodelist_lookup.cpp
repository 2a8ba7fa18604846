/*
 * Adapts the compiled nodelist, a sorted user list and a Version 7 nodelist to the one
 * NodelistLookup interface. openNodelistLookup builds the adapter for the configured kind and
 * opens it, handing it out only when opening succeeds. Each adapter keeps its own position between
 * calls and its own failure text.
 */
#include "nodelist/nodelist_lookup.h"

#include "nodelist/compiled_nodelist.h"
#include "nodelist/sorted_user_list.h"
#include "nodelist/version7_nodelist.h"

namespace vt {

namespace {

class CompiledLookup : public NodelistLookup {
 public:
  bool open(const std::string& directory, std::string& problem) {
    return list_.open(directory, problem);
  }
  // When no entry is at or above the text, the position falls back to the last entry, so this is
  // false only for an empty or failed index.
  bool locate(std::string_view text) override { return list_.locate(text) || list_.last(); }
  bool first() override { return list_.first(); }
  bool last() override { return list_.last(); }
  bool next() override { return list_.next(); }
  bool previous() override { return list_.previous(); }
  NodelistEntry entry() override { return list_.entry(); }
  std::string failure() const override { return list_.failure(); }

 private:
  CompiledNodelist list_;
};

class UserListLookup : public NodelistLookup {
 public:
  explicit UserListLookup(const FidoAddress& mainAddress) : mainAddress_(mainAddress) {}
  bool open(const std::string& path, std::string& problem) { return list_.open(path, problem); }
  bool locate(std::string_view text) override {
    // True whenever the list holds a record, whatever number locate returned.
    at_ = list_.locate(text);
    return list_.count() > 0;
  }
  bool first() override {
    at_ = 0;
    return list_.count() > 0;
  }
  bool last() override {
    // On an empty list the position stays 0 and the call reports false.
    at_ = list_.count() > 0 ? list_.count() - 1 : 0;
    return list_.count() > 0;
  }
  bool next() override {
    // Example: with 3 records and at_ 2, 3 >= 3, so there is no step; with 0 records there is
    // never one.
    if (at_ + 1 >= list_.count()) return false;
    ++at_;
    return true;
  }
  bool previous() override {
    if (at_ == 0 || list_.count() == 0) return false;
    --at_;
    return true;
  }
  NodelistEntry entry() override {
    NodelistEntry e;
    // A failed read sets failure_, overwriting any earlier text, and still returns the entry,
    // filled or not.
    if (!list_.read(at_, mainAddress_, e)) failure_ = "a record of the user list cannot be read";
    return e;
  }
  std::string failure() const override { return failure_; }

 private:
  SortedUserList list_;
  FidoAddress mainAddress_;
  uint32_t at_ = 0;
  std::string failure_;
};

class Version7Lookup : public NodelistLookup {
 public:
  explicit Version7Lookup(const NodelistFiles& files) : files_(files) {}
  bool open(std::string& problem) {
    return list_.open(files_.path, files_.dataName, files_.indexName, problem);
  }
  bool locate(std::string_view text) override {
    at_ = list_.locate(text, files_.mainAddress);
    // Same fallback as the compiled look-up: past the end, the last node.
    if (!at_.valid()) at_ = list_.last(files_.mainAddress);
    return at_.valid();
  }
  bool first() override { return moved(list_.first(files_.mainAddress)); }
  bool last() override { return moved(list_.last(files_.mainAddress)); }
  // The reader moves at_ in place; without a valid position nothing moves.
  bool next() override { return at_.valid() && list_.next(at_); }
  bool previous() override { return at_.valid() && list_.previous(at_); }
  NodelistEntry entry() override {
    NodelistEntry e;
    if (!list_.read(at_, files_.nodeTypeNames, files_.nodeFlagNames, e)) {
      failure_ = "a node record of the Version 7 nodelist cannot be read";
    }
    return e;
  }
  std::string failure() const override { return failure_; }

 private:
  // An invalid position leaves at_ where it was, so first or last on an empty list keep the old
  // position.
  bool moved(const Version7Nodelist::Position& to) {
    if (!to.valid()) return false;
    at_ = to;
    return true;
  }

  NodelistFiles files_;
  Version7Nodelist list_;
  Version7Nodelist::Position at_;
  std::string failure_;
};

}  // namespace

std::unique_ptr<NodelistLookup> openNodelistLookup(const NodelistFiles& files,
                                                   std::string& problem) {
  switch (files.kind) {
    case NodelistFiles::Kind::Compiled: {
      auto source = std::make_unique<CompiledLookup>();
      // On failure the adapter is destroyed here and `problem` holds the reason open gave.
      if (source->open(files.path, problem)) return source;
      return nullptr;
    }
    case NodelistFiles::Kind::UserList: {
      auto source = std::make_unique<UserListLookup>(files.mainAddress);
      if (source->open(files.path, problem)) return source;
      return nullptr;
    }
    case NodelistFiles::Kind::Version7: {
      auto source = std::make_unique<Version7Lookup>(files);
      if (source->open(problem)) return source;
      return nullptr;
    }
    case NodelistFiles::Kind::None:
      break;
  }
  // Reached for Kind::None and for any value outside the listed cases.
  problem = "no nodelist look-up is configured";
  return nullptr;
}

}  // namespace vt

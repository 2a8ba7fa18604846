// Collections: the growable lists every subsystem uses. TCollection keeps
// elements in insertion order and grows by a fixed step; TSortedCollection
// keeps them ordered by compare() and finds them by binary search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {

template <class T>
class TCollection {
 public:
  static constexpr int32_t kMaxLimit = 0x3FFFFFFF;

  explicit TCollection(int32_t limit = 0, int32_t delta = 16) : delta_(delta) { setLimit(limit); }
  virtual ~TCollection() = default;
  TCollection(TCollection&&) noexcept = default;
  TCollection& operator=(TCollection&&) noexcept = default;

  int32_t count() const { return static_cast<int32_t>(items_.size()); }
  int32_t limit() const { return limit_; }
  int32_t delta() const { return delta_; }
  bool empty() const { return items_.empty(); }

  // Raises n to the count, caps it, and makes room for n elements.
  void setLimit(int32_t n) {
    n = std::clamp(n, count(), kMaxLimit);
    if (n == limit_) return;
    if (static_cast<size_t>(n) > items_.capacity()) items_.reserve(static_cast<size_t>(n));
    limit_ = n;
  }

  T& at(int32_t i) { return items_.at(static_cast<size_t>(i)); }
  const T& at(int32_t i) const { return items_.at(static_cast<size_t>(i)); }
  T& operator[](int32_t i) { return at(i); }
  const T& operator[](int32_t i) const { return at(i); }

  // Takes the element out and closes the gap; the caller gets it.
  T atRemove(int32_t i) {
    T item = std::move(items_.at(static_cast<size_t>(i)));
    items_.erase(items_.begin() + i);
    return item;
  }
  void atFree(int32_t i) { (void)atRemove(i); }
  void freeAll() { items_.clear(); }

  // Appends; answers the new element's index.
  virtual int32_t insert(T item) {
    growIfFull();
    items_.push_back(std::move(item));
    return count() - 1;
  }

  void atInsert(int32_t i, T item) {
    if (i < 0 || i > count()) i = count();
    growIfFull();
    items_.insert(items_.begin() + i, std::move(item));
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 protected:
  void growIfFull() {
    // A zero step would never make room; grow by one element then.
    if (count() >= limit_) setLimit(limit_ + std::max<int32_t>(delta_, 1));
  }

  std::vector<T> items_;
  int32_t limit_ = 0;
  int32_t delta_;
};

// Sorted collection. Subclasses give compare(); Key is what search() takes.
template <class T, class Key = T>
class TSortedCollection : public TCollection<T> {
 public:
  TSortedCollection(int32_t limit, int32_t delta, bool duplicates)
      : TCollection<T>(limit, delta), duplicates_(duplicates) {}

  bool duplicates() const { return duplicates_; }

  // Inserts at the place search() finds. Without duplicates an equal key is not
  // inserted: the answer is -1 and the item is dropped (callers that must keep
  // it use tryInsert).
  int32_t insert(T item) override {
    int32_t index = 0;
    if (!tryInsert(item, index)) return -1;
    return index;
  }

  // Inserts unless an equal key exists and duplicates are off; only an
  // inserted item is moved from. index gets the position found.
  bool tryInsert(T& item, int32_t& index) {
    if (search(keyOf(item), index) && !duplicates_) return false;
    this->atInsert(index, std::move(item));
    return true;
  }

  // Binary search; index gets the position where the key is or would go.
  virtual bool search(const Key& key, int32_t& index) const {
    int32_t lo = 0;
    int32_t hi = this->count() - 1;
    bool found = false;
    while (lo <= hi) {
      int32_t mid = lo + (hi - lo) / 2;
      int c = compare(keyOf(this->items_[static_cast<size_t>(mid)]), key);
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
        if (c == 0) {
          found = true;
          if (!duplicates_) lo = mid;
        }
      }
    }
    index = lo;
    return found;
  }

  virtual int compare(const Key& a, const Key& b) const = 0;
  virtual const Key& keyOf(const T& item) const = 0;

 private:
  bool duplicates_;
};

// Unsorted list of texts (the input histories).
class TStringList : public TCollection<std::string> {
 public:
  explicit TStringList(int32_t limit = 0, int32_t delta = 16) : TCollection(limit, delta) {}
};

// Sorted list of texts, compared byte by byte (case-sensitive).
class TStringCollection : public TSortedCollection<std::string> {
 public:
  TStringCollection(int32_t limit, int32_t delta, bool duplicates)
      : TSortedCollection(limit, delta, duplicates) {}
  int compare(const std::string& a, const std::string& b) const override {
    int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
  }
  const std::string& keyOf(const std::string& item) const override { return item; }
};

}  // namespace vt

#pragma once

// A list that reports every change made through it: it wraps an inner list and a callback
// and owns neither, so several holders may share one wrapper. A wrapper without a callback
// is a plain list that reports nothing.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orv {

template <typename T>
class RevisionList {
 public:
  using Lista = std::shared_ptr<std::vector<T>>;
  using Callback = std::function<void()>;

  RevisionList() : inner_(std::make_shared<std::vector<T>>()) {}
  explicit RevisionList(Lista inner, Callback callback = {})
      : inner_(inner ? std::move(inner) : std::make_shared<std::vector<T>>()),
        callback_(std::move(callback)) {}
  // Wrapping a wrapper wraps its inner list: wrappers never nest.
  RevisionList(const RevisionList& other, Callback callback)
      : inner_(other.inner_), callback_(std::move(callback)) {}
  RevisionList(const RevisionList&) = delete;
  RevisionList& operator=(const RevisionList&) = delete;

  static std::shared_ptr<RevisionList> plain(std::vector<T> items = {}) {
    return std::make_shared<RevisionList>(std::make_shared<std::vector<T>>(std::move(items)));
  }

  bool reportsChanges() const { return static_cast<bool>(callback_); }
  const Lista& inner() const { return inner_; }
  const std::vector<T>& items() const { return *inner_; }

  // Reading reports nothing.
  std::size_t length() const { return inner_->size(); }
  bool isEmpty() const { return inner_->empty(); }
  const T& operator[](std::size_t i) const { return inner_->at(i); }
  auto begin() const { return inner_->cbegin(); }
  auto end() const { return inner_->cend(); }

  // Every change calls the callback once afterwards, also when nothing changed; an index
  // out of range throws std::out_of_range before it.
  void set(std::size_t i, T value) {
    inner_->at(i) = std::move(value);
    report();
  }
  // Only shrinking is possible.
  void setLength(std::size_t n) {
    if (n > inner_->size()) throw std::out_of_range("RevisionList::setLength");
    inner_->resize(n);
    report();
  }
  void add(T value) {
    inner_->push_back(std::move(value));
    report();
  }
  void addAll(const std::vector<T>& values) {
    inner_->insert(inner_->end(), values.begin(), values.end());
    report();
  }
  void insert(std::size_t i, T value) {
    checkIndex(i, inner_->size());
    inner_->insert(inner_->begin() + static_cast<std::ptrdiff_t>(i), std::move(value));
    report();
  }
  bool remove(const T& value) {
    const auto it = std::find(inner_->begin(), inner_->end(), value);
    const bool found = it != inner_->end();
    if (found) inner_->erase(it);
    report();
    return found;
  }
  T removeAt(std::size_t i) {
    T out = std::move(inner_->at(i));
    inner_->erase(inner_->begin() + static_cast<std::ptrdiff_t>(i));
    report();
    return out;
  }
  T removeLast() {
    if (inner_->empty()) throw std::out_of_range("RevisionList::removeLast");
    T out = std::move(inner_->back());
    inner_->pop_back();
    report();
    return out;
  }
  void removeWhere(const std::function<bool(const T&)>& test) {
    std::erase_if(*inner_, test);
    report();
  }
  void removeRange(std::size_t start, std::size_t end) {
    checkRange(start, end);
    inner_->erase(inner_->begin() + static_cast<std::ptrdiff_t>(start),
                  inner_->begin() + static_cast<std::ptrdiff_t>(end));
    report();
  }
  void setRange(std::size_t start, std::size_t end, const std::vector<T>& values, std::size_t skip = 0) {
    checkRange(start, end);
    if (skip > values.size() || values.size() - skip < end - start)
      throw std::out_of_range("RevisionList::setRange");
    std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(skip), end - start,
                inner_->begin() + static_cast<std::ptrdiff_t>(start));
    report();
  }
  void fillRange(std::size_t start, std::size_t end, const T& value) {
    checkRange(start, end);
    std::fill(inner_->begin() + static_cast<std::ptrdiff_t>(start),
              inner_->begin() + static_cast<std::ptrdiff_t>(end), value);
    report();
  }
  void sort(const std::function<bool(const T&, const T&)>& less = std::less<T>()) {
    std::stable_sort(inner_->begin(), inner_->end(), less);
    report();
  }
  void clear() {
    inner_->clear();
    report();
  }
  // Makes the list the inner list (a wrapper's inner list, for a wrapper).
  void rebind(Lista list) {
    inner_ = list ? std::move(list) : std::make_shared<std::vector<T>>();
    report();
  }
  void rebind(const RevisionList& other) { rebind(other.inner_); }
  void rebind(std::vector<T> items) { rebind(std::make_shared<std::vector<T>>(std::move(items))); }

 private:
  void report() {
    if (callback_) callback_();
  }
  static void checkIndex(std::size_t i, std::size_t limit) {
    if (i > limit) throw std::out_of_range("RevisionList index");
  }
  void checkRange(std::size_t start, std::size_t end) const {
    if (start > end || end > inner_->size()) throw std::out_of_range("RevisionList range");
  }

  Lista inner_;
  Callback callback_;
};

}  // namespace orv

#pragma once

// A stroke's samples with a revision: every change made through it takes a new revision,
// so a saved copy of the stroke's text can tell whether it is still current without
// reading the samples. Element access is read-only; writing goes through the changing
// operations or through modifica(), which counts as a change. Every change, an assignment
// too, is also counted in the process's count of stroke changes.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "orv_design_core/src/model/campo_del_tratto.h"
#include "orv_design_core/src/model/stroke_point.h"

namespace orv {

// A revision never handed out before in this process (from any thread), never 0.
std::uint64_t nuovaRevisione();

class StrokePoints {
 public:
  using value_type = StrokePoint;
  using const_iterator = std::vector<StrokePoint>::const_iterator;
  using iterator = const_iterator;
  using size_type = std::size_t;

  StrokePoints() = default;
  StrokePoints(std::vector<StrokePoint> points) : points_(std::move(points)) {}  // NOLINT: a list of samples
  StrokePoints(std::initializer_list<StrokePoint> points) : points_(points) {}
  // A copy holds the same samples, so it may keep the revision; a change gives it its own.
  StrokePoints(const StrokePoints&) = default;
  // The source is left empty: it changed.
  StrokePoints(StrokePoints&& other) noexcept
      : points_(std::move(other.points_)), revisione_(std::exchange(other.revisione_, nuovaRevisione())) {
    segnaCambiamentoDeiTratti();
  }
  StrokePoints& operator=(const StrokePoints& other) {
    segnaCambiamentoDeiTratti();
    points_ = other.points_;
    revisione_ = other.revisione_;
    return *this;
  }
  StrokePoints& operator=(StrokePoints&& other) noexcept {
    segnaCambiamentoDeiTratti();
    points_ = std::move(other.points_);
    revisione_ = std::exchange(other.revisione_, nuovaRevisione());
    return *this;
  }
  StrokePoints& operator=(std::vector<StrokePoint> points) {
    points_ = std::move(points);
    touch();
    return *this;
  }
  StrokePoints& operator=(std::initializer_list<StrokePoint> points) {
    points_ = points;
    touch();
    return *this;
  }

  std::uint64_t revisione() const { return revisione_; }

  const std::vector<StrokePoint>& vec() const { return points_; }
  operator const std::vector<StrokePoint>&() const { return points_; }  // NOLINT: reads as the list
  // The list to change in place; the stroke counts as changed from now on.
  std::vector<StrokePoint>& modifica() {
    touch();
    return points_;
  }

  std::size_t size() const { return points_.size(); }
  bool empty() const { return points_.empty(); }
  const_iterator begin() const { return points_.begin(); }
  const_iterator end() const { return points_.end(); }
  const_iterator cbegin() const { return points_.cbegin(); }
  const_iterator cend() const { return points_.cend(); }
  auto rbegin() const { return points_.rbegin(); }
  auto rend() const { return points_.rend(); }
  const StrokePoint& operator[](std::size_t i) const { return points_[i]; }
  const StrokePoint& at(std::size_t i) const { return points_.at(i); }
  const StrokePoint& front() const { return points_.front(); }
  const StrokePoint& back() const { return points_.back(); }
  const StrokePoint* data() const { return points_.data(); }

  void push_back(const StrokePoint& p) { modifica().push_back(p); }
  template <typename... Args>
  StrokePoint& emplace_back(Args&&... args) {
    return modifica().emplace_back(std::forward<Args>(args)...);
  }
  void pop_back() { modifica().pop_back(); }
  void clear() { modifica().clear(); }
  void reserve(std::size_t n) { points_.reserve(n); }
  void assign(std::size_t n, const StrokePoint& p) { modifica().assign(n, p); }
  void resize(std::size_t n, const StrokePoint& fill) { modifica().resize(n, fill); }
  // Replaces sample i.
  void set(std::size_t i, const StrokePoint& p) { modifica().at(i) = p; }
  template <typename... Args>
  auto insert(const_iterator at, Args&&... args) {
    const auto offset = at - points_.cbegin();
    return modifica().insert(points_.cbegin() + offset, std::forward<Args>(args)...);
  }
  auto erase(const_iterator first, const_iterator last) {
    const auto from = first - points_.cbegin(), to = last - points_.cbegin();
    return modifica().erase(points_.cbegin() + from, points_.cbegin() + to);
  }
  auto erase(const_iterator at) {
    const auto offset = at - points_.cbegin();
    return modifica().erase(points_.cbegin() + offset);
  }

  friend bool operator==(const StrokePoints& a, const StrokePoints& b) { return a.points_ == b.points_; }
  friend bool operator==(const StrokePoints& a, const std::vector<StrokePoint>& b) { return a.points_ == b; }

 private:
  void touch() {
    segnaCambiamentoDeiTratti();
    revisione_ = nuovaRevisione();
  }

  std::vector<StrokePoint> points_;
  std::uint64_t revisione_ = nuovaRevisione();
};

}  // namespace orv

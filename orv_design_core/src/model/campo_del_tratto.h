#pragma once

// A stored field of a stroke that counts its changes: every assignment and every access
// that could change the value adds one to the process's count of stroke changes, which a
// save reads to know, without reading a single stroke, that no stroke changed since it
// last looked. Reading through a const stroke counts nothing; a new stroke's fields count
// nothing either, since no stroke a save has seen changed.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace orv {

// How many times any stroke's samples or stored fields may have changed in this process,
// from any thread; only ever grows.
std::uint64_t cambiamentiDeiTratti();
// Counts one change of a stroke.
void segnaCambiamentoDeiTratti();

template <typename T, bool = std::is_class_v<T>>
class CampoDelTratto;

// A number or flag: read through its conversion, written by assignment.
template <typename T>
class CampoDelTratto<T, false> {
 public:
  using value_type = T;

  CampoDelTratto() = default;
  CampoDelTratto(T value) : value_(value) {}  // NOLINT: reads as the value
  CampoDelTratto(const CampoDelTratto&) = default;

  CampoDelTratto& operator=(const CampoDelTratto& other) {
    segnaCambiamentoDeiTratti();
    value_ = other.value_;
    return *this;
  }
  CampoDelTratto& operator=(T value) {
    segnaCambiamentoDeiTratti();
    value_ = value;
    return *this;
  }
  template <typename U>
  CampoDelTratto& operator+=(const U& d) {
    return *this = T(value_ + d);
  }
  template <typename U>
  CampoDelTratto& operator-=(const U& d) {
    return *this = T(value_ - d);
  }
  template <typename U>
  CampoDelTratto& operator*=(const U& d) {
    return *this = T(value_ * d);
  }

  const T& valore() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads as the value

 private:
  T value_{};
};

// An optional value or a shared pointer: read through as the value reads (a const
// reference of it, ->, *, value(), value_or(), a test); every member that could change it
// counts a change first.
template <typename T>
class CampoDelTratto<T, true> {
 public:
  using value_type = T;

  CampoDelTratto() = default;
  template <typename U = T>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, CampoDelTratto>)
      CampoDelTratto(U&& value)
      : value_(std::forward<U>(value)) {}  // NOLINT: reads as the value
  CampoDelTratto(const CampoDelTratto&) = default;
  CampoDelTratto(CampoDelTratto&&) = default;

  CampoDelTratto& operator=(const CampoDelTratto& other) {
    segnaCambiamentoDeiTratti();
    value_ = other.value_;
    return *this;
  }
  CampoDelTratto& operator=(CampoDelTratto&& other) noexcept {
    segnaCambiamentoDeiTratti();
    value_ = std::move(other.value_);
    return *this;
  }
  template <typename U>
  requires(std::is_assignable_v<T&, U&&> &&
           !std::is_same_v<std::remove_cvref_t<U>, CampoDelTratto>) CampoDelTratto&
  operator=(U&& value) {
    segnaCambiamentoDeiTratti();
    value_ = std::forward<U>(value);
    return *this;
  }

  const T& valore() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads as the value
  // The value to change in place; counts as a change.
  T& modifica() {
    segnaCambiamentoDeiTratti();
    return value_;
  }

  explicit operator bool() const { return static_cast<bool>(value_); }
  const T& operator->() const { return value_; }
  T& operator->() { return modifica(); }
  decltype(auto) operator*() const { return *value_; }
  decltype(auto) operator*() { return *modifica(); }
  bool has_value() const { return value_.has_value(); }
  decltype(auto) value() const { return value_.value(); }
  decltype(auto) value() { return modifica().value(); }
  template <typename U>
  auto value_or(U&& fallback) const {
    return value_.value_or(std::forward<U>(fallback));
  }
  auto get() const { return value_.get(); }
  template <typename... Args>
  void reset(Args&&... args) {
    modifica().reset(std::forward<Args>(args)...);
  }
  template <typename... Args>
  decltype(auto) emplace(Args&&... args) {
    return modifica().emplace(std::forward<Args>(args)...);
  }

  // Equal to a field, or to a value of its type (or one that converts to it) on either
  // side. Only this comparison may take the field: it is the one that is not a template,
  // so none of the value type's own comparisons takes the field as a value of another type.
  template <typename A, typename B>
  requires(std::is_same_v<A, CampoDelTratto>&& std::is_same_v<B, CampoDelTratto>) friend bool operator==(
      const A& a, const B& b) {
    return a.value_ == b.value_;
  }
  friend bool operator==(const T& a, const CampoDelTratto& b) { return a == b.value_; }

 private:
  T value_{};
};

// The field's value as its own type, where a template would otherwise take the field.
template <typename T>
const T& valoreDi(const CampoDelTratto<T>& campo) {
  return campo.valore();
}

}  // namespace orv

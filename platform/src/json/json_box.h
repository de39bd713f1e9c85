#pragma once

// A JSON value held by a record whose header names the JSON type only: it copies deep and
// compares by value, as a plain member would. Reading and writing it needs
// "platform/src/json/json.h".

#include <memory>

#include "platform/src/json/json_fwd.h"

namespace orv {

class JsonBox {
 public:
  // Null.
  JsonBox() noexcept;
  JsonBox(const Json& value);
  JsonBox(Json&& value);
  JsonBox(const JsonBox& other);
  // The moved-from box reads as null.
  JsonBox(JsonBox&& other) noexcept;
  JsonBox& operator=(const JsonBox& other);
  JsonBox& operator=(JsonBox&& other) noexcept;
  ~JsonBox();

  // An empty object.
  static JsonBox object();

  const Json& operator*() const;
  Json& operator*();
  const Json* operator->() const { return &**this; }
  Json* operator->() { return &**this; }

  friend bool operator==(const JsonBox& a, const JsonBox& b);
  friend bool operator==(const JsonBox& a, const Json& b);

 private:
  // Absent reads as null, so a default or moved-from box allocates nothing.
  std::unique_ptr<Json> value_;
};

}  // namespace orv

// A JsonBox writes into a Json as the value it holds. Declared beside the box, so that no
// source sees the box before it knows how the box converts.
namespace nlohmann {
template <>
struct adl_serializer<orv::JsonBox> {
  static void to_json(orv::Json& j, const orv::JsonBox& box);
};
}  // namespace nlohmann

#include "platform/src/json/json_box.h"

#include "platform/src/json/json.h"

namespace orv {

JsonBox::JsonBox() noexcept = default;
JsonBox::JsonBox(const Json& value) : value_(std::make_unique<Json>(value)) {}
JsonBox::JsonBox(Json&& value) : value_(std::make_unique<Json>(std::move(value))) {}
JsonBox::JsonBox(const JsonBox& other)
    : value_(other.value_ ? std::make_unique<Json>(*other.value_) : nullptr) {}
JsonBox::JsonBox(JsonBox&& other) noexcept = default;
JsonBox& JsonBox::operator=(JsonBox&& other) noexcept = default;
JsonBox::~JsonBox() = default;

JsonBox& JsonBox::operator=(const JsonBox& other) {
  if (this != &other) value_ = other.value_ ? std::make_unique<Json>(*other.value_) : nullptr;
  return *this;
}

JsonBox JsonBox::object() {
  return JsonBox(Json::object());
}

const Json& JsonBox::operator*() const {
  static const Json null;
  return value_ ? *value_ : null;
}

Json& JsonBox::operator*() {
  if (!value_) value_ = std::make_unique<Json>();
  return *value_;
}

bool operator==(const JsonBox& a, const JsonBox& b) {
  return *a == *b;
}
bool operator==(const JsonBox& a, const Json& b) {
  return *a == b;
}

}  // namespace orv

void nlohmann::adl_serializer<orv::JsonBox>::to_json(orv::Json& j, const orv::JsonBox& box) {
  j = *box;
}

#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"

#include "platform/src/json/json.h"

namespace orv::ui {

ManichinoSessionState::ManichinoSessionState() : json_(std::make_shared<const Json>(Json::object())) {}

Json ManichinoSessionState::toJson() const {
  return *json_;
}

ManichinoSessionState ManichinoSessionState::fromJson(const Json& value) {
  ManichinoSessionState out;
  if (value.is_object()) out.json_ = std::make_shared<const Json>(value);
  return out;
}

bool ManichinoSessionState::isEmpty() const {
  return json_->empty();
}

bool operator==(const ManichinoSessionState& a, const ManichinoSessionState& b) {
  return a.json_ == b.json_ || *a.json_ == *b.json_;
}

const NotifierProvider<ManichinoSessionController> manichinoSessionProvider([](ProviderRef&) {
  return std::make_shared<ManichinoSessionController>();
});

}  // namespace orv::ui

#pragma once

// The stylus's double tap (with the action chosen in the system settings) and squeeze (with
// its screen point), as calls on the channel "orv_metal_canvas/pencil" turned into calls of
// the editor's listeners. No platform here sends them; the listeners are kept all the same.

#include <QPointF>
#include <cstdint>
#include <functional>
#include <optional>

#include "orv_metal_canvas/src/binary_messenger.h"
#include "platform/src/json/json_fwd.h"

namespace orv::metal {

inline constexpr const char* kPencilChannel = "orv_metal_canvas/pencil";

enum class PencilTapPreference { ignore, switchEraser, switchPrevious, showColorPalette, other };

class ApplePencilDoubleTap {
 public:
  using Id = std::uint64_t;
  using TapListener = std::function<void(PencilTapPreference)>;
  using SqueezeListener = std::function<void(std::optional<QPointF>)>;

  // Each add is one registration, also of the same function; remove takes away one.
  static Id addListener(TapListener listener);
  static Id addSqueezeListener(SqueezeListener listener);
  static void removeListener(Id id);
  static void removeSqueezeListener(Id id);
  static bool handlerInstalled();

  // One call from the native side; always answered with null.
  static Json handleCall(const MethodCall& call);
  static PencilTapPreference parseAction(const Json& action);
};

}  // namespace orv::metal

#pragma once

// One undoable edit as data: a kind, the one layer it changes (when it changes exactly
// one) and a payload. Held by the undo history, written one per line into the command
// log and applied either way by the command executor.

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_kind.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// A present value of the wrong JSON type in a command or its payload. Decoders of
// untrusted text catch it and treat the whole input as unreadable.
class CommandTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CanvasCommand {
 public:
  // The payload must be a JSON object; it is shared, not copied.
  CanvasCommand(CanvasCommandKind kind, std::optional<QString> layerId, std::shared_ptr<Json> p);
  CanvasCommand(CanvasCommandKind kind, std::optional<QString> layerId, Json p);

  CanvasCommandKind kind() const { return kind_; }
  // The kind's stored name.
  std::string_view t() const { return kindName(kind_); }
  const std::optional<QString>& layerId() const { return layerId_; }
  const Json& p() const { return *p_; }
  // The payload to complete in place once an image's blob is written (a record's or raster
  // side's pending token becomes a file reference); nothing else changes it.
  Json& payloadForBlobBinding() const { return *p_; }

  // {"t", "layerId" (only when set), "p"}; the payload is the command's own map.
  Json toJson() const;
  // toJson as compact text, written without copying the payload; JsonEncodeError when
  // a number in it is not finite.
  std::string toJsonText() const;
  // Nothing for a missing or unknown kind and for a payload that is not an object;
  // CommandTypeError when "t" or "layerId" is present but not a string. The payload's
  // content is not checked here.
  static std::optional<CanvasCommand> fromJson(const Json& value);
  // As above, taking the payload over instead of copying it.
  static std::optional<CanvasCommand> fromJson(Json&& value);

 private:
  CanvasCommandKind kind_;
  std::optional<QString> layerId_;
  std::shared_ptr<Json> p_;
};

// History and log compare commands by identity, so they are shared, never copied.
using CanvasCommandPtr = std::shared_ptr<const CanvasCommand>;

}  // namespace orv::ui

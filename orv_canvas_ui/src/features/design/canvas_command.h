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

#include "platform/src/json.h"

namespace orv::ui {

// A present value of the wrong JSON type in a command or its payload. Decoders of
// untrusted text catch it and treat the whole input as unreadable.
class CommandTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CanvasCommand {
 public:
  // The fifteen kinds, in the order the reader accepts them.
  static constexpr std::string_view kinds[] = {
      "stroke.add",      "text.add",    "text.replace", "layer.move",   "image.flip",
      "image.transform", "image.add",   "image.remove", "image.raster", "layer.list",
      "layer.content",   "layer.props", "image.geom",   "doc.active",   "layer.batch"};

  // The payload must be a JSON object; it is shared, not copied.
  CanvasCommand(std::string t, std::optional<QString> layerId, std::shared_ptr<Json> p);
  CanvasCommand(std::string t, std::optional<QString> layerId, Json p);

  const std::string& t() const { return t_; }
  const std::optional<QString>& layerId() const { return layerId_; }
  // Image records and raster sides inside it are completed in place once their blob is
  // written (their pending token becomes a file reference); nothing else changes it.
  Json& p() const { return *p_; }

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

  static bool isKnownKind(std::string_view t);

 private:
  std::string t_;
  std::optional<QString> layerId_;
  std::shared_ptr<Json> p_;
};

// History and log compare commands by identity, so they are shared, never copied.
using CanvasCommandPtr = std::shared_ptr<const CanvasCommand>;

}  // namespace orv::ui

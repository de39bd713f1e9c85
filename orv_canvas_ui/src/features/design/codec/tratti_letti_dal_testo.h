#pragma once

// Reads the stroke arrays of a project text straight into strokes, without a JSON node
// per number: the layers' arrays (and their masks') are taken out of the text and left
// as placeholders, so the rest is small enough for the JSON reader. The strokes read the
// same as the document decode reads them from the JSON tree.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/in_uso_sul_thread.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class TrattiLettiDalTesto {
 public:
  // Nothing when the text is not what a saved project looks like there or holds a
  // stroke the decode would refuse: the caller then reads the whole text as JSON.
  static std::optional<TrattiLettiDalTesto> leggi(std::string_view text);

  // The text with each array replaced by its placeholder string.
  const std::string& resto() const { return resto_; }
  // The strokes of the array that `value` stands for, or nothing when it is not one of
  // this text's placeholders.
  const std::vector<DrawStrokePtr>* arrayOf(const Json& value) const;

  // While an InUso lives, the layer decode takes the arrays of the set it is made with for their
  // placeholders.
  using InUso = InUsoSulThread<TrattiLettiDalTesto>;
  // The set in use on this thread, if any.
  static const TrattiLettiDalTesto* inUso() { return InUso::corrente(); }

 private:
  class Lettore;
  std::string resto_;
  std::string prefix_;
  std::vector<std::vector<DrawStrokePtr>> arrays_;
};

}  // namespace orv::ui

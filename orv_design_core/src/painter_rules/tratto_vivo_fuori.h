#pragma once

// Tells the editor when the stroke being drawn has left the part of the sheet that the GPU
// canvas covers, so the painter can draw the escaped live stroke itself. Made once per
// editor with a source that answers the current live stroke.

#include <QRectF>
#include <cstddef>
#include <functional>
#include <utility>

#include "orv_design_core/src/model/draw_stroke.h"
#include "platform/src/base/change_notifier.h"

namespace orv {

class TrattoVivoFuori : public ChangeNotifier {
 public:
  using Sorgente = std::function<DrawStrokePtr()>;

  explicit TrattoVivoFuori(Sorgente sorgente) : sorgente_(std::move(sorgente)) {}

  // Checks the points added since the last call against the rectangle the GPU canvas
  // covers; once a point of the live stroke fell outside, every call notifies.
  void dopoLaMossa(const QRectF& coperto);
  // The live stroke once it has left the rectangle and while it is still the live stroke.
  DrawStrokePtr value() const;

 private:
  Sorgente sorgente_;
  // Held, not just compared, so a new stroke can never be taken for the old one.
  DrawStrokePtr ultimo_;
  std::size_t controllati_ = 0;
  bool fuori_ = false;
};

}  // namespace orv

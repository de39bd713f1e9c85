#pragma once

// Where the ink of a live stroke can have changed between two paints: the stroke as the
// last paint drew it and as it is now. A frame then paints again only those boxes.

#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/stamp_brush.h"
#include "orv_design_core/src/canvas/canvas_render_stamps.h"
#include "orv_design_core/src/model/draw_stroke.h"

namespace orv {

// The stamp sites the last change of one live stroke laid out, taken again by the next:
// between two paints its stroke before stays the one painted, and from the next paint on it
// is the one the last change had as its stroke now. Sites are taken again only for a stroke
// with the same points, drawn alike, with the same brush. A symmetry's copies each need one.
class LiveInkSites {
 public:
  // The sites of `before` and of `now` with `brush`, kept or laid out now; these two are
  // kept for the next call, and stand until then.
  struct Both {
    const std::vector<StampSite>& before;
    const std::vector<StampSite>& now;
  };
  Both of(const DrawStroke& before, const DrawStroke& now, const StampBrushPtr& brush);

 private:
  struct Laid;
  std::shared_ptr<const Laid> before_;
  std::shared_ptr<const Laid> now_;
};

// Where the stamps of wet paint take the colour they pick up: from the ink laid so far,
// so that each stamp depends on those before it, or from a picture that stands while the
// stroke is drawn, so that each stamp depends on its own place alone.
enum class WetPickUp { asItGoes, fromAFixedPicture };

// The scene boxes, under `anni` years of skin, outside which the live stroke `now` draws
// what `before` drew: around the pieces of either whose ink differs (needle hits, stamps,
// pieces of the pen's curve, of the eraser's path), each box holding all the reach of those
// pieces (size jitter, scatter, blur, width, turns); empty when nothing changed, as for a
// smudge, which draws nothing until it lies among its layer's strokes. None when that
// cannot be told from the two strokes: another brush or setting, a kind drawn from more
// than its points (bucket, measurement, wet stamps picked up as they go).
// `sites`, when given, keeps the stamp sites from one call to the next.
std::optional<std::vector<QRectF>> liveInkChange(const DrawStroke& before, const DrawStroke& now, double anni,
                                                 LiveInkSites* sites = nullptr,
                                                 WetPickUp wet = WetPickUp::asItGoes);

}  // namespace orv

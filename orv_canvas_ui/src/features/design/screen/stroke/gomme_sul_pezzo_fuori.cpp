#include "orv_canvas_ui/src/features/design/screen/stroke/gomme_sul_pezzo_fuori.h"

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_design_core/src/model/pezzi_fuori_dal_foglio.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::vector<QRectF> inkTargets(const std::vector<DrawStrokePtr>& strokes, bool onlyEscaping) {
  std::vector<QRectF> out;
  for (const DrawStrokePtr& s : strokes) {
    if (!s || s->isEraser || (onlyEscaping && !s->escapesSheet)) continue;
    const double grow = s->width * s->widthScale;
    out.push_back(limitiDeiPunti(s->points).adjusted(-grow, -grow, grow, grow));
  }
  return out;
}

std::vector<StrokePoint> moved(const std::vector<StrokePoint>& points, QPointF shift) {
  std::vector<StrokePoint> out;
  out.reserve(points.size());
  for (const StrokePoint& p : points) out.push_back(p.spostato(p.position() + shift));
  return out;
}

bool overlapsAny(const QRectF& box, const std::vector<QRectF>& targets) {
  for (const QRectF& t : targets) {
    // Closed rectangles: a piece that only touches ink still reaches it.
    if (box.left() <= t.right() && t.left() <= box.right() && box.top() <= t.bottom() &&
        t.top() <= box.bottom())
      return true;
  }
  return false;
}

}  // namespace

std::vector<DrawStrokePtr> pezziDiGommaSulPezzoFuori(const std::vector<DrawStrokePtr>& segments,
                                                     const std::vector<DrawStrokePtr>& bersaglio,
                                                     const QRectF& sheet, QPointF shift,
                                                     VersoDellaGomma verso) {
  const bool fromSheet = verso == VersoDellaGomma::dalFoglioAlGrigio;
  const std::vector<QRectF> targets = inkTargets(bersaglio, !fromSheet);
  std::vector<DrawStrokePtr> out;
  if (targets.empty()) return out;
  for (const DrawStrokePtr& stroke : segments) {
    if (!stroke || !stroke->isEraser) continue;
    const std::vector<StrokePoint> source = fromSheet ? stroke->points.vec() : moved(stroke->points, shift);
    for (const std::vector<StrokePoint>& cut : pezziFuoriDalFoglio(source, sheet)) {
      const std::vector<StrokePoint> piece = fromSheet ? moved(cut, shift) : cut;
      const double grow = stroke->widthScale * stroke->width / 2 + 1;
      if (!overlapsAny(limitiDeiPunti(piece).adjusted(-grow, -grow, grow, grow), targets)) continue;
      DrawStrokePtr copy = stroke->copyWith({.points = piece});
      copy->vivo = nullptr;
      copy->escapesSheet = !fromSheet;
      out.push_back(std::move(copy));
    }
  }
  return out;
}

// The sheets' placement in the workspace comes from the GPU document; without it there is
// no free canvas beside the mother sheet to carry ink onto.
std::optional<GommeSulPezzoFuori> DesignScreenGommeFuori::_gommaDelFoglioSulGrigio(
    const std::vector<DrawStrokePtr>& segments) {
  if (segments.empty() || !DesignScreenMetalDocSync(s_)._metalDocumentMode()) return std::nullopt;
  return std::nullopt;
}

std::optional<GommeSulPezzoFuori> DesignScreenGommeFuori::_gommaDelGrigioSulPezzoFuori(
    const std::vector<DrawStrokePtr>& segments) {
  if (segments.empty() || !DesignScreenMetalDocSync(s_)._metalDocumentMode()) return std::nullopt;
  return std::nullopt;
}

CanvasCommandPtr DesignScreenGommeFuori::_comandoGommeSulPezzoFuori(const GommeSulPezzoFuori& record) {
  const QString layerId = record.livello ? record.livello->id : QString();
  return CanvasCommands::strokeAdd(record.foglio, layerId, false, std::nullopt, record.gomme);
}

void DesignScreenGommeFuori::_dopoLeGommeSulPezzoFuori(const GommeSulPezzoFuori& record) {
  if (!record.livello) return;
  if (record.foglio == DesignScreenTypedHistory(s_)._historySheetIndex()) {
    DesignScreenRaster(s_)._invalidateLayerCache(record.livello->id, true);
  } else {
    DesignScreenFogliPassivi(s_)._ridipingiIFogliPassivi();
  }
}

void DesignScreenGommeFuori::_rimettiGommeSulPezzoFuori(const GommeSulPezzoFuori& record) {
  if (!record.livello) return;
  for (const DrawStrokePtr& s : record.gomme) {
    DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(*s);
    copy->escapesSheet = s->escapesSheet;
    record.livello->strokes.push_back(std::move(copy));
  }
  _dopoLeGommeSulPezzoFuori(record);
}

void DesignScreenGommeFuori::_togliGommeDalPezzoFuori(const GommeSulPezzoFuori& record) {
  if (!record.livello) return;
  std::vector<DrawStrokePtr>& strokes = record.livello->strokes;
  for (size_t i = 0; i < record.gomme.size() && !strokes.empty(); ++i) strokes.pop_back();
  _dopoLeGommeSulPezzoFuori(record);
}

}  // namespace orv::ui

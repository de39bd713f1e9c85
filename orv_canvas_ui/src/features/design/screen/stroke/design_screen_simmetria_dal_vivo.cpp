#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simmetria_dal_vivo.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

DrawStrokePtr probeAt(QPointF centre) {
  auto probe = std::make_shared<DrawStroke>();
  probe->points.emplace_back(centre);
  probe->points.emplace_back(centre + QPointF(10, 0));
  probe->points.emplace_back(centre + QPointF(0, 10));
  probe->color = 0xff000000;
  probe->width = 1;
  return probe;
}

}  // namespace

std::vector<GpuAffine> specchiNativiDellaSimmetria(
    QPointF centre, const std::function<std::vector<DrawStrokePtr>(const DrawStrokePtr&)>& variants,
    const std::function<QPointF(QPointF)>& toNative) {
  const DrawStrokePtr probe = probeAt(centre);
  const std::vector<DrawStrokePtr> copies = variants(probe);
  if (copies.size() < 2) return {};
  const QPointF p0 = toNative(probe->points[0].position());
  const QPointF u = toNative(probe->points[1].position()) - p0;
  const QPointF v = toNative(probe->points[2].position()) - p0;
  const double det = u.x() * v.y() - v.x() * u.y();
  if (det == 0 || std::abs(det) < 1e-9) return {};
  std::vector<GpuAffine> out;
  for (std::size_t i = 1; i < copies.size(); ++i) {
    if (copies[i]->points.size() != 3) return {};
    const QPointF q0 = toNative(copies[i]->points[0].position());
    const QPointF q1 = toNative(copies[i]->points[1].position()) - q0;
    const QPointF q2 = toNative(copies[i]->points[2].position()) - q0;
    GpuAffine m;
    m.a = (q1.x() * v.y() - q2.x() * u.y()) / det;
    m.b = (q1.y() * v.y() - q2.y() * u.y()) / det;
    m.c = (q2.x() * u.x() - q1.x() * v.x()) / det;
    m.d = (q2.y() * u.x() - q1.y() * v.x()) / det;
    m.tx = q0.x() - (m.a * p0.x() + m.c * p0.y());
    m.ty = q0.y() - (m.b * p0.x() + m.d * p0.y());
    out.push_back(m);
  }
  return out;
}

bool DesignScreenSimmetriaDalVivo::_simmetriaDalVivoPossibile(
    const metal::MetalCanvasController& controller) const {
  if (!metal::MetalCanvasController::nativoInterno() || controller.disegnaConMetal()) return false;
  if (!DesignScreenMetalDocSync(s_)._metalDocumentMode()) return false;
  const DesignScreenStroke stroke(s_);
  if (!stroke._appliesSymmetryOnCommit() || !stroke._symmetryConfig()) return false;
  const CanvasStateAccessors a(s_);
  if (a._tool() == DrawTool::eraser) return false;
  if (!stroke._toolUsesPenInk()) return true;
  const QString brush = DesignScreenSettingsBrushes(s_)._penStrokeBrushId();
  return brush != QLatin1String("stamp.secchiello") && brush != QLatin1String("stamp.sfumino");
}

void DesignScreenSimmetriaDalVivo::_metalIniziaTrattoConSpecchi(metal::MetalCanvasController& controller) {
  const metal::MetalCanvasGeometryPtr geometry = s_._metalGeometry;
  const std::function<QPointF(const QPointF&)> toNative = [geometry](const QPointF& scene) {
    const metal::MetalPointerSample native =
        geometry->sampleFromLogicalScalars(logicoDellaTela(*geometry, scene));
    return QPointF(native.x, native.y);
  };
  std::vector<GpuAffine> mirrors;
  if (_simmetriaDalVivoPossibile(controller)) {
    DesignScreenState* state = &s_;
    mirrors = specchiNativiDellaSimmetria(
        DesignScreenStroke(s_)._symmetryCenterScene(),
        [state](const DrawStrokePtr& probe) {
          return DesignScreenStroke(*state)._strokeCommitVariants(probe);
        },
        toNative);
  }
  s_._metalLiveMirrors = !mirrors.empty();
  const std::optional<ZonaScelta> zone = s_._zonaDellaSelezione.value();
  if (mirrors.empty() && !zone) {
    controller.beginStroke();
    return;
  }
  Json arguments = Json::object();
  if (!mirrors.empty()) {
    Json numbers = Json::array();
    for (const GpuAffine& m : mirrors) {
      for (const double n : {m.a, m.b, m.c, m.d, m.tx, m.ty}) numbers.push_back(n);
    }
    arguments["specchi"] = std::move(numbers);
  }
  if (zone) {
    const QPointF unit = toNative(QPointF(1, 0)) - toNative(QPointF(0, 0));
    const ZonaScelta native = zone->mappata(toNative, std::hypot(unit.x(), unit.y()));
    Json numbers = Json::array();
    for (const float n : native.aNumeri()) numbers.push_back(n);
    arguments["zona"] = std::move(numbers);
  }
  controller.invokeCanvasMapCommand("beginStroke", std::move(arguments));
}

}  // namespace orv::ui

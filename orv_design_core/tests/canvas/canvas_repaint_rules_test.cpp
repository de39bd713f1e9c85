#include <gtest/gtest.h>

#include <functional>

#include "orv_design_core/src/canvas/canvas_render_engine.h"

namespace orv {
namespace {

// Which painters a changed field repaints: shared fields repaint both sides of a chrome
// split, chrome fields the chrome painter, document fields the document painter, and
// layer fields compared by both rule sets repaint either side.
enum class Side { none, shared, chrome, document, both };

// Everything a painter is built from, so a case can change any part of it.
struct Record {
  int active = 0;
  quint32 background = 0xFFFFFFFF;
  std::vector<DesignLayerPtr> layers;
  double pxPerCm = 37.8;
  DesignCanvasPainterInputs in;

  DesignCanvasPainter make() const { return DesignCanvasPainter(active, background, layers, pxPerCm, in); }
};

DrawStrokePtr sharedStrokeOf(std::vector<QPointF> points) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : points) s->points.emplace_back(p);
  return s;
}

Record baseRecord() {
  Record r;
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes = {sharedStrokeOf({{1, 1}, {2, 2}, {3, 3}})};
  layer->machineStrokes = {std::make_shared<MachineStroke>(
      std::vector<MachineDot>{MachineDot{QPointF(4, 4), 2}, MachineDot{QPointF(5, 5), 2}}, 0xFF101010)};
  auto text = std::make_shared<TextElement>();
  text->text = QStringLiteral("abc");
  text->linePoints = {QPointF(0, 0), QPointF(10, 0)};
  layer->texts = {text};
  auto image = std::make_shared<ImageElement>();
  image->size = QSizeF(10, 10);
  layer->images = {image};
  r.layers = {layer};
  r.in.repaint = std::make_shared<ChangeNotifier>();
  r.in.testiInModifica = std::make_shared<std::set<QString>>(std::set<QString>{QStringLiteral("t1")});
  r.in.layerRasterPendingIds = std::make_shared<std::set<QString>>(std::set<QString>{layer->id});
  r.in.selectionContourPreview = std::vector<QPointF>{{0, 0}, {5, 5}, {9, 9}};
  return r;
}

// A copy of the first layer with new element objects, changed by edit.
void editLayer(Record& r, const std::function<void(DesignLayer&)>& edit) {
  auto layer = std::make_shared<DesignLayer>(*r.layers[0]);
  for (auto& s : layer->strokes) s = std::make_shared<DrawStroke>(*s);
  for (auto& m : layer->machineStrokes) m = std::make_shared<MachineStroke>(*m);
  for (auto& t : layer->texts) t = std::make_shared<TextElement>(*t);
  for (auto& i : layer->images) i = std::make_shared<ImageElement>(*i);
  edit(*layer);
  r.layers[0] = layer;
}

std::function<void(Record&)> onLayer(std::function<void(DesignLayer&)> edit) {
  return [edit](Record& r) { editLayer(r, edit); };
}
std::function<void(Record&)> onStroke(std::function<void(DrawStroke&)> edit) {
  return onLayer([edit](DesignLayer& l) { edit(*l.strokes[0]); });
}
std::function<void(Record&)> onMachine(std::function<void(MachineStroke&)> edit) {
  return onLayer([edit](DesignLayer& l) { edit(*l.machineStrokes[0]); });
}
std::function<void(Record&)> onText(std::function<void(TextElement&)> edit) {
  return onLayer([edit](DesignLayer& l) { edit(*l.texts[0]); });
}
std::function<void(Record&)> onImage(std::function<void(ImageElement&)> edit) {
  return onLayer([edit](DesignLayer& l) { edit(*l.images[0]); });
}
std::function<void(Record&)> onInputs(std::function<void(DesignCanvasPainterInputs&)> edit) {
  return [edit](Record& r) { edit(r.in); };
}

struct Case {
  const char* name;
  std::function<void(Record&)> edit;
  Side side;
  // Applied to both the old and the new record before the edit.
  std::function<void(Record&)> setup = {};
};

QImage pixels(quint32 argb) {
  QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
  image.fill(argb);
  return image;
}

std::vector<Case> ruleCases() {
  using In = DesignCanvasPainterInputs;
  auto withEditMode = onInputs([](In& in) { in.symmetryEditMode = true; });
  auto escaped = std::make_shared<DrawStroke>();
  auto watch = std::make_shared<TrattoVivoFuori>([escaped] { return escaped; });
  escaped->points.emplace_back(QPointF(50, 50));
  auto sameWatch = std::make_shared<TrattoVivoFuori>([] { return DrawStrokePtr(); });
  auto scale = std::make_shared<ScalaDelloSchermo>();
  return {
      {"same inputs", [](Record&) {}, Side::none},
      // Shared rules.
      {"metalOwnsInkDisplay", onInputs([](In& in) { in.metalOwnsInkDisplay = true; }), Side::shared},
      {"metalOwnsDocument", onInputs([](In& in) { in.metalOwnsDocument = true; }), Side::shared},
      {"scritteSulMotore", onInputs([](In& in) { in.scritteSulMotore = true; }), Side::shared},
      {"finestraGpu", onInputs([](In& in) { in.finestraGpu = QRectF(0, 0, 9, 9); }), Side::shared},
      {"finestraGpuEpoca", onInputs([](In& in) { in.finestraGpuEpoca = 1; }), Side::shared},
      {"selezioneSullaGpu", onInputs([](In& in) { in.selezioneSullaGpu = true; }), Side::shared},
      {"soloFuoriDalFoglio", onInputs([](In& in) { in.soloFuoriDalFoglio = true; }), Side::shared},
      {"posaDalVivo", onInputs([](In& in) { in.posaDalVivo = std::array<double, 16>{1}; }), Side::shared},
      {"posaDalVivoDa", onInputs([](In& in) { in.posaDalVivoDa = QRectF(1, 1, 2, 2); }), Side::shared},
      {"pixelPreview another object",
       onInputs([](In& in) { in.pixelPreview = std::make_shared<ImagePixelPreview>(); }), Side::shared},
      {"paintOnlyLayerIndex", onInputs([](In& in) { in.paintOnlyLayerIndex = 0; }), Side::shared},
      {"pxPerCm exactly", [](Record& r) { r.pxPerCm += 1e-9; }, Side::shared},
      {"isLightBackground", onInputs([](In& in) { in.isLightBackground = true; }), Side::shared},
      {"selectedImageId", onInputs([](In& in) { in.selectedImageId = QStringLiteral("img"); }), Side::shared},
      {"warpPreviewQuad",
       onInputs([](In& in) { in.warpPreviewQuad = ImageWarpQuad::fromRect(QRectF(0, 0, 8, 8)); }),
       Side::shared},
      {"warpPreviewImageId", onInputs([](In& in) { in.warpPreviewImageId = QStringLiteral("img"); }),
       Side::shared},
      {"warpPreviewGriglia", onInputs([](In& in) {
         in.warpPreviewGriglia = GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 8, 8));
       }),
       Side::shared},
      {"cerchioModella", onInputs([](In& in) {
         in.cerchioModella = CerchioModella{QPointF(3, 3), 5};
       }),
       Side::shared},
      {"selectionTransformEpoch with a repaint notifier",
       onInputs([](In& in) { in.selectionTransformEpoch = 1; }), Side::none},
      {"selectionTransformEpoch without a repaint notifier",
       onInputs([](In& in) { in.selectionTransformEpoch = 1; }), Side::shared,
       onInputs([](In& in) { in.repaint.reset(); })},
      {"a live stroke, even the same one", [](Record&) {}, Side::shared,
       [s = sharedStrokeOf({{0, 0}})](Record& r) { r.in.activeStroke = s; }},
      // Chrome rules.
      {"trattoVivoFuori another object", onInputs([watch](In& in) { in.trattoVivoFuori = watch; }),
       Side::chrome},
      {"trattoVivoFuori holding no stroke", [](Record&) {}, Side::none,
       onInputs([sameWatch](In& in) { in.trattoVivoFuori = sameWatch; })},
      {"trattoVivoFuori holding an escaped stroke", [](Record&) {}, Side::chrome,
       [watch](Record& r) {
         r.in.trattoVivoFuori = watch;
         watch->dopoLaMossa(QRectF(0, 0, 10, 10));
       }},
      {"contour length", onInputs([](In& in) {
         in.selectionContourPreview->push_back({1, 1});
       }),
       Side::chrome},
      {"contour absent", onInputs([](In& in) { in.selectionContourPreview.reset(); }), Side::chrome},
      {"contour last point", onInputs([](In& in) {
         in.selectionContourPreview->back() = {8, 9};
       }),
       Side::chrome},
      {"contour middle point", onInputs([](In& in) {
         (*in.selectionContourPreview)[1] = {6, 6};
       }),
       Side::none},
      {"selectionUniform", onInputs([](In& in) { in.selectionUniform = true; }), Side::chrome},
      {"meshDeformGrid", onInputs([](In& in) { in.meshDeformGrid = true; }), Side::chrome},
      {"hideFixedCmLabel", onInputs([](In& in) { in.hideFixedCmLabel = true; }), Side::chrome},
      {"rotationHudLabel", onInputs([](In& in) { in.rotationHudLabel = QStringLiteral("12°"); }),
       Side::chrome},
      {"rotationHudScenePoint", onInputs([](In& in) { in.rotationHudScenePoint = QPointF(1, 1); }),
       Side::chrome},
      {"selectionMarquee", onInputs([](In& in) { in.selectionMarquee = QRectF(0, 0, 5, 5); }), Side::chrome},
      {"selectionMarquee moved", onInputs([](In& in) { in.selectionMarquee = QRectF(1, 0, 5, 5); }),
       Side::chrome, onInputs([](In& in) { in.selectionMarquee = QRectF(0, 0, 5, 5); })},
      {"selectedLayerBounds", onInputs([](In& in) { in.selectedLayerBounds = QRectF(0, 0, 5, 5); }),
       Side::chrome},
      {"selectedLayerRotation by 0.006", onInputs([](In& in) { in.selectedLayerRotation = 0.006; }),
       Side::chrome},
      {"selectedLayerRotation by 0.004", onInputs([](In& in) { in.selectedLayerRotation = 0.004; }),
       Side::none},
      {"hideImageSelectionHandles", onInputs([](In& in) { in.hideImageSelectionHandles = true; }),
       Side::chrome},
      {"a quick-shape preview, even unchanged", [](Record&) {}, Side::chrome,
       onInputs([](In& in) { in.quickShapePreview = QuickShapeGeometry{}; })},
      {"contourBlinkPhase by 0.02", onInputs([](In& in) { in.contourBlinkPhase = 0.02; }), Side::chrome},
      {"contourBlinkPhase by 0.005", onInputs([](In& in) { in.contourBlinkPhase = 0.005; }), Side::none},
      // Layer fields both rule sets compare.
      {"layer count", [](Record& r) { r.layers.push_back(std::make_shared<DesignLayer>()); }, Side::both},
      {"layer id", onLayer([](DesignLayer& l) { l.id = QStringLiteral("other"); }), Side::both},
      {"layer visibility", onLayer([](DesignLayer& l) { l.visible = false; }), Side::both},
      {"layer opacity by 2e-6", onLayer([](DesignLayer& l) { l.opacity -= 0.000002; }), Side::both},
      {"layer opacity by 5e-7", onLayer([](DesignLayer& l) { l.opacity -= 0.0000005; }), Side::none},
      {"image count", onLayer([](DesignLayer& l) { l.images.clear(); }), Side::both},
      {"image id", onImage([](ImageElement& i) { i.id = QStringLiteral("other"); }), Side::both},
      {"image position", onImage([](ImageElement& i) {
         i.position = {1e-9, 0};
       }),
       Side::both},
      {"image size", onImage([](ImageElement& i) {
         i.size = {10, 11};
       }),
       Side::both},
      {"image rotation", onImage([](ImageElement& i) { i.rotation = 1e-9; }), Side::both},
      {"image opacity by 2e-6", onImage([](ImageElement& i) { i.opacity -= 0.000002; }), Side::both},
      {"image blend", onImage([](ImageElement& i) { i.blendMode = ImageBlendMode::screen; }), Side::both},
      {"image flipX", onImage([](ImageElement& i) { i.flipX = true; }), Side::both},
      {"image flipY", onImage([](ImageElement& i) { i.flipY = true; }), Side::both},
      {"image lock", onImage([](ImageElement& i) { i.locked = true; }), Side::both},
      {"image pixels another object", onImage([](ImageElement& i) { i.image = pixels(0xFF000000); }),
       Side::both},
      // Document rules.
      {"testiInModifica size", onInputs([](In& in) { in.testiInModifica.reset(); }), Side::document},
      {"testiInModifica ids", onInputs([](In& in) {
         in.testiInModifica = std::make_shared<std::set<QString>>(std::set<QString>{QStringLiteral("t2")});
       }),
       Side::document},
      {"testiInModifica same ids in a new set", onInputs([](In& in) {
         in.testiInModifica = std::make_shared<std::set<QString>>(std::set<QString>{QStringLiteral("t1")});
       }),
       Side::none},
      {"preview override another image",
       onInputs([](In& in) { in.activeLayerRasterPreviewOverride = pixels(0xFF0000FF); }), Side::document},
      {"layerCacheVersion", onInputs([](In& in) { in.layerCacheVersion = 1; }), Side::document},
      {"layerRasterViewScale another holder", onInputs([scale](In& in) { in.layerRasterViewScale = scale; }),
       Side::document},
      {"liveTransformLayerIds another set",
       onInputs([](In& in) { in.liveTransformLayerIds = std::make_shared<std::set<QString>>(); }),
       Side::document},
      {"layerRasterPendingIds size", onInputs([](In& in) { in.layerRasterPendingIds.reset(); }),
       Side::document},
      {"layerRasterPendingIds another set of the same size",
       [](Record& r) {
         r.in.layerRasterPendingIds = std::make_shared<std::set<QString>>(*r.in.layerRasterPendingIds);
       },
       Side::document},
      {"layerRasterFirstBakeIds another set",
       onInputs([](In& in) { in.layerRasterFirstBakeIds = std::make_shared<std::set<QString>>(); }),
       Side::document},
      {"freshMachineStrokes length",
       onInputs([](In& in) { in.freshMachineStrokes = std::make_shared<std::vector<MachineStrokePtr>>(); }),
       Side::document},
      {"activeLayerIndex", [](Record& r) { r.active = 1; }, Side::document},
      {"backgroundColor", [](Record& r) { r.background = 0xFF000000; }, Side::document},
      {"skipBackgroundFill", onInputs([](In& in) { in.skipBackgroundFill = true; }), Side::document},
      {"flatStampLayerPaint", onInputs([](In& in) { in.flatStampLayerPaint = true; }), Side::document},
      {"rasterBakeUsesRealStamps", onInputs([](In& in) { in.rasterBakeUsesRealStamps = true; }),
       Side::document},
      {"stampInkFlatCompositing", onInputs([](In& in) { in.stampInkFlatCompositing = true; }),
       Side::document},
      {"canvasPaperGrain exactly", onInputs([](In& in) { in.canvasPaperGrain = 1e-9; }), Side::document},
      {"showGrid", onInputs([](In& in) { in.showGrid = true; }), Side::document},
      {"symmetryVertical", onInputs([](In& in) { in.symmetryVertical = true; }), Side::document},
      {"symmetryHorizontal", onInputs([](In& in) { in.symmetryHorizontal = true; }), Side::document},
      {"symmetryAxes", onInputs([](In& in) { in.symmetryAxes = 6; }), Side::document},
      {"symmetryEditMode", onInputs([](In& in) { in.symmetryEditMode = true; }), Side::document},
      {"symmetryAngle by 0.002", onInputs([](In& in) { in.symmetryAngle = 0.002; }), Side::document},
      {"symmetryAngle by 0.0005", onInputs([](In& in) { in.symmetryAngle = 0.0005; }), Side::none},
      {"symmetryCenter", onInputs([](In& in) { in.symmetryCenter = QPointF(3, 3); }), Side::document},
      {"liveInkSymmetry given", onInputs([](In& in) { in.liveInkSymmetry = CanvasSymmetryConfig{}; }),
       Side::document},
      {"liveInkSymmetry changed while given", onInputs([](In& in) { in.liveInkSymmetry->axes = 4; }),
       Side::none, onInputs([](In& in) { in.liveInkSymmetry = CanvasSymmetryConfig{}; })},
      {"symmetryViewScale by 0.002 with nothing selected",
       onInputs([](In& in) { in.symmetryViewScale = 1.002; }), Side::none},
      {"symmetryViewScale by 0.002 while editing symmetry",
       onInputs([](In& in) { in.symmetryViewScale = 1.002; }), Side::document, withEditMode},
      {"symmetryViewScale by 0.0005 while editing symmetry",
       onInputs([](In& in) { in.symmetryViewScale = 1.0005; }), Side::none, withEditMode},
      {"symmetryViewScale by 0.002 with an image selected",
       onInputs([](In& in) { in.symmetryViewScale = 1.002; }), Side::document,
       onInputs([](In& in) { in.selectedImageId = QStringLiteral("img"); })},
      {"symmetryViewScale by 0.002 with layer bounds selected",
       onInputs([](In& in) { in.symmetryViewScale = 1.002; }), Side::document,
       onInputs([](In& in) { in.selectedLayerBounds = QRectF(0, 0, 4, 4); })},
      {"wetMixSampler another object",
       onInputs([](In& in) { in.wetMixSampler = CanvasWetMixSampler::fromImage(pixels(0xFFFFFFFF)); }),
       Side::document},
      {"wetStrokeFlow another object",
       onInputs([](In& in) { in.wetStrokeFlow = std::make_shared<WetStrokeFlowBuffer>(); }), Side::document},
      {"wetMixFallbackColor", onInputs([](In& in) { in.wetMixFallbackColor = 0xFF00FF00; }), Side::document},
      {"excludeReferenceContent", onInputs([](In& in) { in.excludeReferenceContent = true; }),
       Side::document},
      {"excludeMeasureContent", onInputs([](In& in) { in.excludeMeasureContent = true; }), Side::document},
      {"a live machine stroke, even the same one", [](Record&) {}, Side::document,
       [m = std::make_shared<MachineStroke>(std::vector<MachineDot>{}, 0xFF000000)](Record& r) {
         r.in.activeMachineStroke = m;
       }},
      {"layer blend", onLayer([](DesignLayer& l) { l.blendMode = ImageBlendMode::multiply; }),
       Side::document},
      {"layer alpha lock", onLayer([](DesignLayer& l) { l.alphaLock = true; }), Side::document},
      {"layer clipping mask", onLayer([](DesignLayer& l) { l.clippingMask = true; }), Side::document},
      {"layer group id", onLayer([](DesignLayer& l) { l.groupId = QStringLiteral("g"); }), Side::document},
      {"group opacity by 5e-7", onLayer([](DesignLayer& l) { l.opacitaGruppo -= 0.0000005; }),
       Side::document},
      {"group blend", onLayer([](DesignLayer& l) { l.fusioneGruppo = ImageBlendMode::screen; }),
       Side::document},
      {"stroke count", onLayer([](DesignLayer& l) {
         l.strokes.push_back(sharedStrokeOf({{0, 0}}));
       }),
       Side::document},
      {"machine stroke count", onLayer([](DesignLayer& l) { l.machineStrokes.clear(); }), Side::document},
      {"text count", onLayer([](DesignLayer& l) { l.texts.clear(); }), Side::document},
      {"stroke point count", onStroke([](DrawStroke& s) { s.points.emplace_back(QPointF(3, 3)); }),
       Side::document},
      {"stroke colour", onStroke([](DrawStroke& s) { s.color = 0xFFFF0000; }), Side::document},
      {"stroke width by 2e-6", onStroke([](DrawStroke& s) { s.width += 0.000002; }), Side::document},
      {"stroke width by 5e-7", onStroke([](DrawStroke& s) { s.width += 0.0000005; }), Side::none},
      {"stroke smoothness", onStroke([](DrawStroke& s) { s.smoothness += 0.1; }), Side::document},
      {"stroke width scale", onStroke([](DrawStroke& s) { s.widthScale = 2; }), Side::document},
      {"stroke opacity scale", onStroke([](DrawStroke& s) { s.opacityScale = 0.5; }), Side::document},
      {"stroke brush id", onStroke([](DrawStroke& s) { s.brushId = QStringLiteral("stamp.x"); }),
       Side::document},
      {"stroke wet mix", onStroke([](DrawStroke& s) { s.wetMix = 0.5; }), Side::document},
      {"stroke last point exactly",
       onStroke([](DrawStroke& s) { s.points.modifica().back() = StrokePoint(QPointF(3, 3 + 1e-9)); }),
       Side::document},
      {"stroke middle point", onStroke([](DrawStroke& s) { s.points.set(1, StrokePoint(QPointF(7, 7))); }),
       Side::none},
      {"machine dot count", onMachine([](MachineStroke& m) { m.dots.pop_back(); }), Side::document},
      {"machine ink", onMachine([](MachineStroke& m) { m.ink = 0xFFFF0000; }), Side::document},
      {"machine last dot", onMachine([](MachineStroke& m) {
         m.dots.back().position = {5, 6};
       }),
       Side::document},
      {"machine first dot", onMachine([](MachineStroke& m) {
         m.dots.front().position = {0, 0};
       }),
       Side::none},
      {"text id", onText([](TextElement& t) { t.id = QStringLiteral("other"); }), Side::document},
      {"text text", onText([](TextElement& t) { t.text = QStringLiteral("abd"); }), Side::document},
      {"text position", onText([](TextElement& t) {
         t.position = {1e-9, 0};
       }),
       Side::document},
      {"text font size", onText([](TextElement& t) { t.fontSize += 1e-9; }), Side::document},
      {"text colour", onText([](TextElement& t) { t.color = 0xFF00FF00; }), Side::document},
      {"text font family", onText([](TextElement& t) { t.fontFamily = QStringLiteral("Serif"); }),
       Side::document},
      {"text letter spacing", onText([](TextElement& t) { t.letterSpacing = 0.5; }), Side::document},
      {"text mode", onText([](TextElement& t) { t.mode = TextElementMode::circular; }), Side::document},
      {"text circular radius", onText([](TextElement& t) { t.circularRadius = 4; }), Side::document},
      {"text alignment", onText([](TextElement& t) { t.textAlign = TextAlign::center; }), Side::document},
      {"text line height", onText([](TextElement& t) { t.lineHeight += 1e-9; }), Side::document},
      {"text outline width", onText([](TextElement& t) { t.outlineWidth = 1; }), Side::document},
      {"text outline colour", onText([](TextElement& t) { t.outlineColor = 0xFFFF0000; }), Side::document},
      {"text line points", onText([](TextElement& t) {
         t.linePoints[1] = {10, 1};
       }),
       Side::document},
      {"text line point count", onText([](TextElement& t) { t.linePoints.pop_back(); }), Side::document},
      {"text rotated", onText([](TextElement& t) { t.rotation = 0.5; }), Side::none},
      {"text rewrapped", onText([](TextElement& t) { t.wrapWidth = 40; }), Side::none},
  };
}

bool expectedFor(Side side, bool split, bool chromePainter) {
  if (side == Side::none) return false;
  if (!split || side == Side::shared || side == Side::both) return true;
  return chromePainter ? side == Side::chrome : side == Side::document;
}

TEST(DesignCanvasPainterRepaint, EveryRuleRepaintsTheSideItBelongsTo) {
  struct Mode {
    const char* name;
    bool split;
    bool chromePainter;
  };
  const Mode modes[] = {{"one painter", false, false},
                        {"document painter of a split", true, false},
                        {"chrome painter of a split", true, true}};
  for (const Case& c : ruleCases()) {
    for (const Mode& mode : modes) {
      Record oldRecord = baseRecord();
      oldRecord.in.chromeSplit = mode.split;
      oldRecord.in.chromeOverlayOnly = mode.chromePainter;
      if (c.setup) c.setup(oldRecord);
      Record newRecord = oldRecord;
      c.edit(newRecord);
      const DesignCanvasPainter older = oldRecord.make();
      EXPECT_EQ(newRecord.make().shouldRepaint(older), expectedFor(c.side, mode.split, mode.chromePainter))
          << c.name << " / " << mode.name;
    }
  }
}

TEST(DesignCanvasPainterRepaint, SplitFlagsThemselvesRepaintBothPainters) {
  Record record = baseRecord();
  const DesignCanvasPainter older = record.make();
  record.in.chromeSplit = true;
  EXPECT_TRUE(record.make().shouldRepaint(older));
  record.in.chromeOverlayOnly = true;
  record.in.chromeSplit = false;
  EXPECT_TRUE(record.make().shouldRepaint(older));
  const DesignCanvasPainter same = record.make();
  EXPECT_FALSE(same.shouldRepaint(same));
}

TEST(DesignCanvasPainterRepaint, RepaintSourceMergesTheEscapeWatch) {
  Record record = baseRecord();
  EXPECT_EQ(record.make().repaintSource(), record.in.repaint);
  auto live = std::make_shared<DrawStroke>();
  live->points.emplace_back(QPointF(20, 20));
  auto watch = std::make_shared<TrattoVivoFuori>([live] { return live; });
  record.in.trattoVivoFuori = watch;
  const DesignCanvasPainter painter = record.make();
  ASSERT_TRUE(painter.repaintSource());
  int calls = 0;
  painter.repaintSource()->addListener([&] { ++calls; });
  record.in.repaint->notifyListeners();
  watch->dopoLaMossa(QRectF(0, 0, 10, 10));
  EXPECT_EQ(calls, 2);
  record.in.repaint.reset();
  EXPECT_TRUE(record.make().repaintSource());  // the watch alone
  record.in.trattoVivoFuori.reset();
  EXPECT_FALSE(record.make().repaintSource());
}

}  // namespace
}  // namespace orv

#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"

#include <map>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_foglio_alla_misura.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr QSizeF kTelaLiberaSenzaCornice(25600, 25600);

// What one engine canvas client was last told and last presented. It belongs to the client:
// a client made later starts afresh, as its engine canvas does.
struct StatoDellaTela {
  std::optional<std::optional<quint32>> carta;
  std::optional<RiferimentoGrana> grana;
  metal::MetalCanvasGeometryPtr presentata;
  std::optional<QString> foglioPresentato;
};

using Tele = std::map<std::weak_ptr<metal::MetalCanvasController>, StatoDellaTela, std::owner_less<>>;

Tele& tele() {
  static Tele t;
  return t;
}

StatoDellaTela* statoDi(const metal::MetalCanvasControllerPtr& controller, bool crea) {
  Tele& t = tele();
  std::erase_if(t, [](const auto& entry) { return entry.first.expired(); });
  if (!controller) return nullptr;
  const auto it = t.find(controller);
  if (it != t.end()) return &it->second;
  return crea ? &t[controller] : nullptr;
}

bool stessaGrana(const RiferimentoGrana& a, const RiferimentoGrana& b) {
  return a.k == b.k && a.ox == b.ox && a.oy == b.oy;
}

bool eUnaFinestra(const metal::MetalCanvasGeometryPtr& g) {
  return dynamic_cast<const FinestraGpu*>(g.get()) != nullptr;
}

}  // namespace

double DesignScreenFinestraGpu::_zoomDellaVista() const {
  return FinestraGpu::zoomDellaVista(s_._viewport().matrix());
}

metal::MetalCanvasGeometryPtr DesignScreenFinestraGpu::_geometriaGpu(QSizeF frame, QSizeF vista, double dpr) {
  _aggiornaFinestraPerLoZoom();
  if (_finestraGpuServe()) return _finestraPerLaVista(vista, dpr);
  QSizeF size = frame;
  if (_cornicePerLaGpu()) size = _rettangoloFoglioAttivo().size();
  const auto plain = std::make_shared<const metal::MetalCanvasGeometry>(size.width(), size.height(), dpr);
  const metal::MetalCanvasGeometryPtr current = s_._metalGeometry;
  if (!eUnaFinestra(current)) return metal::seguiMisura(current, plain);
  _finestraRitirata();
  return plain;
}

std::shared_ptr<const FinestraGpu> DesignScreenFinestraGpu::_finestraPerLaVista(QSizeF vista, double dpr) {
  const ViewMatrix& m = s_._viewport().matrix();
  const QRectF sheet = _rettangoloFoglioAttivo();
  const int active = s_._doc().activeSheetIndex();
  std::shared_ptr<const FinestraGpu> candidate =
      std::dynamic_pointer_cast<const FinestraGpu>(s_._metalGeometry);
  if (s_._gpuWindowSheetIdx != active) candidate.reset();
  const QRectF visible = FinestraGpu::rettangoloVisibile(sheet, vista, m);
  const double zoom = FinestraGpu::zoomDellaVista(m);
  if (candidate && candidate->copre(visible, zoom)) return candidate;
  std::shared_ptr<const FinestraGpu> window =
      FinestraGpu::make(FinestraGpu::conMargine(visible, sheet.size()), zoom, dpr);
  s_._gpuWindowSheetIdx = active;
  const QRectF r = window->rettangolo();
  DesignScreenTrace(s_)._zrTrace(
      QStringLiteral("finestra_gpu.posata"),
      Json{{"left", r.left()},
           {"top", r.top()},
           {"w", r.width()},
           {"h", r.height()},
           {"zoom", zoom},
           {"px", (QString::number(window->nativeWidth()) + 'x' + QString::number(window->nativeHeight()))
                      .toStdString()}});
  _finestraCambiata();
  return window;
}

void DesignScreenFinestraGpu::_finestraRitirata() {
  s_._gpuWindowSheetIdx = -1;
  ++s_._gpuWindowGeneration;
  _finestraCambiata();
}

void DesignScreenFinestraGpu::_finestraCambiata() {
  DesignScreenMetalDocSync(s_)._metalDocMarkAllDirty();
  DesignScreenState* state = &s_;
  dopoIlProssimoFotogramma(s_._frames(), [state, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenMetalPointer(*state)._rimettiConfigDelloStrumento();
  });
}

void DesignScreenFinestraGpu::_finestraPresentata(const QString& sheetId) {
  StatoDellaTela* tela = statoDi(s_._metalCanvas, true);
  if (!tela) return;
  tela->foglioPresentato = sheetId;
  if (tela->presentata != s_._metalGeometry) {
    tela->presentata = s_._metalGeometry;
    ++s_._gpuWindowGeneration;
  }
}

void DesignScreenFinestraGpu::_aggiornaFinestraPerLoZoom() {
  const bool may = finestraGpuDisponibile() && DesignScreenMetalDocSync(s_)._metalDocumentMode() &&
                   !CanvasStateAccessors(s_)._activeSheetIsFreeCanvas() && !_pixelInLavorazione();
  if (!may) {
    s_._gpuWindowNeeded = false;
    return;
  }
  const double z = _zoomDellaVista();
  s_._gpuWindowNeeded = s_._gpuWindowNeeded ? z > kZoomSenzaFinestra : z >= kZoomDellaFinestra;
}

bool DesignScreenFinestraGpu::_finestraGpuServe() const {
  return finestraGpuDisponibile() &&
         (CanvasStateAccessors(s_)._activeSheetIsFreeCanvas() || s_._gpuWindowNeeded);
}

bool DesignScreenFinestraGpu::_cornicePerLaGpu() const {
  const CanvasStateAccessors a(s_);
  if (a._onMannequinCanvas() || !finestraGpuDisponibile()) return false;
  const auto& sheets = s_._doc().sheets();
  if (!sheets || sheets->length() == 0) return false;
  const DesignCanvasSheetPtr sheet = a._activeCanvasSheet();
  return sheet && sheet->sceneOrigin && !sheet->freeCanvas;
}

QRectF DesignScreenFinestraGpu::_rettangoloFoglioAttivo() const {
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(s_)._activeCanvasSheet();
  if (sheet && sheet->freeCanvas)
    return QRectF(sheet->sceneOrigin.value_or(QPointF(0, 0)),
                  sheet->frameSize.value_or(kTelaLiberaSenzaCornice));
  return DesignScreenFogliPassivi(s_)._rettangoloDelFoglio(s_._doc().activeSheetIndex());
}

bool DesignScreenFinestraGpu::_pixelInLavorazione() const {
  return s_._fotoProSession.aperta || s_._pixelPreview->targetId().has_value() ||
         s_._imageWarpQuad.has_value() || !s_._metalDocLiveEditImages.isEmpty();
}

void DesignScreenFinestraGpu::_posaFinestraGpuSeServe() {
  _aggiornaFinestraPerLoZoom();
  if (_finestraGpuServe())
    s_._metalGeometry = _finestraPerLaVista(DesignScreenFoglioAllaMisura(s_)._schermoVero(),
                                            s_._metalGeometry->devicePixelRatio());
  _granaAlMotore();
}

void DesignScreenFinestraGpu::_seguiLaVistaConLaFinestra(QSizeF canvas, QSizeF vista, double dpr) {
  s_._metalGeometry = _geometriaGpu(canvas, vista, dpr);
  _granaAlMotore();
}

void DesignScreenFinestraGpu::_ritiraFinestraGpu() {
  _aggiornaFinestraPerLoZoom();
  const QSizeF canvas = s_._sheetPaintSize;
  if (eUnaFinestra(s_._metalGeometry) && !_finestraGpuServe() && canvas.width() >= 2 &&
      canvas.height() >= 2) {
    s_._gpuWindowSheetIdx = -1;
    ++s_._gpuWindowGeneration;
    s_._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(
        canvas.width(), canvas.height(), s_._metalGeometry->devicePixelRatio());
  }
  _granaAlMotore();
}

void DesignScreenFinestraGpu::_granaAlMotore() {
  const metal::MetalCanvasControllerPtr& controller = s_._metalCanvas;
  if (!finestraGpuDisponibile() || !controller || !controller->handle()) return;
  _cartaAlMotore(controller);
  const RiferimentoGrana grana = riferimentoGranaPer(*s_._metalGeometry);
  StatoDellaTela& tela = *statoDi(controller, true);
  if (tela.grana && stessaGrana(*tela.grana, grana)) return;
  // Remembered as it goes out: a refused call is not sent again until the value changes.
  tela.grana = grana;
  try {
    controller->invokeCanvasMapCommand("impostaGrana",
                                       Json{{"k", grana.k}, {"ox", grana.ox}, {"oy", grana.oy}});
  } catch (const std::exception& e) {
    Logger::instance().print(QStringLiteral("[grana] impostaGrana: ") + QString::fromUtf8(e.what()));
  }
}

void DesignScreenFinestraGpu::_cartaAlMotore(const metal::MetalCanvasControllerPtr& controller) {
  if (!controller || !controller->handle()) return;
  const bool free = CanvasStateAccessors(s_)._activeSheetIsFreeCanvas();
  const std::optional<quint32> carta = free ? std::nullopt : std::optional<quint32>(kCartaBianca);
  StatoDellaTela& tela = *statoDi(controller, true);
  if (tela.carta && *tela.carta == carta) return;
  tela.carta = carta;
  try {
    controller->invokeCanvasMapCommand("impostaCarta", Json{{"argb", carta ? Json(*carta) : Json(nullptr)}});
  } catch (const std::exception& e) {
    Logger::instance().print(QStringLiteral("[carta] impostaCarta: ") + QString::fromUtf8(e.what()));
  }
}

bool DesignScreenFinestraGpu::_foglioNuovoNonAncoraSullaGpu() const {
  const StatoDellaTela* tela = statoDi(s_._metalCanvas, false);
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(s_)._activeCanvasSheet();
  if (!s_._metalDocSheetChange || !tela || !tela->foglioPresentato || !sheet ||
      *tela->foglioPresentato == sheet->id)
    return false;
  const auto& zones = s_._doc().motherZoneSheetIndices;
  const auto editor = zones.find(WorkspaceMegaSection::editor);
  const bool motherZone = editor != zones.end() && editor->second == s_._doc().activeSheetIndex();
  return sheet->freeCanvas || sheet->sceneOrigin.has_value() || motherZone;
}

metal::MetalCanvasGeometryPtr DesignScreenFinestraGpu::_geometriaSulloSchermo() const {
  const StatoDellaTela* tela = statoDi(s_._metalCanvas, false);
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(s_)._activeCanvasSheet();
  if (tela && tela->presentata && sheet && tela->foglioPresentato == sheet->id &&
      (eUnaFinestra(tela->presentata) || eUnaFinestra(s_._metalGeometry)))
    return tela->presentata;
  return s_._metalGeometry;
}

std::shared_ptr<const FinestraGpu> DesignScreenFinestraGpu::_finestraSulloSchermo() const {
  return std::dynamic_pointer_cast<const FinestraGpu>(_geometriaSulloSchermo());
}

}  // namespace orv::ui

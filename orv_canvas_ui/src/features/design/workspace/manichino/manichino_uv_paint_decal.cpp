// The decal side of ManichinoUvPaintController: pictures baked onto the skin through the
// native UV paint session from the native view's projector, the preview of a candidate over
// the committed images, and the committed images kept in step with their zone layers.

#include <algorithm>
#include <map>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

std::vector<std::uint8_t> byteDelDecal(const QByteArray& bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A bake counts only when the session says its pass ended well.
bool _bakePassOk(const Json& reply) {
  if (!reply.is_object()) return false;
  const auto pass = reply.find("pass");
  if (pass == reply.end() || !pass->is_string()) return false;
  const std::string& testo = pass->get_ref<const std::string&>();
  return testo == "ok" || (testo.size() >= 3 && testo.compare(testo.size() - 3, 3, ">ok") == 0);
}

}  // namespace

QCoro::Task<bool> ManichinoUvPaintController::ensureBake() {
  const AliveToken vivo = vivo_.token();
  const bool aperta = co_await ensureSession();
  if (!vivo || !aperta) co_return false;
  if (magliaRegistrata_) co_return true;
  const std::optional<StencilMeshData> dati = co_await vistaNativa_.fetchMeshData();
  if (!vivo || !sessione_ || !dati) co_return false;
  co_return _registraMaglia(*dati);
}

void ManichinoUvPaintController::_bakeCommittedImages() {
  if (!sessione_) return;
  for (const ManichinoUvImage& immagine : immagini_) {
    if (!immagine.visible) continue;
    sessione_->bakeImage(byteDelDecal(immagine.bytes), immagine.projector,
                         std::clamp(immagine.opacity * immagine.layerOpacity, 0.0, 1.0));
  }
}

QCoro::Task<std::optional<std::vector<double>>> ManichinoUvPaintController::_rebakeStack(QByteArray bytes,
                                                                                         double opacity,
                                                                                         bool diagnostics) {
  const AliveToken vivo = vivo_.token();
  if (!sessione_) co_return std::nullopt;
  std::optional<std::vector<double>> proiettore = co_await vistaNativa_.getDecalProjector();
  if (!vivo || !sessione_ || !proiettore) co_return std::nullopt;
  sessione_->resetImages();
  _bakeCommittedImages();
  const Json risposta = sessione_->bakeImage(byteDelDecal(bytes), *proiettore, opacity, diagnostics);
  if (!_bakePassOk(risposta)) co_return std::nullopt;
  co_return proiettore;
}

QCoro::Task<bool> ManichinoUvPaintController::previewDecal(QByteArray bytes, double opacity) {
  const AliveToken vivo = vivo_.token();
  if (!co_await ensureBake() || !vivo) co_return false;
  const std::optional<std::vector<double>> proiettore = co_await _rebakeStack(std::move(bytes), opacity);
  co_return proiettore.has_value();
}

QCoro::Task<> ManichinoUvPaintController::resetPreview() {
  if (!sessione_) co_return;
  sessione_->resetImages();
  _bakeCommittedImages();
}

ManichinoUvImage& ManichinoUvPaintController::_aggiungiImmagine(QByteArray bytes,
                                                                std::vector<double> projector,
                                                                double opacity) {
  return immagini_.emplace_back(std::move(bytes), std::move(projector), opacity, std::nullopt, std::nullopt,
                                true, 1.0);
}

QCoro::Task<std::optional<ManichinoUvImage>> ManichinoUvPaintController::commitDecal(QByteArray bytes,
                                                                                     double opacity) {
  const AliveToken vivo = vivo_.token();
  if (!co_await ensureBake() || !vivo) co_return std::nullopt;
  std::optional<std::vector<double>> proiettore = co_await _rebakeStack(bytes, opacity, true);
  if (!vivo || !proiettore) co_return std::nullopt;
  co_return _aggiungiImmagine(std::move(bytes), std::move(*proiettore), opacity);
}

QCoro::Task<std::optional<ManichinoUvImage>> ManichinoUvPaintController::bakeCurrentDecal(QByteArray bytes,
                                                                                          double opacity) {
  const AliveToken vivo = vivo_.token();
  if (!co_await ensureBake() || !vivo) co_return std::nullopt;
  std::optional<std::vector<double>> proiettore = co_await vistaNativa_.getDecalProjector();
  if (!vivo || !proiettore || !sessione_) co_return std::nullopt;
  co_await vistaNativa_.setContinuousRendering(true);
  if (!vivo || !sessione_) co_return std::nullopt;
  const Json risposta = sessione_->bakeImage(byteDelDecal(bytes), *proiettore, opacity);
  co_await vistaNativa_.setContinuousRendering(false);
  if (!vivo || !_bakePassOk(risposta)) co_return std::nullopt;
  co_return _aggiungiImmagine(std::move(bytes), std::move(*proiettore), opacity);
}

void ManichinoUvPaintController::legaUltimaImmagine(const QString& layerId) {
  if (!immagini_.empty()) immagini_.back().layerId = layerId;
}

QCoro::Task<> ManichinoUvPaintController::rebakeImages() {
  const AliveToken vivo = vivo_.token();
  if (!sessione_ || !bakeReady()) co_return;
  co_await vistaNativa_.setContinuousRendering(true);
  if (!vivo || !sessione_) co_return;
  sessione_->resetImages();
  _bakeCommittedImages();
  co_await vistaNativa_.setContinuousRendering(false);
}

QCoro::Task<bool> ManichinoUvPaintController::syncImagesWithLayers(std::vector<DesignLayerPtr> layers) {
  std::map<QString, const DesignLayer*> perId;
  for (const DesignLayerPtr& l : layers)
    if (l) perId.emplace(l->id, l.get());
  bool cambiato = false;
  for (std::size_t i = immagini_.size(); i-- > 0;) {
    ManichinoUvImage& immagine = immagini_[i];
    if (!immagine.layerId) continue;
    const auto trovato = perId.find(*immagine.layerId);
    if (trovato == perId.end()) {
      immagini_.erase(immagini_.begin() + std::ptrdiff_t(i));
      cambiato = true;
      continue;
    }
    const DesignLayer& livello = *trovato->second;
    if (immagine.visible != livello.visible || immagine.layerOpacity != livello.opacity) {
      immagine.visible = livello.visible;
      immagine.layerOpacity = livello.opacity;
      cambiato = true;
    }
  }
  if (cambiato) co_await rebakeImages();
  co_return cambiato;
}

void ManichinoUvPaintController::adoptLayerState(const std::vector<DesignLayerPtr>& layers) {
  for (ManichinoUvImage& immagine : immagini_) {
    if (!immagine.layerId) continue;
    for (const DesignLayerPtr& l : layers) {
      if (!l || l->id != *immagine.layerId) continue;
      immagine.visible = l->visible;
      immagine.layerOpacity = l->opacity;
      break;
    }
  }
}

}  // namespace orv::ui

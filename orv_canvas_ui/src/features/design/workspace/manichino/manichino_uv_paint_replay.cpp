// The recorded side of ManichinoUvPaintController: the saved stroke and image records, the
// replay of every stroke onto a fresh canvas, and undo, redo and discard as a rebuild of the
// canvas from the records, from the newest kept canvas that still holds the strokes before it.

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sulla_vista.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {

Json ManichinoUvPaintController::encodeStrokes() const {
  auto livello = std::make_shared<DesignLayer>();
  livello->name = QStringLiteral("uv");
  // The layer only carries the strokes and is never shown: one id for every encoding, so an
  // unchanged session writes the same record (a fresh id made each close a change to send,
  // which forked the drawing once another computer had changed it).
  livello->id = QStringLiteral("uv");
  livello->strokes = tratti_;
  Json lista = OrvCanvasProjectCodec::encodeLayers({livello});
  Json pose = Json::object();
  for (const DrawStrokePtr& t : tratti_) {
    const auto p = posePerTratto_.find(t->seed);
    if (p != posePerTratto_.end()) pose[std::to_string(std::int64_t(t->seed))] = p->second.toJson();
  }
  if (!pose.empty() && lista.is_array() && !lista.empty()) lista[0]["posePerTratto"] = std::move(pose);
  return lista;
}

Json ManichinoUvPaintController::encodeImages() const {
  Json lista = Json::array();
  for (const ManichinoUvImage& i : immagini_) lista.push_back(i.toJson());
  return lista;
}

std::vector<DrawStrokePtr> ManichinoUvPaintController::decodeStrokes(const Json& list) {
  if (!list.is_array() || list.empty()) return {};
  try {
    std::vector<DrawStrokePtr> tratti;
    for (const DesignLayerPtr& l : OrvCanvasProjectCodec::decodeLayers(list))
      tratti.insert(tratti.end(), l->strokes.begin(), l->strokes.end());
    return tratti;
  } catch (const std::exception&) {
    return {};
  }
}

std::vector<ManichinoUvImage> ManichinoUvPaintController::decodeImages(const Json& list) {
  std::vector<ManichinoUvImage> immagini;
  if (!list.is_array()) return immagini;
  for (const Json& voce : list)
    if (std::optional<ManichinoUvImage> i = ManichinoUvImage::fromJson(voce))
      immagini.push_back(std::move(*i));
  return immagini;
}

std::map<std::int64_t, PosaCorpo> ManichinoUvPaintController::decodePose(const Json& list) {
  std::map<std::int64_t, PosaCorpo> pose;
  if (!list.is_array() || list.empty() || !list[0].is_object()) return pose;
  const auto voci = list[0].find("posePerTratto");
  if (voci == list[0].end() || !voci->is_object()) return pose;
  for (auto it = voci->begin(); it != voci->end(); ++it) {
    bool ok = false;
    const qlonglong seme = QString::fromStdString(it.key()).toLongLong(&ok);
    if (!ok) continue;
    PosaCorpo posa = PosaCorpo::fromJson(it.value());
    if (!posa.identita()) pose.insert_or_assign(seme, std::move(posa));
  }
  return pose;
}

void ManichinoUvPaintController::seedTruth(std::vector<DrawStrokePtr> strokes,
                                           std::vector<ManichinoUvImage> images,
                                           std::map<std::int64_t, PosaCorpo> poses) {
  tratti_ = std::move(strokes);
  posePerTratto_ = std::move(poses);
  immagini_ = std::move(images);
  rifare_.clear();
  _liberaTappe();
}

void ManichinoUvPaintController::_replayAll() {
  if (!tela_ && !sessione_) return;
  if (magliaRegistrata_) _bakeCommittedImages();
  if (!tela_) return;
  const std::vector<DrawStrokePtr> copia = tratti_;
  for (const DrawStrokePtr& t : copia) _replayStroke(*t);
  tela_->present();
}

void ManichinoUvPaintController::_replayStroke(const DrawStroke& tratto) {
  _configureBrush(tratto.brushId, tratto.color, tratto.isEraser, tratto.width);
  double fattore = 1;
  int isola = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> davanti;
  std::optional<QPointF> precedente;
  std::vector<metal::MetalPointerSample> campioni;
  auto svuota = [&] {
    if (campioni.empty()) return;
    _taglia(isola, davanti);
    tela_->beginStroke();
    tela_->appendPointerSamples(campioni);
    tela_->endStroke();
    _taglia(0);
    campioni.clear();
  };
  auto* sullaVista = dynamic_cast<TocchiSullaVista*>(tocchi.get());
  for (const StrokePoint& p : tratto.points) {
    if (!eMarcatore(p)) {
      if (precedente && QLineF(*precedente, p.position()).length() > kSaltoTexel) svuota();
      campioni.push_back(
          {p.position().x(), p.position().y(), std::clamp(p.pressure(), 0.05, 1.0), 0, 0, _adesso()});
      precedente = p.position();
      continue;
    }
    svuota();
    isola = int(std::lround(p.azimuth()));
    davanti.reset();
    if (p.replayPressure() && sullaVista) {
      const auto posa = posePerTratto_.find(tratto.seed);
      davanti =
          sullaVista->davanti(*p.replayPressure(), *p.replayTilt(),
                              posa != posePerTratto_.end() ? std::optional(posa->second) : std::nullopt);
    }
    if (p.tilt() > 0 && p.tilt() != fattore) {
      _configureBrush(tratto.brushId, tratto.color, tratto.isEraser, tratto.width * p.tilt());
      fattore = p.tilt();
    }
    precedente.reset();
  }
  svuota();
}

void ManichinoUvPaintController::_rebuildAll() {
  if (!tela_) return;
  if (_ripartiDaTappa()) return;
  tela_->clear();
  if (sessione_) sessione_->resetImages();
  trattiRidipinti_ = tratti_.size();
  _replayAll();
}

// Stops exist only on the engine canvas (a native session bakes images too) and only for
// the strokes as recorded: a stop stays good while the stroke it ends on is still in place.
void ManichinoUvPaintController::_fissaTappa() {
  if (!tela_ || !motore_ || sessione_ || tratti_.empty() || tratti_.size() % kOgniTappa != 0) return;
  const std::shared_ptr<LivelloGpu> livello = motore_->documento.risolvi(std::nullopt);
  if (!livello) return;
  const std::size_t n = tratti_.size();
  std::erase_if(tappe_, [&](const Tappa& t) {
    const bool via = t.conta >= n || tratti_[t.conta - 1] != t.ultimo;
    if (via) motore_->layerSnapshotRelease(t.id);
    return via;
  });
  Tappa tappa{n, tratti_.back(), "manichino-uv-" + std::to_string(++serieTappe_)};
  if (!motore_->layerSnapshot(livello->id, tappa.id).ok) return;
  tappe_.push_back(std::move(tappa));
  while (tappe_.size() > kTappeTenute) {
    motore_->layerSnapshotRelease(tappe_.front().id);
    tappe_.erase(tappe_.begin());
  }
}

bool ManichinoUvPaintController::_ripartiDaTappa() {
  if (!motore_ || sessione_) return false;
  const std::shared_ptr<LivelloGpu> livello = motore_->documento.risolvi(std::nullopt);
  if (!livello) return false;
  const std::size_t n = tratti_.size();
  for (auto t = tappe_.rbegin(); t != tappe_.rend(); ++t) {
    if (t->conta > n || tratti_[t->conta - 1] != t->ultimo) continue;
    if (!motore_->layerRestore(livello->id, t->id)) return false;
    const std::vector<DrawStrokePtr> dopo(tratti_.begin() + long(t->conta), tratti_.end());
    for (const DrawStrokePtr& tratto : dopo) _replayStroke(*tratto);
    trattiRidipinti_ = dopo.size();
    tela_->present();
    return true;
  }
  return false;
}

void ManichinoUvPaintController::_liberaTappe() {
  if (motore_)
    for (const Tappa& t : tappe_) motore_->layerSnapshotRelease(t.id);
  tappe_.clear();
}

QCoro::Task<> ManichinoUvPaintController::_ricostruisciInFila() {
  // Every rebuild runs to its end before the call returns, so rebuilds asked in a row
  // repaint in that order and the last one wins.
  try {
    _rebuildAll();
  } catch (const std::exception& e) {
    Logger::instance().print(QStringLiteral("[manichino] pelle non rifatta dopo Annulla: ") +
                             QString::fromUtf8(e.what()));
  }
  co_return;
}

QCoro::Task<bool> ManichinoUvPaintController::annullaTratto() {
  if (!puoAnnullareTratto()) co_return false;
  rifare_.push_back(tratti_.back());
  tratti_.pop_back();
  co_await _ricostruisciInFila();
  co_return true;
}

QCoro::Task<bool> ManichinoUvPaintController::ripristinaTratto() {
  if (!puoRipristinareTratto()) co_return false;
  tratti_.push_back(rifare_.back());
  rifare_.pop_back();
  co_await _ricostruisciInFila();
  co_return true;
}

QCoro::Task<> ManichinoUvPaintController::scartaTratto() {
  const AliveToken vivo = vivo_.token();
  co_await _chiudiTratto();
  if (!vivo) co_return;
  DrawStrokePtr tratto = std::move(trattoCorrente_);
  trattoCorrente_.reset();
  if (tratto && !tratto->points.empty()) co_await _ricostruisciInFila();
}

}  // namespace orv::ui

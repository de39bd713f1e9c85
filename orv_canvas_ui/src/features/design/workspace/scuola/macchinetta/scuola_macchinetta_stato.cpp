#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta_stato.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv::ui {

namespace {

// Voltage bounds of a mission are met within this much.
constexpr double kMarginVolt = 0.000000001;

}  // namespace

double velocitaTratto(double lunghezzaPx, std::int64_t durataUs) {
  if (durataUs <= 0) return 0;
  return (lunghezzaPx / kPixelPerMm) / (double(durataUs) / 1'000'000.0);
}

std::optional<MancanzaMissione> mancanzaMissione(const MissioneMacchinetta& missione,
                                                 const TrattoFatto& tratto) {
  if (missione.ago && *missione.ago != tratto.ago) return MancanzaMissione::ago;
  if (tratto.volt < missione.voltMin - kMarginVolt || tratto.volt > missione.voltMax + kMarginVolt)
    return MancanzaMissione::volt;
  if (tratto.lunghezza < kTrattoMinimoPx) return MancanzaMissione::corto;
  const double v = velocitaTratto(tratto.lunghezza, tratto.durata);
  if (v < missione.velocitaMin) return MancanzaMissione::lenta;
  if (v > missione.velocitaMax) return MancanzaMissione::veloce;
  return std::nullopt;
}

TattooNeedlePreset presetDellAgo(AgoScuola ago) {
  switch (ago) {
    case AgoScuola::rl7:
      return TattooNeedlePreset::rl7;
    case AgoScuola::rs9:
      return TattooNeedlePreset::rs9;
    case AgoScuola::rm9:
      return TattooNeedlePreset::rm9;
    case AgoScuola::mg7:
      return TattooNeedlePreset::mg7;
  }
  return TattooNeedlePreset::rl7;
}

StatoMacchinetta::StatoMacchinetta(std::vector<MissioneMacchinetta> missioni, std::set<int> fatte)
    : missioni_(std::move(missioni)), fatte_(std::move(fatte)) {}

DesignLayerPtr StatoMacchinetta::_nuovoLivello() {
  auto livello = std::make_shared<DesignLayer>();
  livello->name = QStringLiteral("scuola");
  livello->layerKind = DesignLayerKind::draft;
  return livello;
}

int StatoMacchinetta::riuscitiDi(int indice) const {
  const auto it = riusciti_.find(indice);
  return it == riusciti_.end() ? 0 : it->second;
}

void StatoMacchinetta::_notifica() {
  if (!chiuso_) notifyListeners();
}

void StatoMacchinetta::setVolt(double volt) {
  if (!std::isfinite(volt)) return;
  const double v = std::clamp(volt, kVoltMin, kVoltMax);
  if (v == volt_) return;
  volt_ = v;
  _notifica();
}

void StatoMacchinetta::setAgo(AgoScuola ago) {
  if (ago == ago_) return;
  ago_ = ago;
  _notifica();
}

void StatoMacchinetta::iniziaTratto(DrawStrokePtr tratto) {
  vivo = std::move(tratto);
  _bump();
}

std::optional<int> StatoMacchinetta::finisciTratto(const std::vector<MachineDot>& colpi, std::int64_t durata,
                                                   double lunghezza) {
  const DrawStrokePtr tratto = std::exchange(vivo, nullptr);
  if (tratto && !tratto->points.empty()) {
    livello->strokes.push_back(tratto);
    if (!colpi.empty()) {
      const quint32 colore = tratto->color;
      const double alfa = std::clamp(double(colore >> 24) / 255.0 * 0.88, 0.04, 1.0);
      const auto a = quint32(std::lround(alfa * 255));
      auto colpiDelTratto = std::make_shared<MachineStroke>(colpi, (a << 24) | (colore & 0x00FFFFFFu));
      livello->machineStrokes.push_back(std::move(colpiDelTratto));
    }
    ++versioneLivello_;
  }
  _bump();
  return registra({.ago = ago_, .volt = volt_, .lunghezza = lunghezza, .durata = durata});
}

void StatoMacchinetta::annullaTratto() {
  vivo.reset();
  _bump();
}

std::optional<int> StatoMacchinetta::registra(const TrattoFatto& tratto) {
  if (missioni_.empty() || indice_ < 0 || indice_ >= int(missioni_.size())) return std::nullopt;
  const MissioneMacchinetta& missione = missioni_[std::size_t(indice_)];
  manca_ = mancanzaMissione(missione, tratto);
  if (!manca_) {
    const int contati = ++riusciti_[indice_];
    riuscita_ = contati >= missione.tratti;
    if (riuscita_ && !fatte_.contains(indice_)) {
      fatte_.insert(indice_);
      _notifica();
      return indice_;
    }
  } else {
    riuscita_ = false;
  }
  _notifica();
  return std::nullopt;
}

void StatoMacchinetta::vai(int indice) {
  indice_ = indice;
  manca_.reset();
  riuscita_ = false;
  _notifica();
}

void StatoMacchinetta::pulisci() {
  livello->strokes.clear();
  livello->machineStrokes.clear();
  ++versioneLivello_;
  vivo.reset();
  _bump();
  _notifica();
}

int StatoMacchinetta::ancora() const {
  if (missioni_.empty() || indice_ < 0 || indice_ >= int(missioni_.size())) return 0;
  return std::clamp(missioni_[std::size_t(indice_)].tratti - riuscitiDi(indice_), 0, 999);
}

TattooMachineSettings StatoMacchinetta::macchina() const {
  TattooMachineSettings s;
  s.needle = presetDellAgo(ago_);
  s.voltage = volt_;
  s.strokeMm = 3.2;
  s.color = 0xFF0D1117;
  s.inkDensity = 0.9;
  s.skinResistance = 0.5;
  s.needleDiameterMm = 0.35;
  s.suppressBlowout = false;
  return s;
}

void StatoMacchinetta::dispose() {
  if (chiuso_) return;
  chiuso_ = true;
  disegno.dispose();
  ChangeNotifier::dispose();
}

}  // namespace orv::ui

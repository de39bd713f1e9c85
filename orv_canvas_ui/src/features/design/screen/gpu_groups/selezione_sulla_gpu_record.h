#pragma once

// What an editor keeps of a selection lifted onto the engine: the engine layer it is drawn
// on, whether it must be drawn again (asked while the mirror was busy), whether it holds the
// lifted strokes so a move can go to the engine as a content transform, the bounds and
// angle it was drawn at, and the bounds before the first move the engine showed alone,
// whose stroke update is still owed.

#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

namespace orv::ui {

class DesignScreenState;

struct SelezioneSullaGpuRecord {
  std::optional<QString> _selezioneSullaGpuId;
  bool _selezioneDaRidisegnare = false;
  bool _selezioneMobileSullaGpu = false;
  std::optional<QRectF> _selezionePosa;
  double _selezioneAngoloPosa = 0.0;
  std::optional<QRectF> _selezionePosaSospesa;

  // The editor's own record, made on first use.
  static std::shared_ptr<SelezioneSullaGpuRecord> of(const DesignScreenState& state);
};

}  // namespace orv::ui

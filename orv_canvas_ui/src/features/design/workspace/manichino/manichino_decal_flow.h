#pragma once

// ManichinoDecalFlow: the mannequin section's pending picture on a body, and what the decal
// bar's three commands (opacity, apply, cancel) do with it. While a zone's in-process body
// holds a design being placed (a wrap placement), the commands act on that placement. Else
// they act on the native decal: a picture previewed through the zone's native view, re-baked
// as the opacity changes (one bake at a time, 60 ms apart, changes made meanwhile folded into
// the next), applied as a new zone layer. The section owns one; user-interface thread only.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_modes.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/single_flight.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class MagliaInterna;
class ManichinoUvPaintController;
class StencilUsdzController;

class ManichinoDecalFlow {
 public:
  static constexpr std::int64_t kPausaBakeMicros = 60'000;
  static constexpr double kOpacitaIniziale = 0.9;

  // What the flow needs of the section.
  struct Ganci {
    std::function<ManichinoUvPaintController&(ManichinoMotherZone)> pittore;
    std::function<StencilUsdzController&(ManichinoMotherZone)> vista;
    std::function<ManichinoMotherZone()> zonaAttiva;
    // The body holding a design being placed (the rig's first), or null.
    std::function<MagliaInterna*()> magliaInPosa;
    // The picked photo's bytes; none when nothing was picked.
    std::function<QCoro::Task<std::optional<QByteArray>>()> scegliFoto;
    // Adds a layer with that name to the zone's sheets, makes it active, answers its id.
    std::function<QString(ManichinoMotherZone, const QString& nome)> aggiungiLivello;
    std::function<QCoro::Task<>()> salvaSessione;
    std::function<void(const QString& testo)> avvisoErrore;
    // The screen shows the flow's state again.
    std::function<void()> aggiorna;
    // The rig and mesh interaction modes are applied again.
    std::function<void()> riapplicaModi;
    // Around a placement applied or cancelled: the native view stops previewing it and
    // gets the new skin, or the skin without it. Nothing when empty.
    std::function<QCoro::Task<>(MagliaInterna&)> chiudiPosaSulNativo;
    std::function<void(MagliaInterna&)> lasciaPosaSulNativo;
  };

  ManichinoDecalFlow(TimerService& timers, Ganci ganci);
  ~ManichinoDecalFlow();
  ManichinoDecalFlow(const ManichinoDecalFlow&) = delete;
  ManichinoDecalFlow& operator=(const ManichinoDecalFlow&) = delete;

  bool decalAttivo() const { return decalAttivo_; }
  const std::optional<ManichinoMotherZone>& zonaDecal() const { return zonaDecal_; }
  const std::optional<QByteArray>& decalBytes() const { return decalBytes_; }
  double opacitaDecal() const { return opacitaDecal_; }
  bool decalProiettato() const { return decalProiettato_; }
  bool bakeRichiesto() const { return bakeRichiesto_; }
  bool bakeInCorso() const { return bakeInCorso_; }
  bool pausaArmata() const { return timerBake_.isActive(); }
  bool applicandoDecal() const { return applicandoDecal_; }

  // A photo for the active zone as a native decal (only where the zone's native view is ready).
  QCoro::Task<> _pickDecalForActiveZone();
  void _setDecalOpacity(double opacita);
  QCoro::Task<> _applyDecal();
  QCoro::Task<> _cancelDecal();
  void _dismissDecal();

 private:
  void _maybeStartDecalBake();
  QCoro::Task<bool> _bakeDellAnteprima(ManichinoMotherZone zona, QByteArray bytes, double opacita);
  void _fallBackToBillboardPreview(ManichinoMotherZone zona);
  void _stopDecalBake();
  QCoro::Task<> _drainDecalBake();
  void _azzeraCamera(ManichinoMotherZone zona);

  TimerService& timers_;
  Ganci ganci_;
  AliveFlag vivo_;
  bool decalAttivo_ = false;
  std::optional<ManichinoMotherZone> zonaDecal_;
  std::optional<QByteArray> decalBytes_;
  double opacitaDecal_ = kOpacitaIniziale;
  bool decalProiettato_ = false;
  bool bakeRichiesto_ = false;
  bool bakeInCorso_ = false;
  TimerHandle timerBake_;
  SingleFlight<bool> bakeFuturo_;
  bool applicandoDecal_ = false;
};

}  // namespace orv::ui

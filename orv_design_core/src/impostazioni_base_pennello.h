#pragma once

// The brush base settings every brush shares: per brush, how tip speed and tilt thicken or
// thin its stroke, and the pressure the brush makes of the hand's pressure, after the one
// general curve of the hand. Listeners hear of every change of the general curve.

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "orv_design_core/src/curva_mano.h"
#include "platform/src/change_notifier.h"

namespace orv {

// p1 unchanged when both weights are 0; else p1 scaled by the speed weight over
// 0..1500 px/s and by the tilt weight over the tilt, clamped to 0..1. Pure.
double pressioneConVelocitaEInclinazione(double p1, double velocitaPeso, double velocitaPxS,
                                         double inclinazionePeso, double inclinazione01);

class ImpostazioniBasePennello : public ChangeNotifier {
 public:
  // The one instance, for the life of the process.
  static ImpostazioniBasePennello& instance();

  // The brush's pressure for the hand's pressure: the general curve's output when one is
  // set, else the pressure itself (no per-brush curves are kept yet).
  double pressioneDelPennello(const std::optional<QString>& brushId, double pressure) const;

  const std::optional<CurvaMano>& curvaGenerale() const { return curvaGenerale_; }
  // Stored normalised; a missing or straight curve is stored as none. Notifies, then saves
  // through the installed saver.
  void impostaCurvaGenerale(std::optional<CurvaMano> curva);
  // Called after every change; the storage layer installs it.
  void installaSalvataggio(std::function<void()> salva) { salva_ = std::move(salva); }
  // Speed-to-width weight -1..1 and tilt-to-width weight 0..1; 0 when unset.
  double velocitaSpessore(const std::optional<QString>& brushId) const;
  double inclinazioneSpessore(const std::optional<QString>& brushId) const;
  void impostaVelocitaSpessore(const QString& brushId, std::optional<double> weight);
  void impostaInclinazioneSpessore(const QString& brushId, std::optional<double> weight);

 private:
  QHash<QString, double> velocita_;
  QHash<QString, double> inclinazione_;
  std::optional<CurvaMano> curvaGenerale_;
  std::function<void()> salva_;
};

}  // namespace orv

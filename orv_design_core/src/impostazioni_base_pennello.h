#pragma once

// The brush base settings every brush shares: per brush, how tip speed and tilt thicken or
// thin its stroke, and the pressure the brush makes of the hand's pressure.

#include <QHash>
#include <QString>
#include <optional>

namespace orv {

// p1 unchanged when both weights are 0; else p1 scaled by the speed weight over
// 0..1500 px/s and by the tilt weight over the tilt, clamped to 0..1. Pure.
double pressioneConVelocitaEInclinazione(double p1, double velocitaPeso, double velocitaPxS,
                                         double inclinazionePeso, double inclinazione01);

class ImpostazioniBasePennello {
 public:
  // The one instance, for the life of the process.
  static ImpostazioniBasePennello& instance();

  // The brush's pressure for the hand's pressure; no curve is kept yet, so it is the same.
  double pressioneDelPennello(const std::optional<QString>& brushId, double pressure) const;
  // Speed-to-width weight -1..1 and tilt-to-width weight 0..1; 0 when unset.
  double velocitaSpessore(const std::optional<QString>& brushId) const;
  double inclinazioneSpessore(const std::optional<QString>& brushId) const;
  void impostaVelocitaSpessore(const QString& brushId, std::optional<double> weight);
  void impostaInclinazioneSpessore(const QString& brushId, std::optional<double> weight);

 private:
  QHash<QString, double> velocita_;
  QHash<QString, double> inclinazione_;
};

}  // namespace orv

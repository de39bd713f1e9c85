#pragma once

// The brush base settings every brush shares: per brush, its line correction, hand weight,
// own pressure curve, how tip speed and tilt thicken or thin its stroke and its remembered
// sizes, and the one general curve of the hand applied before all of them. Listeners hear
// of every change; the storage layer installs what saves the whole state after it.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/curva_mano.h"
#include "orv_design_core/src/brushes/mano_pennello.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

// p1 unchanged when both weights are 0; else p1 scaled by the speed weight over
// 0..1500 px/s and by the tilt weight over the tilt, clamped to 0..1. Pure.
double pressioneConVelocitaEInclinazione(double p1, double velocitaPeso, double velocitaPxS,
                                         double inclinazionePeso, double inclinazione01);

class ImpostazioniBasePennello : public ChangeNotifier {
 public:
  // The one instance, for the life of the process.
  static ImpostazioniBasePennello& instance();

  // The general curve's output when one is set, then the brush's own curve, else its hand
  // weight.
  double pressioneDelPennello(const std::optional<QString>& brushId, double pressure) const;

  const std::optional<CurvaMano>& curvaGenerale() const { return curvaGenerale_; }
  // Stored normalised; a missing or straight curve is stored as none. Notifies, then saves
  // through the installed saver.
  void impostaCurvaGenerale(std::optional<CurvaMano> curva);
  // Called after every change; the storage layer installs it.
  void installaSalvataggio(std::function<void()> salva) { salva_ = std::move(salva); }
  // Saves the whole state through the installed saver, changed or not.
  void salva() const {
    if (salva_) salva_();
  }
  // Speed-to-width weight -1..1 and tilt-to-width weight 0..1; 0 when unset.
  double velocitaSpessore(const std::optional<QString>& brushId) const;
  double inclinazioneSpessore(const std::optional<QString>& brushId) const;
  // Stored clamped; none removes the brush's entry.
  void impostaVelocitaSpessore(const QString& brushId, std::optional<double> weight);
  void impostaInclinazioneSpessore(const QString& brushId, std::optional<double> weight);
  std::optional<double> correzione(const QString& brushId) const;
  // Stored clamped to 0..1.
  void impostaCorrezione(const QString& brushId, double value);
  ManoPennello mano(const QString& brushId) const;
  // Drops the brush's own curve; a normal hand is stored as no entry.
  void impostaMano(const QString& brushId, ManoPennello mano);
  std::optional<CurvaMano> curva(const QString& brushId) const;
  // The brush's own curve, else the curve that draws its hand weight.
  CurvaMano curvaDaMostrare(const QString& brushId) const;
  // Stored normalised; a missing or straight curve removes the brush's curve and its hand.
  void impostaCurva(const QString& brushId, std::optional<CurvaMano> curva);
  std::vector<double> misure(const QString& brushId) const;
  // Remembers a finite size above 0 rounded to 0.01 mm; of three sizes the one nearest the
  // new one gives way. A size already remembered changes nothing.
  void salvaMisura(const QString& brushId, double mm);
  // Forgets every entry of the brush; the general curve stays.
  void ripristina(const QString& brushId);

  // The whole state as the stored object: "correzione", "mano", "velocita", "inclinazione",
  // "misure", "curva", then "curvaGenerale" only when set.
  Json comeJson() const;
  // Replaces the whole state from such an object, skipping entries it cannot read, and
  // notifies once. Does not save.
  void daJson(const Json& value);

 private:
  void cambiato();

  std::map<QString, double> correzione_;
  std::map<QString, ManoPennello> mano_;
  std::map<QString, double> velocita_;
  std::map<QString, double> inclinazione_;
  std::map<QString, std::vector<double>> misure_;
  // A curve beside its spline, made once when the curve is stored.
  struct CurvaConSpline {
    CurvaMano curva;
    CurvaPreparata spline;
    explicit CurvaConSpline(const CurvaMano& c) : curva(c), spline(c) {}
  };
  void impostaGenerale(std::optional<CurvaMano> curva);

  std::map<QString, CurvaConSpline> curva_;
  std::optional<CurvaMano> curvaGenerale_;
  std::optional<CurvaPreparata> splineGenerale_;
  std::function<void()> salva_;
};

}  // namespace orv

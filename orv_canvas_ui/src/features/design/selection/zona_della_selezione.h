#pragma once

// The editor's chosen zone with how new pieces combine with it, the shape the selection
// tools draw, the stay-inside switch and the zone panel's open state. One per editor.
// Every operation that changes something notifies the listeners once.

#include <optional>

#include "orv_design_core/src/model/zona_scelta.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

// How the next piece combines with the zone: replaces it, adds to it, cuts out of it.
enum class ModoZona { nuova, aggiungi, togli };

enum class FormaSelezione { rettangolo, ovale, aMano, bacchetta };

// The widest soft edge of a zone, in pixels.
inline constexpr double kZonaBordoMassimo = 60;

class ZonaDellaSelezione : public ChangeNotifier {
 public:
  const ZonaScelta& zona() const { return zona_; }
  ModoZona modo() const { return modo_; }
  FormaSelezione forma() const { return forma_; }
  bool restaDentro() const { return restaDentro_; }
  bool pannelloAperto() const { return pannelloAperto_; }

  // A zone made only of pieces that cut counts as empty.
  bool haZona() const { return !zona_.vuota(); }
  // What new strokes carry: the zone while they must stay inside it and it holds something.
  std::optional<ZonaScelta> value() const {
    if (restaDentro_ && haZona()) return zona_;
    return std::nullopt;
  }

  void impostaRestaDentro(bool dentro);
  // Takes a saved zone back as the current one.
  void riprendi(const ZonaScelta& salvata);
  // Flips the inversion; only while the zone holds something.
  void inverti();
  // Clamped to 0..kZonaBordoMassimo; a width that is not a positive number is 0.
  void impostaBordo(double larghezza);
  // Empties the zone, keeping its soft edge.
  void pulisci();
  void apriChiudiPannello();
  // Choosing the current mode again goes back to `nuova`, so each mode chip toggles.
  void scegliModo(ModoZona modo);
  void scegliForma(FormaSelezione forma);
  // Combines a piece with the zone by the current mode; an invalid piece changes nothing.
  void aggiungiPezzo(const PezzoZona& pezzo);

 private:
  void cambiaZona(ZonaScelta zona);

  ZonaScelta zona_;
  ModoZona modo_ = ModoZona::nuova;
  FormaSelezione forma_ = FormaSelezione::rettangolo;
  bool restaDentro_ = false;
  bool pannelloAperto_ = false;
};

}  // namespace orv::ui

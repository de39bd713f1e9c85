#pragma once

// A band motif repeated round a limb: the limb's girth and the band's height in
// centimetres, how many times the module repeats along the girth, and whether every second
// module is mirrored. The rules that keep the module's proportions sane live here too.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "orv_design_core/src/model/arto_cono_cm.h"

namespace orv {

struct MotivoArto {
  static constexpr int kMinRipetizioni = 1;
  static constexpr int kMaxRipetizioni = 400;

  double giro = 0;
  double altezza = 0;
  int ripetizioni = 1;
  bool specchiato = false;

  // For a flattened limb: the forced count, else round(girth / height), kept within
  // 1..400; 1 when the girth or the height is not above zero.
  static MotivoArto perLayerSteso(double altezzaCm, double giroCm, std::optional<int> ripetizioniForzate = {},
                                  bool specchiato = false);

  MotivoArto conRipetizioni(int n) const;
  MotivoArto conSpecchiatura(bool on) const;
  // Girth per repetition over the height; 0 when the height or the count is not above zero.
  double rapportoModulo() const;
  // The module is neither much wider nor much taller than it is high: 1/3..3, both included.
  bool rapportoSano() const;
  // The current count when the motif is not valid or already sane; otherwise the nearest
  // sane count (one more tried before one fewer), or the current one when none is.
  int ripetizioniSane() const;

  // A NaN field never compares equal.
  friend bool operator==(const MotivoArto&, const MotivoArto&) = default;
};

// "ripetizioni", "larghezza" (girth per repetition), "altezza" and "giro", the lengths in
// centimetres to the nearest tenth.
std::vector<std::pair<QString, QString>> segnapostoMotivo(const MotivoArto& motivo);
// A length to the nearest tenth, without decimals when whole; "0" when not above zero.
QString testoCm(double cm);

// Why a band motif could not be made.
enum class ErroreMotivo { bracciaSparito, senzaMisura, moduloIllegibile, composizioneFallita };

// A band ready for the sheet: its PNG and its size in millimetres.
struct MotivoPronto {
  QByteArray png;
  double larghezzaMm = 0;
  double altezzaMm = 0;
};

struct EsitoMotivo {
  std::optional<MotivoPronto> pronto;
  ErroreMotivo errore = ErroreMotivo::composizioneFallita;
};

// The module wrapped round the limb. The limb, its size and the module are checked here;
// the band itself is composed by the body views, which the studio does not have yet, so a
// checked request answers `composizioneFallita`.
EsitoMotivo preparaMotivoSulBraccio(const std::optional<QImage>& arto, const std::optional<ArtoConoCm>& cono,
                                    const std::optional<QSizeF>& stesoCm, const QByteArray& modulo,
                                    const MotivoArto& motivo);

}  // namespace orv

#pragma once

// A band motif repeated round a limb: the limb's girth and the band's height in
// centimetres, how many times the module repeats along the girth, and whether every second
// module is mirrored. The rules that keep the module's proportions sane live here too.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

// How many modules go round a girth: the forced count when given, else the girth over the
// module's height to the nearest whole; always within 1..400.
struct FasciaRipetizione {
  int ripetizioni = 1;

  static FasciaRipetizione perCirconferenza(std::optional<int> forzate, double giro, double altezzaModulo);
  friend bool operator==(const FasciaRipetizione&, const FasciaRipetizione&) = default;
};

struct MotivoArto {
  static constexpr int kMinRipetizioni = 1;
  static constexpr int kMaxRipetizioni = 400;

  double giro = 0;
  double altezza = 0;
  int ripetizioni = 1;
  bool specchiato = false;

  // For a flattened limb: the count of `FasciaRipetizione` when the girth and the height are
  // above zero; otherwise a girth or height not above zero is kept as 0 and the count is 1.
  static MotivoArto perLayerSteso(double altezzaCm, double giroCm, std::optional<int> ripetizioniForzate = {},
                                  bool specchiato = false);

  MotivoArto conRipetizioni(int n) const;
  MotivoArto conSpecchiatura(bool on) const;
  // A girth, a height and a count all above zero.
  bool valido() const;
  // "MotivoArto(30cm × 5cm, 6 × 5cm, specchiato: false)".
  QString testo() const;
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

}  // namespace orv

#pragma once

// The finished picture of a band motif on a flattened arm: the module repeated round the
// limb in a straight strip (every second one mirrored when asked), bent onto the cone's
// paper when the arm layer has cone measures, and kept only where the arm's own picture
// is, so the motif takes the arm's outline.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <optional>

#include "orv_design_core/src/model/arto_cono_cm.h"
#include "orv_design_core/src/model/motivo_arto.h"

namespace orv {

// Why a band motif was not made.
enum class MotivoErrore { bracciaSparito, senzaMisura, moduloIllegibile, composizioneFallita };

// A band ready for the sheet: its PNG, as large as the arm's picture, and the arm layer's
// size in millimetres.
struct MotivoPronto {
  QByteArray png;
  double larghezzaMm = 0;
  double altezzaMm = 0;
};

// Exactly one of the two is set.
struct EsitoMotivo {
  std::optional<MotivoPronto> pronto;
  std::optional<MotivoErrore> errore;
};

// Checks the arm's picture, then its size in cm (width round the limb, height along it),
// then the module's bytes, in that order; draws the artist's count (1..400) and mirroring
// on the cone's paper when the cone is valid, else straight on the arm's size.
EsitoMotivo preparaMotivoSulBraccio(const std::optional<QImage>& arto, const std::optional<ArtoConoCm>& cono,
                                    const std::optional<QSizeF>& stesoCm, const QByteArray& modulo,
                                    const MotivoArto& motivo);

// The straight way: the strip as large as the arm, cut to it.
std::optional<QImage> componiMotivoSteso(const QImage& arto, const QImage& modulo, const MotivoArto& motivo);
// The cone way: the strip at the arm's pixels per cm laid on the cone's paper, cut to the arm.
std::optional<QImage> componiMotivoSuCono(const ArtoConoCm& cono, const QImage& arto, const QImage& modulo,
                                          const MotivoArto& motivo);
// The motif's repetitions side by side across width × height pixels, each cell the whole
// module folded to the cell's width.
std::optional<QImage> componiStrisciaMotivo(int altezza, int larghezza, const QImage& modulo,
                                            const MotivoArto& motivo);
// The module cut into slices of the given width laid over one another at x 0, later slices
// on top.
std::optional<QImage> piegaInModulo(const QImage& modulo, int larghezza);
// The picture scaled to the mask's size, kept only where the mask has coverage.
std::optional<QImage> ritagliaSullaMaschera(const QImage& immagine, const QImage& maschera);

}  // namespace orv

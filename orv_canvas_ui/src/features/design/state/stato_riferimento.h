#pragma once

// Working state of the floating reference window, and colour picking from a reference.

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/state/fonte_riferimento.h"
#include "orv_canvas_ui/src/features/design/state/stato_pannello.h"

namespace orv::ui {

// The opaque colour of the pixel at a fraction (0..1 each way) of RGBA bytes; nothing for
// a transparent pixel or too few bytes. Premultiplied bytes are turned back into the
// colour the user sees.
std::optional<quint32> coloreDaRgba(const std::vector<std::uint8_t>& rgba, int width, int height,
                                    QPointF frazione, bool premoltiplicati = false);

// Where a point falls, as fractions, in an image shown whole and centred in a box; nothing
// on the letterbox margins or outside.
std::optional<QPointF> frazioneNellImmagine(QPointF punto, QSizeF box, int larghezzaImmagine,
                                            int altezzaImmagine);

// True when at least one client reference was added by hand, not automatically.
bool riferimentiSonoContenuto(const std::vector<QString>& chiavi, const std::set<QString>& automatiche);

class StatoRiferimento : public ContatoreCambi {
 public:
  static constexpr double kLarghezzaMin = 180;
  static constexpr double kLarghezzaMax = 620;

  bool aperta = false;
  bool ridotta = false;
  bool contagocce = false;
  FonteRiferimento fonte = FonteRiferimento::cliente;
  int indiceCliente = 0;
  std::optional<QPointF> posizione;
  double larghezza = 300;
  double larghezzaAllInizio = 300;
  std::optional<QImage> immagineFoglio;
  std::optional<quint32> ultimoColore;

  // The colour under a fraction of the image; its raw pixels are read once and cached.
  std::optional<quint32> coloreIn(const QImage& immagine, QPointF frazione);
  // How many times raw pixels were read (the cache holds one image).
  int letturePixel() const { return letture_; }

  void dispose() { disposeContatore(); }

 private:
  std::optional<qint64> immagineInCache_;
  std::optional<std::vector<std::uint8_t>> pixelInCache_;
  int larghezzaCache_ = 0;
  int altezzaCache_ = 0;
  int letture_ = 0;
};

}  // namespace orv::ui

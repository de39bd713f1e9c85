#pragma once

// CorpoManualePopup: a client's arm measured from four photos when no 3D scan is at hand.
// For each side (front, back, inner, outer) the artist picks a photo, drags a reference
// line over a stretch of known length and types that length in cm; the photo's real size
// in mm follows from the line's length in pixels. The last step hands the four photos with
// their sizes to the done action; the first step's cancel runs the cancel action. The
// popup never touches the document.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/base/alive_token.h"

class QLineEdit;
class QPushButton;

namespace orv::ui {

enum class LatoBraccio { davanti, dietro, interno, esterno };

struct FotoManuale {
  QByteArray byte;
  LatoBraccio lato = LatoBraccio::davanti;
  double larghezzaMm = 0;
  double altezzaMm = 0;
};

// The text trimmed, a comma read as a point; the number when finite and above 0, else 0.
double leggiCmManuale(const QString& testo);
// The photo's size in mm when c > 0, d >= 4 and both sides are above 0: each side × c × 10 / d.
std::optional<QSizeF> misuraDellaFoto(QSize immagine, double d, double c);
// The side's name, as the layers made from the photos are named.
QString nomeDelLato(LatoBraccio lato);

// One side's photo, its reference line (ends normalised to the photo, 0..1 from its top
// left) and the typed length.
struct PassoManuale {
  QByteArray byte;
  QImage foto;
  QPointF a{0.3, 0.5};
  QPointF b{0.7, 0.5};
  QString testo;
  // The line's length in the photo's pixels; 0 without a photo.
  double distanzaPx() const;
  std::optional<QSizeF> misuraMm() const;
};

class CorpoManualePopup : public QWidget {
 public:
  using Fatto = std::function<void(std::vector<FotoManuale>)>;
  CorpoManualePopup(ProviderContainer& container, Fatto fatto, std::function<void()> annulla,
                    QWidget* parent = nullptr);

  int passo() const { return indice_; }
  const PassoManuale& passoDi(int i) const { return passi_[std::size_t(i)]; }
  // Takes a photo for the current step from that source.
  QCoro::Task<> prendi(SorgenteFoto sorgente);

 private:
  void ricostruisci();
  void aggiornaAvanti();
  void avanti();

  ProviderContainer& container_;
  Fatto fatto_;
  std::function<void()> annulla_;
  std::array<PassoManuale, 4> passi_;
  int indice_ = 0;
  int foto_ = 0;
  QWidget* contenuto_ = nullptr;
  QPushButton* avanti_ = nullptr;
  AliveFlag vivo_;
};

}  // namespace orv::ui

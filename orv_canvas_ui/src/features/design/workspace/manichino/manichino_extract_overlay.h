#pragma once

// Cutting a piece out of a photo at its real size: two corner handles frame the piece, two
// more lay a measuring line over something whose length is known, the length is typed in
// centimetres, and the piece's size in millimetres follows from the line.

#include <QByteArray>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace orv::ui {

// The four points of the crop, in fractions of the photo (origin at its top left). The two
// corners may cross: the crop is the rectangle they span.
struct RitaglioFoto {
  QPointF a{0.3, 0.8};
  QPointF b{0.7, 0.8};
  QPointF br{0.68, 0.62};
  QPointF tl{0.28, 0.22};
  bool operator==(const RitaglioFoto&) const = default;
};

// The typed length in centimetres ("12,5" reads as 12.5); none unless finite and above 0.
std::optional<double> cmScritti(const QString& testo);
// The crop's size in millimetres from a line of `cm` centimetres from a to b, everything in
// photo pixels; none for a line of at most 1 pixel or no length.
std::optional<QSizeF> misuraDelRitaglio(QPointF a, QPointF b, QSizeF ritaglio, double cm);
// The dashes of one side of the crop rectangle: one from every 10 px, 6 px long, the last
// one ending at the side's end; none for a side of length 0.
std::vector<QLineF> trattiDelLato(QPointF da, QPointF a);

// The photo fitted into the box without cropping, centred.
QRectF fotoNelRiquadro(QSizeF foto, QSizeF riquadro);

// The crop view: the photo, the dashed crop and the measuring line, and four handles
// ("estrai-foto-angolo-1", "estrai-foto-angolo-2", "estrai-foto-a", "estrai-foto-b").
class FotoDaRitagliare final : public QWidget {
  Q_OBJECT
 public:
  FotoDaRitagliare(const QImage& foto, std::function<void(RitaglioFoto)> onChanged,
                   QWidget* parent = nullptr);
  void setRitaglio(const RitaglioFoto& ritaglio);
  QRectF rettangoloFoto() const;
  QPointF sulloSchermo(QPointF frazione) const;
  QPointF dalloSchermo(QPointF punto) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class ManigliaRitaglio;
  void trascina(int quale, QPointF delta);
  void disponi();

  const QImage& foto_;
  RitaglioFoto ritaglio_;
  std::function<void(RitaglioFoto)> onChanged_;
  QWidget* disegno_ = nullptr;
  std::vector<QWidget*> maniglie_;
};

// The dialog ("estrai-foto-popup", at most 520 wide): title, crop view, hint, the length
// field "estrai-foto-cm", "estrai-foto-annulla" and "estrai-foto-metti". The photo belongs
// to the caller and outlives the dialog.
class ManichinoExtractOverlay final : public QWidget {
  Q_OBJECT
 public:
  using OnPlace = std::function<void(const QByteArray& png, double widthMm, double heightMm)>;
  ManichinoExtractOverlay(const QImage& foto, std::function<void()> onCancel, OnPlace onPlace,
                          QWidget* parent = nullptr);

  const RitaglioFoto& ritaglio() const { return ritaglio_; }
  void setRitaglio(const RitaglioFoto& ritaglio);
  bool busy() const { return busy_; }
  QLineEdit* campoCm() const { return cm_; }
  QPushButton* tastoMetti() const { return metti_; }
  FotoDaRitagliare* vista() const { return vista_; }
  // Places the crop: its PNG and measured size go to onPlace; does nothing while busy or
  // without a length, and stays open (not busy) when the crop or the line is too small.
  void _metti();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void aggiornaMetti();

  const QImage& foto_;
  std::function<void()> onCancel_;
  OnPlace onPlace_;
  RitaglioFoto ritaglio_;
  bool busy_ = false;
  QWidget* body_ = nullptr;
  FotoDaRitagliare* vista_ = nullptr;
  QLineEdit* cm_ = nullptr;
  QPushButton* metti_ = nullptr;
};

}  // namespace orv::ui

#pragma once

// A lesson page's finished illustrations: a 3 : 2 box to swipe through them one per page,
// with a dot per illustration under it (the current one long, in the accent colour) that
// takes the box to its page, and a tap on a page that opens it full screen on black, where
// it zooms up to five times and a tap or the close button returns to the page.

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "platform/src/base/change_notifier.h"

class QVariantAnimation;
class QToolButton;

namespace orv::ui {

// The illustration of that name from the assets; a null image when it is missing or does not
// decode.
QImage immagineScuola(const QString& nome);

// The plate an illustration is drawn from: the plate of the page whose table names it (a
// stage's cover, that of the stage's first page); none for a name no page's table holds.
std::optional<TavolaScuola> tavolaImmagineScuola(const QString& nome);
// The illustration drawn afresh from its plate, on a 1200 × 800 sheet in its stage's colour,
// each letter of a page a little closer in ("a" whole, "b" 1.15 times, "c" 1.3 times …): a
// painter plate through its painter, a screen plate as its screen shows it. A null image for
// a name no page's table holds. Needs a widget application for the screen plates.
QImage disegnaImmagineScuola(const QString& nome);

class _ScorriTavole;

// Keyed "libro:tavole_illustrate"; nothing at all for no names.
class TavoleIllustrate : public QWidget {
  Q_OBJECT
 public:
  TavoleIllustrate(std::vector<QString> immagini, std::uint32_t colore, QWidget* parent = nullptr);
  ~TavoleIllustrate() override;

  const std::vector<QString>& immagini() const { return immagini_; }
  // The page shown.
  int corrente() const { return corrente_.value(); }
  // Where the page view stands, in pages from the first.
  double posizione() const;
  // The box of the pages, and the dots (none for fewer than two names).
  QWidget* riquadro() const;
  const std::vector<QWidget*>& punti() const { return punti_; }
  // Takes the page view to that page, over 280 ms when animated.
  void vaiA(int pagina, bool anima = true);
  // Opens one illustration full screen over the window.
  void _apri(const QString& nome);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void disponi();

  std::vector<QString> immagini_;
  std::uint32_t colore_;
  ValueNotifier<int> corrente_{0};
  ListenerSubscription ascolto_;
  _ScorriTavole* scorri_ = nullptr;
  std::vector<QWidget*> punti_;
};

// One illustration full screen: black over the whole window, the picture fitted whole and
// centred, zoomed by the wheel up to five times and dragged when zoomed; a tap anywhere or the
// close button "libro:chiudi_tavola" closes it. It fades in over 300 ms and out as it closes.
class _TavolaGrande : public QWidget {
  Q_OBJECT
 public:
  _TavolaGrande(const QString& nome, QWidget* finestra);

  double zoom() const { return zoom_; }
  // Zooms by that factor about the point, kept within 1 to 5 times.
  void ingrandisci(double fattore, QPointF centro);
  QToolButton* chiudi() const { return chiudi_; }
  // Fades out, then closes; input is ignored meanwhile.
  void _chiudi();

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void dissolvi(double da, double a, std::function<void()> poi);

  QImage immagine_;
  double zoom_ = 1;
  QPointF spostamento_;
  QPointF premuto_;
  QPointF spostamentoPremuto_;
  bool trascinato_ = false;
  QToolButton* chiudi_ = nullptr;
  bool chiudendo_ = false;
};

}  // namespace orv::ui

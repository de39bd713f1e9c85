#include "orv_canvas_ui/src/features/design/workspace/campo_testo_in_canvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace orv::ui {

CampoTestoInCanvas::CampoTestoInCanvas(QWidget* parent) : QTextEdit(parent) {
  // Qt's own caret stays out of the picture; this field draws the one that shows.
  setCursorWidth(0);
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
    riacceso_ = true;
    riaccendi();
  });
}

void CampoTestoInCanvas::setColoreCursore(QColor colore) {
  if (colore_ == colore) return;
  colore_ = colore;
  ridisegnaCursore();
}

QRectF CampoTestoInCanvas::rettangoloCursore() const {
  const QRect r = cursorRect();
  return QRectF(r.left(), r.top(), 1, r.height());
}

void CampoTestoInCanvas::riaccendi() {
  acceso_ = hasFocus();
  lampeggio_.stop();
  const int periodo = QGuiApplication::styleHints()->cursorFlashTime();
  if (acceso_ && periodo >= 2) lampeggio_.start(periodo / 2, this);
  ridisegnaCursore();
}

void CampoTestoInCanvas::ridisegnaCursore() {
  // Where it was and where it is now, a little wider for the antialiased edges.
  const QRectF ora = rettangoloCursore();
  viewport()->update(ultimoDisegnato_.adjusted(-2, -1, 2, 1).toAlignedRect());
  viewport()->update(ora.adjusted(-2, -1, 2, 1).toAlignedRect());
}

void CampoTestoInCanvas::paintEvent(QPaintEvent* event) {
  QTextEdit::paintEvent(event);
  if (!cursoreAcceso() || !colore_.isValid()) return;
  QPainter p(viewport());
  // At least one screen pixel wide however far the canvas is zoomed out.
  const QTransform t = p.deviceTransform();
  const double scala = std::hypot(t.m11(), t.m12());
  QRectF r = rettangoloCursore();
  r.setWidth(std::max(1.0, scala > 0 ? 1.0 / scala : 1.0));
  p.fillRect(r, colore_);
  ultimoDisegnato_ = r;
}

void CampoTestoInCanvas::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  riaccendi();
}

void CampoTestoInCanvas::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  lampeggio_.stop();
  acceso_ = false;
  ridisegnaCursore();
}

void CampoTestoInCanvas::keyPressEvent(QKeyEvent* event) {
  riacceso_ = false;
  QTextEdit::keyPressEvent(event);
  // A key that moved the caret lit it already.
  if (!riacceso_) riaccendi();
}

void CampoTestoInCanvas::timerEvent(QTimerEvent* event) {
  if (event->timerId() != lampeggio_.timerId()) {
    QTextEdit::timerEvent(event);
    return;
  }
  acceso_ = !acceso_;
  ridisegnaCursore();
}

}  // namespace orv::ui

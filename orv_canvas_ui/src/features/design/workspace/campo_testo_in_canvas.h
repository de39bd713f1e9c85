#pragma once

// The editable field of the caret editor. Qt draws a text field's caret by inverting what
// lies under it in the field's own pixels; over the canvas those pixels are transparent
// (the engine's view is composed under them), so the caret came out white on white paper.
// This field draws its caret itself, in a colour of its own, and blinks it as Qt does.

#include <QBasicTimer>
#include <QColor>
#include <QTextEdit>

namespace orv::ui {

class CampoTestoInCanvas : public QTextEdit {
  Q_OBJECT
 public:
  explicit CampoTestoInCanvas(QWidget* parent = nullptr);

  void setColoreCursore(QColor colore);
  QColor coloreCursore() const { return colore_; }
  // Whether the caret is drawn now: the field has focus and the blink is in its lit half.
  bool cursoreAcceso() const { return acceso_ && hasFocus(); }
  // The caret's box in the viewport's coordinates, one unit wide.
  QRectF rettangoloCursore() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // Lights the caret and starts its blink again, as after a key or a move.
  void riaccendi();
  void ridisegnaCursore();

  QColor colore_;
  QBasicTimer lampeggio_;
  bool acceso_ = false;
  // Set when the caret moves, so a key that moved it does not light it twice.
  bool riacceso_ = false;
  QRectF ultimoDisegnato_;
};

}  // namespace orv::ui

#pragma once

// One 72 × 76 button of the selection rail: a glyph or a letter in a 40 px circle, filled
// blue while lit, and its label under it; a tap runs its action when it has one.

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/src/haptics.h"

namespace orv::ui {

class SelectionRailButton : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 72;
  static constexpr int kHeight = 76;

  SelectionRailButton(QString glyph, bool letter, QString label, Haptics& haptics, QWidget* parent = nullptr);

  // No action draws the button disabled.
  void setOnTap(std::function<void()> onTap);
  bool enabled() const { return static_cast<bool>(onTap_); }
  void setLit(bool lit);
  bool lit() const { return lit_; }
  QString label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString glyph_;
  bool letter_;
  QString label_;
  Haptics& haptics_;
  std::function<void()> onTap_;
  bool lit_ = false;
  bool pressed_ = false;
};

}  // namespace orv::ui

#pragma once

// The pill every choice of the stencil studio's panels is made of: a rounded box with an
// optional icon and a label of at most two lines, tinted accent blue while selected. A tap
// ticks and then runs its action.

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/src/haptics.h"

namespace orv::ui {

class CambioAnimato;

class PillolaStencil final : public QWidget {
  Q_OBJECT
 public:
  PillolaStencil(bool selected, std::function<void()> onTap, QString label, QString icona, Haptics& haptics,
                 QWidget* parent = nullptr);

  bool selected() const { return selected_; }
  void setSelected(bool selected);
  const QString& label() const { return label_; }
  void setLabel(const QString& label);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool selected_;
  std::function<void()> onTap_;
  QString label_;
  QString icona_;
  Haptics& haptics_;
  CambioAnimato* cambio_;
  bool pressed_ = false;
};

// A pill with the key `key` as its objectName (none when empty).
PillolaStencil* pillolaStencil(bool selected, std::function<void()> onTap, const QString& label,
                               Haptics& haptics, QWidget* parent, const QString& icona = {},
                               const QString& key = {});

}  // namespace orv::ui

#pragma once

// The gradient tool's option bar: linear or round, inside the selection, done and close;
// and the pill and card both of the tool's panels are made of.

#include <QString>
#include <QWidget>
#include <functional>

namespace orv::ui {

// A rounded pill, keyed as given. A disabled pill ignores taps and, unless drawn in the
// selected style, fades its label to 35 %.
class PillolaSfumature final : public QWidget {
  Q_OBJECT

 public:
  PillolaSfumature(const QString& key, const QString& label, bool selected, bool enabled,
                   std::function<void()> onTap, QWidget* parent = nullptr);
  bool selected() const { return selected_; }
  bool enabledPill() const { return enabled_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString label_;
  bool selected_;
  bool enabled_;
  std::function<void()> onTap_;
};

// The white card with rounded corners and a soft shadow of the tool's panels. It keeps the
// pointers that land on it from the canvas under it.
class CartaSfumature final : public QWidget {
 public:
  CartaSfumature(const QString& key, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

struct BarraSfumatureProps {
  bool radiale = false;
  bool dentroSelezione = true;
  bool haSelezione = false;
  bool pronta = false;
  std::function<void(bool)> onRadiale;
  std::function<void(bool)> onDentroSelezione;
  std::function<void()> onFatto;
  std::function<void()> onChiudi;
  // Runs before every pill's own action.
  std::function<void()> onPillola;
};

class BarraSfumature final : public QWidget {
  Q_OBJECT

 public:
  explicit BarraSfumature(BarraSfumatureProps props, QWidget* parent = nullptr);
};

}  // namespace orv::ui

#pragma once

// The line-correction block of the brush card's advanced group: three mode cards (soft,
// string, steady), the amount, and whether the line is finished at the pen and its width
// smoothed. It shows the brush it is given and hands each change to its caller.

#include <QString>
#include <QWidget>
#include <functional>

#include "orv_design_core/src/brushes/stamp_brush.h"

class QPainter;

namespace orv::ui {

class CursoreAvanzato;

enum class _Disegno { onda, filo, dritta };

// The pictogram of one mode in a box of that size.
void _DisegnoModo(QPainter& painter, _Disegno kind, QSizeF size);

// A mode card, keyed by its caller; a tap anywhere on it runs its action.
class _SchedaModo final : public QWidget {
  Q_OBJECT

 public:
  _SchedaModo(const QString& titolo, const QString& sotto, _Disegno disegno, std::function<void()> onTap,
              QWidget* parent = nullptr);
  void setSelezionata(bool selezionata);
  bool selezionata() const { return selezionata_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString titolo_, sotto_;
  _Disegno disegno_;
  std::function<void()> onTap_;
  bool selezionata_ = false;
};

// A yes/no row: the label, and on the right a dot with "sì" or "no".
class _RigaSiNo final : public QWidget {
  Q_OBJECT

 public:
  _RigaSiNo(const QString& etichetta, std::function<void()> onTap, QWidget* parent = nullptr);
  void setValore(bool valore);
  bool valore() const { return valore_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString etichetta_;
  std::function<void()> onTap_;
  bool valore_ = false;
};

class PennelloCorrezioneModi final : public QWidget {
  Q_OBJECT

 public:
  PennelloCorrezioneModi(const StampBrush& brush, std::function<void(const StampBrush&)> onChanged,
                         QWidget* parent = nullptr);
  // Shows another state of the brush in place.
  void setBrush(const StampBrush& brush);

 private:
  void _mostra();

  StampBrush brush_;
  std::function<void(const StampBrush&)> onChanged_;
  _SchedaModo* modi_[3];
  CursoreAvanzato* quanta_;
  _RigaSiNo* completa_;
  _RigaSiNo* liscia_;
};

}  // namespace orv::ui

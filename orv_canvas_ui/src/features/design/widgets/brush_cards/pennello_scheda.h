#pragma once

// The brush card the brush popup shows in place of the case for one brush: the way back, a
// scribble area, the base and advanced tabs over their scrolling body, and reset, duplicate
// and done. Every control goes straight through its callbacks; the host hands the card its
// next values and the card follows them in place, so a drag is never cut short.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_design_core/src/brushes/stamp_brush.h"

class QScrollArea;

namespace orv::ui {

class DesignBrushSettingsPanel;
class PennelloBase;
class PennelloTavoletta;

// The two tabs, "pennello-base" and "pennello-avanzate".
class _Schede final : public QWidget {
  Q_OBJECT

 public:
  _Schede(bool avanzate, std::function<void(bool)> onCambia, QWidget* parent = nullptr);
  void setAvanzate(bool avanzate);
  // A change of tab takes this long to show.
  static constexpr int kCambioMs = 120;
  // How selected a tab looks: 0 not, 1 fully, between while it changes.
  double aspetto(bool avanzate) const;

 private:
  std::function<void(bool)> onCambia_;
  QWidget* base_;
  QWidget* avanzate_;
};

class PennelloScheda final : public QWidget {
  Q_OBJECT

 public:
  struct Input {
    QString brushId;
    // None when the id is not a registered brush.
    std::optional<StampBrush> brush;
    QColor penColor = Qt::black;
    double penWidth = 10;
    std::optional<double> pxPerMm;
    std::function<void(double)> onPenWidth;
    double penOpacity = 1;
    std::function<void(double)> onOpacity;
    std::function<void(const StampBrush&)> onBrushChanged;
    std::function<void()> onBack;
    std::function<void()> onReset;
    std::function<void()> onDone;
    // Hides the duplicate button when empty.
    std::function<void()> onDuplicate;
    bool showSize = true;
    bool taraturaFissa = false;
    bool spaziaturaAgisce = true;
  };

  explicit PennelloScheda(Input input, QWidget* parent = nullptr);
  // The same brush id with new values.
  void aggiorna(Input input);
  const QString& brushId() const { return input_.brushId; }

  bool avanzate() const { return avanzate_; }
  void setAvanzate(bool avanzate);
  // The brush's streamline; without a brush its base correction, else 0.35.
  double _correzione() const;
  void _correggi(double value);

 private:
  void _corpo();

  Input input_;
  bool avanzate_ = false;
  PennelloTavoletta* tavoletta_;
  _Schede* schede_ = nullptr;
  QScrollArea* scorre_;
  PennelloBase* base_ = nullptr;
  DesignBrushSettingsPanel* pannello_ = nullptr;
  QWidget* duplica_;
  bool conPennello_;
};

}  // namespace orv::ui

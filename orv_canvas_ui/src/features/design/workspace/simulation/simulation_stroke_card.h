#pragma once

// The last machine stroke as the simulation views show it: its grade badge, pressure and
// fluidity bars and overall score, and the watch that rebuilds those views each time the
// editor publishes its simulation values.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_machine_analysis_sheet.h"
#include "orv_design_core/src/model/machine_stroke_analysis.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct DesignScreenBridge;

// One metric: a label column, a bar filled to the score's fraction and the percentage.
class SimulationMetricRow final : public QWidget {
  Q_OBJECT
 public:
  SimulationMetricRow(const QString& label, double value, const QColor& barColour, QWidget* parent = nullptr);
  double fraction() const { return fraction_; }
  QString percentText() const;

 private:
  double fraction_;
};

// The card of the last stroke; one tappable area calling `onTap`. With `hudSurface` it
// draws its own faint rounded surface.
class SimulationStrokeCard final : public QWidget {
  Q_OBJECT
 public:
  SimulationStrokeCard(const MachineStrokeAnalysis& analysis, std::function<void()> onTap, bool hudSurface,
                       QWidget* parent = nullptr);
  QString grade() const { return grade_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString grade_;
  std::function<void()> onTap_;
  bool hudSurface_;
};

// The raised card the simulation views sit on: a near-white surface with a grey border and
// a soft shadow under it of the given elevation.
class SimulationRaisedCard final : public QWidget {
  Q_OBJECT
 public:
  SimulationRaisedCard(double elevation, double surfaceOpacity, double borderWidth,
                       QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double elevation_;
  double surfaceOpacity_;
  double borderWidth_;
};

// Calls back whenever the bridge in the container changes or its simulation revision goes
// up; it keeps the revision notifier it listens to alive, so a bridge replaced meanwhile
// cannot leave it listening to a freed notifier.
class SimulationRevisionWatch {
 public:
  SimulationRevisionWatch(ProviderContainer& container, std::function<void()> onChange);

 private:
  void follow(const std::shared_ptr<DesignScreenBridge>& bridge);
  std::function<void()> onChange_;
  std::shared_ptr<ValueNotifier<int>> revision_;
  ListenerSubscription revisionWatch_;
  ProviderSubscription bridgeWatch_;
};

}  // namespace orv::ui

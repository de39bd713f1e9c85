#pragma once

// One group of layers in the layer panel: a line with the group's name, count and opacity
// that collapses or expands its layer cards, and, while the group is chosen, a box with its
// opacity, blend, move, merge and ungroup. It only shows and forwards: every change is a
// callback the panel binds to the editor.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "platform/src/haptics.h"

namespace orv::ui {

// What a group's line and box do; the panel binds each to the editor's group operations.
struct ComandiGruppo {
  std::function<void()> onSelect;
  std::function<void(bool visible)> onShow;
  // `fine` false while a drag goes on, true once at its end.
  std::function<void(double opacity, bool fine)> onOpacity;
  std::function<void(const QString& blend)> onBlend;
  std::function<void()> onSelectLayers;
  std::function<void()> onMerge;
  std::function<void()> onUngroup;
};

struct GruppoMostrato {
  QString groupId;
  int layerCount = 0;
  bool collapsed = false;
  // At least one of its layers shows.
  bool visible = true;
  double opacity = 1;
  QString blend;
  // The group's box is open.
  bool selected = false;
  // None in the scopes without group operations: no eye, no box, a tap only folds.
  std::optional<ComandiGruppo> commands;
};

class SchedaGruppoLivelli : public QWidget {
  Q_OBJECT
 public:
  // `children` are the run's layer cards, top first; none while collapsed.
  SchedaGruppoLivelli(GruppoMostrato group, std::function<void()> onToggleCollapse,
                      const std::vector<QWidget*>& children, Haptics& haptics, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* buildLine(const std::function<void()>& onToggleCollapse);
  QWidget* buildBox();
  QWidget* buildChildren(const std::vector<QWidget*>& children);

  GruppoMostrato group_;
  Haptics& haptics_;
  QWidget* line_ = nullptr;
};

}  // namespace orv::ui

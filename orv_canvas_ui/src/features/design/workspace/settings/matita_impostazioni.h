#pragma once

// The stylus settings card of the editor settings popup: squeeze for the quick menu,
// double tap for the eraser, the hover preview, and, while the squeeze menu is on, the
// menu's items (one to six of them).

#include <QWidget>

#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "platform/src/base/change_notifier.h"

class QVBoxLayout;

namespace orv::ui {

class MatitaImpostazioni : public QWidget {
  Q_OBJECT
 public:
  explicit MatitaImpostazioni(MatitaPreferenze& preferenze, QWidget* parent = nullptr);

 private:
  void rebuild();
  void addChips(QVBoxLayout* column);

  MatitaPreferenze& preferenze_;
  QWidget* body_ = nullptr;
  std::vector<ListenerSubscription> watches_;
};

}  // namespace orv::ui

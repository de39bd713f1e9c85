#include "orv_canvas_ui/src/features/design/widgets/design_riga_memoria.h"

namespace orv::ui {

DesignRigaMemoria::DesignRigaMemoria(std::function<QString()> text, TimerService& timers, QWidget* parent)
    : QLabel(parent), text_(std::move(text)) {
  setObjectName(QStringLiteral("riga_memoria"));
  setWordWrap(true);
  refresh();
  timer_ = timers.periodic(1'000'000, [this] { refresh(); });
}

void DesignRigaMemoria::refresh() {
  setText(text_ ? text_() : QString());
}

}  // namespace orv::ui

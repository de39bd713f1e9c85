#include "orv_canvas_ui/src/features/design/workspace/stencil/stencil_sul_corpo_pannello.h"

#include <QLabel>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

StencilSulCorpoPannello::StencilSulCorpoPannello(std::shared_ptr<DesignScreenBridge> bridge, Haptics& haptics,
                                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), bridge_(std::move(bridge)), haptics_(haptics), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("stencil-sul-corpo"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(S::current()->t(QStringLiteral("workspace.section_not_available")), this);
  label->setWordWrap(true);
  column->addWidget(label);
}

}  // namespace orv::ui

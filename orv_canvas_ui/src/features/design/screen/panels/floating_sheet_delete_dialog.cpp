#include "orv_canvas_ui/src/features/design/screen/panels/floating_sheet_delete_dialog.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

FloatingSheetDeleteDialog::FloatingSheetDeleteDialog(const QString& sheetName,
                                                     CanvasDialogClose<bool> close) {
  setObjectName(QStringLiteral("foglio_elimina_dialog"));
  setAutoFillBackground(true);
  setMaximumWidth(420);
  const std::shared_ptr<const S> strings = S::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  if (!sheetName.isEmpty()) {
    auto* heading = new QLabel(sheetName, this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    column->addWidget(heading);
  }
  auto* question = new QLabel(strings->t(QStringLiteral("design.delete_sheet_confirm")), this);
  question->setWordWrap(true);
  column->addWidget(question);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(strings->t(QStringLiteral("common.cancel")), this);
  cancel->setObjectName(QStringLiteral("foglio_elimina_annulla"));
  cancel->setFlat(true);
  auto* yes = new QPushButton(strings->t(QStringLiteral("common.delete")), this);
  yes->setObjectName(QStringLiteral("foglio_elimina_conferma"));
  yes->setStyleSheet(QStringLiteral("color:#D92D20; font-weight:600;"));
  buttons->addWidget(cancel);
  buttons->addWidget(yes);
  column->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, [close] { close(false); });
  connect(yes, &QPushButton::clicked, this, [close] { close(true); });
  setFocusProxy(cancel);
}

QCoro::Task<bool> askDeleteFloatingSheet(QPointer<QWidget> context, QString sheetName) {
  QFuture<std::optional<bool>> answer =
      showCanvasDialog<bool>(context.data(), [&sheetName](CanvasDialogClose<bool> close) -> QWidget* {
        return new FloatingSheetDeleteDialog(sheetName, std::move(close));
      });
  const std::optional<bool> yes = co_await answer;
  co_return yes.value_or(false);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/panels/floating_sheet_delete_dialog.h"

#include <qcoro/qcorofuture.h>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

FloatingSheetDeleteDialog::FloatingSheetDeleteDialog(const QString& sheetName, CanvasDialogClose<bool> close)
    : CanvasQuestionCard(
          CanvasQuestion{.name = QStringLiteral("foglio_elimina_dialog"),
                         .title = sheetName,
                         .question = S::current()->t(QStringLiteral("design.delete_sheet_confirm")),
                         .no = S::current()->t(QStringLiteral("common.cancel")),
                         .noName = QStringLiteral("foglio_elimina_annulla"),
                         .yes = S::current()->t(QStringLiteral("common.delete")),
                         .yesName = QStringLiteral("foglio_elimina_conferma"),
                         .yesStyle = QStringLiteral("color:#D92D20; font-weight:600;")},
          std::move(close)) {}

QCoro::Task<bool> askDeleteFloatingSheet(QPointer<QWidget> context, QString sheetName) {
  QFuture<std::optional<bool>> answer =
      showCanvasDialog<bool>(context.data(), [&sheetName](CanvasDialogClose<bool> close) -> QWidget* {
        return new FloatingSheetDeleteDialog(sheetName, std::move(close));
      });
  const std::optional<bool> yes = co_await answer;
  co_return yes.value_or(false);
}

}  // namespace orv::ui

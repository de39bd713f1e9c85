#include "orv_canvas_ui/src/features/design/workspace/selection_rail/chiedi_testo_in_immagine.h"

#include <qcoro/qcorofuture.h>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/canvas_question_card.h"

namespace orv::ui {

QCoro::Task<bool> chiediTestoInImmagine(QPointer<QWidget> context) {
  const std::shared_ptr<const S> strings = S::current();
  const CanvasQuestion question{
      .name = QStringLiteral("trasforma-testo-dialog"),
      .title = strings->t(QStringLiteral("design.testo_in_immagine")),
      .question = strings->t(QStringLiteral("design.testo_in_immagine_avviso")),
      .no = strings->t(QStringLiteral("common.cancel")),
      .noName = QStringLiteral("trasforma-testo-annulla"),
      .yes = strings->t(QStringLiteral("design.testo_in_immagine")),
      .yesName = QStringLiteral("trasforma-testo-conferma"),
      .yesStyle = QStringLiteral(
          "background:#3B82F6; color:white; font-weight:600; border-radius:6px; padding:6px 14px;")};
  QFuture<std::optional<bool>> answer =
      showCanvasDialog<bool>(context.data(), [&question](CanvasDialogClose<bool> close) -> QWidget* {
        return new CanvasQuestionCard(question, std::move(close));
      });
  const std::optional<bool> yes = co_await answer;
  co_return yes.value_or(false);
}

}  // namespace orv::ui

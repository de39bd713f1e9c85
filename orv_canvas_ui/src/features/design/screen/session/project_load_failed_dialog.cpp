#include "orv_canvas_ui/src/features/design/screen/session/project_load_failed_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/popups/canvas_dialog_message.h"

namespace orv::ui {

ProjectLoadFailedDialog::ProjectLoadFailedDialog(CanvasDialogClose<bool> close) {
  setObjectName(QStringLiteral("progetto_non_leggibile_dialog"));
  setAutoFillBackground(true);
  setMaximumWidth(460);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  auto* title = new QLabel(QStringLiteral("Progetto non leggibile"), this);
  title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
  column->addWidget(title);
  auto* text = new CanvasDialogMessage(
      QStringLiteral(
          "Progetto non leggibile. Il salvataggio automatico è sospeso per non sovrascrivere i "
          "dati.\n\nPuoi chiudere e riprovare più tardi, oppure continuare con un foglio vuoto: in "
          "quel caso il salvataggio automatico riprende e il progetto illeggibile verrà "
          "sovrascritto.\n\nFinché il salvataggio resta sospeso, quello che disegni su questo foglio non "
          "viene conservato."),
      this);
  text->label()->setObjectName(QStringLiteral("progetto_non_leggibile_testo"));
  column->addWidget(text);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("progetto_non_leggibile_chiudi"));
  chiudi->setFlat(true);
  auto* continua = new QPushButton(QStringLiteral("Continua con foglio vuoto"), this);
  continua->setObjectName(QStringLiteral("progetto_non_leggibile_continua"));
  continua->setStyleSheet(QStringLiteral("font-weight:600;"));
  buttons->addWidget(chiudi);
  buttons->addWidget(continua);
  column->addLayout(buttons);
  connect(chiudi, &QPushButton::clicked, this, [close] { close(false); });
  connect(continua, &QPushButton::clicked, this, [close] { close(true); });
  setFocusProxy(chiudi);
}

QFuture<bool> askContinueWithEmptySheet(QPointer<QWidget> context) {
  CanvasDialogOptions options;
  options.barrierDismissible = false;
  return showCanvasDialog<bool>(
             context.data(),
             [](CanvasDialogClose<bool> close) -> QWidget* {
               return new ProjectLoadFailedDialog(std::move(close));
             },
             options)
      .then([](std::optional<bool> yes) { return yes.value_or(false); });
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/panels/floating_sheet_resize_dialog.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {
namespace {

QLineEdit* sideField(const char* name, const QString& label, double value, QWidget* parent,
                     QHBoxLayout* row) {
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addWidget(new QLabel(label, parent));
  auto* field = new QLineEdit(QString::number(std::llround(value)), parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setFixedWidth(100);
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  column->addWidget(field);
  row->addLayout(column);
  return field;
}

}  // namespace

FloatingSheetResizeDialog::FloatingSheetResizeDialog(QSizeF current,
                                                     CanvasDialogClose<FloatingSheetSizeTexts> close) {
  setObjectName(QStringLiteral("ridimensiona_foglio_dialog"));
  setAutoFillBackground(true);
  QPalette shade = palette();
  shade.setColor(QPalette::Window, OrvColors::orvSurface(this));
  setPalette(shade);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  auto* heading = new QLabel(QStringLiteral("Ridimensiona layer libero"), this);
  heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
  column->addWidget(heading);
  auto* fields = new QHBoxLayout;
  fields->setSpacing(16);
  width_ = sideField("ridimensiona_larghezza", QStringLiteral("W (px)"), current.width(), this, fields);
  height_ = sideField("ridimensiona_altezza", QStringLiteral("H (px)"), current.height(), this, fields);
  fields->addStretch(1);
  column->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
  cancel->setObjectName(QStringLiteral("ridimensiona_annulla"));
  cancel->setFlat(true);
  auto* apply = new QPushButton(QStringLiteral("Applica"), this);
  apply->setObjectName(QStringLiteral("ridimensiona_applica"));
  apply->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(apply);
  column->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, [close] { close(std::nullopt); });
  connect(apply, &QPushButton::clicked, this, [this, close] {
    close(FloatingSheetSizeTexts{width_->text(), height_->text()});
  });
  setFocusProxy(width_);
}

QCoro::Task<std::optional<FloatingSheetSizeTexts>> askFloatingSheetSize(QPointer<QWidget> context,
                                                                        QSizeF current) {
  QFuture<std::optional<FloatingSheetSizeTexts>> answer = showCanvasDialog<FloatingSheetSizeTexts>(
      context.data(), [current](CanvasDialogClose<FloatingSheetSizeTexts> close) -> QWidget* {
        return new FloatingSheetResizeDialog(current, std::move(close));
      });
  co_return co_await answer;
}

}  // namespace orv::ui

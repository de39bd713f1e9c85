#include "orv_canvas_ui/src/features/design/screen/session/portfolio_save_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

PortfolioSaveDialog::PortfolioSaveDialog(const QString& defaultTitle, const std::vector<QString>& categoryIds,
                                         const QMap<QString, QString>& labels, const QString& selected,
                                         CanvasDialogClose<PortfolioSaveChoice> close) {
  setObjectName(QStringLiteral("portfolio_save_dialog"));
  setAutoFillBackground(true);
  setMinimumWidth(360);
  const auto t = [](const char* key) { return S::current()->t(QString::fromLatin1(key)); };
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  auto* heading = new QLabel(t("design.save_to_portfolio"), this);
  heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
  column->addWidget(heading);

  auto* form = new QFormLayout();
  auto* title = new QLineEdit(defaultTitle, this);
  title->setObjectName(QStringLiteral("portfolio_title_field"));
  title->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  form->addRow(t("design.portfolio_title_label"), title);
  auto* category = new QComboBox(this);
  category->setObjectName(QStringLiteral("portfolio_category"));
  for (const QString& id : categoryIds) category->addItem(labels.value(id, id), id);
  const int shown = category->findData(selected);
  category->setCurrentIndex(shown >= 0 ? shown : 0);
  form->addRow(t("design.portfolio_category_label"), category);
  column->addLayout(form);

  auto chosen = std::make_shared<QString>(selected);
  connect(category, &QComboBox::activated, this,
          [category, chosen](int index) { *chosen = category->itemData(index).toString(); });

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* cancel = new QPushButton(t("common.cancel"), this);
  cancel->setObjectName(QStringLiteral("portfolio_cancel"));
  cancel->setFlat(true);
  auto* save = new QPushButton(t("common.save"), this);
  save->setObjectName(QStringLiteral("portfolio_save"));
  save->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(save);
  column->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, [close] { close(std::nullopt); });
  connect(save, &QPushButton::clicked, this, [close, title, chosen] {
    close(PortfolioSaveChoice{title->text(), *chosen});
  });
  connect(title, &QLineEdit::returnPressed, save, &QPushButton::click);
  setFocusProxy(title);
}

}  // namespace orv::ui

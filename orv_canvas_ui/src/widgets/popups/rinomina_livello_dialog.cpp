#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {

RinominaLivelloDialog::RinominaLivelloDialog(const QString& initialName, std::optional<QString> title,
                                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("rinomina-livello"));
  setModal(true);
  const auto strings = S::current();
  // The title and the field stand on the theme's surface card, not on the window's grey.
  setAutoFillBackground(true);
  QPalette card = palette();
  card.setColor(QPalette::Window, OrvColors::orvSurface(this));
  setPalette(card);
  auto* column = new QVBoxLayout(this);
  auto* heading = new QLabel(title.value_or(strings->t(QStringLiteral("design.layer_menu_rename"))), this);
  heading->setObjectName(QStringLiteral("rinomina-titolo"));
  QPalette ink = heading->palette();
  ink.setColor(QPalette::WindowText, OrvColors::orvTextPrimary(this));
  heading->setPalette(ink);
  column->addWidget(heading);
  field_ = new QLineEdit(initialName, this);
  field_->setObjectName(QStringLiteral("rinomina-campo"));
  field_->setFixedWidth(320);
  field_->selectAll();
  setFocusProxy(field_);
  column->addWidget(field_);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  cancel_ = new QPushButton(strings->t(QStringLiteral("common.cancel")), this);
  cancel_->setAutoDefault(false);
  save_ = new QPushButton(strings->t(QStringLiteral("common.save")), this);
  actions->addWidget(cancel_);
  actions->addWidget(save_);
  column->addLayout(actions);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    result_.reset();
    reject();
  });
  connect(save_, &QPushButton::clicked, this, [this] { _salva(); });
  connect(field_, &QLineEdit::returnPressed, this, [this] { _salva(); });
}

void RinominaLivelloDialog::_salva() {
  result_ = field_->text().trimmed();
  accept();
}

}  // namespace orv::ui

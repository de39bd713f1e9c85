#include "zr_design/src/core/update/guardia_versione_design.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/update/update_service.h"

namespace zr {
namespace {

constexpr int kCardMaxWidth = 420;
constexpr int kMargin = 24;

QWidget* schedaAggiorna(const QString& minima, QWidget* parent) {
  const std::shared_ptr<const S> s = S::current();
  auto* velo = new QWidget(parent);
  velo->setObjectName(QStringLiteral("aggiorna_app_design"));
  velo->setAttribute(Qt::WA_StyledBackground, true);
  velo->setStyleSheet(QStringLiteral("#aggiorna_app_design { background: rgba(0, 0, 0, 138); }"));
  auto* outer = new QVBoxLayout(velo);
  outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

  auto* scroll = new QScrollArea(velo);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setMaximumWidth(kCardMaxWidth);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  auto* card = new QFrame();
  card->setObjectName(QStringLiteral("scheda_aggiorna"));
  card->setStyleSheet(QStringLiteral("#scheda_aggiorna { background: white; border-radius: 16px; }"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->setSpacing(12);
  auto* title = new QLabel(s->t(QStringLiteral("aggiorna_app.titolo")), card);
  title->setObjectName(QStringLiteral("aggiorna_app_titolo"));
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setWeight(QFont::DemiBold);
  title->setFont(big);
  title->setWordWrap(true);
  column->addWidget(title);
  auto* text = new QLabel(s->t(QStringLiteral("aggiorna_app.testo")), card);
  text->setWordWrap(true);
  column->addWidget(text);
  if (!minima.isEmpty()) {
    auto* line =
        new QLabel(s->t(QStringLiteral("aggiorna_app.minima"), {{QStringLiteral("versione"), minima}}), card);
    line->setObjectName(QStringLiteral("aggiorna_app_minima"));
    line->setWordWrap(true);
    column->addWidget(line);
  }
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  auto* button = new QPushButton(s->t(QStringLiteral("aggiorna_app.tasto")), card);
  button->setObjectName(QStringLiteral("aggiorna_app_tasto"));
  QObject::connect(button, &QPushButton::clicked, [] { UpdateService::instance().refreshUpdateState(); });
  row->addWidget(button);
  column->addLayout(row);
  scroll->setWidget(card);
  scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  outer->addStretch(1);
  outer->addWidget(scroll, 0, Qt::AlignHCenter);
  outer->addStretch(1);
  return velo;
}

}  // namespace

GuardiaVersioneDesign::GuardiaVersioneDesign(QWidget* child, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
  orv::ValueNotifier<std::optional<QString>>& signal = VersioneApp::instance().appTroppoVecchia();
  watch_ = orv::ListenerSubscription(signal, [this, &signal] { segui(signal.value()); });
  segui(signal.value());
}

void GuardiaVersioneDesign::segui(const std::optional<QString>& minima) {
  // Once shown the veil stays: the signal is never cleared while the studio runs.
  if (!minima || velo_) return;
  velo_ = schedaAggiorna(*minima, this);
  velo_->setGeometry(rect());
  velo_->show();
  velo_->raise();
}

void GuardiaVersioneDesign::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (velo_) velo_->setGeometry(rect());
}

}  // namespace zr

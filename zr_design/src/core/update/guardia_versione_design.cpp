#include "zr_design/src/core/update/guardia_versione_design.h"

#include <QVBoxLayout>

#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/src/core/i18n/app_localizations.h"
#include "zr_design/src/core/theme/scheda_su_velo.h"
#include "zr_design/src/core/update/update_service.h"

namespace zr {
namespace {

QWidget* schedaAggiorna(const QString& minima, QWidget* parent) {
  const std::shared_ptr<const S> s = S::current();
  SchedaSuVelo scheda;
  scheda.chiave = QStringLiteral("aggiorna_app_design");
  scheda.larghezzaMassima = 420;
  scheda.titolo = {s->t(QStringLiteral("aggiorna_app.titolo")), QStringLiteral("aggiorna_app_titolo")};
  scheda.righe.push_back({s->t(QStringLiteral("aggiorna_app.testo")), {}});
  if (!minima.isEmpty()) {
    scheda.righe.push_back(
        {s->t(QStringLiteral("aggiorna_app.minima"), {{QStringLiteral("versione"), minima}}),
         QStringLiteral("aggiorna_app_minima")});
  }
  scheda.tasti.push_back({s->t(QStringLiteral("aggiorna_app.tasto")), QStringLiteral("aggiorna_app_tasto"),
                          true, [] { UpdateService::instance().refreshUpdateState(); }});
  return schedaSuVelo(scheda, parent);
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

#include "zr_design/src/core/legal/guardia_fornitori_design.h"

#include <QVBoxLayout>

#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/legal/guardie_ai.h"
#include "zr_design/src/core/theme/scheda_su_velo.h"

namespace zr {
namespace {

QString testo(const char* key) {
  return CanvasI18n::instance().t(QLatin1String(key));
}

SchedaSuVelo scheda(const char* chiave, const char* titolo, const char* testoChiave) {
  SchedaSuVelo card;
  card.chiave = QLatin1String(chiave);
  card.titolo = {testo(titolo), {}};
  card.righe.push_back({testo(testoChiave), {}});
  return card;
}

SchedaSuVelo avviso() {
  SchedaSuVelo card = scheda("avviso_fornitori_ai", "avviso_fornitori.titolo", "avviso_fornitori.testo");
  card.tasti = {{testo("avviso_fornitori.annulla"), QStringLiteral("avviso_fornitori_annulla"), false,
                 [] { AvvisoFornitori::rispondi(false); }},
                {testo("avviso_fornitori.continua"), QStringLiteral("avviso_fornitori_continua"), true,
                 [] { AvvisoFornitori::rispondi(true); }}};
  return card;
}

SchedaSuVelo domandaEta() {
  SchedaSuVelo card = scheda("domanda_eta_14", "eta_14.titolo", "eta_14.testo");
  card.tasti = {
      {testo("eta_14.no"), QStringLiteral("domanda_eta_no"), false, [] { EtaDichiarata::rispondi(false); }},
      {testo("eta_14.si"), QStringLiteral("domanda_eta_si"), true, [] { EtaDichiarata::rispondi(true); }}};
  return card;
}

SchedaSuVelo sotto14() {
  SchedaSuVelo card = scheda("avviso_sotto_14", "eta_14.bloccato_titolo", "eta_14.bloccato_testo");
  card.tasti = {{testo("eta_14.ok"), QStringLiteral("avviso_sotto_14_ok"), true,
                 [] { EtaDichiarata::bloccato().setValue(false); }}};
  return card;
}

}  // namespace

GuardiaFornitoriDesign::GuardiaFornitoriDesign(QWidget* child, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("guardia_fornitori_design"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
  avviso_ = orv::ListenerSubscription(AvvisoFornitori::inAttesa(), [this] { rebuild(); });
  eta_ = orv::ListenerSubscription(EtaDichiarata::inAttesa(), [this] { rebuild(); });
  bloccato_ = orv::ListenerSubscription(EtaDichiarata::bloccato(), [this] { rebuild(); });
  rebuild();
}

void GuardiaFornitoriDesign::rebuild() {
  // A button of the old card may be running this: it goes once its handler returned.
  if (scheda_) {
    scheda_->hide();
    scheda_->deleteLater();
    scheda_ = nullptr;
  }
  std::optional<SchedaSuVelo> next;
  if (AvvisoFornitori::inAttesa().value()) {
    next = avviso();
  } else if (EtaDichiarata::inAttesa().value()) {
    next = domandaEta();
  } else if (EtaDichiarata::bloccato().value()) {
    next = sotto14();
  }
  if (!next) return;
  scheda_ = schedaSuVelo(*next, this);
  scheda_->setGeometry(rect());
  scheda_->show();
  scheda_->raise();
}

void GuardiaFornitoriDesign::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (scheda_) scheda_->setGeometry(rect());
}

}  // namespace zr

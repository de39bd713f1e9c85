#include "zr_design/src/features/settings/impronta_row.h"

#include <QLabel>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_switch_row.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/features/impronta/icona_impronta.h"

namespace zr {

ImprontaRow::ImprontaRow(std::shared_ptr<orv::impronta::ImprontaController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("impronta_row"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  ascolto_ = orv::ListenerSubscription(*controller_, [this] { costruisci(); });
  costruisci();
}

void ImprontaRow::costruisci() {
  if (contenuto_) {
    contenuto_->hide();
    contenuto_->deleteLater();
  }
  const CanvasI18n& s = CanvasI18n::instance();
  contenuto_ = new QWidget(this);
  auto* column = new QVBoxLayout(contenuto_);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new orv::ui::SettingsSwitchRow(
      iconaImpronta(palette().color(QPalette::WindowText)), s.t(QStringLiteral("impronta.impostazione")),
      controller_->attivo(), [this](bool acceso) { _cambia(acceso); }, contenuto_);
  row->setObjectName(QStringLiteral("interruttore_impronta"));
  row->setEnabled(controller_->supportato() && !controller_->stato().verificaInCorso);
  column->addWidget(row);
  if (!controller_->supportato()) {
    auto* hint = new QLabel(s.t(QStringLiteral("impronta.non_supportato")), contenuto_);
    hint->setObjectName(QStringLiteral("impronta_non_supportato"));
    hint->setWordWrap(true);
    hint->setContentsMargins(16, 0, 16, 8);
    column->addWidget(hint);
  }
  layout_->addWidget(contenuto_);
}

QCoro::Task<> ImprontaRow::_cambia(bool acceso) {
  const orv::AliveToken alive = alive_.token();
  const CanvasI18n& s = CanvasI18n::instance();
  if (!acceso) {
    // A refused confirmation leaves the switch on and says nothing.
    co_await controller_->spegniDopoConferma(s.t(QStringLiteral("impronta.motivo_azione")));
    co_return;
  }
  const bool riuscito = co_await controller_->accendi(s.t(QStringLiteral("impronta.motivo")));
  if (!riuscito && alive.isAlive()) {
    orv::ui::mostraAvviso(this, s.t(QStringLiteral("impronta.non_riuscita")),
                          orv::ui::AvvisoOpzioni::diErrore());
  }
}

}  // namespace zr

#include "zr_design/src/features/impronta/blocco_impronta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/i18n/locale_provider.h"
#include "zr_design/src/features/impronta/icona_impronta.h"

namespace zr {

using orv::impronta::ImprontaController;

PropostaImpronta::PropostaImpronta(const TestiImpronta& testi, std::function<void()> onSi,
                                   std::function<void()> onNo, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("impronta.proposta"));
  setMaximumWidth(kMaxWidth);
  setStyleSheet(QStringLiteral("#impronta\\.proposta { background: %1; border-radius: 20px; }")
                    .arg(orv::ui::OrvColors::orvSurfaceVariant(parent).name()));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 14, 16, 8);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(iconaImpronta(palette().color(QPalette::Highlight)).pixmap(20, 20));
  head->addWidget(icon);
  auto* title = new QLabel(testi.propostaTitolo, this);
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  head->addWidget(title, 1);
  column->addLayout(head);
  auto* body = new QLabel(testi.propostaTesto, this);
  body->setWordWrap(true);
  column->addWidget(body);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* no = new QPushButton(testi.propostaNo, this);
  no->setObjectName(QStringLiteral("impronta.proposta_no"));
  no->setFlat(true);
  actions->addWidget(no);
  actions->addSpacing(4);
  auto* si = new QPushButton(testi.propostaSi, this);
  si->setObjectName(QStringLiteral("impronta.proposta_si"));
  si->setDefault(true);
  actions->addWidget(si);
  column->addLayout(actions);
  connect(no, &QPushButton::clicked, this, [onNo = std::move(onNo)] { onNo(); });
  connect(si, &QPushButton::clicked, this, [onSi = std::move(onSi)] { onSi(); });
}

BloccoImpronta::BloccoImpronta(std::shared_ptr<ImprontaController> controller, TestiImpronta testi,
                               bool sessioneAperta, bool inCaricamento, QWidget* child, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      testi_(std::move(testi)),
      sessioneAperta_(sessioneAperta),
      inCaricamento_(inCaricamento),
      child_(child) {
  setObjectName(QStringLiteral("blocco_impronta"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_) layout->addWidget(child_);
  ascolto_ = orv::ListenerSubscription(*controller_, [this] { costruisci(); });
  costruisci();
  riferisci();
}

void BloccoImpronta::aggiorna(bool sessioneAperta, bool inCaricamento) {
  if (sessioneAperta == sessioneAperta_ && inCaricamento == inCaricamento_) return;
  sessioneAperta_ = sessioneAperta;
  inCaricamento_ = inCaricamento;
  riferisci();
}

void BloccoImpronta::setTesti(TestiImpronta testi) {
  testi_ = std::move(testi);
  delete proposta_;
  proposta_ = nullptr;
  costruisci();
}

void BloccoImpronta::riferisci() {
  QTimer::singleShot(0, this, [this] { controller_->sessione(sessioneAperta_, inCaricamento_); });
}

bool BloccoImpronta::propostaDovuta() const {
  const ImprontaController& c = *controller_;
  return c.caricato() && c.supportato() && !c.attivo() && !c.propostaFatta() && c.stato().sessioneAperta;
}

void BloccoImpronta::costruisci() {
  if (!propostaDovuta()) {
    if (proposta_) {
      proposta_->hide();
      proposta_->deleteLater();
    }
    proposta_ = nullptr;
    return;
  }
  if (proposta_) return;
  const std::shared_ptr<ImprontaController> controller = controller_;
  auto onSi = [controller, motivo = testi_.motivo] { controller->accendi(motivo); };
  auto onNo = [controller] { controller->segnaPropostaFatta(); };
  proposta_ = new PropostaImpronta(testi_, std::move(onSi), std::move(onNo), this);
  proposta_->show();
  proposta_->raise();
  posiziona();
}

void BloccoImpronta::posiziona() {
  if (!proposta_) return;
  const int width = std::min(PropostaImpronta::kMaxWidth, this->width() - 2 * kMargin);
  const int height = proposta_->heightForWidth(width) > 0 ? proposta_->heightForWidth(width)
                                                          : proposta_->sizeHint().height();
  proposta_->setGeometry((this->width() - width) / 2, this->height() - kMargin - height, width, height);
}

void BloccoImpronta::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  posiziona();
}

BloccoImprontaDesign::BloccoImprontaDesign(orv::ProviderContainer& container, QWidget* child, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const CanvasAuthState& auth = container.read(canvasAuthProvider);
  blocco_ = new BloccoImpronta(container.read(improntaAccessoDesignControllerProvider),
                               testiImprontaDesign(CanvasI18n::instance()), auth.isLoggedIn, auth.isLoading,
                               child, this);
  layout->addWidget(blocco_);
  authWatch_ = container.watch(canvasAuthProvider, [this](const CanvasAuthState& next) {
    blocco_->aggiorna(next.isLoggedIn, next.isLoading);
  });
  // A new language arrives with its tables loaded: the proposal takes its texts anew.
  localeWatch_ = container.watch(localeProvider, [this](const QString&) {
    blocco_->setTesti(testiImprontaDesign(CanvasI18n::instance()));
  });
}

}  // namespace zr

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/http_session.h"

namespace orv::ui {

namespace {

constexpr int kBottomMargin = 24;
constexpr int kSideMargin = 16;

QString pillStyle(bool errore) {
  return errore ? QStringLiteral("background:#EF4444;color:white;border-radius:14px;")
                : QStringLiteral("background:#1C1C24;color:white;border-radius:14px;");
}

}  // namespace

PortaAvvisi::PortaAvvisi(QWidget* parent) : QWidget(parent), pill_(new QWidget(this)) {
  setObjectName(QStringLiteral("porta_avvisi"));
  auto* row = new QHBoxLayout(pill_);
  row->setContentsMargins(16, 10, 10, 10);
  label_ = new QLabel(pill_);
  label_->setWordWrap(true);
  action_ = new QPushButton(pill_);
  action_->setFlat(true);
  row->addWidget(label_, 1);
  row->addWidget(action_);
  connect(action_, &QPushButton::clicked, this, [this] {
    const auto run = onAction_;
    nascondi();
    if (run) run();
  });
  pill_->hide();
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &PortaAvvisi::nascondi);
}

void PortaAvvisi::setChild(QWidget* child) {
  if (child_ && child_ != child) child_->deleteLater();
  child_ = child;
  if (!child) return;
  child->setParent(this);
  child->setGeometry(rect());
  child->show();
  pill_->raise();
}

void PortaAvvisi::mostra(const QString& text, AvvisoOpzioni options) {
  errore_ = options.errore;
  label_->setText(text);
  pill_->setObjectName(options.chiave.value_or(QStringLiteral("avviso")));
  pill_->setStyleSheet(pillStyle(options.errore));
  onAction_ = options.suAzione;
  const bool withAction = options.azione.has_value() && options.suAzione;
  action_->setText(options.azione.value_or(QString()));
  action_->setVisible(withAction);
  place();
  pill_->show();
  pill_->raise();
  timer_.start(options.durataMs.value_or(kDurataMs));
}

void PortaAvvisi::nascondi() {
  timer_.stop();
  pill_->hide();
  onAction_ = nullptr;
}

QWidget* PortaAvvisi::pill() const {
  return pill_->isVisibleTo(this) ? pill_ : nullptr;
}

QString PortaAvvisi::testo() const {
  return pill() ? label_->text() : QString();
}

PortaAvvisi* PortaAvvisi::nearest(const QWidget* context) {
  for (const QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* host = qobject_cast<PortaAvvisi*>(const_cast<QWidget*>(w))) return host;
  }
  return nullptr;
}

void PortaAvvisi::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (child_) child_->setGeometry(rect());
  place();
}

void PortaAvvisi::place() {
  const int width = std::min(560, std::max(0, this->width() - 2 * kSideMargin));
  pill_->setFixedWidth(width);
  pill_->adjustSize();
  pill_->move((this->width() - width) / 2, this->height() - kBottomMargin - pill_->height());
}

void mostraAvviso(const QWidget* context, const QString& text, AvvisoOpzioni options) {
  if (PortaAvvisi* host = PortaAvvisi::nearest(context)) host->mostra(text, std::move(options));
}

void mostraAvvisoErroreCanvas(const QWidget* context, const std::exception& error, const QString& label) {
  const auto* http = dynamic_cast<const HttpFailure*>(&error);
  if (http && http->kind() == HttpFailureKind::cancel) return;
  const std::shared_ptr<const S> strings = S::current();
  const QString message =
      formatCanvasApiError(error, [strings](const QString& key) { return strings->t(key); });
  AvvisoOpzioni options = AvvisoOpzioni::diErrore();
  options.durataMs = 4000;
  mostraAvviso(context, label + QStringLiteral(": ") + message, std::move(options));
}

}  // namespace orv::ui

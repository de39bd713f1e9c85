#include "zr_design/src/features/auth/apri_accesso.h"

#include <qcoro/qcorofuture.h>

#include <QEvent>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QVBoxLayout>

#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/canvas_login_screen.h"

namespace zr {
namespace {

// Covers its window and follows its size.
class PaginaAccesso final : public QWidget {
 public:
  explicit PaginaAccesso(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("pagina_accesso"));
    setAutoFillBackground(true);
    window->installEventFilter(this);
    setGeometry(window->rect());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
  }
};

}  // namespace

QCoro::Task<> apriAccessoSu(QWidget* window, orv::ProviderContainer& container) {
  if (!window) co_return;
  auto closed = std::make_shared<QPromise<void>>();
  closed->start();
  const QFuture<void> done = closed->future();
  auto* page = new PaginaAccesso(window);
  AppLocalizationsScope::install(page, AppLocalizationsScope::of(window));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  QPointer<PaginaAccesso> guard(page);
  layout->addWidget(new CanvasLoginScreen(
      container,
      [guard] {
        if (guard) guard->deleteLater();
      },
      page));
  QObject::connect(page, &QObject::destroyed, [closed] { closed->finish(); });
  page->show();
  page->raise();
  co_await done;
}

QCoro::Task<> apriAccesso(QWidget* context, orv::ProviderContainer& container) {
  return apriAccessoSu(context ? context->window() : nullptr, container);
}

}  // namespace zr

#include "zr_design/src/features/auth/apri_accesso.h"

#include <qcoro/qcorofuture.h>

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/canvas_login_screen.h"
#include "zr_design/src/features/pagina_su_finestra.h"

namespace zr {

QCoro::Task<> apriAccessoSu(QWidget* window, orv::ProviderContainer& container) {
  if (!window) co_return;
  auto closed = std::make_shared<QPromise<void>>();
  closed->start();
  const QFuture<void> done = closed->future();
  auto* page = new PaginaSuFinestra(window, QStringLiteral("pagina_accesso"));
  AppLocalizationsScope::install(page, AppLocalizationsScope::of(window));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // The page covers the window's own notice host: the screen's notices show over the page.
  auto* notices = new orv::ui::PortaAvvisi(page);
  layout->addWidget(notices);
  QPointer<PaginaSuFinestra> guard(page);
  notices->setChild(new CanvasLoginScreen(
      container,
      [guard] {
        if (guard) guard->deleteLater();
      },
      notices));
  QObject::connect(page, &QObject::destroyed, [closed] { closed->finish(); });
  page->show();
  page->raise();
  co_await done;
}

QCoro::Task<> apriAccesso(QWidget* context, orv::ProviderContainer& container) {
  return apriAccessoSu(context ? context->window() : nullptr, container);
}

}  // namespace zr

#include "orv_canvas_ui/src/widgets/condividi_o_apri.h"

#include <QUrl>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/url_launcher.h"

namespace orv::ui {

bool condividiOApri(const std::vector<SharedFile>& files, const QString& subject, const QRectF& anchor,
                    const QWidget* noticeContext) {
  if (files.empty()) return false;
  if (ShareSheet::shareFiles(files, subject, anchor)) return true;
  if (files.size() == 1) UrlLauncher::open(QUrl::fromLocalFile(files.front().path));
  if (noticeContext) {
    AvvisoOpzioni options = AvvisoOpzioni::diErrore(false);
    options.durataMs = kCondivisoAvvisoMs;
    mostraAvviso(
        noticeContext,
        S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ") + files.front().path,
        std::move(options));
  }
  return false;
}

}  // namespace orv::ui

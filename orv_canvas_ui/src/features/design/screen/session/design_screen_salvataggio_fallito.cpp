#include "orv_canvas_ui/src/features/design/screen/session/design_screen_salvataggio_fallito.h"

#include <QPushButton>

#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/errore_di_spazio_finito.h"

namespace orv::ui {
namespace {

constexpr int kTopUnderAlert = 56;

}  // namespace

SaveFailedBanner::SaveFailedBanner(DesignScreenState& state, QWidget* parent)
    : ScreenBanner(kObjectName, QStringLiteral("#FFF4E5"), QStringLiteral("#E8A33D"), new QPushButton,
                   parent),
      s_(state),
      retry_(static_cast<QPushButton*>(action())) {
  retry_->setObjectName(kRetryName);
  retry_->setFlat(true);
  DesignScreenState* s = &s_;
  connect(retry_, &QPushButton::clicked, this, [s] {
    if (s->_mounted() && !s->_disposing) DesignScreenDrafts(*s)._flushDraftAutoSave();
  });
  subscription_ = ListenerSubscription(s_._saveFailure, [this] { refresh(); });
  refresh();
}

void SaveFailedBanner::refresh() {
  const std::optional<SaveFailure>& failure = s_._saveFailure.value();
  if (!failure) return showText(std::nullopt);
  const std::shared_ptr<const S> strings = S::current();
  retry_->setText(strings->t(QStringLiteral("common.retry")));
  const bool underAlert = s_._blowoutAlertArmed || s_._topAlertText.has_value();
  showText(strings->t(DesignScreenSalvataggioFallito::_chiaveDelTesto(failure->status)),
           underAlert ? kTopUnderAlert : kBannerTop);
}

void DesignScreenSalvataggioFallito::_segnaSalvataggio(const std::optional<Status>& failure) {
  if (s_._disposing || !s_._mounted()) return;
  static int serial = 0;
  s_._saveFailure.setValue(failure ? std::optional<SaveFailure>(SaveFailure{*failure, ++serial})
                                   : std::nullopt);
}

QString DesignScreenSalvataggioFallito::_chiaveDelTesto(const Status& failure) {
  return erroreDiSpazioFinito(failure) ? QStringLiteral("design.save_failed_space_banner")
                                       : QStringLiteral("design.save_failed_banner");
}

SaveFailedBanner* DesignScreenSalvataggioFallito::_avvisoSalvataggioFallito(QWidget* parent, double insetX) {
  auto* banner = new SaveFailedBanner(s_, parent);
  banner->place(parent->size(), insetX);
  return banner;
}

}  // namespace orv::ui

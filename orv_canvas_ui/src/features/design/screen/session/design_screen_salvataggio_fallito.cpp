#include "orv_canvas_ui/src/features/design/screen/session/design_screen_salvataggio_fallito.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "orv_canvas_ui/src/features/design/screen/panels/screen_banner_placement.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/errore_di_spazio_finito.h"

namespace orv::ui {
namespace {

constexpr int kTopUnderAlert = 56;

}  // namespace

SaveFailedBanner::SaveFailedBanner(DesignScreenState& state, QWidget* parent)
    : QWidget(parent), s_(state), label_(new QLabel(this)), retry_(new QPushButton(this)) {
  setObjectName(kObjectName);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      QStringLiteral("#design-save-failed{background:#FFF4E5;border:1px solid #E8A33D;"
                     "border-radius:12px;}"));
  retry_->setObjectName(kRetryName);
  retry_->setFlat(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 6, 6);
  auto* icon = new QLabel(QStringLiteral("\u26A0"), this);
  row->addWidget(icon);
  label_->setWordWrap(true);
  row->addWidget(label_, 1);
  row->addWidget(retry_);
  DesignScreenState* s = &s_;
  connect(retry_, &QPushButton::clicked, this, [s] {
    if (s->_mounted() && !s->_disposing) DesignScreenDrafts(*s)._flushDraftAutoSave();
  });
  subscription_ = ListenerSubscription(s_._saveFailure, [this] { refresh(); });
  refresh();
}

void SaveFailedBanner::place(QSize area, double insetX) {
  area_ = area;
  insetX_ = insetX;
  refresh();
}

QString SaveFailedBanner::text() const {
  return label_->text();
}

void SaveFailedBanner::refresh() {
  const std::optional<SaveFailure>& failure = s_._saveFailure.value();
  setVisible(failure.has_value());
  if (!failure) return;
  const std::shared_ptr<const S> strings = S::current();
  label_->setText(strings->t(DesignScreenSalvataggioFallito::_chiaveDelTesto(failure->status)));
  retry_->setText(strings->t(QStringLiteral("common.retry")));
  const bool underAlert = s_._blowoutAlertArmed || s_._topAlertText.has_value();
  const int left = static_cast<int>(insetX_) + kBannerLeftPastInset;
  const int width = std::max(0, area_.width() - left - kBannerRightMargin);
  setGeometry(left, underAlert ? kTopUnderAlert : kBannerTop, width, sizeHint().height());
  raise();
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

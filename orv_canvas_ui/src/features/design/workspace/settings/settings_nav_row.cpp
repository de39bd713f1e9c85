#include "orv_canvas_ui/src/features/design/workspace/settings/settings_nav_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {

const QIcon& SettingsNavRow::openInNewIcon() {
  static const QIcon icon = QIcon::fromTheme(QStringLiteral("external-link"));
  return icon;
}

// Copies of one icon share its cache key.
int SettingsNavRow::trailingSize(const QIcon& trailing) {
  return trailing.cacheKey() == openInNewIcon().cacheKey() ? 14 : 16;
}

SettingsNavRow::SettingsNavRow(const QIcon& icon, const QString& label, std::optional<QString> subtitle,
                               std::function<void()> onTap, const QIcon& trailing, QWidget* parent)
    : SettingsTapArea(std::move(onTap), parent) {
  setObjectName(QStringLiteral("SettingsNavRow"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 8, 10, 8);
  row->setSpacing(10);
  row->addWidget(settings_kit::makeIcon(icon, 15, this));
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  texts->addWidget(settings_kit::makeLabel(label, 12.5, QFont::Medium, settings_kit::text(0.82), this));
  if (subtitle) {
    subtitle_ = settings_kit::makeLabel(*subtitle, 10.5, QFont::Normal, settings_kit::text(0.45), this);
    subtitle_->setWordWrap(true);
    texts->addWidget(subtitle_);
  }
  row->addLayout(texts, 1);
  row->addWidget(settings_kit::makeIcon(trailing, trailingSize(trailing), this));
}

}  // namespace orv::ui

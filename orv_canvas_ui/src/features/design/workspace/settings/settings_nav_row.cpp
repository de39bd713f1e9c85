#include "orv_canvas_ui/src/features/design/workspace/settings/settings_nav_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"

namespace orv::ui {

namespace {

// Drawn once the glyph can be drawn: a call made before the shipped fonts are loaded keeps
// nothing, so a later one still finds the icon.
const QIcon& trailingGlyph(QIcon& kept, const QString& glyph) {
  if (kept.isNull()) kept = glyphIcon(glyph, 16, settings_kit::text(0.35));
  return kept;
}

}  // namespace

const QIcon& SettingsNavRow::openInNewIcon() {
  static QIcon icon;
  return trailingGlyph(icon, QStringLiteral("\u2197"));
}

const QIcon& SettingsNavRow::chevronIcon() {
  static QIcon icon;
  return trailingGlyph(icon, QStringLiteral("\u276F"));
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

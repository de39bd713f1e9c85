#include "orv_canvas_ui/src/features/design/chrome/chrome_state.h"

#include <QHashFunctions>

namespace orv::ui {

QString designNavSectionName(DesignNavSection section) {
  switch (section) {
    case DesignNavSection::editor:
      return QStringLiteral("editor");
    case DesignNavSection::mannequin:
      return QStringLiteral("mannequin");
    case DesignNavSection::stencil:
      return QStringLiteral("stencil");
  }
  return QStringLiteral("editor");
}

QString strokeTuningHudTabName(StrokeTuningHudTab tab) {
  switch (tab) {
    case StrokeTuningHudTab::pen:
      return QStringLiteral("pen");
    case StrokeTuningHudTab::simulation:
      return QStringLiteral("simulation");
    case StrokeTuningHudTab::styles:
      return QStringLiteral("styles");
  }
  return QStringLiteral("pen");
}

QString strokeTuningHudTabCaption(StrokeTuningHudTab tab) {
  switch (tab) {
    case StrokeTuningHudTab::pen:
      return QStringLiteral("PENNA");
    case StrokeTuningHudTab::simulation:
      return QStringLiteral("SIM");
    case StrokeTuningHudTab::styles:
      return QStringLiteral("STILI");
  }
  return QStringLiteral("PENNA");
}

const ChromeState& ChromeState::initial() {
  static const ChromeState kInitial{};
  return kInitial;
}

ChromeState ChromeState::copyWith(const ChromeStateChanges& c) const {
  ChromeState next = *this;
  if (c.navSection) next.navSection = *c.navSection;
  if (c.clearHudLabel) {
    next.hudLabel.reset();
  } else if (c.hudLabel) {
    next.hudLabel = c.hudLabel;
  }
  if (c.showInfoButton) next.showInfoButton = *c.showInfoButton;
  if (c.eyedropperActive) next.eyedropperActive = *c.eyedropperActive;
  if (c.igSelectedFormat) next.igSelectedFormat = *c.igSelectedFormat;
  if (c.strokeTuningHudEnabled) next.strokeTuningHudEnabled = *c.strokeTuningHudEnabled;
  if (c.strokeTuningHudTab) next.strokeTuningHudTab = *c.strokeTuningHudTab;
  return next;
}

std::size_t ChromeState::hash() const {
  QtPrivate::QHashCombine combine;
  std::size_t h = 0;
  h = combine(h, static_cast<int>(navSection));
  h = combine(h, hudLabel.has_value());
  h = combine(h, hudLabel.value_or(QString()));
  h = combine(h, showInfoButton);
  h = combine(h, eyedropperActive);
  h = combine(h, static_cast<qint64>(igSelectedFormat));
  h = combine(h, strokeTuningHudEnabled);
  h = combine(h, static_cast<int>(strokeTuningHudTab));
  return h;
}

QString ChromeState::toString() const {
  return QStringLiteral("ChromeState(") + designNavSectionName(navSection) + QStringLiteral(", hud=") +
         hudLabel.value_or(QStringLiteral("null")) + QStringLiteral(")");
}

}  // namespace orv::ui

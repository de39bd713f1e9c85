#pragma once

// The editor's navigation section and HUD switches: one immutable value.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv::ui {

enum class DesignNavSection { editor, mannequin, stencil };
enum class StrokeTuningHudTab { pen, simulation, styles };

QString designNavSectionName(DesignNavSection section);
QString strokeTuningHudTabName(StrokeTuningHudTab tab);
// "PENNA", "SIM", "STILI".
QString strokeTuningHudTabCaption(StrokeTuningHudTab tab);

struct ChromeStateChanges {
  std::optional<DesignNavSection> navSection{};
  std::optional<QString> hudLabel{};
  std::optional<bool> showInfoButton{};
  std::optional<bool> eyedropperActive{};
  std::optional<std::int64_t> igSelectedFormat{};
  std::optional<bool> strokeTuningHudEnabled{};
  std::optional<StrokeTuningHudTab> strokeTuningHudTab{};
  // Drops the label whatever hudLabel says.
  bool clearHudLabel = false;
};

struct ChromeState {
  DesignNavSection navSection = DesignNavSection::editor;
  std::optional<QString> hudLabel{};
  bool showInfoButton = false;
  bool eyedropperActive = false;
  std::int64_t igSelectedFormat = 0;
  bool strokeTuningHudEnabled = false;
  StrokeTuningHudTab strokeTuningHudTab = StrokeTuningHudTab::pen;

  static const ChromeState& initial();

  ChromeState copyWith(const ChromeStateChanges& changes) const;
  std::size_t hash() const;
  // "ChromeState(editor, hud=null)".
  QString toString() const;

  friend bool operator==(const ChromeState&, const ChromeState&) = default;
};

}  // namespace orv::ui

#pragma once

// A settings row with an icon, a label and one chip per option, the selected value's
// chip marked; a tap on a chip reports that option's value. Chips that do not fit beside
// the label go on in another run, so the row is never wider than its card. A row kept while its value
// changes marks the new chip in place, so the chips change look instead of being rebuilt.

#include <QHBoxLayout>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"

namespace orv::ui {

template <typename T>
class SettingsChipRow final : public QWidget {
 public:
  SettingsChipRow(const QIcon& icon, const QString& label, const T& selected,
                  const std::vector<std::pair<T, QString>>& options, std::function<void(T)> onSelected,
                  bool enabled = true, QWidget* parent = nullptr)
      : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsChipRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 10, 8);
    row->setSpacing(6);
    row->addWidget(settings_kit::makeIcon(icon, 15, this, settings_kit::accent(enabled ? 0.75 : 0.30)));
    label_ =
        settings_kit::makeLabel(label, 12.5, QFont::Medium, settings_kit::text(enabled ? 0.82 : 0.35), this);
    row->addWidget(label_, 1);
    auto* chipsBox = new QWidget(this);
    auto* chips = new RigaACapo(6, 6, chipsBox);
    chips->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chipsBox);
    for (const auto& [value, text] : options) {
      values_.push_back(value);
      auto tap = [onSelected, value = value] {
        if (onSelected) onSelected(value);
      };
      auto* chip = new SettingsChip(text, selected == value, std::move(tap), enabled, chipsBox);
      chips_.push_back(chip);
      chips->addWidget(chip);
    }
  }

  const std::vector<SettingsChip*>& chips() const { return chips_; }
  void setSelected(const T& selected) {
    for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setSelected(values_[i] == selected);
  }
  void setLabel(const QString& label) { label_->setText(label); }

 private:
  QLabel* label_;
  std::vector<T> values_;
  std::vector<SettingsChip*> chips_;
};

}  // namespace orv::ui

#pragma once

// The system section the host adds to the editor's general settings: the language of the
// whole application as six chips, and the installed version.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/src/provider_container.h"

class QVBoxLayout;

namespace orv::ui {
template <typename T>
class SettingsChipRow;
}

namespace zr {

class CanvasPopupSystemSection final : public QWidget {
 public:
  CanvasPopupSystemSection(orv::ProviderContainer& container, QWidget* parent = nullptr);

  // The languages offered, in the order of the chips.
  static const QStringList& lingue();
  // The installed version with its build and the engine tag; none while unknown.
  static std::optional<QString> etichettaVersioneInstallata();

 private:
  void build();
  // The version card in the application's one settings panel.
  void _openVersionPanel(const QIcon& icon, const QString& title);

  orv::ProviderContainer& container_;
  std::optional<QString> versione_;
  QVBoxLayout* layout_;
  orv::ui::SettingsChipRow<QString>* chips_ = nullptr;
  orv::ProviderSubscription linguaWatch_;
};

}  // namespace zr

#pragma once

// The general settings popup: the host's system and account sections when it gives them,
// where the library is replicated and where a backup copy goes, and the brushes. Opening it
// puts the document back to A4 and leaves the essential interface. Every opening reads the
// storage state again; until that read ends the provider chips are disabled on "local".
// Work still running when it closes goes on, but its results and notices are dropped.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"

class QScrollArea;
class QVBoxLayout;

namespace orv::ui {

class SettingsPopupShell;

class UnifiedGeneralSettingsPopup final : public QWidget {
 public:
  // The host's system and account sections come from its configuration, when it has them.
  explicit UnifiedGeneralSettingsPopup(ProviderContainer& container, QWidget* parent = nullptr);
  ~UnifiedGeneralSettingsPopup() override;

  static SettingsPopupShell* open(QWidget* screen, ProviderContainer& container,
                                  std::function<void()> onClose, QPointer<QWidget> anchor);

  bool cloudAvailable() const { return cloudAvailable_; }
  const QString& providerId() const { return providerId_; }
  bool busy() const { return busy_; }
  bool identityReady() const { return identityReady_; }
  const ValueNotifier<QString>& backupChoice() const { return backupChoice_; }
  const ValueNotifier<bool>& backupBusy() const { return backupBusy_; }

  QCoro::Task<> _loadPrefs();
  // A document within 2 mm of 210 x 297 is left alone; any other becomes 210 x 297.
  void _ensureA4Only();
  QCoro::Task<> _loadICloudState();
  QCoro::Task<> _scegliProvider(QString id);
  QCoro::Task<> _scegliCopia(QString id);
  // Registers the brushes of a picked brush archive, saves them and says how many came in.
  QCoro::Task<> _importBrushArchive();
  // Asks first; `_resetBrushes` is what the confirmation runs.
  void askResetBrushes();
  QCoro::Task<> _resetBrushes();

 private:
  void rebuild();
  QWidget* buildStorageSection(QWidget* parent);
  QWidget* buildCopiaSection(QWidget* parent);
  QWidget* buildBrushesSection(QWidget* parent);
  bool notaCronologia() const;
  void notice(const QString& text, bool error);

  ProviderContainer& container_;
  bool cloudAvailable_ = false;
  QString providerId_ = QStringLiteral("local");
  bool busy_ = false;
  ValueNotifier<QString> backupChoice_{QStringLiteral("none")};
  ValueNotifier<bool> backupBusy_{false};
  bool identityReady_ = true;
  QScrollArea* scroll_ = nullptr;
  QWidget* resetQuestion_ = nullptr;
  QVBoxLayout* brushesColumn_ = nullptr;
  std::vector<ProviderSubscription> watches_;
  // Held so the Drive notice listened to outlives the listening (declared first).
  std::shared_ptr<ValueNotifier<std::optional<QString>>> driveAvviso_;
  std::vector<ListenerSubscription> listeners_;
  AliveFlag alive_;
};

}  // namespace orv::ui

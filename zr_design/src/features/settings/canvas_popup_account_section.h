#pragma once

// The account section the host adds to the editor's general settings: the studio account
// (linked, or a way to sign in), the biometric lock, the legal documents, and deleting
// the account or this device's data.

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <functional>

#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"

class QPushButton;
class QVBoxLayout;

namespace zr {

class CanvasPopupAccountSection final : public QWidget {
  Q_OBJECT

 public:
  CanvasPopupAccountSection(orv::ProviderContainer& container, QWidget* parent = nullptr);

  // Asks, confirms with the biometric lock, deletes on the server and wipes this device,
  // then signs out and closes the studio.
  QCoro::Task<> _confirmDeleteAccount();

  bool deleting() const { return deleting_; }
  QPushButton* deleteButton() const { return delete_; }

  // What closes the studio after a deletion; tests put their own in its place.
  static void setQuitForTest(std::function<void()> quit);

 private:
  void build();
  bool usageRowShown() const;
  // A row that opens its panel in the application's one settings panel.
  void addPanelRow(const char* key, const QString& glyph, const char* title, const char* subtitle,
                   std::function<QWidget*()> panel);
  void addAccountRow();
  void addLegalRows();
  void addDeletion();
  QCoro::Task<bool> _askDeletion(bool linked);

  orv::ProviderContainer& container_;
  bool deleting_ = false;
  QVBoxLayout* layout_;
  QPushButton* delete_ = nullptr;
  orv::ProviderSubscription authWatch_;
  orv::AliveFlag alive_;
};

}  // namespace zr

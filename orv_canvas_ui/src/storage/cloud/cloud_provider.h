#pragma once

// One place the library can be replicated to. Every provider but the local one copies
// projects elsewhere; a provider may be switched on or off and says whether it can be
// reached now and whether its copy keeps each project's step history.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

namespace orv::ui {

class CloudProvider {
 public:
  virtual ~CloudProvider() = default;

  virtual QString id() const = 0;
  virtual QCoro::Task<bool> isEnabled() = 0;
  virtual QCoro::Task<bool> isAvailable() = 0;
  // A failure is thrown; the provider may be left either way.
  virtual QCoro::Task<void> setEnabled(bool on) = 0;
  virtual bool conservaCronologia() const = 0;
  virtual bool replica() const { return true; }
  // Writes one settings file into the provider's settings folder; a provider without one
  // throws.
  virtual QCoro::Task<void> scriviImpostazioni(const QString& name, QByteArray content);
};

// The library on this computer only: never switched on, always there, nothing copied.
class LocalCloudProvider final : public CloudProvider {
 public:
  QString id() const override { return QStringLiteral("local"); }
  QCoro::Task<bool> isEnabled() override { co_return false; }
  QCoro::Task<bool> isAvailable() override { co_return true; }
  QCoro::Task<void> setEnabled(bool) override { co_return; }
  bool conservaCronologia() const override { return true; }
  bool replica() const override { return false; }
};

}  // namespace orv::ui

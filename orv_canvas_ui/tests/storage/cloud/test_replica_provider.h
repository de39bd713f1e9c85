#pragma once

// A replica for tests: switched on and off by hand, keeping its index files in a folder
// that two "devices" (two preference stores) may share, and pulling them in the way every
// provider with remote index files does.

#include <QDir>
#include <QFile>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_pull.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"

namespace orv::ui {

class TestReplicaProvider final : public CloudProvider {
 public:
  TestReplicaProvider(QString id, std::filesystem::path indexFolder = {}, TenantPrefs* prefs = nullptr)
      : id_(std::move(id)), indexFolder_(std::move(indexFolder)), prefs_(prefs) {}

  QString id() const override { return id_; }
  QCoro::Task<bool> isEnabled() override { co_return on; }
  QCoro::Task<bool> isAvailable() override { co_return true; }
  QCoro::Task<void> setEnabled(bool value) override {
    if (value && refuse) throw std::logic_error((id_ + "_unauthorized: rifiutato").toStdString());
    on = value;
    co_return;
  }
  bool conservaCronologia() const override { return false; }

  QCoro::Task<std::optional<QString>> readIndex(QString key, QString ns) override {
    ++reads;
    if (!on) co_return std::nullopt;
    QFile file(fileOf(key, ns));
    if (!file.open(QIODevice::ReadOnly)) co_return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    if (afterRead) afterRead();
    co_return text;
  }
  QCoro::Task<void> writeIndex(QString key, QString text, QString ns) override {
    if (!on) co_return;
    written.push_back(key);
    QDir().mkpath(QFileInfo(fileOf(key, ns)).absolutePath());
    QFile file(fileOf(key, ns));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("indice non scrivibile");
    file.write(text.toUtf8());
  }
  QCoro::Task<void> pullIndexes(QStringList keys) override {
    co_await CloudIndexPull::pullIndexes(*this, *prefs_, std::move(keys));
  }
  QCoro::Task<void> alSalvataggio(std::filesystem::path folder) override {
    if (failSaves) throw std::runtime_error("replica guasta");
    if (on) saved.push_back(folder);
    co_return;
  }

  // The file of the key in `ns`, else in the namespace the preferences are scoped to now.
  QString fileOf(const QString& key, std::optional<QString> in = std::nullopt) const {
    const QString ns = in ? *in : prefs_ ? prefs_->namespaceName().value_or(QString()) : QString();
    return QString::fromStdU16String(
        (indexFolder_ / ns.toStdU16String() / (key + ".json").toStdU16String()).u16string());
  }

  bool on = false, refuse = false, failSaves = false;
  int reads = 0;
  // Called as each index read answers: what happens while a remote read waits.
  std::function<void()> afterRead;
  std::vector<QString> written;
  std::vector<std::filesystem::path> saved;

 private:
  QString id_;
  std::filesystem::path indexFolder_;
  TenantPrefs* prefs_;
};

}  // namespace orv::ui

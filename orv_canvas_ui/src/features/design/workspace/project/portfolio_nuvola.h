#pragma once

// What the portfolio shows of the library's cloud copy: the sync status pill of the tool
// row and the usage strip that closes the projects list (space used, items waiting, a
// refresh button).

#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "platform/src/base/change_notifier.h"

class QLabel;

namespace orv::ui {

class _ICloudStatusPill final : public QWidget {
  Q_OBJECT
 public:
  explicit _ICloudStatusPill(CloudSyncStatus status, QWidget* parent = nullptr);
  // The text of a status; empty for idle.
  static QString testo(CloudSyncStatus status);
};

class PortfolioIcloudUsageBar final : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kMegabyte = 1048576;
  static constexpr double kFullBar = 5368709120.0;

  PortfolioIcloudUsageBar(std::optional<CloudUsage> usage, bool busy, std::function<void()> refresh,
                          QWidget* parent = nullptr);

  // "—" without a usage; whole megabytes from one up, else one decimal.
  static QString sizeText(const std::optional<CloudUsage>& usage);
  // Used bytes over 5 GiB, kept between 0 and 1.
  static double fill(const std::optional<CloudUsage>& usage);
  static qint64 pending(const std::optional<CloudUsage>& usage);
  static QString pendingText(const std::optional<CloudUsage>& usage);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();

  std::optional<CloudUsage> usage_;
  bool busy_;
  std::function<void()> refresh_;
  ListenerSubscription statusWatch_;
  QLabel* state_ = nullptr;
};

}  // namespace orv::ui

#pragma once

// Two read-only panels of the account section. The AI usage report: what the back end
// reports about this period's AI operations beside the counters this installation keeps,
// with a button that clears the local counters. The server settings: the back-end address
// in use and whether the server's keys answer.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/src/base/alive_token.h"
#include "platform/src/json/json.h"
#include "platform/src/provider_container.h"

class QLineEdit;
class QVBoxLayout;

namespace zr {

// A vertically scrolling panel body, its child inset by 12 left and right, 4 on top and
// 14 below.
QWidget* canvasPopupBody(QWidget* child);

class CanvasUsageScreen final : public QWidget {
  Q_OBJECT

 public:
  explicit CanvasUsageScreen(orv::ProviderContainer& container, QWidget* parent = nullptr);
  ~CanvasUsageScreen() override;

  // A reply the report shows: one with operations, tokens or the period's spending.
  static bool usableReport(const orv::Json& reply);
  // "€12.34" from "period_spent_cents", else from "platform_billed_cents"; none without.
  static std::optional<QString> spentText(const orv::Json& report);
  static QString dollars(double value, int decimals);
  // The local operations to list, in the table's order, without the ones at 0 or unknown.
  static std::vector<std::pair<QString, qint64>> localRows(const std::map<QString, int>& counts);

  bool loading() const { return loading_; }
  QCoro::Task<> _load();
  QCoro::Task<> _askReset();

 private:
  void build();

  orv::ProviderContainer& container_;
  orv::Json report_ = orv::Json::object();
  bool reportPresent_ = false;
  std::map<QString, int> counts_;
  double localCost_ = 0;
  qint64 credits_ = 0;
  bool loading_ = true;
  QVBoxLayout* layout_;
  orv::AliveFlag alive_;
};

class CanvasBackendSettingsScreen final : public QWidget {
  Q_OBJECT

 public:
  explicit CanvasBackendSettingsScreen(orv::ProviderContainer& container, QWidget* parent = nullptr);
  ~CanvasBackendSettingsScreen() override;

  bool loading() const { return loading_; }
  const std::optional<QString>& error() const { return error_; }
  QCoro::Task<> _load();

 private:
  void build();

  orv::ProviderContainer& container_;
  QString baseUrl_;
  bool loading_ = true;
  std::optional<QString> error_;
  QVBoxLayout* layout_;
  orv::AliveFlag alive_;
};

}  // namespace zr

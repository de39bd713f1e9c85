#include "zr_design/src/features/settings/canvas_usage_screens.h"

#include <qcoro/qcorofuture.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>

#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/services/ai_usage_tracker.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "platform/src/base/logger.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/features/auth/elementi_accesso.h"

namespace zr {
namespace {

QString testoUso(const char* key) {
  return CanvasI18n::instance().t(QLatin1String(key));
}

struct Operazione {
  const char* key;
  const char* label;
};

constexpr std::array<Operazione, 11> kOperations = {{{"generate", "usage.op_generate"},
                                                     {"variant", "usage.op_variant"},
                                                     {"stencil", "usage.op_stencil"},
                                                     {"mockup", "usage.op_mockup"},
                                                     {"instagram", "usage.op_instagram"},
                                                     {"remove_bg", "usage.op_remove_bg"},
                                                     {"estimate", "usage.op_estimate"},
                                                     {"reference", "usage.op_reference"},
                                                     {"region_variant", "usage.op_region_variant"},
                                                     {"mesh_3d", "usage.op_mesh_3d"},
                                                     {"mesh_text", "usage.op_mesh_text"}}};

QString labelOf(const QString& operation) {
  for (const Operazione& known : kOperations)
    if (operation == QLatin1String(known.key)) return testoUso(known.label);
  return operation;
}

QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text.toUpper(), parent);
  label->setStyleSheet(
      QStringLiteral("color: rgba(0, 0, 0, 110); font-size: 11px; font-weight: bold;"
                     " letter-spacing: 0.6px; margin-top: 24px; margin-bottom: 8px;"));
  return label;
}

QFrame* figure(const QString& title, const QString& value, const QString& subtitle, QWidget* parent) {
  auto* card = new QFrame(parent);
  card->setObjectName(QStringLiteral("usage_figure"));
  card->setStyleSheet(
      QStringLiteral("#usage_figure { border: 1px solid rgba(0, 0, 0, 40); border-radius: 12px; }"));
  auto* row = new QHBoxLayout(card);
  auto* texts = new QVBoxLayout();
  auto* name = new QLabel(title, card);
  name->setStyleSheet(QStringLiteral("font-size: 13px; color: rgba(0, 0, 0, 150);"));
  texts->addWidget(name);
  if (!subtitle.isEmpty()) {
    auto* sub = new QLabel(subtitle, card);
    sub->setStyleSheet(QStringLiteral("font-size: 11px; color: rgba(0, 0, 0, 110);"));
    texts->addWidget(sub);
  }
  row->addLayout(texts, 1);
  auto* shown = new QLabel(value, card);
  shown->setObjectName(QStringLiteral("usage_figure_value"));
  shown->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
  row->addWidget(shown);
  return card;
}

QString asText(const orv::Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>())
                           : QString::fromStdString(value.dump());
}

QWidget* spinner(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedWidth(80);
  return bar;
}

void clear(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace

QWidget* canvasPopupBody(QWidget* child) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("canvas_popup_body"));
  // The panel opens while its content still loads: room for the report it will hold.
  scroll->setMinimumHeight(360);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* inset = new QWidget;
  auto* column = new QVBoxLayout(inset);
  column->setContentsMargins(12, 4, 12, 14);
  column->addWidget(child);
  column->addStretch(1);
  scroll->setWidget(inset);
  return scroll;
}

CanvasUsageScreen::CanvasUsageScreen(orv::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("canvas_usage_screen"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  build();
  _load();
}

CanvasUsageScreen::~CanvasUsageScreen() {
  alive_.kill();
}

bool CanvasUsageScreen::usableReport(const orv::Json& reply) {
  if (!reply.is_object()) return false;
  for (const char* key : {"platform_ops", "total_tokens", "operations", "period_spent_cents"})
    if (reply.contains(key)) return true;
  return false;
}

std::optional<QString> CanvasUsageScreen::spentText(const orv::Json& report) {
  const char* key = report.contains("period_spent_cents") ? "period_spent_cents" : "platform_billed_cents";
  const auto found = report.find(key);
  if (found == report.end() || !found->is_number()) return std::nullopt;
  return QStringLiteral("€") + QString::number(found->get<double>() / 100.0, 'f', 2);
}

QString CanvasUsageScreen::dollars(double value, int decimals) {
  return QStringLiteral("$") + QString::number(value, 'f', decimals);
}

std::vector<std::pair<QString, qint64>> CanvasUsageScreen::localRows(const std::map<QString, int>& counts) {
  std::vector<std::pair<QString, qint64>> rows;
  for (const Operazione& operation : kOperations) {
    const auto found = counts.find(QLatin1String(operation.key));
    if (found != counts.end() && found->second != 0)
      rows.emplace_back(QLatin1String(operation.key), found->second);
  }
  return rows;
}

QCoro::Task<> CanvasUsageScreen::_load() {
  const orv::AliveToken alive = alive_.token();
  loading_ = true;
  build();
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  auto read = api->getUsage();
  const orv::Json reply = co_await std::move(read);
  if (!alive.isAlive()) co_return;
  if (usableReport(reply)) {
    report_ = reply;
    reportPresent_ = true;
  }
  try {
    orv::ui::TenantPrefs& tenant = container_.read(orv::ui::libraryStoresProvider)->tenant();
    orv::ui::AiUsageTracker& tracker = orv::ui::AiUsageTracker::instance();
    counts_ = tracker.getCounts(tenant);
    localCost_ = tracker.getTotalCostUsd(tenant);
    credits_ = tracker.getMeshyCredits(tenant);
  } catch (const std::exception& error) {
    orv::logLine(u"ZR Design: ",
                 QStringLiteral("local AI usage not read: ") + QString::fromUtf8(error.what()));
  }
  loading_ = false;
  build();
}

void CanvasUsageScreen::build() {
  clear(layout_);
  auto* top = new QHBoxLayout();
  top->addStretch(1);
  auto* refresh = new QPushButton(QStringLiteral("\u21BB"), this);
  refresh->setObjectName(QStringLiteral("usage_refresh"));
  refresh->setToolTip(testoUso("usage.refresh"));
  refresh->setFlat(true);
  connect(refresh, &QPushButton::clicked, this, [this] { _load(); });
  top->addWidget(refresh);
  auto* topRow = new QWidget(this);
  topRow->setLayout(top);
  layout_->addWidget(topRow);
  if (loading_) {
    layout_->addWidget(spinner(this), 0, Qt::AlignCenter);
    return;
  }
  auto* note = new QLabel(testoUso("usage.payg_note"), this);
  note->setWordWrap(true);
  layout_->addWidget(note);
  if (reportPresent_) {
    layout_->addWidget(heading(testoUso("usage.backend_section"), this));
    if (const std::optional<QString> spent = spentText(report_))
      layout_->addWidget(
          figure(testoUso("usage.period_spent"), *spent, testoUso("usage.period_spent_sub"), this));
    if (report_.contains("platform_ops") && report_["platform_ops"].is_number())
      layout_->addWidget(figure(testoUso("usage.platform_ops"), asText(report_["platform_ops"]), {}, this));
    if (report_.contains("monthly_cost_usd") && report_["monthly_cost_usd"].is_number()) {
      layout_->addWidget(figure(testoUso("usage.estimated_cost"),
                                dollars(report_["monthly_cost_usd"].get<double>(), 2),
                                testoUso("usage.estimated_cost_sub"), this));
    }
    if (report_.contains("total_tokens"))
      layout_->addWidget(figure(testoUso("usage.tokens_total"), asText(report_["total_tokens"]),
                                testoUso("usage.tokens_sub"), this));
    if (report_.contains("operations") && report_["operations"].is_array()) {
      for (const orv::Json& entry : report_["operations"]) {
        if (!entry.is_object()) continue;
        const QString name = entry.contains("name") ? asText(entry["name"]) : QStringLiteral("—");
        const QString count = entry.contains("count") ? asText(entry["count"]) : QStringLiteral("0");
        const auto cost = entry.find("cost");
        const QString sub =
            cost != entry.end() && cost->is_number() ? dollars(cost->get<double>(), 3) : QString();
        layout_->addWidget(figure(name, count, sub, this));
      }
    }
  }
  layout_->addWidget(heading(testoUso("usage.local_section"), this));
  auto* hint = new QLabel(testoUso("usage.local_hint"), this);
  hint->setWordWrap(true);
  layout_->addWidget(hint);
  layout_->addWidget(figure(testoUso("usage.estimated_cost"), dollars(localCost_, 2),
                            testoUso("usage.estimated_cost_sub"), this));
  layout_->addWidget(figure(testoUso("usage.meshy_credits"), QString::number(credits_),
                            testoUso("usage.meshy_credits_sub"), this));
  const auto rows = localRows(counts_);
  for (const auto& [operation, count] : rows) {
    auto* row = new QLabel(this);
    row->setObjectName(QStringLiteral("usage_op_") + operation);
    row->setText(labelOf(operation) + QStringLiteral("  ") + QString::number(count) + QStringLiteral(" ×"));
    layout_->addWidget(row);
  }
  if (rows.empty()) {
    auto* none = new QLabel(testoUso("usage.no_ops_yet"), this);
    none->setObjectName(QStringLiteral("usage_no_ops"));
    none->setAlignment(Qt::AlignCenter);
    layout_->addWidget(none);
  }
  layout_->addWidget(heading(testoUso("usage.management"), this));
  auto* reset = new QPushButton(testoUso("usage.reset_local"), this);
  reset->setObjectName(QStringLiteral("usage_reset"));
  reset->setStyleSheet(QStringLiteral(
      "QPushButton { color: #EF4444; border: 1px solid #EF4444; border-radius: 8px; padding: 6px; }"));
  connect(reset, &QPushButton::clicked, this, [this] { _askReset(); });
  layout_->addWidget(reset);
}

QCoro::Task<> CanvasUsageScreen::_askReset() {
  const orv::AliveToken alive = alive_.token();
  const std::function<QWidget*(orv::ui::CanvasDialogClose<bool>)> dialog = [](auto close) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("usage_reset_dialog"));
    card->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(card);
    column->addWidget(titoloDialogo(testoUso("usage.reset_confirm_title"), card));
    column->addWidget(testoDialogo(testoUso("usage.reset_confirm_body"), card));
    column->addLayout(rigaAzioni(
        testoUso("usage.cancel"), QStringLiteral("usage_reset_cancel"), testoUso("usage.reset"),
        QStringLiteral("usage_reset_confirm"), [close] { close(false); }, [close] { close(true); }, card));
    return card;
  };
  const QFuture<std::optional<bool>> answer = orv::ui::showCanvasDialog<bool>(this, dialog);
  co_await answer;
  if (!(answer.resultCount() > 0 && answer.result().value_or(false))) co_return;
  try {
    orv::ui::AiUsageTracker::instance().reset(container_.read(orv::ui::libraryStoresProvider)->tenant());
  } catch (const std::exception& error) {
    orv::logLine(u"ZR Design: ",
                 QStringLiteral("local AI usage not reset: ") + QString::fromUtf8(error.what()));
  }
  if (alive.isAlive()) co_await _load();
}

CanvasBackendSettingsScreen::CanvasBackendSettingsScreen(orv::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("canvas_backend_settings_screen"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  build();
  _load();
}

CanvasBackendSettingsScreen::~CanvasBackendSettingsScreen() {
  alive_.kill();
}

QCoro::Task<> CanvasBackendSettingsScreen::_load() {
  const orv::AliveToken alive = alive_.token();
  loading_ = true;
  error_.reset();
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  baseUrl_ = api->baseUrl;
  build();
  try {
    auto read = api->getKeyStatus();
    const orv::Json status = co_await std::move(read);
    if (!alive.isAlive()) co_return;
    if (status.is_object() && status.value("ok", orv::Json()) == false) {
      error_ = status.contains("error") ? asText(status["error"]) : QStringLiteral("key_status_unavailable");
    }
  } catch (const std::exception& failure) {
    if (!alive.isAlive()) co_return;
    error_ = QString::fromUtf8(failure.what());
  }
  loading_ = false;
  build();
}

void CanvasBackendSettingsScreen::build() {
  clear(layout_);
  if (loading_) {
    layout_->addWidget(spinner(this), 0, Qt::AlignCenter);
    return;
  }
  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("backend_address_card"));
  card->setStyleSheet(
      QStringLiteral("#backend_address_card { border: 1px solid rgba(0, 0, 0, 40); border-radius: 12px; }"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  auto* title = new QLabel(QStringLiteral("Server API URL"), card);
  title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
  column->addWidget(title);
  auto* label = new QLabel(testoUso("settings.backend_url_label"), card);
  label->setStyleSheet(QStringLiteral("font-size: 11px; color: rgba(13, 17, 23, 128);"));
  column->addWidget(label);
  auto* field = new QLineEdit(baseUrl_, card);
  field->setObjectName(QStringLiteral("backend_url"));
  field->setReadOnly(true);
  column->addWidget(field);
  layout_->addWidget(card);
  if (error_) {
    layout_->addSpacing(16);
    auto* box = new QLabel(*error_, this);
    box->setObjectName(QStringLiteral("backend_key_error"));
    box->setWordWrap(true);
    box->setStyleSheet(
        QStringLiteral("color: #EF4444; font-size: 12px; background: rgba(239, 68, 68, 26);"
                       " border: 1px solid rgba(239, 68, 68, 102); border-radius: 10px; padding: 8px;"));
    layout_->addWidget(box);
  }
}

}  // namespace zr

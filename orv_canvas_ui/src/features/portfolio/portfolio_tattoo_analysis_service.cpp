#include "orv_canvas_ui/src/features/portfolio/portfolio_tattoo_analysis_service.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// Rounded half away from zero and clamped to 0..100; a value that is no number throws.
int percentOf(const Json& map, const char* key, int absent) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return absent;
  if (!it->is_number()) throw std::invalid_argument(std::string(key) + " is not a number");
  const double value = it->get<double>();
  if (!std::isfinite(value)) return absent;
  return static_cast<int>(std::clamp(std::round(value), 0.0, 100.0));
}

QString textForm(const Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>())
                           : QString::fromStdString(value.dump());
}

QString textAt(const Json& map, const char* key, const QString& absent) {
  const auto it = map.find(key);
  return it == map.end() || it->is_null() ? absent : textForm(*it);
}

}  // namespace

PortfolioTattooAnalysis PortfolioTattooAnalysis::fromJson(const Json& map) {
  PortfolioTattooAnalysis out;
  if (!map.is_object()) throw std::invalid_argument("the analysis is not an object");
  out.originalityPercent = percentOf(map, "originality_percent", 75);
  out.healingScore = percentOf(map, "healing_score", 80);
  out.complexity = textAt(map, "complexity", QStringLiteral("medium"));
  out.styleSummary = textAt(map, "style_summary", {});
  out.clientPitch = textAt(map, "client_pitch", {});
  if (const auto it = map.find("highlights"); it != map.end() && !it->is_null()) {
    if (!it->is_array()) throw std::invalid_argument("highlights is not a list");
    for (const Json& item : *it) {
      const QString text = textForm(item);
      if (!text.isEmpty()) out.highlights << text;
    }
  }
  return out;
}

std::optional<PortfolioTattooAnalysis> PortfolioTattooAnalysis::fromEntryMap(const Json& map) {
  try {
    return fromJson(map);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Json PortfolioTattooAnalysis::toJson(const std::optional<QString>& previewFingerprint,
                                     const std::optional<QString>& lang) const {
  Json out = Json::object();
  out["originality_percent"] = originalityPercent;
  out["healing_score"] = healingScore;
  out["complexity"] = complexity.toStdString();
  out["style_summary"] = styleSummary.toStdString();
  out["client_pitch"] = clientPitch.toStdString();
  Json list = Json::array();
  for (const QString& h : highlights) list.push_back(h.toStdString());
  out["highlights"] = std::move(list);
  if (previewFingerprint && !previewFingerprint->isEmpty())
    out["preview_fingerprint"] = previewFingerprint->toStdString();
  if (lang && !lang->isEmpty()) out["lang"] = lang->toStdString();
  return out;
}

bool PortfolioTattooAnalysis::isEmptyResult() const {
  return styleSummary.trimmed().isEmpty() && clientPitch.trimmed().isEmpty() && highlights.isEmpty();
}

bool PortfolioTattooAnalysis::isLegacyFallback() const {
  return originalityPercent == 78 && healingScore == 82 && complexity == QLatin1String("medium") &&
         styleSummary == QStringLiteral("Analisi non disponibile al momento.") &&
         clientPitch == QStringLiteral("Disegno professionale pronto per la pelle.");
}

QString portfolioPreviewFingerprint(const QByteArray& png) {
  if (png.isEmpty()) return {};
  std::uint32_t h = static_cast<std::uint32_t>(png.size());
  for (qsizetype i = 0; i < png.size(); i += 47)
    h = (h * 31u + static_cast<std::uint8_t>(png[i])) & 0x7FFFFFFFu;
  return QString::number(png.size()) + QLatin1Char(':') + QString::number(h);
}

QCoro::Task<PortfolioTattooAnalysis> PortfolioTattooAnalysisService::analyze(QString lang,
                                                                             QByteArray previewPng,
                                                                             std::optional<QString> title) {
  const std::shared_ptr<CanvasApi> api = api_;
  QCoro::Task<> signedIn = api->ensureCanvasApiAuth();
  co_await std::move(signedIn);
  Json body = Json::object();
  body["reference_image_base64"] =
      AiUploadImage::base64PerInvio(previewPng, QStringLiteral("portfolio")).toStdString();
  if (title && !title->isEmpty()) body["title"] = title->toStdString();
  body["lang"] = lang.toStdString();
  QCoro::Task<Json> request = api->post(QStringLiteral("/tools/analyze-tattoo"), std::move(body));
  const Json reply = co_await std::move(request);
  const PortfolioTattooAnalysis analysis = PortfolioTattooAnalysis::fromJson(parseCanvasApiResponse(reply));
  if (analysis.isEmptyResult()) throw CanvasApiException(QStringLiteral("empty_analysis"));
  co_return analysis;
}

}  // namespace orv::ui

#pragma once

// The AI analysis of a gallery work written for clients (style summary, pitch, highlights,
// complexity, originality and healing score), asked of the back end with the work's
// preview, and its stored form in the work's index row ("aiAnalysis") with the fingerprint
// of the preview it was made from and the language.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class CanvasApi;

struct PortfolioTattooAnalysis {
  int originalityPercent = 75;
  int healingScore = 80;
  QString complexity = QStringLiteral("medium");
  QString styleSummary;
  QString clientPitch;
  QStringList highlights;

  // Defaults for absent keys; a number or list of the wrong type throws.
  static PortfolioTattooAnalysis fromJson(const Json& map);
  // None when the stored value cannot be read.
  static std::optional<PortfolioTattooAnalysis> fromEntryMap(const Json& map);
  // The six keys, then "preview_fingerprint" and "lang" when given and not empty.
  Json toJson(const std::optional<QString>& previewFingerprint = std::nullopt,
              const std::optional<QString>& lang = std::nullopt) const;
  bool isEmptyResult() const;
  // The fixed placeholder an older back end answered with: counts as no analysis.
  bool isLegacyFallback() const;
};

// "<byte count>:<hash of every 47th byte>"; empty for no bytes.
QString portfolioPreviewFingerprint(const QByteArray& png);

class PortfolioTattooAnalysisService {
 public:
  explicit PortfolioTattooAnalysisService(std::shared_ptr<CanvasApi> api) : api_(std::move(api)) {}

  // Fails with the back end's errors, or "empty_analysis" for an answer with no text.
  QCoro::Task<PortfolioTattooAnalysis> analyze(QString lang, QByteArray previewPng,
                                               std::optional<QString> title);

 private:
  std::shared_ptr<CanvasApi> api_;
};

}  // namespace orv::ui

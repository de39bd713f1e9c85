#pragma once

// One background AI image job as the back end last reported it: an immutable value,
// replaced on every change.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/records/ai_compose_ref.h"

namespace orv::ui {

enum class ImageGenTier;

// `sospeso`: the client stopped waiting, the job may still finish on the server; `perso`: the
// back end no longer knows it.
enum class AiJobStatus { queued, running, succeeded, failed, sospeso, perso, nonAutorizzato };
enum class AiJobKind { image, stencil };

// Whether nothing more will be reported for a job in this status.
bool isTerminalAiJobStatus(AiJobStatus status);
// Failed, lost or refused: the job ended without a result.
bool isFailedAiJobStatus(AiJobStatus status);

struct AiJobState {
  QString jobId;
  QString label;
  AiJobStatus status = AiJobStatus::queued;
  int progress = 0;
  std::optional<QString> imageUrl;
  // Every result image, the main one first.
  QStringList imageUrls;
  std::optional<QString> error;
  std::optional<ImageGenTier> tier;
  // Microseconds since the epoch of the first submission.
  std::optional<std::int64_t> startedAt;
  AiJobKind kind = AiJobKind::image;
  std::optional<QString> sourceLayerName;
  std::optional<int> sheetIndex;
  std::optional<QString> errorKind;
  std::optional<QString> sessionId;
  std::optional<QString> responseId;
  std::optional<int> turn;
  std::vector<AiComposeRef> refs;

  // The image URL, else the first of the list; none when neither is there.
  std::optional<QString> resultUrl() const;
  // True when this state must not replace `stored`: a report that arrives late or twice.
  bool regredisceRispettoA(const AiJobState& stored) const;

  friend bool operator==(const AiJobState&, const AiJobState&) = default;
};

}  // namespace orv::ui

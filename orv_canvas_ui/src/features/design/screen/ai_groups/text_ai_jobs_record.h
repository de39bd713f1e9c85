#pragma once

// The text tool's AI work, kept beside the editor's state: the lettering requests in flight
// and their results, the lettering reference picture, the AI font jobs being polled and the
// fonts ready to use.

#include <QByteArray>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/text/text_font_bridge_items.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"

namespace orv::ui {

class DesignScreenState;

struct TextAiJobsRecord {
  // Oldest first.
  std::vector<AiJobBridgeItem> _textAiJobs;
  // Newest first.
  std::vector<AiJobBridgeItem> _textAiResults;
  // Never empty: no bytes are none.
  std::optional<QByteArray> _textAiReferenceBytes;
  // In start order.
  std::vector<TextFontJobBridgeItem> _textFontJobs;
  std::vector<TextFontReadyBridgeItem> _textFontReady;

  // The editor's record, made on first use.
  static std::shared_ptr<TextAiJobsRecord> of(const DesignScreenState& state);
};

}  // namespace orv::ui

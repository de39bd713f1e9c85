#pragma once

// The AI font tiles of the text tool as the workspace shows them: a font job being polled
// and a bitmap font ready to use. Immutable: a progress change makes a new item.

#include <QString>

namespace orv::ui {

struct TextFontJobBridgeItem {
  QString jobId;
  // The font name the artist gave.
  QString label;
  // Percent: 2 when submitted, 5 when resumed, then as polled.
  int progress = 0;
  friend bool operator==(const TextFontJobBridgeItem&, const TextFontJobBridgeItem&) = default;
};

struct TextFontReadyBridgeItem {
  // "ready_" + the job id for a font made in this editor, "store_" + the family for a stored one.
  QString id;
  QString family;
  QString label;
  friend bool operator==(const TextFontReadyBridgeItem&, const TextFontReadyBridgeItem&) = default;
};

}  // namespace orv::ui

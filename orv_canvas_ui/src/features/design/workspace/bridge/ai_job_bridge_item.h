#pragma once

// The tiles of the editor's background jobs as the workspace shows them: a running or
// ready AI job, a running AI stencil and a ready stencil, and the plain record of each AI
// job; made fresh at every publication.

#include <QString>
#include <cstdint>
#include <optional>

namespace orv::ui {

enum class AiBarStatoTessera { inCorso, fallito, sospeso };

struct AiJobBridgeItem {
  QString jobId;
  QString label;
  int progress = 0;
  std::optional<QString> imageUrl;
  // Microseconds since the epoch.
  std::optional<std::int64_t> startedAt;
  std::optional<QString> thumbnailUrl;
  QString kind;
  AiBarStatoTessera tile = AiBarStatoTessera::inCorso;
  std::optional<QString> error;
  std::optional<int> expectedSeconds;
  // The back end's job behind a result whose id is the editor's own (a personal result).
  std::optional<QString> serverJobId;
  friend bool operator==(const AiJobBridgeItem&, const AiJobBridgeItem&) = default;
};

// One AI job of the editor: its result URL, whether it still runs, and progress 0..100.
struct AiJobRecord {
  std::optional<QString> imageUrl;
  bool isRunning = false;
  QString jobId;
  QString kind;
  QString label;
  int progress = 0;
  friend bool operator==(const AiJobRecord&, const AiJobRecord&) = default;
};

struct StencilJobBridgeItem {
  QString jobId;
  QString label;
  int progress = 0;
  std::optional<std::int64_t> startedAt;
  AiBarStatoTessera tile = AiBarStatoTessera::inCorso;
  std::optional<QString> error;
  friend bool operator==(const StencilJobBridgeItem&, const StencilJobBridgeItem&) = default;
};

struct StencilReadyBridgeItem {
  QString id;
  QString label;
  QString imageUrl;
  friend bool operator==(const StencilReadyBridgeItem&, const StencilReadyBridgeItem&) = default;
};

}  // namespace orv::ui

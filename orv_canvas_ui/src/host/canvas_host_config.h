#pragma once

// The host contract through which the editor reaches the application: handed in by
// overriding canvasHostConfigProvider in the application's provider container.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/storage/drive_hosts.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

class QWidget;

namespace orv::ui {

class CanvasApi;

// Builds a view under the given parent.
using CanvasSectionBuilder = std::function<QWidget*(QWidget* parent)>;
// One step of the Drive authorisation (authorise, read or store the secret) and its result.
using CanvasDriveAuthorizerHook = std::function<QCoro::Task<std::optional<Json>>(Json request)>;

struct CanvasHostCallbacks {
  CanvasSectionBuilder buildSystemSection;
  CanvasSectionBuilder buildAccountSection;
  std::function<QCoro::Task<std::optional<QString>>()> claimSourceToken;
  CanvasDriveAuthorizerHook driveAuthorizer;
  QString driveOAuthClientId;
  // Google's sign-in, token and Drive hosts.
  DriveHosts driveHosts;
};

struct CanvasHostChrome {
  bool showUsageRow = true;
  bool preferNeedlePen = true;
  bool devTools = false;
};

enum class CanvasEmbedding { standalone };
// "CanvasEmbedding.standalone".
QString canvasEmbeddingText(CanvasEmbedding embedding);

struct CanvasThemeSpec {};

// Feature switches; all on in this host.
struct CanvasHostFlags {
  bool ai = true, stencil = true, mannequin = true, portfolio = true, cloud = true;
  bool learning = true, photo = true, textTools = true, brushLibrary = true, layerGroups = true;
  bool clientProposals = true, replay = true, simulation = true, usageReport = true, biometricLock = true;
};

struct CanvasHostConfig {
  QString lang = QStringLiteral("it");
  CanvasThemeSpec themeSpec;
  std::shared_ptr<CanvasApi> api;
  CanvasHostCallbacks callbacks;
  CanvasHostChrome chrome;
  CanvasEmbedding embedding = CanvasEmbedding::standalone;
  CanvasHostFlags flags;

  // The contract of a host that runs the editor on its own.
  static CanvasHostConfig standalone(std::shared_ptr<CanvasApi> api, QString lang,
                                     std::function<QCoro::Task<std::optional<QString>>()> claimSourceToken,
                                     CanvasSectionBuilder buildSystemSection,
                                     CanvasSectionBuilder buildAccountSection, bool devTools);

  // Whether the canvas runs inside another host: never in this one.
  bool isEmbedded() const { return false; }
};

// The desktop OAuth client id of the Drive authorisation, a host setting.
QString canvasDriveOAuthClientId();

// Must be overridden; reading it otherwise throws std::logic_error.
extern const Provider<CanvasHostConfig> canvasHostConfigProvider;

}  // namespace orv::ui

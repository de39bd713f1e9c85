#include "orv_canvas_ui/src/telemetry/error_hooks.h"

#include <QString>
#include <QtGlobal>
#include <exception>

#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

QtMessageHandler previousMessageHandler = nullptr;
std::terminate_handler previousTerminate = nullptr;

void reportMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) SessionSentinel::error(message, QString());
  if (previousMessageHandler) {
    previousMessageHandler(type, context, message);
  } else {
    // Qt's own output, as without a handler.
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

void reportUncaught() {
  SessionSentinel::error(caughtText(QStringLiteral("uncaught exception")), QString());
  if (previousTerminate) previousTerminate();
  std::abort();
}

}  // namespace

void installErrorHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  previousMessageHandler = qInstallMessageHandler(reportMessage);
  previousTerminate = std::set_terminate(reportUncaught);
}

}  // namespace orv::ui

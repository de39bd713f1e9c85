#include "orv_canvas_ui/src/storage/canvas_principal_failure.h"

namespace orv::ui {
namespace {

std::string textOf(CanvasPrincipalFailure failure, const std::optional<QString>& detail) {
  QString text = QStringLiteral("CanvasPrincipalException(") + canvasPrincipalFailureName(failure);
  if (detail) text += QStringLiteral(": ") + *detail;
  return (text + QStringLiteral(")")).toStdString();
}

}  // namespace

QString canvasPrincipalFailureName(CanvasPrincipalFailure failure) {
  switch (failure) {
    case CanvasPrincipalFailure::federazioneNonRaggiungibile:
      return QStringLiteral("federazioneNonRaggiungibile");
    case CanvasPrincipalFailure::sessioneScaduta:
      return QStringLiteral("sessioneScaduta");
    case CanvasPrincipalFailure::principalIrrisolvibile:
      return QStringLiteral("principalIrrisolvibile");
    case CanvasPrincipalFailure::reteAssente:
      return QStringLiteral("reteAssente");
    case CanvasPrincipalFailure::rispostaMalformata:
      return QStringLiteral("rispostaMalformata");
    case CanvasPrincipalFailure::libreriaSpostata:
      return QStringLiteral("libreriaSpostata");
    case CanvasPrincipalFailure::nessunaCredenziale:
      break;
  }
  return QStringLiteral("nessunaCredenziale");
}

CanvasPrincipalException::CanvasPrincipalException(CanvasPrincipalFailure failure,
                                                   std::optional<QString> detail)
    : std::runtime_error(textOf(failure, detail)), failure_(failure), detail_(std::move(detail)) {}

}  // namespace orv::ui

#pragma once

// The one request format of compose-mode AI jobs (compose and edit turns, the fill of a
// spot): the roles of the input images and the payload written from them.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// Offered in this order.
enum class AiComposeRole { soggetto, stile, geometria, dettaglio };

// "subject", "style", "geometry", "detail".
QString aiComposeRoleWire(AiComposeRole role);
// "design.componi_ruolo_" and the role's name.
QString aiComposeRoleLabelKey(AiComposeRole role);

// One image of a request.
struct AiComposeImmagine {
  QString role;
  QString name;
  QString imageBase64;
};

struct AiComposeExtra {
  QString style{};
  QString sessionId{};
  QStringList useRefs{};
  QString baseResult{};
  QString maskBase64{};
  QString markupBase64{};
};

// "mode" "compose", "prompt", then each of "style", "session_id", "images", "use_refs",
// "base_result", "mask_base64", "markup_base64" only when it is not empty ("use_refs" only
// with a session), then the tier fields, which overwrite a key of the same name.
Json costruisciPayloadCompose(const Json& tierFields, const std::vector<AiComposeImmagine>& images,
                              const QString& prompt, const AiComposeExtra& extra = {});

// The error's text without a leading "Exception: ".
QString _codiceErrore(const QString& text);

}  // namespace orv::ui

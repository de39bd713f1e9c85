#pragma once

// Why the owner of the library could not be found, as the storage gates present it.

#include <QString>
#include <optional>
#include <stdexcept>

namespace orv::ui {

enum class CanvasPrincipalFailure {
  federazioneNonRaggiungibile,
  sessioneScaduta,
  principalIrrisolvibile,
  reteAssente,
  rispostaMalformata,
  nessunaCredenziale,
  // The owner's namespace was sealed towards another one: its library now lives there.
  libreriaSpostata,
};

QString canvasPrincipalFailureName(CanvasPrincipalFailure failure);

class CanvasPrincipalException : public std::runtime_error {
 public:
  CanvasPrincipalException(CanvasPrincipalFailure failure, std::optional<QString> detail = std::nullopt);

  CanvasPrincipalFailure failure() const { return failure_; }
  const std::optional<QString>& detail() const { return detail_; }

 private:
  CanvasPrincipalFailure failure_;
  std::optional<QString> detail_;
};

}  // namespace orv::ui

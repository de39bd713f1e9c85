#include "orv_design_core/src/model/image_element.h"

#include "orv_design_core/src/photo/foto_pila.h"

namespace orv {

QString imageElementRoleName(ImageElementRole role) {
  return role == ImageElementRole::reference ? QStringLiteral("reference") : QStringLiteral("content");
}

ImageElementRole imageElementRoleFromName(const QString& name) {
  return name == QLatin1String("reference") ? ImageElementRole::reference : ImageElementRole::content;
}

std::shared_ptr<ImageElement> ImageElement::duplicate() const {
  auto out = std::make_shared<ImageElement>(*this);
  out->position = position + QPointF(20, 20);
  out->id = idUnico(QStringLiteral("img"));
  out->liveOnCpu = false;
  out->offGpu = false;
  out->mostlyOffSheet = false;
  return out;
}

std::shared_ptr<ImageElement> ImageElement::copia(std::optional<QPointF> at) const {
  auto out = duplicate();
  out->position = at.value_or(position);
  return out;
}

FotoRegolazioni nuoveRegolazioni() {
  return std::make_shared<std::vector<FotoRegolazione>>();
}

bool ImageElement::haRegolazioni() const {
  return fotoBase.has_value() && regolazioni && !regolazioni->empty();
}

bool ImageElement::regolazioniVive() const {
  return haRegolazioni() && FotoPila::eRisultato(image);
}

}  // namespace orv

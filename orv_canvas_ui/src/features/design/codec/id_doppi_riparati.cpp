#include "orv_canvas_ui/src/features/design/codec/id_doppi_riparati.h"

#include <map>

#include "orv_design_core/src/id_unico.h"
#include "platform/src/json/json.h"

namespace orv::ui {

QString IdDoppiRiparati::toString() const {
  return QStringLiteral("fogli=%1 livelli=%2 immagini=%3 testi=%4")
      .arg(fogli)
      .arg(livelli)
      .arg(immagini)
      .arg(testi);
}

void idFoglioRiparato(Json& sheet, QSet<QString>& seen, IdDoppiRiparati& esito) {
  const auto it = sheet.find("id");
  if (it == sheet.end() || !it->is_string()) return;
  const QString id = QString::fromStdString(it->get<std::string>());
  if (!seen.contains(id)) {
    seen.insert(id);
    return;
  }
  const QString fresh = idUnico(QStringLiteral("sheet"));
  *it = fresh.toStdString();
  seen.insert(fresh);
  ++esito.fogli;
}

namespace {

template <typename Element>
void repairElements(std::vector<std::shared_ptr<Element>>& elements, QSet<QString>& seen,
                    const QString& prefix, int& count) {
  for (const auto& element : elements) {
    if (!seen.contains(element->id)) {
      seen.insert(element->id);
      continue;
    }
    element->id = idUnico(prefix);
    seen.insert(element->id);
    ++count;
  }
}

}  // namespace

IdDoppiRiparati riparaIdDoppi(const std::vector<std::vector<DesignLayerPtr>>& sheets,
                              IdDoppiRiparati* esito) {
  IdDoppiRiparati local;
  IdDoppiRiparati& out = esito ? *esito : local;
  QSet<QString> layerIds, imageIds, textIds;
  for (const std::vector<DesignLayerPtr>& layers : sheets) {
    std::map<QString, QString> replaced;
    for (const DesignLayerPtr& layer : layers) {
      if (layerIds.contains(layer->id)) {
        const QString fresh = idUnico(QStringLiteral("layer"));
        replaced[layer->id] = fresh;
        layer->id = fresh;
        ++out.livelli;
      }
      layerIds.insert(layer->id);
      repairElements(layer->images, imageIds, QStringLiteral("img"), out.immagini);
      repairElements(layer->texts, textIds, QStringLiteral("txt"), out.testi);
    }
    if (replaced.empty()) continue;
    for (const DesignLayerPtr& layer : layers) {
      if (!layer->parentLayerId) continue;
      const auto it = replaced.find(*layer->parentLayerId);
      if (it != replaced.end()) layer->parentLayerId = it->second;
    }
  }
  return out;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/state/tattoo_style_catalog.h"

namespace orv::ui {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 7> kLabels{{{"fineline", "Fineline"},
                                                                      {"microrealism", "Microrealism"},
                                                                      {"blackwork", "Blackwork"},
                                                                      {"geometric", "Geometric"},
                                                                      {"ornamental", "Ornamental"},
                                                                      {"abstract", "Abstract"},
                                                                      {"lettering", "Lettering"}}};

}  // namespace

const std::array<QString, 7>& TattooStyleCatalog::ids() {
  static const std::array<QString, 7> ids = [] {
    std::array<QString, 7> out;
    for (std::size_t i = 0; i < kLabels.size(); ++i) out[i] = QString::fromLatin1(kLabels[i].first);
    return out;
  }();
  return ids;
}

QString TattooStyleCatalog::label(const QString& styleId) {
  for (const auto& [id, label] : kLabels) {
    if (styleId == QLatin1String(id)) return QString::fromLatin1(label);
  }
  return styleId;
}

}  // namespace orv::ui

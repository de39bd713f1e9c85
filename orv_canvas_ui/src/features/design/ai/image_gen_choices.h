#pragma once

// What the editor asks of the back end's image generation: the artist's choices for
// generated images and for AI stencils, the per-style prompts, and the lists the back end
// offers ("/tool-settings"), with the built-in ones until it answers. Held in the
// application's container, so the generate panel reads what the editor loaded.

#include <QString>
#include <QStringList>
#include <map>

#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

enum class ImageGenTier { draft, finalDrawing };

struct ImageGenChoices {
  QString model = QStringLiteral("gpt-image-2");
  QString size = QStringLiteral("1024x1024");
  QString quality = QStringLiteral("hd");
  // "vivid" or "natural".
  QString style = QStringLiteral("vivid");
  // 1..4.
  int count = 1;
  ImageGenTier tier = ImageGenTier::draft;
  friend bool operator==(const ImageGenChoices&, const ImageGenChoices&) = default;
};

struct StencilImageChoices {
  QString model = QStringLiteral("gpt-image-2");
  QString size = QStringLiteral("1024x1024");
  QString quality = QStringLiteral("hd");
  friend bool operator==(const StencilImageChoices&, const StencilImageChoices&) = default;
};

struct ServerToolSettings {
  QStringList styles{QStringLiteral("fineline"),  QStringLiteral("microrealism"), QStringLiteral("blackwork"),
                     QStringLiteral("geometric"), QStringLiteral("ornamental"),   QStringLiteral("abstract"),
                     QStringLiteral("lettering"), QStringLiteral("oldschool")};
  QStringList models{QStringLiteral("gpt-image-2")};
  std::map<QString, QStringList> sizesByModel;
  std::map<QString, QStringList> qualitiesByModel;

  // The model's own list when it has a non-empty one, else the built-in sizes.
  QStringList sizesFor(const QString& model) const {
    const auto it = sizesByModel.find(model);
    if (it != sizesByModel.end() && !it->second.isEmpty()) return it->second;
    return {QStringLiteral("1024x1024"), QStringLiteral("1792x1024"), QStringLiteral("1024x1792")};
  }
  // The model's own list when it has a non-empty one, else "standard" and "hd".
  QStringList qualitiesFor(const QString& model) const {
    const auto it = qualitiesByModel.find(model);
    if (it != qualitiesByModel.end() && !it->second.isEmpty()) return it->second;
    return {QStringLiteral("standard"), QStringLiteral("hd")};
  }
  friend bool operator==(const ServerToolSettings&, const ServerToolSettings&) = default;
};

struct EditorImageGenState {
  ImageGenChoices imageGen;
  StencilImageChoices stencilImage;
  ServerToolSettings toolSettings;
  // Style name to its prompt, for the styles that have one.
  std::map<QString, QString> stylePrompts;
  friend bool operator==(const EditorImageGenState&, const EditorImageGenState&) = default;
};

class EditorImageGenController : public StateNotifier<EditorImageGenState> {
 public:
  EditorImageGenController() : StateNotifier(EditorImageGenState{}) {}
};

extern const NotifierProvider<EditorImageGenController> editorImageGenProvider;

}  // namespace orv::ui

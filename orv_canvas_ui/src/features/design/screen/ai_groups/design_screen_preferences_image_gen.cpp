// The image-generation and AI-stencil choices, the style prompts and the back end's tool
// settings, and the long side exports render at.

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_style_vision.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/device_export_tier.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString imageKey(const char* name) {
  return QStringLiteral("orv_canvas_") + QString::fromLatin1(name);
}

QString stylePromptKey(const QString& style) {
  return QStringLiteral("style_prompt_") + style;
}

// The value read, or none when the read failed or found nothing.
std::optional<QString> readText(TenantPrefs& prefs, const QString& key) {
  TenantRead<QString> read = prefs.getString(key);
  return read.status.ok() ? read.value : std::nullopt;
}

QString oneOf(const std::optional<QString>& value, const QStringList& accepted, const QString& fallback) {
  return value && accepted.contains(*value) ? *value : fallback;
}

// A JSON value in text form: strings as they are, anything else as its JSON text.
QString textOf(const Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>())
                           : QString::fromStdString(value.dump());
}

QStringList textsOf(const Json& list) {
  QStringList out;
  for (const Json& item : list) out.append(textOf(item));
  return out;
}

// Model name to its list; a missing or non-list entry gives an empty list.
std::map<QString, QStringList> listsByModel(const Json& map) {
  std::map<QString, QStringList> out;
  for (const auto& [model, list] : map.items()) {
    out[QString::fromStdString(model)] = list.is_array() ? textsOf(list) : QStringList();
  }
  return out;
}

const Json& memberOr(const Json& object, const char* key, const Json& fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_object()) throw std::runtime_error("tool_settings_not_a_map");
  return *it;
}

EditorImageGenController* controllerOf(const DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return nullptr;
  return container->notifier(editorImageGenProvider).get();
}

// The state as it is, or the starting one without a container.
EditorImageGenState stateOf(const DesignScreenState& s) {
  const EditorImageGenController* c = controllerOf(s);
  return c ? c->state() : EditorImageGenState{};
}

template <typename F>
void update(const DesignScreenState& s, F&& change) {
  if (EditorImageGenController* c = controllerOf(s)) {
    EditorImageGenState next = c->state();
    change(next);
    c->setState(std::move(next));
  }
}

void syncSizeQuality(EditorImageGenState& state) {
  ImageGenChoices& c = state.imageGen;
  const QStringList sizes = state.toolSettings.sizesFor(c.model);
  const QStringList qualities = state.toolSettings.qualitiesFor(c.model);
  if (!sizes.contains(c.size)) c.size = sizes.first();
  if (!qualities.contains(c.quality)) c.quality = qualities.first();
}

}  // namespace

void DesignScreenPreferences::_loadEditorPrefsAtStart() {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  auto toolSettingsThenImageGen = [](DesignScreenState& s, AliveToken alive) -> QCoro::Task<void> {
    co_await DesignScreenPreferences(s)._loadToolSettings();
    if (!alive.isAlive()) co_return;
    DesignScreenPreferences(s)._loadImageGenPrefs();
    // The back end's list may name styles the start did not know.
    DesignScreenStyleVision(s)._loadStyleVisionPaths();
  };
  startUnawaited(u"ZR Design: ", toolSettingsThenImageGen(state, alive));
  if (!alive.isAlive()) return;
  _loadStencilImagePrefs();
  _loadDesignLocalPrefs();
  _loadStylePrompts();
  DesignScreenStyleVision(s_)._loadStyleVisionPaths();
}

QCoro::Task<void> DesignScreenPreferences::_loadToolSettings() {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  ProviderContainer* container = state._container();
  try {
    std::shared_ptr<CanvasApi> api =
        container && !container->isDisposed() ? container->read(canvasApiProvider) : nullptr;
    if (!api) co_return;
    const Json answer = co_await api->get(QStringLiteral("/tool-settings"));
    if (!alive.isAlive()) co_return;
    if (!answer.is_object()) co_return;
    static const Json kEmpty = Json::object();
    const Json& imageGen = memberOr(memberOr(answer, "settings", kEmpty), "image_gen", kEmpty);
    // Everything is read before anything is applied, so a member of the wrong type changes nothing.
    ServerToolSettings next = stateOf(state).toolSettings;
    if (const auto styles = imageGen.find("styles");
        styles != imageGen.end() && styles->is_array() && !styles->empty()) {
      next.styles = textsOf(*styles);
    }
    if (const auto models = imageGen.find("models");
        models != imageGen.end() && models->is_array() && !models->empty()) {
      next.models = textsOf(*models);
    }
    if (const auto sizes = imageGen.find("sizes"); sizes != imageGen.end() && sizes->is_object()) {
      next.sizesByModel = listsByModel(*sizes);
    }
    if (const auto qualities = imageGen.find("qualities");
        qualities != imageGen.end() && qualities->is_object()) {
      next.qualitiesByModel = listsByModel(*qualities);
    }
    update(state, [&](EditorImageGenState& g) {
      g.toolSettings = std::move(next);
      syncSizeQuality(g);
    });
  } catch (const std::exception&) {
    // The built-in lists stay.
    logCaught(u"ZR Design: ", QStringLiteral("image generation options unreadable"));
  }
}

void DesignScreenPreferences::_loadImageGenPrefs() {
  if (!s_._tenantPrefs || !s_._mounted()) return;
  TenantPrefs& t = *s_._tenantPrefs;
  const std::optional<QString> model = readText(t, imageKey("image_model"));
  const std::optional<QString> size = readText(t, imageKey("image_size"));
  const std::optional<QString> quality = readText(t, imageKey("image_quality"));
  const std::optional<QString> style = readText(t, imageKey("image_style"));
  const std::optional<QString> count = readText(t, imageKey("image_n"));
  update(s_, [&](EditorImageGenState& g) {
    ImageGenChoices& c = g.imageGen;
    c.model = oneOf(model, g.toolSettings.models, QStringLiteral("gpt-image-2"));
    if (size) c.size = *size;
    if (quality) c.quality = *quality;
    c.style = oneOf(style, {QStringLiteral("vivid"), QStringLiteral("natural")}, QStringLiteral("vivid"));
    bool isInteger = false;
    const int n = count ? count->trimmed().toInt(&isInteger) : 1;
    c.count = isInteger ? std::clamp(n, 1, 4) : 1;
    syncSizeQuality(g);
  });
}

void DesignScreenPreferences::_loadStencilImagePrefs() {
  if (!s_._tenantPrefs || !s_._mounted()) return;
  TenantPrefs& t = *s_._tenantPrefs;
  const std::optional<QString> model = readText(t, imageKey("stencil_image_model"));
  const std::optional<QString> size = readText(t, imageKey("stencil_image_size"));
  const std::optional<QString> quality = readText(t, imageKey("stencil_image_quality"));
  const StencilImageChoices defaults;
  update(s_, [&](EditorImageGenState& g) {
    g.stencilImage.model = oneOf(model, {QStringLiteral("gpt-image-2")}, defaults.model);
    g.stencilImage.size =
        oneOf(size, {QStringLiteral("1024x1024"), QStringLiteral("1792x1024"), QStringLiteral("1024x1792")},
              defaults.size);
    g.stencilImage.quality =
        oneOf(quality, {QStringLiteral("standard"), QStringLiteral("hd")}, defaults.quality);
  });
}

void DesignScreenPreferences::_loadStylePrompts() {
  if (!s_._tenantPrefs) return;
  // The styles the list holds when the load starts.
  const QStringList styles = stateOf(s_).toolSettings.styles;
  std::map<QString, QString> prompts;
  for (const QString& style : styles) {
    if (const std::optional<QString> prompt = readText(*s_._tenantPrefs, stylePromptKey(style)))
      prompts[style] = *prompt;
  }
  if (s_._mounted()) update(s_, [&](EditorImageGenState& g) { g.stylePrompts = std::move(prompts); });
}

void DesignScreenPreferences::_setImageGenModel(const QString& model) {
  update(s_, [&](EditorImageGenState& g) {
    g.imageGen.model = model;
    syncSizeQuality(g);
  });
  if (!s_._tenantPrefs) return;
  TenantPrefs& t = *s_._tenantPrefs;
  const ImageGenChoices c = stateOf(s_).imageGen;
  if (!t.setString(imageKey("image_model"), c.model).ok()) return;
  if (!t.setString(imageKey("image_size"), c.size).ok()) return;
  (void)t.setString(imageKey("image_quality"), c.quality);
}

void DesignScreenPreferences::_setImageGenSize(const QString& size) {
  update(s_, [&](EditorImageGenState& g) { g.imageGen.size = size; });
  if (s_._tenantPrefs) (void)s_._tenantPrefs->setString(imageKey("image_size"), size);
}

void DesignScreenPreferences::_saveStylePrompt(const QString& style, const QString& prompt) {
  if (!s_._tenantPrefs || !s_._tenantPrefs->setString(stylePromptKey(style), prompt).ok()) return;
  update(s_, [&](EditorImageGenState& g) { g.stylePrompts[style] = prompt; });
}

QStringList DesignScreenPreferences::_imageGenSizesForCurrentModel() const {
  const EditorImageGenState g = stateOf(s_);
  return g.toolSettings.sizesFor(g.imageGen.model);
}

void DesignScreenPreferences::_syncImageGenSizeQualityForModel() {
  update(s_, syncSizeQuality);
}

Json DesignScreenPreferences::_imageGenApiFields() const {
  const ImageGenChoices c = stateOf(s_).imageGen;
  Json out = Json::object();
  out["image_model"] = c.model.toStdString();
  out["image_size"] = c.size.toStdString();
  out["image_quality"] = c.quality.toStdString();
  out["image_style"] = c.style.toStdString();
  out["image_n"] = c.count;
  return out;
}

Json DesignScreenPreferences::_stencilApiFields() const {
  const StencilImageChoices c = stateOf(s_).stencilImage;
  Json out = Json::object();
  out["image_model"] = c.model.toStdString();
  out["image_size"] = c.size.toStdString();
  out["image_quality"] = c.quality.toStdString();
  out["image_n"] = 1;
  return out;
}

int DesignScreenPreferences::_exportMaxSidePixels() const {
  if (const std::optional<int> chosen = DesignScreenTelaGrande(s_)._latoLungoScelto()) return *chosen;
  return DeviceExportPolicy::exportLongSidePixels(s_._exportPixelScale, s_._exportTierOrDefault());
}

}  // namespace orv::ui

#include "orv_metal_canvas/src/metal_canvas_controller.h"

#include <cmath>
#include <map>

#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_error.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "platform/src/json/json.h"

namespace orv::metal {

namespace {

// Class-wide: one process, one engine channel.
struct ClassState {
  std::shared_ptr<BinaryMessenger> nativoInterno;
  MethodChannel channel{kEngineChannel, std::make_shared<PlatformMessenger>()};
  std::map<std::int64_t, MetalCanvasController*> instancesByHandle;
  bool callHandlerInstalled = false;
};

ClassState& classState() {
  static ClassState state;
  return state;
}

const char* const kNotInitialized = "Metal canvas not initialized";
const char* const kUnsupported =
    "orv_metal_canvas richiede iOS, oppure macOS con l'opzione di compilazione ZR_METAL_MACOS=true";

std::optional<std::int64_t> intFrom(const Json& map, const char* key) {
  if (!map.is_object()) return std::nullopt;
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer()) throw std::invalid_argument(std::string(key) + " is not an int");
  return it->get<std::int64_t>();
}

int colourByte(double component) {
  return static_cast<int>(std::round(component * 255));
}

void putLayerId(Json& args, const std::optional<std::string>& layerId) {
  if (layerId) args["layerId"] = *layerId;
}

Json brushMap(const QColor& colour, MetalBrushKind kind, double baseRadius, const MetalBrushSettings& s) {
  Json m = Json::object();
  m["kind"] = nativeValue(kind);
  m["baseRadius"] = baseRadius;
  m["r"] = colourByte(colour.redF());
  m["g"] = colourByte(colour.greenF());
  m["b"] = colourByte(colour.blueF());
  m["a"] = colourByte(colour.alphaF());
  m["machineSimulation"] = s.machineSimulation;
  m["footprint"] = s.footprint;
  m["needleCount"] = s.needleCount;
  m["clusterSpread"] = s.clusterSpread;
  m["dotMicro"] = s.dotMicro;
  m["centerNeedle"] = s.centerNeedle;
  m["edgeFade"] = s.edgeFade;
  m["flow"] = s.stamp.flow;
  m["spacingFrac"] = s.stamp.spacingFrac;
  m["grainDepth"] = s.stamp.grainDepth;
  m["grainScale"] = s.stamp.grainScale;
  // Grain stays anchored to the canvas whatever the stamp says: the engine's grain
  // reference already follows the view.
  m["grainAnchored"] = 1.0;
  m["angleJitter"] = s.stamp.angleJitter;
  m["sizeJitter"] = s.stamp.sizeJitter;
  m["scatter"] = s.stamp.scatter;
  m["followDirection"] = s.stamp.followDirection ? 1.0 : 0.0;
  m["opacityScale"] = s.opacityScale;
  m["wetMix"] = s.wetMix;
  m["penSpeedOpacity"] = s.penSpeedOpacity;
  // A pen's grain cells are sheet units, with or without speed opacity.
  if (s.penSpeedOpacity || kind == MetalBrushKind::technicalPen) m["speedUnit"] = s.speedUnit;
  if (s.seed) m["seed"] = *s.seed;
  m["shapeMask"] = s.shapeMask ? 1.0 : 0.0;
  m["pelle"] = s.pelle;
  m["anni"] = s.anni;
  return m;
}

}  // namespace

MetalCanvasController::MetalCanvasController(std::shared_ptr<BinaryMessenger> nativo)
    : nativo_(std::move(nativo)) {}

MetalCanvasController::~MetalCanvasController() {
  // A controller dropped without dispose must not stay reachable by its handle.
  auto& byHandle = classState().instancesByHandle;
  if (handle_) {
    const auto it = byHandle.find(*handle_);
    if (it != byHandle.end() && it->second == this) byHandle.erase(it);
  }
}

void MetalCanvasController::usaNativoInterno(std::shared_ptr<BinaryMessenger> host) {
  ClassState& state = classState();
  state.nativoInterno = host;
  state.channel = host ? MethodChannel(kEngineChannel, std::move(host))
                       : MethodChannel(kEngineChannel, std::make_shared<PlatformMessenger>());
  state.callHandlerInstalled = false;
}

const std::shared_ptr<BinaryMessenger>& MetalCanvasController::nativoInterno() {
  return classState().nativoInterno;
}

const MethodChannel& MetalCanvasController::processChannel() {
  return classState().channel;
}

bool MetalCanvasController::disegnaConMetal() const {
  return !_canale().messenger() || dynamic_cast<PlatformMessenger*>(_canale().messenger().get()) != nullptr;
}

const MethodChannel& MetalCanvasController::_canale() const {
  return channel_ ? *channel_ : classState().channel;
}

Json MetalCanvasController::_invokeMap(const std::string& method, Json arguments) {
  if (!handle_) throw MetalCanvasError::state(kNotInitialized);
  Json args = Json::object();
  args["handle"] = *handle_;
  if (arguments.is_object())
    for (auto it = arguments.begin(); it != arguments.end(); ++it) args[it.key()] = std::move(it.value());
  const Json reply = _canale().invokeMethod(method, std::move(args));
  return reply.is_object() ? reply : Json::object();
}

void MetalCanvasController::_invoke(const std::string& method) {
  _invokeMap(method, Json::object());
}

void MetalCanvasController::_invoke(const std::string& method, Json arguments) {
  _invokeMap(method, std::move(arguments));
}

Json MetalCanvasController::invokeCanvasMapCommand(const std::string& method) {
  return _invokeMap(method, Json::object());
}

Json MetalCanvasController::invokeCanvasMapCommand(const std::string& method, Json arguments) {
  return _invokeMap(method, std::move(arguments));
}

void MetalCanvasController::_ensureCallHandler() {
  // The engine side reaches the client only through handleEngineCall; the in-process
  // host never calls it.
  classState().callHandlerInstalled = true;
}

Json MetalCanvasController::handleEngineCall(const MethodCall& call) {
  if (call.method == "memoryPressure") {
    const std::optional<std::int64_t> h = intFrom(call.arguments, "handle");
    if (h) {
      const auto& byHandle = classState().instancesByHandle;
      const auto it = byHandle.find(*h);
      if (it != byHandle.end() && it->second->onMemoryPressure) it->second->onMemoryPressure();
    }
  }
  return nullptr;
}

std::int64_t MetalCanvasController::initialize(int width, int height, bool offscreen) {
  if (!nativo_ && (offscreen || !nativoInterno())) throw MetalCanvasError::unsupported(kUnsupported);
  if (!handle_ || !textureId_) {
    const MethodChannel channel = nativo_ ? MethodChannel(kEngineChannel, nativo_) : classState().channel;
    const Json reply = channel.invokeMethod("createCanvas", offscreen ? Json{{"offscreen", true}} : Json());
    handle_ = intFrom(reply, "handle");
    textureId_ = intFrom(reply, "textureId");
    if (!handle_ || !textureId_) throw MetalCanvasError::state("createCanvas failed");
    channel_ = channel;
    residentBrushKey.reset();
    if (!nativo_) {
      _ensureCallHandler();
      classState().instancesByHandle[*handle_] = this;
    }
  }
  resize(width, height);
  present();
  return *textureId_;
}

void MetalCanvasController::dispose() {
  if (!handle_) return;
  if (!nativo_) classState().instancesByHandle.erase(*handle_);
  _canale().invokeMethod("disposeCanvas", Json{{"handle", *handle_}});
  handle_.reset();
  textureId_.reset();
  channel_.reset();
  kind_.reset();
  colour_.reset();
  residentBrushKey.reset();
}

void MetalCanvasController::resize(int width, int height) {
  _invoke("resize", Json{{"width", width}, {"height", height}});
  lastSize_ = std::pair{width, height};
}

void MetalCanvasController::present() {
  _invoke("present");
}

void MetalCanvasController::clear() {
  _invoke("clear");
}

void MetalCanvasController::beginStroke(const std::optional<std::vector<float>>& zona) {
  if (!zona) return _invoke("beginStroke");
  Json numbers = Json::array();
  for (const float v : *zona) numbers.push_back(double(v));
  _invoke("beginStroke", Json{{"zona", std::move(numbers)}});
}

void MetalCanvasController::appendPointerSamples(const std::vector<MetalPointerSample>& samples) {
  if (samples.empty()) return;
  _invoke("appendPointerSamples", Json{{"data", Json::binary(packPointerSamplesFloat32(samples))}});
}

void MetalCanvasController::endStroke() {
  _invoke("endStroke");
}

void MetalCanvasController::setBrushConfig(const QColor& colour, MetalBrushKind kind, double baseRadius,
                                           const MetalBrushSettings& settings) {
  kind_ = kind;
  colour_ = colour;
  settings_ = settings;
  _invoke("setBrushConfig", brushMap(colour, kind, baseRadius, settings));
}

void MetalCanvasController::setBrushTexture(const std::string& slot, std::vector<std::uint8_t> data,
                                            int width, int height, int cells) {
  _invoke("setBrushTexture", Json{{"slot", slot},
                                  {"data", Json::binary(std::move(data))},
                                  {"width", width},
                                  {"height", height},
                                  {"cells", cells}});
}

void MetalCanvasController::setContentTransform(double a, double b, double c, double d, double tx, double ty,
                                                const std::optional<std::string>& layerId) {
  Json args{{"a", a}, {"b", b}, {"c", c}, {"d", d}, {"tx", tx}, {"ty", ty}};
  putLayerId(args, layerId);
  _invoke("setContentTransform", std::move(args));
}

void MetalCanvasController::resetContentTransform(const std::optional<std::string>& layerId) {
  Json args = Json::object();
  putLayerId(args, layerId);
  _invoke("resetContentTransform", std::move(args));
}

void MetalCanvasController::bakeContentTransform(const std::optional<std::string>& layerId) {
  Json args = Json::object();
  putLayerId(args, layerId);
  _invoke("bakeContentTransform", std::move(args));
}

void MetalCanvasController::applyLiveRadius(double nativeScale, double radius) {
  if (!kind_ || !colour_ || !handle_) return;
  MetalBrushSettings settings = settings_;
  if (std::isfinite(nativeScale) && nativeScale > 0) settings.speedUnit = nativeScale;
  setBrushConfig(*colour_, *kind_, radius * scalaDelRaggio(nativeScale), settings);
}

MetalGpuDebugInfo MetalCanvasController::getGpuDebugInfo() {
  return MetalGpuDebugInfo::fromMap(_invokeMap("getGpuDebugInfo", Json::object()));
}

}  // namespace orv::metal

#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico_valori.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {

using namespace canale;

namespace {

float floatLE(const std::uint8_t* p) {
  std::uint32_t v =
      std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  return std::bit_cast<float>(v);
}

std::vector<GpuAffine> specchiDa(const Json& v) {
  std::vector<GpuAffine> out;
  if (!v.is_array()) return out;
  const auto n = [&](std::size_t i, double d) { return _num(v[i], d); };
  for (std::size_t i = 0; i + 6 <= v.size(); i += 6)
    out.push_back(GpuAffine{n(i, 1), n(i + 1, 0), n(i + 2, 0), n(i + 3, 1), n(i + 4, 0), n(i + 5, 0)});
  return out;
}

std::optional<ZonaScelta> zonaDa(const Json& v) {
  if (!v.is_array()) return std::nullopt;
  std::vector<double> numeri;
  for (const Json& e : v) numeri.push_back(_num(e, 0));
  return ZonaScelta::daNumeri(numeri);
}

GpuLayerEntry voceDa(const Json& e) {
  if (!e.is_object()) throw ArgomentiErrati("layers: ogni livello è una mappa");
  GpuLayerEntry out;
  out.id = testoRichiesto(e, "id");
  out.visible = boolOpzionale(e, "visible", true);
  out.opacity = _num(valore(e, "opacity"), 1);
  out.blend = testoOpzionale(e, "blend").value_or("normal");
  out.clip = boolOpzionale(e, "clip", false);
  out.lock = boolOpzionale(e, "lock", false);
  out.maskOf = testoOpzionale(e, "maskOf");
  out.maskInv = boolOpzionale(e, "maskInv", false);
  out.group = testoOpzionale(e, "group");
  out.groupOpacity = _num(valore(e, "groupOp"), 1);
  out.groupBlend = testoOpzionale(e, "groupBlend").value_or("normal");
  return out;
}

bool _comandoDocumento(MotoreGpu& m, const std::string& metodo, const Json& a) {
  if (metodo == "layerSync") {
    const Json& layers = valore(a, "layers");
    const Json& attivo = valore(a, "activeLayerId");
    if (!layers.is_array() || !attivo.is_string()) return false;
    std::vector<GpuLayerEntry> voci;
    for (const Json& e : layers) voci.push_back(voceDa(e));
    m.layerSync(attivo.get<std::string>(), voci);
    return true;
  }
  if (metodo == "setActiveLayer" || metodo == "layerClear" || metodo == "imageRemove") {
    const Json& id = valore(a, metodo == "imageRemove" ? "imageId" : "layerId");
    if (!id.is_string()) return false;
    if (metodo == "setActiveLayer") m.setActiveLayer(id.get<std::string>());
    if (metodo == "layerClear") m.layerClear(id.get<std::string>());
    if (metodo == "imageRemove") m.documento.rimuovi(id.get<std::string>());
    return true;
  }
  if (metodo == "imageUpsert") {
    const Json& layer = valore(a, "layerId");
    const Json& image = valore(a, "imageId");
    if (!layer.is_string() || !image.is_string()) return false;
    const Json& rgba = valore(a, "rgba");
    if (!rgba.is_null() && !rgba.is_binary()) throw ArgomentiErrati("rgba: attesa una lista di byte");
    return m.documento.carica(layer.get<std::string>(), image.get<std::string>(),
                              _int(valore(a, "index"), -1), byte(rgba), _int(valore(a, "width"), 0),
                              _int(valore(a, "height"), 0), _affine(a), _num(valore(a, "opacity"), 1),
                              testoOpzionale(a, "blend").value_or("normal"));
  }
  throw ComandoSconosciuto();
}

bool _trasforma(MotoreGpu& m, const Json& a) {
  const Json& id = valore(a, "imageId");
  if (!id.is_string()) return false;
  const auto found = m.documento.immagine(id.get<std::string>());
  if (!found) return false;
  const double opacita = _num(valore(a, "opacity"), found->first->immagini[found->second].opacita);
  const std::string blend = testoOpzionale(a, "blend").value_or("normal");
  return m.documento.trasforma(id.get<std::string>(), _affine(a), blend, opacita);
}

bool _opDelLotto(MotoreGpu& m, const Json& op) {
  const Json& nome = valore(op, "op");
  if (nome == "imageTransform") return _trasforma(m, op);
  if (nome == "setContentTransform") {
    m.setContentTransform(testoOpzionale(op, "layerId"), _affine(op));
    return true;
  }
  if (!nome.is_string() || nome == "layerClear") return false;
  try {
    return _comandoDocumento(m, nome.get<std::string>(), op);
  } catch (const ComandoSconosciuto&) {
    return false;
  }
}

Json docBatch(MotoreGpu& m, const Json& a) {
  const Json& ops = valore(a, "ops");
  if (!ops.is_null() && !ops.is_array()) throw ArgomentiErrati("ops: attesa una lista");
  long long applicati = 0;
  if (ops.is_array())
    for (const Json& op : ops)
      if (op.is_object() && _opDelLotto(m, op)) ++applicati;
  m.present();
  return Json{{"ok", true}, {"applied", applicati}, {"count", ops.is_array() ? ops.size() : 0}};
}

Json replay(MotoreGpu& m, const Json& a) {
  const auto* blob = byte(valore(a, "blob"));
  const Json rifiutato{{"ok", false}, {"strokes", 0}};
  if (!blob) return rifiutato;
  const auto tratti = leggiBlobRigioco(*blob);
  if (!tratti) return rifiutato;
  const bool ok = m.strokeReplayBatch(*tratti, testoRichiesto(a, "layerId"), _num(valore(a, "anni"), 0));
  if (ok) m.present();
  return Json{{"ok", ok}, {"strokes", tratti->size()}};
}

Json comandoDiLivello(MotoreGpu& m, const std::string& metodo, const Json& a) {
  if (metodo == "layerSnapshot") {
    const GpuSnapshotResult r =
        m.layerSnapshot(testoRichiesto(a, "layerId"), testoRichiesto(a, "snapshotId"));
    return Json{{"ok", r.ok}, {"bytes", r.bytes}};
  }
  if (metodo == "layerRestore") {
    const bool ok = m.layerRestore(testoRichiesto(a, "layerId"), testoRichiesto(a, "snapshotId"));
    if (ok) m.present();
    return Json{{"ok", ok}};
  }
  if (metodo == "layerSnapshotRelease") {
    m.layerSnapshotRelease(testoRichiesto(a, "snapshotId"));
    return Json{{"ok", true}};
  }
  if (metodo == "layerPixels") {
    const auto p = m.layerPixels(testoRichiesto(a, "layerId"));
    if (!p) return Json{{"ok", false}};
    return Json{{"ok", true}, {"width", p->width}, {"height", p->height}, {"bgra", Json::binary(p->bgra)}};
  }
  if (metodo == "strokeReplayBatch") return replay(m, a);
  if (metodo == "imageTransform") {
    const bool ok = _trasforma(m, a);
    m.present();
    return Json{{"ok", ok}};
  }
  if (metodo == "docBatch") return docBatch(m, a);
  const bool r = _comandoDocumento(m, metodo, a);
  if (metodo != "setActiveLayer") m.present();
  return metodo == "imageUpsert" ? Json(r) : Json();
}

Json debugInfo(MotoreGpu& m) {
  const std::string size = std::to_string(m.larghezza) + "x" + std::to_string(m.altezza);
  return Json{{"pipelineOK", true},
              {"brushPipelineOK", true},
              {"canvasSize", size},
              {"shaderLoadSource", "motore unico"},
              {"caps", m.ensureCapabilities().nomi}};
}

void carta(MotoreGpu& m, const Json& v) {
  if (!v.is_number_integer() && !v.is_number_unsigned()) {
    m.pennelli.carta.reset();
    return;
  }
  const auto argb = static_cast<std::uint32_t>(v.get<long long>());
  m.pennelli.carta = std::array<double, 4>{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                           (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0};
}

void resize(MotoreGpu& m, const Json& a) {
  const long long w = _int(valore(a, "width"), 1);
  const long long h = _int(valore(a, "height"), 1);
  if (w != m.larghezza || h != m.altezza)
    SessionSentinel::breadcrumb(QStringLiteral("tela"), QStringLiteral("%1x%2").arg(w).arg(h));
  m.resize(w, h);
}

void brushTexture(MotoreGpu& m, const Json& a) {
  const auto* data = byte(valore(a, "data"));
  if (!data) throw ArgomentiErrati("data richiesto");
  const QString slot = QString::fromStdString(testoOpzionale(a, "slot").value_or("shape"));
  if (!m.setBrushTexture(slot, *data, _int(valore(a, "width"), 0), _int(valore(a, "height"), 0),
                         _int(valore(a, "cells"), 1)))
    throw ArgomentiErrati("setBrushTexture: misure fuori dai limiti o byte insufficienti");
}

}  // namespace

std::vector<GpuPointerSample> campioniDaFloat32(const std::vector<std::uint8_t>& bytes) {
  std::vector<GpuPointerSample> out;
  out.reserve(bytes.size() / 24);
  for (std::size_t i = 0; i + 24 <= bytes.size(); i += 24) {
    const std::uint8_t* p = bytes.data() + i;
    out.push_back(GpuPointerSample{floatLE(p), floatLE(p + 4), floatLE(p + 8), floatLE(p + 12),
                                   floatLE(p + 16), floatLE(p + 20)});
  }
  return out;
}

ConfigPennello configDaCanale(const Json& a) {
  const auto num = [&](const char* k, double d) { return _num(valore(a, k), d); };
  ConfigPennello c;
  c.kind = gpuBrushKindFromNativeValue(_int(valore(a, "kind"), 0)).value_or(GpuBrushKind::technicalPen);
  c.baseRadius = std::max(num("baseRadius", 10), 0.5);
  c.rgba = {num("r", 0) / 255, num("g", 0) / 255, num("b", 0) / 255, num("a", 255) / 255};
  c.machineSimulation = boolOpzionale(a, "machineSimulation", false);
  c.footprint = int(std::clamp<long long>(_int(valore(a, "footprint"), 0), INT32_MIN, INT32_MAX));
  c.needleCount = num("needleCount", 7);
  c.clusterSpread = num("clusterSpread", 0);
  c.dotMicro = num("dotMicro", 0.24);
  c.centerNeedle = num("centerNeedle", 1);
  c.edgeFade = num("edgeFade", 0);
  c.flow = num("flow", 0);
  c.spacingFrac = num("spacingFrac", 0.15);
  c.grainDepth = num("grainDepth", 0);
  c.grainScale = num("grainScale", 256);
  c.angleJitter = num("angleJitter", 0);
  c.sizeJitter = num("sizeJitter", 0);
  c.scatter = num("scatter", 0);
  c.pelle = num("pelle", 0);
  c.anni = num("anni", 0);
  c.grainAnchored = num("grainAnchored", 1) >= 0.5;
  c.followDirection = num("followDirection", 0) >= 0.5;
  c.shapeMask = num("shapeMask", 0) >= 0.5;
  c.wetMix = std::clamp(num("wetMix", 0), 0.0, 1.0);
  const double unita = num("speedUnit", 0);
  const bool conUnita = std::isfinite(unita) && unita > 0;
  if (conUnita) c.unitaDellaGrana = unita;
  if (boolOpzionale(a, "penSpeedOpacity", false)) c.unitaDellaVelocita = conUnita ? unita : 1;
  return c;
}

Json eseguiComandoMotore(MotoreGpu& m, const std::string& metodo, const Json& a) {
  if (metodo == "resize") {
    resize(m, a);
  } else if (metodo == "appendPointerSamples") {
    const auto* data = byte(valore(a, "data"));
    if (!data) throw ArgomentiErrati("data richiesto: attesa una lista di byte (Uint8List)");
    m.appendPointerSamples(campioniDaFloat32(*data));
  } else if (metodo == "present") {
    m.present();
  } else if (metodo == "clear") {
    m.clear();
    m.present();
  } else if (metodo == "beginStroke") {
    m.beginStroke(specchiDa(valore(a, "specchi")), zonaDa(valore(a, "zona")));
  } else if (metodo == "endStroke") {
    m.endStroke();
  } else if (metodo == "impostaGrana") {
    m.pennelli.grana =
        RiferimentoGrana{_num(valore(a, "k"), 1), _num(valore(a, "ox"), 0), _num(valore(a, "oy"), 0)};
  } else if (metodo == "impostaCarta") {
    carta(m, valore(a, "argb"));
  } else if (metodo == "getGpuDebugInfo") {
    return debugInfo(m);
  } else if (metodo == "setBrushConfig") {
    m.impostaPennello(configDaCanale(a));
  } else if (metodo == "setBrushTexture") {
    brushTexture(m, a);
  } else if (metodo == "setContentTransform") {
    m.setContentTransform(testoOpzionale(a, "layerId"), _affine(a));
  } else if (metodo == "resetContentTransform") {
    m.resetContentTransform(testoOpzionale(a, "layerId"));
  } else if (metodo == "bakeContentTransform") {
    m.bakeContentTransform(testoOpzionale(a, "layerId"));
    m.present();
  } else {
    return comandoDiLivello(m, metodo, a);
  }
  return nullptr;
}

NativoMotoreUnico::NativoMotoreUnico(Fabbrica fabbrica) : fabbrica_(std::move(fabbrica)) {
  if (!fabbrica_) fabbrica_ = [] { return std::make_unique<MotoreGpu>(); };
}

std::shared_ptr<MotoreGpu> NativoMotoreUnico::motore(long long handle) const {
  const auto it = motori_.find(handle);
  return it == motori_.end() ? nullptr : it->second;
}

metal::ChannelReply NativoMotoreUnico::send(const std::string& channel, const metal::MethodCall& call) {
  if (channel != metal::kEngineChannel) return metal::ChannelReply::notImplemented();
  try {
    return metal::ChannelReply::success(_chiama(call));
  } catch (const ComandoSconosciuto&) {
    return metal::ChannelReply::notImplemented();
  } catch (const std::exception& e) {
    return metal::ChannelReply::error("bad_args", e.what());
  }
}

Json NativoMotoreUnico::_chiama(const metal::MethodCall& call) {
  const Json& args = call.arguments.is_null() ? Json::object() : call.arguments;
  if (!args.is_object()) throw ArgomentiErrati("gli argomenti devono essere una mappa");
  if (call.method == "createCanvas") {
    if (valore(args, "offscreen") == true) throw ComandoSconosciuto();
    const long long h = prossimoHandle_++;
    auto m = std::shared_ptr<MotoreGpu>(fabbrica_());
    m->ensureCapabilities();
    motori_[h] = std::move(m);
    return Json{{"handle", h}, {"textureId", h}};
  }
  const Json& handle = valore(args, "handle");
  const long long h = handle.is_number_integer() ? handle.get<long long>() : 0;
  const std::shared_ptr<MotoreGpu> m = handle.is_number_integer() ? motore(h) : nullptr;
  if (call.method == "disposeCanvas") {
    if (m) {
      motori_.erase(h);
      gommaPerMotore_.erase(h);
      m->dispose();
    }
    return nullptr;
  }
  if (!m) throw ArgomentiErrati("canvas " + comeTesto(handle) + " non esiste");
  if (call.method == "beginStroke" && misura_) misura_->inizia();
  if (RegistroTempiDisegno::concesso()) return eseguiRegistrato(h, *m, call.method, args);
  Json out = eseguiComandoMotore(*m, call.method, args);
  if (call.method == "endStroke") _pubblicaMisura();
  return out;
}

std::optional<EsitoFotogrammi> NativoMotoreUnico::_pubblicaMisura() {
  if (!misura_) return std::nullopt;
  std::optional<EsitoFotogrammi> esito = misura_->chiudi();
  if (esito) esitoUltimoTratto().setValue(esito);
  return esito;
}

Json NativoMotoreUnico::eseguiRegistrato(long long h, MotoreGpu& m, const std::string& metodo,
                                         const Json& args) {
  RegistroTempiDisegno::telaW = m.larghezza;
  RegistroTempiDisegno::telaH = m.altezza;
  if (metodo == "setBrushConfig") gommaPerMotore_[h] = _int(valore(args, "kind"), 0) == 4;
  if (metodo == "beginStroke") {
    const auto it = gommaPerMotore_.find(h);
    RegistroTempiDisegno::trattoInizia(it != gommaPerMotore_.end() && it->second);
  }
  const auto inizio = std::chrono::steady_clock::now();
  Json out = eseguiComandoMotore(m, metodo, args);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inizio)
          .count();
  int campioni = 0;
  if (metodo == "appendPointerSamples")
    if (const auto* d = byte(valore(args, "data"))) campioni = int(d->size() / 24);
  RegistroTempiDisegno::comando(metodo, micros, campioni);
  if (metodo == "endStroke") {
    const std::optional<EsitoFotogrammi> e = _pubblicaMisura();
    if (e)
      RegistroTempiDisegno::trattoFinisce(e->hz, e->lenti, e->medio_ms, e->p95_ms, e->peggiore_ms);
    else
      RegistroTempiDisegno::trattoFinisce({}, {}, {}, {}, {});
  }
  return out;
}

}  // namespace orv::ui

#pragma once

// A scripted native body view and native UV paint session for the decal tests: the view
// hands out a one-triangle mesh and a projector (or none), and may hold the projector back
// until the test lets it go, so a bake stays in flight; the session talks to a recording
// engine host that answers every bake with the scripted pass.

#include <qcoro/qcorofuture.h>
#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_uv_paint_session.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::ui {

class VistaNativaDiProva : public StencilUsdzController {
 public:
  std::optional<std::vector<double>> proiettore = std::vector<double>{1, 0, 0, 1};
  bool conMaglia = true;
  int proiettoriChiesti = 0;
  int camereAzzerate = 0;
  std::vector<bool> continua;

  // The next projector asks wait until lascia().
  void trattieni() {
    promessa_ = std::make_unique<QPromise<void>>();
    promessa_->start();
  }
  void lascia() {
    if (!promessa_) return;
    promessa_->finish();
    promessa_.reset();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  QCoro::Task<> resetCamera() override {
    ++camereAzzerate;
    co_return;
  }
  QCoro::Task<> setContinuousRendering(bool on) override {
    continua.push_back(on);
    co_return;
  }
  QCoro::Task<bool> bindPaintSurfaces(std::vector<std::int64_t>) override { co_return true; }
  QCoro::Task<std::optional<StencilMeshData>> fetchMeshData() override {
    if (!conMaglia) co_return std::nullopt;
    StencilMeshData dati;
    dati.positions =
        std::make_shared<const std::vector<float>>(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
    dati.normals = std::make_shared<const std::vector<float>>(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1});
    dati.uvs = std::make_shared<const std::vector<float>>(std::vector<float>{0, 0, 1, 0, 0, 1});
    dati.indices = std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{0, 1, 2});
    co_return dati;
  }
  QCoro::Task<std::optional<std::vector<double>>> getDecalProjector() override {
    ++proiettoriChiesti;
    if (promessa_) {
      QFuture<void> attesa = promessa_->future();
      co_await attesa;
    }
    co_return proiettore;
  }

 private:
  std::unique_ptr<QPromise<void>> promessa_;
};

// The process's engine host while it lives: a recording one whose bakes answer `pass`.
struct SessioneNativaDiProva {
  std::shared_ptr<metal::testing::RecordingMessenger> host =
      std::make_shared<metal::testing::RecordingMessenger>();
  std::string pass = "bake>ok";

  SessioneNativaDiProva() {
    metal::MetalCanvasController::usaNativoInterno(host);
    host->scripts["meshUpsert"] = [](const Json&) {
      return metal::ChannelReply::success(Json{{"ok", true}});
    };
    host->scripts["bakeTargetImage"] = [this](const Json&) {
      return metal::ChannelReply::success(Json{{"pass", pass}});
    };
  }
  ~SessioneNativaDiProva() { metal::MetalCanvasController::usaNativoInterno(nullptr); }

  std::optional<std::shared_ptr<metal::MetalUvPaintSession>> apri() const {
    auto tela = std::make_shared<metal::MetalCanvasController>();
    tela->initialize(8, 8);
    return std::make_shared<metal::MetalUvPaintSession>(tela, 7, 11, 12);
  }
  // The bakes sent since the last call: each one's image bytes and opacity.
  struct Bake {
    QByteArray bytes;
    double opacity = 0;
    bool diagnostics = false;
  };
  std::vector<Bake> bakes() {
    std::vector<Bake> out;
    for (std::size_t i = letti_; i < host->calls.size(); ++i) {
      const metal::MethodCall& c = host->calls[i];
      if (c.method == "bakeTargetReset") out.push_back({QByteArray("reset"), 0, false});
      if (c.method != "bakeTargetImage") continue;
      const auto& bin = c.arguments.at("imageBytes").get_binary();
      out.push_back({QByteArray(reinterpret_cast<const char*>(bin.data()), qsizetype(bin.size())),
                     c.arguments.at("opacity").get<double>(), c.arguments.value("diagnostics", false)});
    }
    letti_ = host->calls.size();
    return out;
  }

 private:
  std::size_t letti_ = 0;
};

}  // namespace orv::ui

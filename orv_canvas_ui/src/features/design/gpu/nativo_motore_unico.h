#pragma once

// The in-process host of the engine channel: one engine per canvas handle, each method
// call decoded, run on the engine of its handle and answered with a reply.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "orv_canvas_ui/src/features/design/gpu/misura_fotogrammi_tratto.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_metal_canvas/src/binary_messenger.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// A method this host does not know: answered with the empty reply.
class ComandoSconosciuto : public std::exception {
 public:
  const char* what() const noexcept override { return "comando sconosciuto"; }
};

// A call whose arguments do not have the types the method needs: answered "bad_args".
class ArgomentiErrati : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NativoMotoreUnico : public metal::BinaryMessenger {
 public:
  using Fabbrica = std::function<std::unique_ptr<MotoreGpu>()>;

  explicit NativoMotoreUnico(Fabbrica fabbrica = {});

  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override;
  // The engine under the handle, or none.
  std::shared_ptr<MotoreGpu> motore(long long handle) const;
  // The frame-timing probe run from each "beginStroke" to the next "endStroke"; none has none.
  void impostaMisura(std::shared_ptr<MisuraFotogrammiTratto> misura) { misura_ = std::move(misura); }
  const std::shared_ptr<MisuraFotogrammiTratto>& misura() const { return misura_; }

 private:
  Json _chiama(const metal::MethodCall& call);
  // The command timed for the drawing timing recorder, around the stroke's measurement.
  Json eseguiRegistrato(long long handle, MotoreGpu& motore, const std::string& metodo, const Json& args);
  // Closes the probe and publishes its summary on esitoUltimoTratto.
  std::optional<EsitoFotogrammi> _pubblicaMisura();

  Fabbrica fabbrica_;
  std::map<long long, std::shared_ptr<MotoreGpu>> motori_;
  long long prossimoHandle_ = 1;
  // By handle: whether the last brush set on that engine was the eraser.
  std::map<long long, bool> gommaPerMotore_;
  std::shared_ptr<MisuraFotogrammiTratto> misura_;
};

// Runs one channel method on an engine and gives the reply value.
Json eseguiComandoMotore(MotoreGpu& motore, const std::string& metodo, const Json& args);
ConfigPennello configDaCanale(const Json& args);
std::vector<GpuPointerSample> campioniDaFloat32(const std::vector<std::uint8_t>& bytes);

}  // namespace orv::ui

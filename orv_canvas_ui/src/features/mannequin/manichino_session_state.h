#pragma once

// The mannequin section's saved session, kept for the section across editor screens and
// saved with the project: the layers, UV strokes, UV images and wraps of both zones, the
// mesh zone's mesh and overlay, the rig's body type and the AI mesh gallery. One immutable
// record, replaced whole by the section's snapshots, the project load and the few
// operations of its controller.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/manichino_layer_maps.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// A session value of the wrong type (a text where a number is expected, a number that is
// not finite): the whole session cannot be read.
class ManichinoSessionJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One mesh of the AI mesh gallery.
struct ManichinoAiMeshItem {
  QString id;
  QString label = QStringLiteral("3D");
  QString usdzPath;
  QString kind = QStringLiteral("scan");
  std::optional<QByteArray> thumb;
  std::optional<std::int64_t> readyAtMs;
  std::int64_t progress = 100;
  bool isRunning = false;

  Json toJson() const;
  // None for an item without a non-empty "id" and "usdzPath"; a value of the wrong type
  // throws ManichinoSessionJsonError.
  static std::optional<ManichinoAiMeshItem> fromJson(const Json& value);

  friend bool operator==(const ManichinoAiMeshItem&, const ManichinoAiMeshItem&) = default;
};

// The replacements of ManichinoSessionState::copyWith: a field left none is kept.
struct ManichinoSessionChanges {
  std::optional<std::vector<ManichinoAiMeshItem>> aiItems{};
  std::optional<QString> meshUsdzPath{};
  std::optional<std::vector<JsonBox>> rigLayerMaps{};
  std::optional<std::vector<JsonBox>> meshLayerMaps{};
  std::optional<int> rigActiveLayerIndex{};
  std::optional<int> meshActiveLayerIndex{};
  std::optional<double> meshOverlayCenterX{};
  std::optional<double> meshOverlayCenterY{};
  std::optional<double> meshOverlayScale{};
  std::optional<double> meshOverlayRotation{};
  std::optional<double> meshOverlayDepth{};
  std::optional<double> rigDrawDepth{};
  std::optional<double> meshDrawDepth{};
  std::optional<QString> rigTattooBase64{};
  std::optional<QString> meshPhotoBase64{};
  std::optional<QString> meshOverlayBase64{};
  std::optional<std::vector<JsonBox>> rigUvStrokeMaps{};
  std::optional<std::vector<JsonBox>> meshUvStrokeMaps{};
  std::optional<std::vector<JsonBox>> rigUvImageMaps{};
  std::optional<std::vector<JsonBox>> meshUvImageMaps{};
  std::optional<std::vector<JsonBox>> rigAvvolgimenti{};
  std::optional<std::vector<JsonBox>> meshAvvolgimenti{};
  std::optional<QString> rigCorpo{};
  // The mesh path becomes none whatever is given for it.
  bool clearMeshUsdz = false;
  // The rig's tattoo becomes none whatever is given for it (a body switch drops it).
  bool clearRigTattoo = false;
};

struct ManichinoSessionState {
  std::vector<ManichinoAiMeshItem> aiItems;
  std::optional<QString> meshUsdzPath;
  // The zones' layers, as the project codec's layer JSON.
  std::vector<JsonBox> rigLayerMaps;
  std::vector<JsonBox> meshLayerMaps;
  // Not clamped here: the zone sheets clamp it when the layers are restored.
  int rigActiveLayerIndex = 0;
  int meshActiveLayerIndex = 0;
  // The mesh overlay's centre, in fractions of the mesh card body's width and height.
  double meshOverlayCenterX = 0.5;
  double meshOverlayCenterY = 0.5;
  double meshOverlayScale = 0.5;
  double meshOverlayRotation = 0.0;
  double meshOverlayDepth = 0.5;
  double rigDrawDepth = 0.5;
  double meshDrawDepth = 0.5;
  // PNGs in Base64.
  std::optional<QString> rigTattooBase64;
  std::optional<QString> meshPhotoBase64;
  std::optional<QString> meshOverlayBase64;
  std::vector<JsonBox> rigUvStrokeMaps;
  std::vector<JsonBox> meshUvStrokeMaps;
  std::vector<JsonBox> rigUvImageMaps;
  std::vector<JsonBox> meshUvImageMaps;
  // The designs wrapped onto each body, as the body view's applied-wrap JSON.
  std::vector<JsonBox> rigAvvolgimenti;
  std::vector<JsonBox> meshAvvolgimenti;
  // "neutral" or "female"; anything else is read as neutral by the body choice.
  QString rigCorpo = QStringLiteral("neutral");

  ManichinoSessionState copyWith(const ManichinoSessionChanges& changes) const;

  // The keys in their fixed order; the nine numbers always, the rest only when set or not
  // empty, "rigCorpo" only when it is not "neutral".
  Json toJson() const;
  // Reads one object. Malformed list entries are skipped; a text or number key of the
  // wrong type, or a number that is not finite, throws ManichinoSessionJsonError.
  static ManichinoSessionState fromJson(const Json& value);

  // The default session.
  bool isEmpty() const;
  // Whether the artist made anything here: a stroke, image or text on a zone layer, more
  // than one layer in a zone, a skin stroke or image, a wrap, a tattoo, a mesh photo or
  // overlay, a placed mesh or an AI mesh. The body type and the numbers alone are not work.
  bool haLavoro() const;

  friend bool operator==(const ManichinoSessionState&, const ManichinoSessionState&) = default;
};

// The PNG of an image in Base64, kept for the very image it was made from, so an image
// that did not change between two snapshots is not encoded again.
class ManichinoPngSlot {
 public:
  // None for no image, for an image that gives no PNG, and after a failure (logged as
  // "manichino_snapshot_png_fallita: ").
  std::optional<QString> encode(const std::shared_ptr<const QImage>& image);
  int encodings() const { return encodings_; }

  // The same in three steps, for an encode on a worker: whether the image needs its PNG
  // made (an image, not the one of the last text), the PNG made on any thread, and the
  // text taken for that image (a failure is logged here).
  bool daCodificare(const std::shared_ptr<const QImage>& image) const {
    return image && !(used_ && image == last_);
  }
  struct Png {
    std::optional<QString> testo;
    std::optional<QString> errore;
  };
  static Png codifica(const QImage& image);
  std::optional<QString> adotta(const std::shared_ptr<const QImage>& image, Png png);

 private:
  std::shared_ptr<const QImage> last_;
  bool used_ = false;
  std::optional<QString> text_;
  int encodings_ = 0;
};

class ManichinoSessionController : public StateNotifier<ManichinoSessionState> {
 public:
  ManichinoSessionController() : StateNotifier(ManichinoSessionState()) {
    addListener([this] { ++cambiamenti_; });
  }

  void placeMeshUsdz(const QString& path);
  // Keeps, in order, every item whose id differs.
  void removeAiItem(const QString& id);
  // No notification when the body type is already the given one.
  void impostaCorpoRig(const QString& corpo);

  ManichinoPngSlot& rigTattooSlot() { return rigTattooSlot_; }
  ManichinoPngSlot& meshPhotoSlot() { return meshPhotoSlot_; }
  ManichinoPngSlot& meshOverlaySlot() { return meshOverlaySlot_; }
  // The zones' layer maps as the last snapshot encoded them.
  ManichinoLayerMaps& rigLayerCache() { return rigLayers_; }
  ManichinoLayerMaps& meshLayerCache() { return meshLayers_; }
  // How many times the session changed; a snapshot that finds the count it left knows the
  // session still holds what it wrote.
  std::uint64_t cambiamenti() const { return cambiamenti_; }
  std::optional<std::uint64_t>& scrittoAl() { return scrittoAl_; }
  // Snapshots numbered as they are taken, and the number of the last one written: one
  // taken before it never writes over it.
  std::uint64_t prendiSnapshot() { return ++snapshotPresi_; }
  std::uint64_t& snapshotScritto() { return snapshotScritto_; }

 private:
  ManichinoPngSlot rigTattooSlot_;
  ManichinoPngSlot meshPhotoSlot_;
  ManichinoPngSlot meshOverlaySlot_;
  ManichinoLayerMaps rigLayers_;
  ManichinoLayerMaps meshLayers_;
  std::uint64_t cambiamenti_ = 0;
  std::optional<std::uint64_t> scrittoAl_;
  std::uint64_t snapshotPresi_ = 0;
  std::uint64_t snapshotScritto_ = 0;
};

extern const NotifierProvider<ManichinoSessionController> manichinoSessionProvider;

// Whether a mesh path read from a project may be opened: "memoria:/" paths, and paths
// inside one of the given folders (after "." and ".." are resolved). Anything else, a
// relative path too, is refused.
bool manichinoMeshPathAllowed(const QString& path, const std::vector<QString>& folders);
// The folders the studio keeps meshes in: the documents folder's scans and the support
// folder's "mannequin" copies.
std::vector<QString> manichinoMeshFolders();

}  // namespace orv::ui

#pragma once

// Encodes and decodes the project document and the element forms that command
// payloads reuse. Stateless, apart from caches attached weakly to the objects they
// describe (the encoded text of each stroke, the PNG bytes of each decoded image).

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/blob_write.h"
#include "orv_canvas_ui/src/features/design/codec/encoded_project.h"
#include "orv_canvas_ui/src/features/design/records/ai_result_record.h"
#include "orv_canvas_ui/src/features/design/records/capture_record.h"
#include "orv_canvas_ui/src/features/design/records/client_reference_record.h"
#include "orv_canvas_ui/src/features/design/records/design_section_ui_record.h"
#include "orv_canvas_ui/src/features/design/records/mannequin_workshop_record.h"
#include "orv_canvas_ui/src/features/design/records/pending_job_record.h"
#include "orv_canvas_ui/src/features/design/records/project_decode_error.h"
#include "orv_canvas_ui/src/features/design/records/project_session_record.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_ready_item_record.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_workshop_record.h"
#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/model/design_canvas_sheet.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/photo/foto_regolazione.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// A document that cannot be written (a number that is not finite, a broken splice).
class ProjectEncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What is known about one decoded image's PNG.
struct _PngBlobInfo {
  std::optional<QString> hash;
  std::optional<QString> file;
  std::optional<qint64> w0;
  std::optional<qint64> h0;
};

// Created by a caller, passed to an encode or a decode and read afterwards: the images
// whose pixels were skipped on writing or could not be restored on reading.
struct ProjectCodecStats {
  int skippedImages = 0;
};

class SegnapostiDeiTratti;

// The brushes a project's strokes name, by id in ascending order of character codes. The
// editor keeps the table of the open project and hands it back to the next encode.
using ProjectBrushTable = std::map<QString, BrushEngineConfig>;

// A whole project document: what a decode gives, and what an encode writes.
struct OrvCanvasProjectLoad {
  // At least one after a decode.
  std::vector<DesignCanvasSheetPtr> sheets;
  // Within the sheets after a decode; an encode clamps it.
  int activeSheetIndex = 0;
  double docWidthMm = 210;
  double docHeightMm = 297;
  ProjectBrushTable brushes;
  // Written only when not empty.
  std::optional<ProjectSessionRecord> session;
  std::vector<AiResultRecord> aiResults;
  std::vector<CaptureRecord> captures;
  std::vector<ClientReferenceRecord> clientReferences;
  std::vector<PendingJobRecord> pendingJobs;
  // Written only with at least one placement.
  std::optional<StencilWorkshopRecord> stencilWorkshop;
  std::vector<StencilReadyItemRecord> stencilReadyItems;
  std::vector<CoverVariantRecord> coverVariants;
  std::optional<MannequinWorkshopRecord> mannequinWorkshop;
  std::optional<DesignSectionUiRecord> sectionUi;
};

class OrvCanvasProjectCodec {
 public:
  // The version-3 text of the document, compact, keys in the format's order. With
  // `writeBlob` image pixels go to content-named blobs, else inline; `format` is written
  // when not empty ("bundle"). Fails, with no text, on a number that is not finite
  // anywhere in the document or a broken stroke splice; a single image that cannot be
  // written is counted in `stats` and does not fail the document.
  static EncodedProject encodeDocument(const OrvCanvasProjectLoad& document,
                                       const std::optional<QString>& format = std::nullopt,
                                       ProjectCodecStats* stats = nullptr,
                                       const BlobWriter* writeBlob = nullptr);
  // Versions 1 to 3. Nothing for a root that is not an object, a version outside 1..3 or
  // a document without layers; nothing with a log line for any other unreadable value.
  // Repeated sheet, layer, image and text ids get fresh ones.
  static std::optional<OrvCanvasProjectLoad> decodeDocument(std::string_view text,
                                                            const BlobReader* readBlob = nullptr,
                                                            ProjectCodecStats* stats = nullptr);

  // The settings of every brush the sheets' strokes name (not mask or machine strokes), in
  // ascending id order: from the project table, else from the brush registry; an id known
  // to neither is left out.
  static Json _snapshotBrushes(const std::vector<DesignCanvasSheetPtr>& sheets,
                               const ProjectBrushTable& table);
  // Entries with a non-empty key and an object value; anything but an object is empty.
  static ProjectBrushTable _decodeBrushTable(const Json* value);

  // Twelve lower-case hexadecimal digits: the low 24 bits of FNV-1a over the bytes,
  // then of the same walk started from 0xdacd7450. Names content-addressed blobs; not a
  // cryptographic hash.
  static QString contentHash12(const QByteArray& bytes);

  // The pixel size in a PNG's header, or nothing when the bytes have no IHDR there.
  static std::optional<quint32> _pngHeaderWidth(const QByteArray& png);
  static std::optional<quint32> _pngHeaderHeight(const QByteArray& png);

  // "#aarrggbb", lower case.
  static std::string _colorToHex(quint32 argb);
  // Absent, short or unparsable text reads as opaque white; six digits are opaque. A
  // value that is not text throws ProjectDecodeError.
  static quint32 _colorFromHex(const Json* value);

  // Strokes in their stored form; decoding throws ProjectDecodeError on a wrong kind.
  static Json _encodeStroke(const DrawStroke& stroke);
  // The same stroke as compact stored text (what dumping _encodeStroke writes), with the
  // samples written straight as text; throws JsonEncodeError on a non-finite number.
  static std::string _encodeStrokeText(const DrawStroke& stroke);
  static DrawStrokePtr _decodeStroke(const Json& object);
  static Json encodeStrokeForHistory(const DrawStroke& stroke);
  // Nothing where the document decode would fail.
  static DrawStrokePtr decodeStrokeForHistory(const Json& object);

  static Json _encodeMachineStroke(const MachineStroke& stroke);
  static MachineStrokePtr _decodeMachineStroke(const Json& object);
  static Json encodeMachineStrokeForHistory(const MachineStroke& stroke);
  static MachineStrokePtr decodeMachineStrokeForHistory(const Json& object);

  // Image and text elements. An image's pixels travel inline as base64 PNG or, with a
  // blob writer, as a content-named blob; the PNG bytes and blob of each decoded image
  // are remembered, so an unchanged image is neither encoded, hashed nor written again.
  // The image object without "foto"; with `file` the pixels are named by it, else
  // "pngBase64" holds `pngBase64` (null without pixels).
  static Json _encodeImage(const ImageElement& element, const std::optional<QString>& file,
                           std::optional<qint64> h0, std::optional<qint64> w0,
                           const std::optional<QString>& pngBase64);
  // An element from an image object's metadata; throws ProjectDecodeError on a wrong kind.
  static ImageElementPtr _imageFromMeta(const Json& object, std::optional<QImage> pixels);
  // Always an element: pixels that cannot be had are counted and logged, and an element
  // that named a blob keeps a reference to it, so the next save keeps the image.
  static ImageElementPtr _decodeImage(const Json& object, const BlobReader* readBlob,
                                      ProjectCodecStats* stats);
  // One image of a layer: pixels from the PNG cache (else encoded once), inline or as a
  // blob; a failed blob write falls back to inline. Its live base photo goes under "foto".
  static Json encodeImageElement(const ImageElementPtr& element, ProjectCodecStats* stats,
                                 const BlobWriter* writeBlob);
  // The base photo object: only while the element keeps a base photo with adjustments and
  // its shown pixels (when in memory) are still the adjustments' result. Any failure is
  // logged and gives nothing; base photos are never counted as skipped images.
  static std::optional<Json> _encodeFoto(const ImageElementPtr& element, const BlobWriter* writeBlob);
  // Restores the base photo and its adjustments, only onto an element whose pixels were
  // restored; marks those pixels as the adjustments' result, so the next encode writes
  // the base photo again. Any failure is logged and leaves the element without one.
  static void _decodeFoto(const ImageElementPtr& element, const Json& value, const BlobReader* readBlob);
  // The adjustment stack of a base photo object, or of the "foto" a raster side of the
  // command history carries: its "reg" as FotoPila reads it; empty for anything else.
  static std::vector<FotoRegolazione> fotoStackOf(const Json& foto);
  // Metadata only: no "file", "w0" or "h0", "pngBase64" null.
  static Json encodeImageForHistory(const ImageElement& element);
  static ImageElementPtr decodeImageForHistory(const Json& object);
  // The blob information of an element's current pixels (empty when none is known).
  static _PngBlobInfo _blobInfoFor(const ImageElementPtr& element);

  // Pixels stored as one blob of a bundle folder: the PNG bytes, their size and the ref
  // "<folder>/<safe id>-<hash>.png".
  struct HistoryBlob {
    QByteArray bytes;
    qint64 h0 = 0;
    QString ref;
    qint64 w0 = 0;
  };
  // The blob that stores `image` (PNG bytes and hash taken from the cache, else computed
  // once and kept), or nothing when it cannot be encoded. `owner`, the element showing
  // the pixels when there is one, keeps the cached bytes for as long as it lives.
  static std::optional<HistoryBlob> historyBlobFor(const QImage& image, const QString& imageId,
                                                   const QString& folderName,
                                                   const ImageElementPtr& owner = nullptr);
  // Records a blob that already holds `image`, where its ref and size are still unknown,
  // so the next save finds it named and written.
  static void anchorBlobRef(const QImage& image, const QString& ref, std::optional<qint64> h0,
                            std::optional<qint64> w0, const ImageElementPtr& owner = nullptr);
  struct BundleBlobInfo {
    QString file;
    std::optional<qint64> w0;
    std::optional<qint64> h0;
  };
  // The blob that holds `image` in the open bundle, or nothing when none is known: only
  // then may its pixels be dropped from memory.
  static std::optional<BundleBlobInfo> bundleBlobInfoOf(const QImage& image);
  // Marks the element's pixels as out of memory and reloadable from `ref`; the marker
  // keeps the blob collector away from that file while it lives.
  static void markEvictedToBundle(ImageElement& element, const QString& ref, int w0, int h0);
  // After the caller read `ref` back and decoded it into `image`: clears the element's
  // marker and remembers the bytes and the blob of the new pixels (sizes given as absent
  // keep the known ones).
  static void restoreFromBundle(const ImageElementPtr& element, const QImage& image, const QByteArray& png,
                                const QString& ref, std::optional<qint64> h0, std::optional<qint64> w0);

  static Json _encodeText(const TextElement& text);
  static std::shared_ptr<TextElement> _decodeText(const Json& object);
  static Json encodeTextForHistory(const TextElement& text);
  static std::shared_ptr<TextElement> decodeTextForHistory(const Json& object);

  // Layers. With a placeholder set the stroke arrays (the mask's too) are spliced in after
  // serialising, from texts cached per stroke; images are written one after another
  // through `writeBlob` when given.
  static Json _encodeLayer(const DesignLayer& layer, ProjectCodecStats* stats, const BlobWriter* writeBlob,
                           SegnapostiDeiTratti* segnaposti);
  // Throws ProjectDecodeError on a wrong kind; "ink" reads as draft.
  static DesignLayerPtr _decodeLayer(const Json& object, const BlobReader* readBlob,
                                     ProjectCodecStats* stats);
  // No blob writer or reader, no counter, strokes as plain objects.
  static Json encodeLayers(const std::vector<DesignLayerPtr>& layers);
  static std::vector<DesignLayerPtr> decodeLayers(const Json& list);
  static Json encodeMascheraForHistory(const MascheraLivello& mask);
  static MascheraLivelloPtr decodeMascheraForHistory(const Json& value);

  // Side-record lists: an empty list unless an array; refused elements are skipped.
  static std::vector<AiResultRecord> _decodeAiResults(const Json* value);
  static std::vector<CaptureRecord> _decodeCaptures(const Json* value);
  static std::vector<PendingJobRecord> _decodePendingJobs(const Json* value);
  static std::vector<StencilReadyItemRecord> _decodeStencilReadyItems(const Json* value);
  static std::vector<CoverVariantRecord> _decodeCoverVariants(const Json* value);
  // A reference without inline pixels but with a "file" gets its pixels from the reader;
  // a missing blob is counted and logged, and the reference stays without pixels.
  static std::vector<ClientReferenceRecord> _decodeClientReferences(const Json* value,
                                                                    const BlobReader* readBlob,
                                                                    ProjectCodecStats* stats);
  // With a writer the inline preview moves to "refs/<id>-<hash>.png"; a failed write
  // keeps it inline. The hash of a preview text is remembered while the text lives.
  static Json _encodeClientReference(const ClientReferenceRecord& record, const BlobWriter* writeBlob);

  // How often the codec did real work, for tests that check what an unchanged save
  // costs.
  struct Counters {
    int strokeEncodes = 0;
    int pngEncodes = 0;
    int hashes = 0;
    // Strokes a save read to see whether they changed (none when their arrays were
    // copied whole).
    int strokeChecks = 0;
  };
  static Counters& counters();
};

}  // namespace orv::ui

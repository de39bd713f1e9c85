#pragma once

// The canvas's reading of texts (which text a scene point touches, the box of the text
// being edited) and the in-canvas text edit: opening a new or an existing text, the caret
// editor, and committing the edit as one history entry when it closes.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/src/async.h"
#include "platform/src/json/json_fwd.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

enum class ImageGenTier;

class DesignScreenUtils {
 public:
  explicit DesignScreenUtils(DesignScreenState& state) : s_(state) {}

  // The size texts are laid out for: the canvas paint size once both sides pass 8, else
  // an A4 page in points, said once per run on the debug print.
  QSizeF _textLayoutCanvasSize() const;
  // The topmost text of a visible edited layer whose turned box holds the point; a higher
  // layer wins, and in one layer the text drawn later.
  TextElementPtr _hitTestTextTopmost(QPointF scene) const;
  // The edited text's unturned box grown by 6; none with no text edited.
  std::optional<QRectF> _textEditSelectionBounds() const;
  // The point lies in the edited text's box, turned by the text's rotation.
  bool _dentroScatolaTestoInModifica(QPointF scene) const;
  // A tap outside the edited text leaves it as it is: the release of the text tool decides.
  void _deselectTextEditIfTapOutside(QPointF scene);
  // Without `editing`, a new empty text with the defaults for new texts at the point, in a
  // new text layer; with it, the document's text of that id, its layer made active.
  void _openTextEditorAtScene(QPointF scene, const TextElementPtr& editing = nullptr);
  // Begins the edit of the text (a text already edited is committed first) and opens the
  // caret editor on it; `index` is its place in the active layer.
  void _runTextEditorDialog(const TextElementPtr& text, bool isNew, std::optional<int> index);
  void _apriEditorTestoInCanvas(const TextElementPtr& text);
  // Closes the caret editor only; the text stays edited.
  void _chiudiEditorTestoInCanvas();
  // Closes the caret editor, then commits the edited text.
  void _chiudiModificaTestoInCanvas();
  // Records the edit and lets the text go: a new text's birth, an existing text's
  // replacement, nothing when it did not change. A new text left empty is dropped, with its
  // layer when that is left empty and is not the only one.
  void _commitUnifiedTextEdit();
  // The commit while the editor goes away: the document changes, nothing is rebuilt.
  void _committaTestoAlloSmontaggio();
  // A press outside the open caret editor commits the edit and keeps the text selected
  // without caret; true when a caret was closed.
  bool _chiudiCursoreTestoPerToccoFuori();
  void _riprendiSelezioneTestoSenzaCursore(const TextElementPtr& text);
  // Opens the caret again on the selected text when it is that text and the caret is closed.
  void _riapriCursoreSulTestoSelezionato(const TextElementPtr& text);
  // The caret editor is open.
  bool _editorTestoAperto() const;
  // Tap-to-add: the edited text is committed and the text tool taken with nothing selected.
  void _armTextAddMode();
  // Only while armed: the text tool, if still taken, gives way to pan.
  void _disarmTextAddMode();
  // The layer with the id becomes one picture; a text edited on it, when it is the active
  // layer, is committed first.
  void _rasterizeTextLayerById(const QString& layerId);
  // The first layer of the edited list with the id.
  DesignLayerPtr _layerConId(const QString& layerId) const;
  // New texts take the text's family, size, letter spacing, mode and circular radius.
  void _applyDefaultsFromTextElement(const TextElement& text);
  // Records the birth of the text in the layer as one history entry.
  void _depositaNascitaTesto(const TextElement& text, const QString& layerId);
  // While the editor unmounts these change the document without rebuilding, invalidating
  // caches or publishing.
  void _ridisegnaAlConfineTesto(const std::function<void()>& change);
  void _invalidaLayerAlConfineTesto(const QString& layerId, bool vivo = false);
  void _sincronizzaSelezioneAlConfine();
  // The first text with the id, searched from the top edited layer down.
  TextElementPtr _findTextFromTop(const QString& id) const;

  // Writes each file to the temporary folder as the base name, "_" and its index when
  // there are several, "_" and the time in milliseconds (one for the request), and hands
  // them to the system's share sheet anchored at `shareOrigin` (see _shareSheetOrigin).
  // Where no sheet is shown (the desktop) a single file opens with its program, and the
  // first file's path shows for 5 s. Nothing for no files; a file that cannot be written
  // says so and shares nothing. True only when a share sheet took the files.
  QCoro::Task<bool> _shareExportFiles(std::vector<QByteArray> files, QString extension, QString baseName,
                                      QString mimeType, QString subject,
                                      std::optional<QRectF> shareOrigin = std::nullopt);
  // PNG files shared as "layer", with the subject "Velmora Design".
  QCoro::Task<void> _sharePngFiles(std::vector<QByteArray> files);
  // A 1 x 1 rectangle at the centre of a rectangle with both sides positive, else at the
  // centre of the editor screen in global coordinates; (0, 0, 1, 1) when it has no box.
  QRectF _shareSheetOrigin(std::optional<QRectF> rect) const;

  // The text tool's fonts: the bitmap painter installed and the font store loaded at the
  // editor's start, then the stored bitmap fonts offered as ready tiles.
  QCoro::Task<void> _avviaFontDelTesto();
  // A ready tile for each stored bitmap family that has none yet; publishes nothing.
  void _syncTextFontReadyFromStore();
  void _dismissTextFontReady(const QString& id);
  // New texts take the family, and so does the edited text.
  void _applyTextFontFamily(const QString& family);
  // A picked font file becomes the family of new texts; the edited text keeps its own.
  QCoro::Task<void> _importFontForTextEditor();

  // The reference of AI lettering: one photo from the gallery, kept while the editor lives.
  QCoro::Task<void> _pickTextAiReference();
  // A photo of lettering from the gallery and a name asked for start an AI font job.
  QCoro::Task<void> _importAiFontFromGallery();
  // AI lettering: the trimmed text drawn in the reference's style, a tile while it runs and
  // a result tile when it comes back.
  QCoro::Task<void> _generateTextAiLettering(QString text, ImageGenTier tier);
  // AI fonts: the job sent with the photo of lettering and its name, kept in the pending
  // list as soon as it has an id, then polled to its end.
  QCoro::Task<void> _submitAndPollFontJob(QString name, QByteArray bytes);
  // Every 3 s for up to 900 s; no answer or a server error is asked again at the next beat.
  QCoro::Task<void> _pollFontJobUntilDone(QString label, QString jobId);
  static constexpr const char* kPendingFontJobsKey = "orv_canvas_pending_font_jobs_v1";
  void _savePendingFontJobs();
  // An unreadable list is left as it is.
  static void _clearPendingFontJob(Preferences& prefs, const QString& jobId);
  // Each pending job not shown yet gets a tile at 5 % and is polled on its own.
  void _resumePendingFontJobs();

 private:
  DesignScreenState& s_;
};

// A font job's progress: 10 while running and 2 otherwise without a total, else the share
// done within 1..99.
int progressoFontJob(const QString& status, int done, int total);
// The image fields of a lettering request for the tier: a draft is small, low and one.
Json campiImmaginePerLivello(const Json& editor, ImageGenTier tier);

// The text's unturned box holds the point once turned back about the box's centre.
bool textBoxHolds(const TextElement& text, const QRectF& box, QPointF point);

}  // namespace orv::ui

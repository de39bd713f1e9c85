#pragma once

// The caret field laid over a text while it is edited on the canvas: it shows the text in
// its own style, writes every change straight into the text element through the bridge,
// keeps itself clear of popups on its right and of an on-screen keyboard by panning the
// view, and pans back when it closes. Its screen box tells the canvas a press inside the
// editor from a tap outside it.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/text/editor_testo_in_canvas.h"
#include "orv_canvas_ui/src/features/design/workspace/campo_testo_in_canvas.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct DesignScreenBridge;

// How far the editor moves left so that 16 px stay between its right edge and a covered
// zone starting on its right, never bringing its left edge within 16 px of the screen's.
double traslazionePerPannelli(const std::vector<QRectF>& zone, const QRectF& editore);

// The caret in the text's colour while that colour can be seen, else in blue.
QColor coloreDelCursore(quint32 coloreTesto);

class CanvasTextEditorOverlay : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kFieldName = "editorTestoInCanvas";

  CanvasTextEditorOverlay(EditorTestoAperto aperto, ProviderContainer& container, FrameScheduler& frames,
                          QWidget* parent = nullptr);
  ~CanvasTextEditorOverlay() override;

  const EditorTestoAperto& aperto() const { return aperto_; }
  // Shows another text or the same one again after something else changed it.
  void setAperto(EditorTestoAperto aperto);
  // The end of the edit: back no longer reaches it, the editor no longer counts as open,
  // and the view pans back by what it moved after the next frame. Also on destruction.
  void termina();
  // Restyles and resizes the field after the text or the canvas changed.
  void ricostruisci();
  // Shows characters typed elsewhere (the text panel's field); nothing when it shows them.
  void seguiIlTesto();

  // After a frame: publishes the box, moves away from covered zones on the right and,
  // with a keyboard inset at the bottom, keeps the field 24 px above it.
  void _dopoIlFrame(double insetTastiera, double altezzaSchermo);
  // Pans the view by `spostamento` screen pixels and remembers it to pan back at the end.
  void _sposta(QPointF spostamento);
  QPointF spostamentoAccumulato() const { return spostamento_; }

  CampoTestoInCanvas* campo() const { return campo_; }
  bool segnapostoVisibile() const;
  QColor coloreCursore() const;
  // Covered zones on screen; the registry of shown cards unless a test gives its own.
  void setZoneCoperte(std::function<std::vector<QRectF>()> zone) { zone_ = std::move(zone); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  // The field's box on screen, in global coordinates.
  QRectF rettangoloSuSchermo() const;
  // `contenutoNuovo`: the content was just set whole, so its characters need the style again.
  void applicaStile(bool contenutoNuovo);
  // Shows the text's content when the field holds another; whether it did.
  bool mostraContenuto();
  void chiudi();
  void prendiIlFuoco();
  void dopoQuestoFrame();

  EditorTestoAperto aperto_;
  ProviderContainer& container_;
  FrameScheduler& frames_;
  CampoTestoInCanvas* campo_ = nullptr;
  std::function<void()> togliIndietro_;
  std::function<std::vector<QRectF>()> zone_;
  double ultimoInset_ = -1;
  double ultimoBordoDestro_;
  QPointF spostamento_;
  bool scrivendo_ = false;
  // The style the field's characters were last given.
  QString stileApplicato_;
  AliveFlag alive_;
};

}  // namespace orv::ui

#pragma once

// The canvas's reading of texts: which text a scene point touches, the box of the text
// being edited, and opening a text for editing on the canvas.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/text_element.h"

namespace orv::ui {

class DesignScreenUtils {
 public:
  explicit DesignScreenUtils(DesignScreenState& state) : s_(state) {}

  // The size texts are laid out for: the canvas paint size once both sides pass 8, else
  // an A4 page in points.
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
  // With a text, that text becomes the edited one; a new text needs the text editor's
  // caret and is not made here.
  void _openTextEditorAtScene(QPointF scene, const TextElementPtr& editing = nullptr);
  // The caret belongs to the text editor; with none on the canvas there is nothing to reopen.
  void _riapriCursoreSulTestoSelezionato(const TextElementPtr& text);
  // The first text with the id, searched from the top edited layer down.
  TextElementPtr _findTextFromTop(const QString& id) const;

 private:
  DesignScreenState& s_;
};

// The text's unturned box holds the point once turned back about the box's centre.
bool textBoxHolds(const TextElement& text, const QRectF& box, QPointF point);

}  // namespace orv::ui

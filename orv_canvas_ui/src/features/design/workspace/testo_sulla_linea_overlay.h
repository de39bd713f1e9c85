#pragma once

// The layer over the canvas through which a text in line mode gets and reshapes its line:
// while drawing is on, one stroke becomes the edited text's line, thinned; otherwise the
// text's line shows dashed with up to six handles that bend it. The finished line goes to
// the editor through the bridge as one step; the layer never edits the document itself.

#include <QPointF>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/text/text_element.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct DesignScreenBridge;

class TestoSullaLineaOverlay : public QWidget {
  Q_OBJECT
 public:
  // A document point where it is drawn on this layer, and back; none while the canvas is
  // not laid out.
  using Conversione = std::function<std::optional<QPointF>(QPointF)>;
  enum class Vista { niente, disegno, tiro };

  TestoSullaLineaOverlay(ProviderContainer& container, Conversione aSchermo, Conversione aDocumento,
                         QWidget* parent = nullptr);

  // Follows the editor: the edited text, the drawing flag, the view.
  void ricostruisci();
  Vista vista() const { return vista_; }
  // Where it takes pointers in its own coordinates: all of it while drawing, the handles
  // while a line shows, nothing otherwise.
  QRegion regione() const;
  // The line being drawn or bent, in document points.
  const std::optional<std::vector<QPointF>>& lineaViva() const { return viva_; }
  // The handles: each one's point index and where it stands on this layer.
  std::vector<std::pair<int, QPointF>> pallini() const;

 signals:
  // What it shows, and so where it takes pointers, changed.
  void cambiata();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  std::vector<QPointF> lineaAssoluta() const;
  // The shown line: the live one while bent, else the text's.
  std::vector<QPointF> lineaMostrata() const;
  void consegna(const std::vector<QPointF>& punti);
  void seguiIlDisegno();

  ProviderContainer& container_;
  Conversione aSchermo_;
  Conversione aDocumento_;
  Vista vista_ = Vista::niente;
  TextElementPtr testo_;
  std::optional<std::vector<QPointF>> viva_;
  std::optional<int> tirato_;
  QPointF pressione_;
  QPointF pallinoAllaPressione_;
  bool premuto_ = false;
  std::shared_ptr<ValueNotifier<bool>> disegnoSeguito_;
  ListenerSubscription disegnoWatch_;
};

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_scala_fine.h"

#include <qcoro/qcorofuture.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_rail.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_moves.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_misure_selezione.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_spostamento.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/selection/rilevatore_piano_campioni.h"
#include "orv_canvas_ui/src/features/design/widgets/scala_graduata.h"
#include "orv_canvas_ui/src/i18n/key_text.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "platform/src/async.h"
#include "platform/src/haptics.h"

namespace orv::ui {
namespace {

constexpr double kPi = std::numbers::pi;

bool ridimensiona(std::optional<HandleType> handle) {
  return handle && *handle != HandleType::body && *handle != HandleType::rotate;
}

// The dialog's field with the value, "°" or "mm" after it, and OK.
QWidget* campoDellaScala(const ValoreScala& valore, CanvasDialogClose<QString> close) {
  auto* card = new QFrame();
  card->setObjectName(QStringLiteral("scala_scrivi"));
  card->setFrameShape(QFrame::StyledPanel);
  card->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(card);
  auto* row = new QHBoxLayout();
  auto* field = new QLineEdit(card);
  field->setObjectName(QStringLiteral("scala_campo"));
  field->setText(QString::number(valore.valore, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')));
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  row->addWidget(field);
  row->addWidget(
      new QLabel(valore.tipo == TipoScala::giro ? QStringLiteral("\u00b0") : QStringLiteral("mm"), card));
  column->addLayout(row);
  auto* ok = new QPushButton(keyText("common.ok"), card);
  ok->setObjectName(QStringLiteral("scala_ok"));
  column->addWidget(ok);
  QObject::connect(field, &QLineEdit::returnPressed, card, [field, close] { close(field->text()); });
  QObject::connect(ok, &QPushButton::clicked, card, [field, close] { close(field->text()); });
  // The dialog focuses its content once shown: the field takes that focus, so the keys go
  // straight into it.
  card->setFocusProxy(field);
  field->selectAll();
  return card;
}

}  // namespace

double gradiDellaScala(double gradi) {
  const double shifted = gradi + 180;
  return shifted - 360 * std::floor(shifted / 360) - 180;
}

std::optional<double> numeroDellaScala(const QString& testo) {
  bool ok = false;
  const double value = QString(testo).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
  // Qt reads "nan" and "inf" as numbers; neither is a place or an angle.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<PosaScala> DesignScreenScalaFine::_scalaPosa() const {
  const std::optional<double> k = DesignScreenMisureSelezione(s_)._pxPerCmMisure();
  if (!k || !(*k > 0)) return std::nullopt;
  QPointF centre;
  double radians = 0;
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage()) {
    centre = image->position + QPointF(image->size.width() / 2, image->size.height() / 2);
    radians = image->rotation;
  } else if (const std::optional<QRectF>& bounds = CanvasStateAccessors(s_)._selectedLayerBounds()) {
    centre = bounds->center();
    radians = CanvasStateAccessors(s_)._layerSelectionAngle();
  } else {
    return std::nullopt;
  }
  return PosaScala{centre / *k * 10, gradiDellaScala(radians * 180 / kPi)};
}

double DesignScreenScalaFine::_scalaValoreDa(TipoScala tipo, const PosaScala& posa) {
  switch (tipo) {
    case TipoScala::giro:
      return posa.gradi;
    case TipoScala::spostaX:
      return posa.centroMm.x();
    case TipoScala::spostaY:
      return posa.centroMm.y();
  }
  return posa.gradi;
}

bool DesignScreenScalaFine::_scalaStaIngrandendo() const {
  return ridimensiona(s_._imageHandle) || ridimensiona(s_._layerDragHandle);
}

void DesignScreenScalaFine::_scalaOsserva() {
  if (s_._scalaGestoAttivo || CanvasStateAccessors(s_)._tool() != DrawTool::select) return;
  const std::optional<PosaScala> posa = _scalaPosa();
  if (!posa) return;
  const DesignScreenStroke stroke(s_);
  if (stroke._activeTouchPointerCount() > 0) {
    if (stroke._activeFingerCount() > 0) s_._scalaConLeDita = true;
    campione(s_._rilevatorePiano, s_._timers().nowMicros() / 1000, posa->centroMm, posa->gradi);
    const std::optional<TipoScala> tipo =
        _scalaStaIngrandendo() ? std::nullopt : tipoDaiTotali(s_._rilevatorePiano);
    s_._scalaFineValore.setValue(tipo ? std::optional(ValoreScala{*tipo, _scalaValoreDa(*tipo, *posa)})
                                      : std::nullopt);
  }
  DesignScreenState* state = &s_;
  s_._scalaTimer = s_._timers().oneShot(kDopoGestoMicros, [state, alive = s_._aliveToken()] {
    if (alive.isAlive()) DesignScreenScalaFine(*state)._scalaDopoGesto();
  });
}

void DesignScreenScalaFine::_scalaDopoGesto() {
  if (DesignScreenStroke(s_)._activeTouchPointerCount() > 0) {
    DesignScreenState* state = &s_;
    s_._scalaTimer = s_._timers().oneShot(kDopoGestoMicros, [state, alive = s_._aliveToken()] {
      if (alive.isAlive()) DesignScreenScalaFine(*state)._scalaDopoGesto();
    });
    return;
  }
  RilevatorePiano& detector = s_._rilevatorePiano;
  std::optional<TipoScala> tipo;
  // A mouse or pen drag shows the value only while it runs; after fingers the ruler stays,
  // to be dragged or typed into for a fine adjustment.
  if (s_._scalaConLeDita && !_scalaStaIngrandendo())
    tipo = detector.tipo ? detector.tipo : tipoDaiTotali(detector);
  s_._scalaConLeDita = false;
  azzera(detector);
  if (!tipo) {
    s_._scalaFineValore.setValue(std::nullopt);
    return;
  }
  if (const std::optional<PosaScala> posa = _scalaPosa())
    s_._scalaFineValore.setValue(ValoreScala{*tipo, _scalaValoreDa(*tipo, *posa)});
}

bool DesignScreenScalaFine::_scalaInizia() {
  if (s_._objectGestureActive || s_._selectPinchActive) return false;
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage()) {
    s_._imageStartPosition = image->position;
    s_._imageStartSize = image->size;
    s_._imageStartRotation = image->rotation;
    s_._imageStartImageId = image->id;
  } else if (const std::optional<QRectF> bounds = CanvasStateAccessors(s_)._selectedLayerBounds()) {
    DesignScreenMisuraSpostamento(s_)._gestoSuiLivelliInizia(*bounds);
    s_._scalaLimitiIniziali = bounds;
  } else {
    return false;
  }
  s_._scalaGestoAttivo = true;
  return true;
}

void DesignScreenScalaFine::_scalaMuovi(double valore) {
  const std::optional<ValoreScala> shown = s_._scalaFineValore.value();
  const std::optional<double> k = DesignScreenMisureSelezione(s_)._pxPerCmMisure();
  if (!shown || !k || !(*k > 0) || !s_._scalaGestoAttivo || !std::isfinite(valore)) return;
  const TipoScala tipo = shown->tipo;
  const double v = tipo == TipoScala::giro ? gradiDellaScala(valore) : valore;
  s_._scalaFineValore.setValue(ValoreScala{tipo, v});
  const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
  if (tipo == TipoScala::giro) {
    if (image) {
      image->rotation = v * kPi / 180;
    } else {
      DesignScreenMisureSelezione(s_)._ruotaLivelliA(v * kPi / 180);
    }
  } else {
    const double target = v / 10 * *k;
    const bool x = tipo == TipoScala::spostaX;
    if (image) {
      const QPointF half(image->size.width() / 2, image->size.height() / 2);
      QPointF centre = image->position + half;
      (x ? centre.rx() : centre.ry()) = target;
      image->position = centre - half;
    } else if (s_._scalaLimitiIniziali) {
      const QRectF start = *s_._scalaLimitiIniziali;
      const QPointF shift =
          x ? QPointF(target - start.center().x(), 0) : QPointF(0, target - start.center().y());
      DesignScreenMisuraSpostamento(s_)._gestoSuiLivelliMuove(start.translated(shift));
    }
  }
  DesignScreenCommandHost(s_).bumpImageHandles();
}

void DesignScreenScalaFine::_scalaChiudiGesto() {
  if (!s_._scalaGestoAttivo) return;
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage()) {
    DesignScreenImageMoves(s_)._onStencilSheetImageGestureTick(/*finalCommit=*/true);
    DesignScreenLayersMgmt(s_)._commitImageTransformHistory(*image);
  } else {
    s_._layerGestureLastBounds.reset();
    DesignScreenObjectSelect(s_)._commitLayerBoundsGesture();
  }
  s_._scalaLimitiIniziali.reset();
  DesignScreenCommandHost(s_).bumpImageHandles();
  s_._scalaGestoAttivo = false;
  DesignScreenBridgeRail(s_)._updateSelectionRailAnchor();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  s_._scalaFineValore.setValue(std::nullopt);
}

void DesignScreenScalaFine::_scalaApplicaTesto(const QString& testo) {
  const std::optional<double> value = numeroDellaScala(testo);
  if (!value || !_scalaInizia()) return;
  _scalaMuovi(*value);
  _scalaChiudiGesto();
}

QCoro::Task<void> DesignScreenScalaFine::_scalaScrivi() {
  const std::optional<ValoreScala> shown = s_._scalaFineValore.value();
  if (!shown || !s_._screenWidget) co_return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const ValoreScala valore = *shown;
  const std::optional<QString> text = co_await showCanvasDialog<QString>(
      s_._screenWidget,
      [valore](CanvasDialogClose<QString> close) { return campoDellaScala(valore, close); });
  if (!alive.isAlive()) co_return;
  DesignScreenScalaFine(*state)._scalaApplicaTesto(text.value_or(QString()));
}

bool DesignScreenScalaFine::_scalaVisibile() const {
  return s_._scalaFineValore.value() && CanvasStateAccessors(s_)._tool() == DrawTool::select && _scalaPosa();
}

ScalaGraduata* DesignScreenScalaFine::_scalaSottoLaTela(QWidget* parent) {
  if (!_scalaVisibile()) return nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  ScalaGraduataParams params;
  params.onInizio = [state, alive] {
    if (!alive.isAlive()) return;
    state->_haptics().impact(HapticImpact::light);
    DesignScreenScalaFine(*state)._scalaInizia();
  };
  params.onMuovi = [state, alive](double v) {
    if (alive.isAlive()) DesignScreenScalaFine(*state)._scalaMuovi(v);
  };
  params.onFine = [state, alive] {
    if (alive.isAlive()) DesignScreenScalaFine(*state)._scalaChiudiGesto();
  };
  params.onTocco = [state, alive] {
    if (alive.isAlive()) {
      startUnawaited(u"ZR Design: ", DesignScreenScalaFine(*state)._scalaScrivi());
    }
  };
  return new ScalaGraduata(*s_._scalaFineValore.value(), std::move(params), parent);
}

}  // namespace orv::ui

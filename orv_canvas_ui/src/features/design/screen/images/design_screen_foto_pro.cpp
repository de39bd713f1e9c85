#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/show_canvas_dialog.h"
#include "orv_design_core/src/photo/photo_adjustments_cpu.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

// The curves card while photo-pro edits a layer: one light slider that bends the master
// curve through its middle, cancel and done.
QWidget* curvesCard(DesignScreenState& s, CanvasDialogClose<int> close) {
  auto* card = new QFrame();
  card->setObjectName(QStringLiteral("foto_pro_curve"));
  card->setFrameShape(QFrame::StyledPanel);
  card->setAutoFillBackground(true);
  card->setFixedWidth(360);
  auto* column = new QVBoxLayout(card);
  const std::shared_ptr<const S> strings = S::current();
  column->addWidget(new QLabel(s._fotoProSession.etichetta.value_or(QString()), card));
  column->addWidget(new QLabel(strings->t(QStringLiteral("design.edita_luce")), card));
  auto* light = new QSlider(Qt::Horizontal, card);
  light->setObjectName(QStringLiteral("foto_pro_luce"));
  light->setRange(-100, 100);
  column->addWidget(light);
  DesignScreenState* state = &s;
  const AliveToken alive = s._aliveToken();
  QObject::connect(light, &QSlider::valueChanged, card, [state, alive](int value) {
    if (!alive.isAlive()) return;
    FotoProSession& session = state->_fotoProSession;
    session.adjustments.master = {QPointF(0, 0), QPointF(128, std::clamp(128 + value * 0.8, 0.0, 255.0)),
                                  QPointF(255, 255)};
    session.notifyListeners();
    DesignScreenImageRasterEdit(*state)._scheduleCurvePreviewRebuild();
  });
  auto* buttons = new QHBoxLayout();
  auto* cancel = new QPushButton(strings->t(QStringLiteral("common.cancel")), card);
  cancel->setObjectName(QStringLiteral("foto_pro_annulla"));
  auto* done = new QPushButton(strings->t(QStringLiteral("design.edita_fatto")), card);
  done->setObjectName(QStringLiteral("foto_pro_fatto"));
  buttons->addWidget(cancel);
  buttons->addWidget(done);
  column->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, card, [state, alive, close] {
    close(0);
    if (alive.isAlive())
      DesignScreenImageRasterEdit(*state)._onSelectionRasterMode(SelectionRasterMode::none);
  });
  QObject::connect(done, &QPushButton::clicked, card, [state, alive] {
    if (alive.isAlive()) {
      [[maybe_unused]] auto apply = DesignScreenFotoPro(*state)._fotoProApplica();
    }
  });
  return card;
}

void openCurvesCard(DesignScreenState& s) {
  QWidget* window = s._screenWidget ? s._screenWidget->window() : nullptr;
  if (!window) return;
  CanvasDialogOptions options;
  options.barrierColor = Qt::transparent;
  options.barrierDismissible = false;
  options.at = QPoint((window->width() - 360) / 2, window->height() - 240);
  auto closer = std::make_shared<CanvasDialogClose<int>>();
  showCanvasDialog<int>(
      s._screenWidget,
      [&s, closer](CanvasDialogClose<int> close) {
        *closer = close;
        return curvesCard(s, close);
      },
      options);
  editorSideRecord<CurveSulLivello>(s)->chiudiScheda = [closer] {
    if (*closer) (*closer)(std::nullopt);
  };
}

}  // namespace

bool DesignScreenFotoPro::_fotoProComEraGiu(const PointerEvent&, QPointF) {
  // The compare touch shows the photo as it was once the panel draws its preview.
  return false;
}

bool DesignScreenFotoPro::_pannelloFotoTieneLaSelezione() const {
  return s_._fotoProSession.aperta && CanvasStateAccessors(s_)._tool() == DrawTool::select &&
         s_._activePointerIds.size() < 2;
}

void DesignScreenFotoPro::_fotoProApri(std::optional<QString> imageId) {
  FotoProSession& session = s_._fotoProSession;
  editorSideRecord<CurveSulLivello>(s_)->fotoProImmagineId = imageId;
  session.adjustments = PhotoAdjustments::identity();
  session.istogramma.reset();
  session.suImmagine = imageId.has_value();
  session.etichetta = imageId ? std::nullopt : DesignScreenImageRasterEdit(s_)._photoEditTargetLabel();
  session.aperta = true;
  session.notifyListeners();
  if (imageId) return;
  DesignScreenImageRasterEdit(s_)._scheduleCurvePreviewRebuild();
  openCurvesCard(s_);
}

void DesignScreenFotoPro::_fotoProChiudi() {
  const std::shared_ptr<CurveSulLivello> curves = editorSideRecord<CurveSulLivello>(s_);
  curves->fotoProImmagineId.reset();
  if (const std::function<void()> close = std::exchange(curves->chiudiScheda, nullptr)) close();
  s_._pixelPreview->clear();
  FotoProSession& session = s_._fotoProSession;
  if (!session.aperta) return;
  session.aperta = false;
  session.busy = false;
  session.notifyListeners();
}

bool DesignScreenFotoPro::_pannelloFotoAperto() const {
  return s_._fotoProSession.aperta;
}

std::optional<QString> DesignScreenFotoPro::_fotoProImmagineId() const {
  return editorSideRecord<CurveSulLivello>(s_)->fotoProImmagineId;
}

QCoro::Task<std::optional<QImage>> DesignScreenFotoPro::_fotoProProcessa(QImage image) {
  const PhotoAdjustments adjustments = s_._fotoProSession.adjustments;
  if (adjustments == PhotoAdjustments::identity()) co_return image;
  if (image.isNull()) co_return std::nullopt;
  auto apply = PhotoAdjustmentsCpu::apply(std::move(image), adjustments);
  co_return co_await std::move(apply);
}

QCoro::Task<void> DesignScreenFotoPro::_fotoProApplica() {
  // An image target is applied by the photo panel itself.
  if (_fotoProImmagineId()) co_return;
  auto apply = DesignScreenImageRasterEdit(s_)._applyCurvesAdjustment();
  co_await std::move(apply);
}

}  // namespace orv::ui

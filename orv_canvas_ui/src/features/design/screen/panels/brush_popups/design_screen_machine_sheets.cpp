#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_machine_sheets.h"

#include <QScrollArea>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_machine_analysis_sheet.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_session_summary_sheet.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/machine_sheet_kit.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

// The sheet's content over the dark background, scrolling when the window is low.
void showMachineSheet(QWidget* context, const std::function<QWidget*()>& content) {
  startUnawaited(u"ZR Design: ",
                 showCanvasSheet<bool>(
                     context,
                     [&content, context](CanvasDialogClose<bool>) -> QWidget* {
                       auto* scroll = new QScrollArea;
                       scroll->setObjectName(QStringLiteral("machine-sheet-scroll"));
                       scroll->setFrameShape(QFrame::NoFrame);
                       scroll->setWidgetResizable(true);
                       scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                       scroll->setStyleSheet(QStringLiteral(
                           "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
                       QWidget* sheet = content();
                       scroll->setWidget(sheet);
                       scroll->setMinimumHeight(
                           std::min(sheet->sizeHint().height(), context->window()->height() * 9 / 10));
                       return scroll;
                     },
                     QColor::fromRgba(machine_sheet::kSheetBackground), 20));
}

}  // namespace

void DesignScreenMachineSheets::_showMachineAnalysisSheet(const MachineStrokeAnalysis& analysis,
                                                          double blowoutRatio) {
  if (!s_._mounted() || !s_._screenWidget) return;
  showMachineSheet(s_._screenWidget, [&] { return new DesignMachineAnalysisSheet(analysis, blowoutRatio); });
}

void DesignScreenMachineSheets::_showSessionSummarySheet(const MachineSessionSummary& summary) {
  if (!s_._mounted() || !s_._screenWidget) return;
  showMachineSheet(s_._screenWidget, [&] { return new DesignSessionSummarySheet(summary); });
}

}  // namespace orv::ui

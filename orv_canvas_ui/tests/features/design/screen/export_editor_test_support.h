#pragma once

// A shown editor in a provider container, for the tests of what the exports write and where
// they go: its share sheet and file opener are recorders, and its sections' sheets are made
// at a chosen paper size with dark strokes on them.

#include <QFile>
#include <QImage>
#include <QUrl>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/share_sheet.h"
#include "platform/src/url_launcher.h"

namespace orv::ui::testing {

struct ExportEditor {
  ManualFrameScheduler frames;
  ProviderContainer container{{frameSchedulerProvider.overrideWithValue(&frames),
                               canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  ManualTimerService timers{1'000'000'000};
  DesignScreenState state{[this] {
    DesignScreenServices services = designScreenServicesOf(container);
    services.timers = &timers;
    return services;
  }()};
  CanvasStateAccessors a{state};
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  // Whether the recorded share sheet says it was shown.
  bool sheetShows = false;
  std::vector<std::vector<SharedFile>> shared;
  std::vector<QString> subjects;
  std::vector<QUrl> opened;

  ExportEditor() {
    state._activeCanvasSize = QSizeF(400, 400);
    host.setChild(screen);
    host.resize(600, 400);
    host.show();
    state._screenWidget = screen;
    ShareSheet::setFileSharerForTest(
        [this](const std::vector<SharedFile>& files, const QString& subject, const QRectF&) {
          shared.push_back(files);
          subjects.push_back(subject);
          return sheetShows;
        });
    UrlLauncher::setOpenerForTest([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    DesignScreenBridgeZones(state)._ensureMotherZoneSheets();
  }
  ~ExportEditor() {
    ShareSheet::setFileSharerForTest(nullptr);
    UrlLauncher::setOpenerForTest(nullptr);
    for (const auto& files : shared)
      for (const SharedFile& file : files) QFile::remove(file.path);
  }
  // The section's sheet at that size in millimetres, painted at 2 px a millimetre, with
  // `layers` layers named as the studio names new ones ("Layer 1" at the bottom), each with
  // one dark stroke across the sheet, evenly spaced from top to bottom.
  void sheetOf(WorkspaceMegaSection section, double widthMm, double heightMm, int layers = 1) {
    auto& zones = a._motherZoneSheetIndices();
    if (!zones.contains(section)) {
      auto sheet = std::make_shared<DesignCanvasSheet>();
      sheet->name = DesignScreenBridgeZones::_nameOfSection(section);
      state._doc().sheets()->add(sheet);
      zones[section] = static_cast<int>(state._doc().sheets()->length()) - 1;
    }
    const int index = zones.at(section);
    const DesignCanvasSheetPtr sheet = (*state._doc().sheets())[static_cast<std::size_t>(index)];
    sheet->docWidthMm = widthMm;
    sheet->docHeightMm = heightMm;
    sheet->frameSize = QSizeF(2 * widthMm, 2 * heightMm);
    const DesignLayerListPtr list = a._sheetLayers(index);
    list->clear();
    for (int i = 1; i <= layers; ++i) {
      auto layer = std::make_shared<DesignLayer>();
      layer->name = QStringLiteral("Layer %1").arg(i);
      const double y = 2 * heightMm * i / (layers + 1);
      layer->strokes = {strokeThrough({{10, y}, {widthMm, y}, {2 * widthMm - 10, y}})};
      layer->strokes[0]->width = 20;
      list->add(layer);
    }
  }
  std::vector<QImage> sharedImages(std::size_t request) const {
    std::vector<QImage> images;
    for (const SharedFile& file : shared.at(request)) images.emplace_back(file.path);
    return images;
  }
  QString notice() const { return host.testo(); }
};

}  // namespace orv::ui::testing

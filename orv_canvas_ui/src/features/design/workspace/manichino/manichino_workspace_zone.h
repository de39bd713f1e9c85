#pragma once

// A mother zone's card: a white card whose header holds the zone's title, hint and active
// pill, and whose body shows the zone's body view (a spinner until the body is ready), the
// joint handles in pose mode, the zone's draw overlay and, with the select tool, the
// zone's selection layer on top. It owns no document
// data: the workspace hands it the zone's body, sheets, tool and callbacks on every
// rebuild, and the card reports every change back through them.

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_modes.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_drawing.h"
#include "platform/src/base/change_notifier.h"

class QLabel;

namespace orv {
class MotoreGpu;
}

namespace orv::ui {

class ArticolaSullaVista;
class MagliaInterna;
class ManichinoZoneSelectOverlay;
class MagliaInternaVista;

struct ManichinoZoneCardInputs {
  ManichinoMotherZone zone = ManichinoMotherZone::rig;
  std::uint32_t accent = 0xFF2563EB;
  bool isActive = false;
  ManichinoInteractMode interactMode = ManichinoInteractMode::orbit3d;
  std::function<void()> onInteractModeChanged{};
  MagliaInterna* body = nullptr;
  std::function<void()> onActivate{};
  // Show the selection layer (`ManichinoZoneSelectOverlay`) over the zone: it picks, moves,
  // scales, turns and deletes the images of `drawing.sheets` at `drawing.pageScale`, reports
  // every change through `drawing.onZoneSheetsChanged` and a gesture's start through
  // `onActivate`.
  bool selectMode = false;
  // What the draw overlay gets; its step handler is the card's own.
  ManichinoZoneDrawInputs drawing{};
};

// The header's pill: a filled radio and "active" on a light accent ground, or an empty
// radio and "activate" in an accent border.
class ManichinoZoneActivePill : public QWidget {
  Q_OBJECT
 public:
  ManichinoZoneActivePill(std::uint32_t accent, std::function<void()> onTap, QWidget* parent = nullptr);
  void setActive(bool active);
  bool active() const { return active_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::uint32_t accent_;
  std::function<void()> onTap_;
  bool active_ = false;
};

class ManichinoZoneCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::uint32_t kViewGround = 0xFF0B1220;
  static constexpr int kHeader = 52;

  explicit ManichinoZoneCard(ManichinoZoneCardInputs inputs, QWidget* parent = nullptr);
  ~ManichinoZoneCard() override;

  // A new build: the interaction-mode callback runs once when the mode changed.
  void setInputs(ManichinoZoneCardInputs inputs);
  const ManichinoZoneCardInputs& inputs() const { return inputs_; }

  QWidget* cardBody() const { return body_; }
  MagliaInternaVista* view() const { return vista_; }
  ArticolaSullaVista* joints() const { return giunti_; }
  ManichinoZoneDrawing* drawing() const { return disegno_; }
  ManichinoZoneSelectOverlay* selection() const { return selezione_; }
  bool showsSpinner() const { return vista_ == nullptr; }
  ManichinoZoneActivePill* pill() const { return pill_; }

  // The card's step handler: the body turns and zooms.
  void turnBody(const PassoADueDita& step);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void rebuildBody();
  void rebuildSelection();
  void layoutBody();

  ManichinoZoneCardInputs inputs_;
  QLabel* title_ = nullptr;
  QLabel* hint_ = nullptr;
  ManichinoZoneActivePill* pill_ = nullptr;
  QWidget* body_ = nullptr;
  MagliaInternaVista* vista_ = nullptr;
  ArticolaSullaVista* giunti_ = nullptr;
  ManichinoZoneDrawing* disegno_ = nullptr;
  ManichinoZoneSelectOverlay* selezione_ = nullptr;
  QTimer spinner_;
  int turn_ = 0;
  MagliaInterna* ascoltato_ = nullptr;
  ChangeNotifier::ListenerId ascolto_ = 0;
  // The skin painter whose engine the view shows, and the engine it showed.
  ManichinoUvPaintController* pittore_ = nullptr;
  ChangeNotifier::ListenerId ascoltoPittore_ = 0;
  std::shared_ptr<MotoreGpu> motoreMostrato_;
};

}  // namespace orv::ui

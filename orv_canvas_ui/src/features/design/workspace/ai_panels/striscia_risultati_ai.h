#pragma once

// The AI results strip: a card at the bottom of the workspace, shown while the left toolbar's
// AI slot is open, with one picture tile per finished AI result of the project (generated,
// personal and ready stencils). The chosen result goes on the sheet, starts variants, or is
// reported; a tile's menu removes it; a tile dragged onto the canvas places it there.

#include <QMargins>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/valore_seguito.h"
#include "platform/src/provider_container.h"

class QPushButton;

namespace orv::ui {

class CanvasApi;
struct DesignScreenBridge;

enum class OrigineRisultatoAi { genera, personale, stencil };

struct VoceStriscia {
  AiJobBridgeItem item;
  OrigineRisultatoAi origine = OrigineRisultatoAi::genera;
  // The origin's name, ":" and the item's id: unique across the three lists.
  QString id() const;
};

// The generated results with a picture, the personal ones with a picture, then every ready
// stencil, in the order the editor published them.
std::vector<VoceStriscia> vociStriscia(const DesignScreenBridge& bridge);
// Left and right room the strip leaves on a workspace this wide: 470 and 64 from 900 up, 12
// and 12 below.
QMargins margineStriscia(int workspaceWidth);

class StrisciaRisultatiAi final : public QWidget {
  Q_OBJECT
 public:
  StrisciaRisultatiAi(ProviderContainer& container, std::vector<VoceStriscia> voci,
                      QWidget* parent = nullptr);
  ~StrisciaRisultatiAi() override;

  // The entry of the id, else the first.
  const VoceStriscia& _scelta(const std::optional<QString>& id) const;
  void _mettiSulFoglio(const VoceStriscia& voce);
  void _varianti(const VoceStriscia& voce);
  void _togli(const VoceStriscia& voce);
  void _segnala(const VoceStriscia& voce);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  void ricostruisci();

  ProviderContainer& container_;
  std::vector<VoceStriscia> voci_;
  QWidget* body_ = nullptr;
  std::shared_ptr<CanvasApi> api_;
  std::shared_ptr<DesignScreenBridge> ascoltato_;
  ChangeNotifier::ListenerId sceltaListener_ = 0;
};

// Over the whole workspace: the strip at the bottom centre, 16 px above the bottom and at most
// 1000 wide, while the AI slot is open and results exist; nothing otherwise.
class StrisciaRisultatiAiOverlay final : public QWidget {
  Q_OBJECT
 public:
  explicit StrisciaRisultatiAiOverlay(ProviderContainer& container, QWidget* parent = nullptr);

  StrisciaRisultatiAi* striscia() const { return strip_; }
  void aggiorna();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void disponi();

  ProviderContainer& container_;
  StrisciaRisultatiAi* strip_ = nullptr;
  std::vector<ProviderSubscription> watches_;
  ValoreSeguito<bool> aperto_;
};

}  // namespace orv::ui

#pragma once

// The workspace's layer list: a white card listing one scope's layers top first, with the
// header's group, merge and add buttons (resize and delete for a floating sheet), group
// and stencil-version cards, and the commands of the layer in use. Everything it shows is
// derived from the bridge; every change goes back through the bridge's operations. Rows
// are updated in place while the list keeps its shape.

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/layer_panel/comandi_in_uso.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel_model.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"
#include "platform/src/provider_container.h"

class QGraphicsOpacityEffect;
class QLabel;
class QVBoxLayout;

namespace orv::ui {

class LayerCard;
class ToolbarButton;

class UnifiedLayerPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 212;

  struct Options {
    std::optional<int> sheetIndex;
    bool zoneOff = false;
  };

  UnifiedLayerPanel(ProviderContainer& container, TimerService& timers, Haptics& haptics, Options options,
                    QWidget* parent = nullptr);
  ~UnifiedLayerPanel() override;

  // Derives again from the bridge; the same list shape updates its rows in place.
  void rebuild();
  const LayerPanelScope& scope() const { return scope_; }
  ToolbarButton* headerButton(const QString& name) const;
  LayerCard* card(const QString& layerId) const;
  ComandiInUso* commands() const { return commands_.data(); }
  // Rows built since the panel was made: a full rebuild makes one per row.
  int cardsBuilt() const { return cardsBuilt_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  void buildHeader();
  void updateHeader(const std::vector<LayerInfo>& rows);
  void buildList(const std::vector<LayerListEntry>& entries);
  LayerCard* cardFor(const LayerInfo& row);
  QWidget* groupCard(const LayerListEntry& entry);
  QWidget* versionsCard(const LayerListEntry& entry);
  void updateCommands(const std::vector<LayerInfo>& rows);
  void accendi(const LayerInfo& row, bool visible);
  void aggiungi();

  ProviderContainer& container_;
  TimerService& timers_;
  Haptics& haptics_;
  Options options_;
  LayerPanelScope scope_;
  QVBoxLayout* column_;
  QWidget* header_;
  QLabel* title_;
  QWidget* list_;
  QVBoxLayout* listRows_;
  std::vector<QString> listKeys_;
  std::map<QString, LayerCard*> cards_;
  QPointer<ComandiInUso> commands_;
  int cardsBuilt_ = 0;
  std::vector<ProviderSubscription> watches_;
};

// One row of the panel: pick box, thumbnail, name and subtitle, eye; a tap picks the layer,
// a long press renames it when it can be renamed.
class LayerCard : public QWidget {
  Q_OBJECT
 public:
  struct Callbacks {
    std::function<void()> onTap;
    std::function<void(bool visible)> onToggleVisible;
    std::function<void()> onRename;
    std::function<void(bool chosen)> onChoose;
  };

  LayerCard(TimerService& timers, Haptics& haptics, QWidget* parent = nullptr);

  void present(const LayerInfo& row, bool symmetryMark, Callbacks callbacks);
  QString subtitle() const;
  QString name() const;
  bool tinted() const { return tint_ > 0; }
  double thumbnailOpacity() const;
  double tint() const { return tint_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TimerService& timers_;
  Haptics& haptics_;
  LayerInfo row_;
  Callbacks callbacks_;
  double tint_ = 0;
  ToolbarButton* box_;
  QLabel* thumb_;
  QGraphicsOpacityEffect* thumbFade_;
  QLabel* name_;
  QLabel* mark_;
  QLabel* subtitle_;
  ToolbarButton* eye_;
  TimerHandle longPress_;
  bool renamed_ = false;
};

}  // namespace orv::ui

#pragma once

// The card of the AI panel that splits an image into three layers (lines, greys, blacks):
// a short explanation, the three layer kinds as tiles, and the go button, enabled only
// while the editor offers the split.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/widgets/disegno_livello_scomposto.h"
#include "platform/src/haptics.h"

class QPushButton;

namespace orv::ui {

struct DesignScreenBridge;

class ScomponiTreLivelli : public QWidget {
  Q_OBJECT
 public:
  // The go button carries the split's price from the list, when one is given.
  ScomponiTreLivelli(std::shared_ptr<DesignScreenBridge> bridge, std::function<void()> onGo, Haptics& haptics,
                     QWidget* parent = nullptr, const std::optional<ListinoAi>& listino = std::nullopt);

  QPushButton* goButton() const { return go_; }

 private:
  void _vai();

  std::shared_ptr<DesignScreenBridge> bridge_;
  std::function<void()> onGo_;
  Haptics& haptics_;
  QPushButton* go_;
};

}  // namespace orv::ui

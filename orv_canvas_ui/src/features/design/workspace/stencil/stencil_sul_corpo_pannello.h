#pragma once

// The "on the body" tab of the stencil tool.

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/src/haptics.h"

namespace orv::ui {

struct DesignScreenBridge;

class StencilSulCorpoPannello final : public QWidget {
  Q_OBJECT
 public:
  StencilSulCorpoPannello(std::shared_ptr<DesignScreenBridge> bridge, Haptics& haptics,
                          std::function<void()> onClose, QWidget* parent = nullptr);

 private:
  std::shared_ptr<DesignScreenBridge> bridge_;
  Haptics& haptics_;
  std::function<void()> onClose_;
};

}  // namespace orv::ui

#pragma once

// The dark card of a second-tap hint, keyed "brush-second-tap-hint": title, body and a
// "got it" button that closes it.

#include <QString>
#include <QWidget>
#include <functional>

namespace orv::ui {

class BrushSecondTapHintBubble : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 250;

  BrushSecondTapHintBubble(const QString& titleKey, const QString& bodyKey, std::function<void()> onClose,
                           QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orv::ui

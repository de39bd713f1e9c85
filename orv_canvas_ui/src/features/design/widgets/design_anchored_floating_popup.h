#pragma once

// A small ready-made popup beside the button it belongs to: a title, an icon and a body on
// the popup card, placed by the floating popup geometry (right-aligned to the button),
// closed by a press outside it or by back, and draggable away from its place. It fades and
// grows in over 200 ms. The owner removes it when `onClose` runs.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>

namespace orv {
class WidgetKey;
}

namespace orv::ui {

class SpostaCarta;

class DesignAnchoredFloatingPopup final : public QWidget {
  Q_OBJECT

 public:
  struct Props {
    const WidgetKey* anchorKey = nullptr;
    std::function<void()> onClose{};
    QString title;
    QIcon icon{};
    QWidget* body = nullptr;
    double width = 230;
    double height = 108;
  };

  // Fills `host` (the window the popup lives in).
  DesignAnchoredFloatingPopup(Props props, QWidget* host);
  ~DesignAnchoredFloatingPopup() override;

  void _chiudi();
  QWidget* card() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  Props props_;
  SpostaCarta* mover_ = nullptr;
  QWidget* card_ = nullptr;
  std::function<void()> unregisterBack_;
};

}  // namespace orv::ui

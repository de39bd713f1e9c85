#pragma once

// Shows the AI edit card and lends the editor a way to measure it on screen, so the editor
// can bring the card into view; a newer watcher's measure is never taken away.

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <memory>
#include <optional>

namespace orv::ui {

struct DesignScreenBridge;

// The card's rectangle in global coordinates, none while it has no positive size.
struct MisuraSchedaModifica {
  QPointer<QWidget> card;
  std::optional<QRectF> operator()() const;
};

class SpiaSchedaModifica : public QWidget {
  Q_OBJECT
 public:
  // Takes the card as its child.
  SpiaSchedaModifica(std::shared_ptr<DesignScreenBridge> bridge, QWidget* card, QWidget* parent = nullptr);
  ~SpiaSchedaModifica() override;

  QWidget* card() const { return card_; }

 private:
  std::shared_ptr<DesignScreenBridge> bridge_;
  QWidget* card_;
};

}  // namespace orv::ui

#pragma once

// A pop-up menu over the canvas, above every popup: a card of entries at a place in the
// window. It answers the chosen entry's value, or none when a tap outside dismissed it or
// the window went away first.

#include <QColor>
#include <QFuture>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {

template <typename T>
struct CanvasMenuEntry {
  T value;
  QString label;
  // The label's colour; the theme's text colour when none.
  std::optional<QColor> textColor;
  // The entry's height; the menu's own when 0.
  int height = 0;
};

// The card that holds the entries, named "canvas_menu"; entry i is the button
// "canvas_menu_entry_<i>".
class CanvasMenuCard final : public QWidget {
 public:
  static constexpr int kEntryHeight = 40;
  static constexpr int kMinWidth = 180;

  CanvasMenuCard(std::optional<QColor> background, QWidget* parent = nullptr);
  QToolButton* addEntry(const QString& label, const std::optional<QColor>& textColor, int height);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor background_;
};

// `position` is relative to the context's window; the menu opens at its top left.
template <typename T>
QFuture<std::optional<T>> showCanvasMenu(QWidget* context, const std::vector<CanvasMenuEntry<T>>& entries,
                                         const QRect& position, std::optional<QColor> color = std::nullopt) {
  CanvasDialogOptions options;
  options.barrierColor = Qt::transparent;
  options.at = position.topLeft();
  return showCanvasDialog<T>(
      context,
      [&](CanvasDialogClose<T> close) -> QWidget* {
        auto* card = new CanvasMenuCard(color);
        for (const CanvasMenuEntry<T>& entry : entries) {
          QToolButton* button = card->addEntry(entry.label, entry.textColor, entry.height);
          QObject::connect(button, &QToolButton::clicked, card,
                           [close, value = entry.value] { close(value); });
        }
        return card;
      },
      options);
}

}  // namespace orv::ui

#pragma once

// A banner across the top of the canvas area: a warning sign, a text that wraps and one
// button of its own at the right, in its own colours; hidden while it has nothing to say.

#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QLabel;

namespace orv::ui {

inline constexpr int kBannerTop = 8;
// Past the inset of the left side panel.
inline constexpr int kBannerLeftPastInset = 8;
inline constexpr int kBannerRightMargin = 12;

class ScreenBanner : public QWidget {
  Q_OBJECT
 public:
  // `background` and `border` are style-sheet colours; the banner takes `action` as its child.
  ScreenBanner(const char* objectName, const QString& background, const QString& border,
               QAbstractButton* action, QWidget* parent);

  // From 8 past `leftInset` to 12 from the right of `area`.
  void place(QSize area, double leftInset);
  QString text() const;

 protected:
  // The button given at construction.
  QAbstractButton* action() const { return action_; }
  // Reads what the banner says now and shows it through `showText`.
  virtual void refresh() = 0;
  // Shows `text` with its top at `top`, or hides the banner when there is none.
  void showText(const std::optional<QString>& text, int top = kBannerTop);

 private:
  QLabel* label_;
  QAbstractButton* action_;
  QSize area_;
  double leftInset_ = 0;
};

}  // namespace orv::ui

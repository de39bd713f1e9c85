#pragma once

// Full-screen pages swiped one at a time (a horizontal drag of a third of the width, or the
// arrow keys), built only while shown; `moveTo` runs an ease-out slide.

#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace orv::ui {

class PagineScorrevoli final : public QWidget {
  Q_OBJECT
 public:
  PagineScorrevoli(std::function<QWidget*(int index, QWidget* parent)> build, QWidget* parent = nullptr);

  void setCount(int count);
  int count() const { return count_; }
  int index() const { return index_; }
  // Swiping off while a page is zoomed.
  void setSwipeEnabled(bool on) { swipe_ = on; }
  bool swipeEnabled() const { return swipe_; }
  // Jumps, or slides over `durationMs` with an ease-out; the index is clamped.
  void moveTo(int index, int durationMs = 0);
  // Builds the shown page again (its item changed).
  void rebuild();
  QWidget* page() const { return page_; }
  std::function<void(int index)> onPageChanged;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void show(int index);

  std::function<QWidget*(int, QWidget*)> build_;
  int count_ = 0;
  int index_ = 0;
  bool swipe_ = true;
  QWidget* page_ = nullptr;
  std::optional<QPointF> pressedAt_;
  QVariantAnimation slide_;
};

}  // namespace orv::ui

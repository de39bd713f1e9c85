#pragma once

// The pieces of the mannequin's vertical tool strip that other sections' small strips
// share: the panel frame that stacks the entries with a divider between every two, the
// grip on top (a drag-handle icon with no gesture of its own) and the divider. Entries
// are 40 px tall and a divider 1 px, so one strip row is 41 px.

#include <QWidget>

class QVBoxLayout;

namespace orv::ui {

inline constexpr int kManichinoToolbarButton = 40;
inline constexpr int kManichinoToolbarRow = 41;

// 1 px tall: a line 0.5 px thick, 6 px in from both ends.
class ManichinoToolbarDivider : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoToolbarDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// An 18 px drag-handle icon with 11 px above and below and 10 px at the sides.
class ManichinoToolbarGrip : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoToolbarGrip(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The strip's rounded light panel; each entry added after the first comes after a divider.
class ManichinoToolbarFrame : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoToolbarFrame(QWidget* parent = nullptr);

  void addEntry(QWidget* entry);
  int entryCount() const { return entries_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* column_;
  int entries_ = 0;
};

}  // namespace orv::ui

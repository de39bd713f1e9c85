#pragma once

// A row of widgets that goes on in a new run when the next one would not fit its width: the
// chip rows of the settings popups, which must never be wider than their card.

#include <QLayout>
#include <QList>

namespace orv::ui {

class RigaACapo final : public QLayout {
 public:
  // `spacing` apart along a run, `runSpacing` between runs.
  RigaACapo(int spacing, int runSpacing, QWidget* parent = nullptr);
  ~RigaACapo() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in `rect` (only measures when `place` is false); the height used.
  int lay(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  int spacing_;
  int runSpacing_;
};

}  // namespace orv::ui

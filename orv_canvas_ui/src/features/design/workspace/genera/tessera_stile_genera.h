#pragma once

// A style tile of the generate panel: the style's example drawing on a ground of its own,
// outlined in blue when selected, its name under it. Keyed "genera-stile-" + id.

#include <QString>
#include <QWidget>
#include <functional>

namespace orv::ui {

class TesseraStileGenera : public QWidget {
  Q_OBJECT
 public:
  TesseraStileGenera(QString styleId, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

  bool selected() const { return selected_; }
  // The tile's ground: oldschool, microrealism and blackwork have their own.
  static QColor groundOf(const QString& styleId);
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString styleId_;
  bool selected_;
  std::function<void()> onTap_;
};

}  // namespace orv::ui

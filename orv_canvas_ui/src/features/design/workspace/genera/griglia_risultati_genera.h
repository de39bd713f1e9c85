#pragma once

// The four result cells of the generate panel, two rows of two: cell i shows the i-th
// result of the last run, a progress ring while a run is awaited, else an image sign. A tap
// on a cell with a picture hands its URL on. Cells are keyed "genera-risultato-" + i.

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/ai/genera_opzioni.h"

namespace orv::ui {

class CanvasApi;
class CanvasAuthNetworkImage;

class CellaRisultatoGenera : public QWidget {
  Q_OBJECT
 public:
  CellaRisultatoGenera(int index, std::shared_ptr<CanvasApi> api, std::function<void(const QString&)> onTap,
                       QWidget* parent = nullptr);
  void show(const std::optional<QString>& url, bool waiting);
  const std::optional<QString>& url() const { return url_; }
  bool waiting() const { return waiting_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return static_cast<int>(width / 1.9); }
  QSize sizeHint() const override { return {152, 80}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<CanvasApi> api_;
  std::function<void(const QString&)> onTap_;
  std::optional<QString> url_;
  bool waiting_ = false;
  CanvasAuthNetworkImage* picture_ = nullptr;
};

class GrigliaRisultatiGenera : public QWidget {
  Q_OBJECT
 public:
  GrigliaRisultatiGenera(std::shared_ptr<CanvasApi> api, std::function<void(const QString&)> onTap,
                         QWidget* parent = nullptr);
  void setRisultati(const RisultatiGenera& risultati);
  CellaRisultatoGenera* cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

 private:
  std::array<CellaRisultatoGenera*, 4> cells_{};
};

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_lista.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace orv::ui {

int PortfolioGriglia::colonne(double width, bool wide) {
  const int n = static_cast<int>(std::floor(std::max(0.0, width) / (wide ? 190.0 : 160.0)));
  return std::clamp(n, 2, 8);
}

double PortfolioGriglia::larghezzaTessera(double width, int columns) {
  return (width - (columns - 1) * kSpazio) / columns;
}

double PortfolioGriglia::_piedeCarattere(double base, double textScale) {
  if (base <= 5) return base;
  return 5 + (base - 5) * std::max(1.0, textScale);
}

double PortfolioGriglia::altezzaTessera(double tileWidth, double ratio, double footer, double textScale) {
  return tileWidth * ratio + _piedeCarattere(footer, textScale);
}

PortfolioLista::PortfolioLista(double textScale, QWidget* parent)
    : QScrollArea(parent), content_(new QWidget()), textScale_(textScale) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  content_->setObjectName(QStringLiteral("portfolio_lista_contenuto"));
  setWidget(content_);
}

void PortfolioLista::addWidget(QWidget* pezzo, int gapAbove) {
  pezzo->setParent(content_);
  pieces_.push_back({pezzo, gapAbove, -1});
}

void PortfolioLista::addGrid(Griglia grid, int gapAbove) {
  StatoGriglia state;
  state.forma = std::move(grid);
  grids_.push_back(std::move(state));
  pieces_.push_back({nullptr, gapAbove, static_cast<int>(grids_.size()) - 1});
}

void PortfolioLista::relayout() {
  const int width = viewport()->width();
  const double inner = std::max(0, width - 2 * inset_);
  double y = 0;
  for (const Pezzo& pezzo : pieces_) {
    y += pezzo.gap;
    if (pezzo.widget) {
      const int height = pezzo.widget->hasHeightForWidth()
                             ? pezzo.widget->heightForWidth(static_cast<int>(inner))
                             : pezzo.widget->sizeHint().height();
      pezzo.widget->setGeometry(inset_, static_cast<int>(std::lround(y)), static_cast<int>(inner), height);
      pezzo.widget->show();
      y += height;
      continue;
    }
    StatoGriglia& grid = grids_[pezzo.grid];
    const int columns = PortfolioGriglia::colonne(inner, grid.forma.wide);
    if (columns != grid.columns || grid.tileWidth != PortfolioGriglia::larghezzaTessera(inner, columns)) {
      for (auto& [index, tile] : grid.built) delete tile;
      grid.built.clear();
    }
    grid.columns = columns;
    grid.tileWidth = PortfolioGriglia::larghezzaTessera(inner, columns);
    grid.tileHeight =
        PortfolioGriglia::altezzaTessera(grid.tileWidth, grid.forma.ratio, grid.forma.footer, textScale_);
    grid.top = y;
    const int rows = (grid.forma.count + columns - 1) / columns;
    y += rows > 0 ? rows * grid.tileHeight + (rows - 1) * PortfolioGriglia::kSpazio : 0;
  }
  y += bottomGap_;
  // Taller than the view by one pixel, so a scroll gesture is always taken.
  content_->resize(width, std::max(static_cast<int>(std::ceil(y)), viewport()->height() + 1));
  buildVisible();
}

void PortfolioLista::buildVisible() {
  const double top = verticalScrollBar()->value();
  const double margin = viewport()->height();
  const double from = top - margin;
  const double to = top + viewport()->height() + margin;
  for (StatoGriglia& grid : grids_) {
    const double step = grid.tileHeight + PortfolioGriglia::kSpazio;
    const int rows = (grid.forma.count + grid.columns - 1) / grid.columns;
    int firstRow = step > 0 ? static_cast<int>(std::floor((from - grid.top) / step)) : 0;
    int lastRow = step > 0 ? static_cast<int>(std::floor((to - grid.top) / step)) : rows - 1;
    firstRow = std::max(0, firstRow);
    lastRow = std::min(rows - 1, lastRow);
    const int firstIndex = firstRow * grid.columns;
    const int lastIndex = std::min(grid.forma.count - 1, (lastRow + 1) * grid.columns - 1);
    for (auto it = grid.built.begin(); it != grid.built.end();) {
      if (it->first < firstIndex || it->first > lastIndex) {
        delete it->second;
        it = grid.built.erase(it);
      } else {
        ++it;
      }
    }
    for (int index = firstIndex; index <= lastIndex && lastRow >= firstRow; ++index) {
      QWidget*& tile = grid.built[index];
      if (!tile) {
        tile = grid.forma.build(index, content_);
        ++builtEver_;
      }
      const int row = index / grid.columns;
      const int column = index % grid.columns;
      const double x = inset_ + column * (grid.tileWidth + PortfolioGriglia::kSpazio);
      const double y = grid.top + row * step;
      tile->setGeometry(QRectF(x, y, grid.tileWidth, grid.tileHeight).toRect());
      tile->show();
    }
  }
}

int PortfolioLista::builtTiles() const {
  int n = 0;
  for (const StatoGriglia& grid : grids_) n += static_cast<int>(grid.built.size());
  return n;
}

QWidget* PortfolioLista::tile(int grid, int index) const {
  if (grid < 0 || grid >= static_cast<int>(grids_.size())) return nullptr;
  const auto it = grids_[grid].built.find(index);
  return it != grids_[grid].built.end() ? it->second : nullptr;
}

void PortfolioLista::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  relayout();
}

void PortfolioLista::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  buildVisible();
}

}  // namespace orv::ui

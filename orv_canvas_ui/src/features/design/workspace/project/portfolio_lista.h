#pragma once

// The portfolio's scrolling list: a column of pieces, each a widget of its own or a grid of
// tiles. A grid builds only the tiles in view (and a screen's worth around them) and drops
// the others, so a section of thousands of drafts costs what is on screen.

#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace orv::ui {

// The grid's numbers: columns by the width, tile sizes, and the footer under a card.
struct PortfolioGriglia {
  static constexpr double kSpazio = 12;
  // floor(W / 190) wide, floor(W / 160) narrow, kept between 2 and 8.
  static int colonne(double width, bool wide);
  static double larghezzaTessera(double width, int columns);
  // A base of 5 or less as it is; else 5 + (base − 5) × the text scale, never below 1.
  static double _piedeCarattere(double base, double textScale);
  static double altezzaTessera(double tileWidth, double ratio, double footer, double textScale);
};

class PortfolioLista : public QScrollArea {
  Q_OBJECT
 public:
  struct Griglia {
    int count = 0;
    bool wide = false;
    double ratio = 1;
    double footer = 0;
    std::function<QWidget*(int index, QWidget* parent)> build;
  };

  explicit PortfolioLista(double textScale = 1, QWidget* parent = nullptr);

  // Pieces stack in the order added, `gap` apart; the side inset is left and right of all.
  void addWidget(QWidget* pezzo, int gapAbove = 0);
  void addGrid(Griglia grid, int gapAbove = 8);
  void setSideInset(int inset) { inset_ = inset; }
  void setBottomGap(int gap) { bottomGap_ = gap; }
  // Lays the pieces out and builds the tiles in view.
  void relayout();

  // The tiles built now, of every grid; the widget of one tile, when built.
  int builtTiles() const;
  int tilesBuiltEver() const { return builtEver_; }
  QWidget* tile(int grid, int index) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct Pezzo {
    QWidget* widget = nullptr;
    int gap = 0;
    int grid = -1;
  };
  struct StatoGriglia {
    Griglia forma;
    double top = 0;
    double tileWidth = 0;
    double tileHeight = 0;
    int columns = 2;
    std::map<int, QWidget*> built;
  };

  void buildVisible();

  QWidget* content_;
  std::vector<Pezzo> pieces_;
  std::vector<StatoGriglia> grids_;
  double textScale_;
  int inset_ = 16;
  int bottomGap_ = 24;
  int builtEver_ = 0;
};

}  // namespace orv::ui

#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace orv::ui {
namespace {

using G = DesignFloatingPopupGeometry;

TEST(DesignFloatingPopupGeometryHostTest, SizesFollowTheHost) {
  struct Case {
    QSizeF host;
    double height, width;
    double wantHeight, wantWidth;
  };
  const Case cases[] = {
      {{800, 1200}, 480, 300, 624, 300},  // portrait: 0.52 of the host's height
      {{800, 1200}, 200, 300, 624, 300},
      {{300, 200}, 480, 300, 128, 288},  // the host's room
      {{300, 200}, 108, 100, 120, 160},  // the minimums
  };
  for (const Case& c : cases) {
    const G g = G::compute(c.host, {}, QRectF(20, 20, 40, 40), c.height, c.width);
    EXPECT_DOUBLE_EQ(g.height, c.wantHeight) << c.host.width() << "x" << c.host.height();
    EXPECT_DOUBLE_EQ(g.width, c.wantWidth) << c.host.width() << "x" << c.host.height();
  }
}

TEST(DesignFloatingPopupGeometryHostTest, OpensBesideTheAnchorAndFlips) {
  const DesignFloatingPopupOptions right{false, true, 0};
  const QSizeF host(1200, 800);
  // Room on the right: 12 past the anchor.
  EXPECT_DOUBLE_EQ(G::compute(host, {}, QRectF(40, 100, 40, 40), 480, 300, right).left, 92);
  // Near the right edge it flips to the anchor's left side.
  EXPECT_DOUBLE_EQ(G::compute(host, {}, QRectF(1000, 100, 40, 40), 480, 300, right).left, 1000 - 300 - 12);
  // When neither side has room it sits at maxLeft.
  const G pinned = G::compute(QSizeF(400, 800), {}, QRectF(150, 100, 100, 40), 480, 300, right);
  EXPECT_DOUBLE_EQ(pinned.left, 400 - 300 - 8);
  // Below an anchor near the bottom it opens above.
  const G above = G::compute(host, {}, QRectF(500, 700, 40, 40), 300, 300);
  EXPECT_DOUBLE_EQ(above.top, 700 - 300 - 8);
}

TEST(DesignFloatingPopupGeometryHostTest, TheHostsCornerIsItsOrigin) {
  QWidget window;
  window.resize(640, 480);
  window.show();
  const QRectF host = designPopupHostRect(&window);
  EXPECT_EQ(host.size(), QSizeF(640, 480));
  EXPECT_EQ(designGlobalToPopupHost(&window, host.topLeft()), QPointF(0, 0));
  EXPECT_EQ(designPopupHostPadding(&window), QMarginsF());
}

}  // namespace
}  // namespace orv::ui

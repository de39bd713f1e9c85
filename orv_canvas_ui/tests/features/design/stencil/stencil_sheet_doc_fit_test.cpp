#include "orv_canvas_ui/src/features/design/stencil/stencil_sheet_doc_fit.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(StencilSheetDocFit, PaperTiersWithinOneAndAHalfMillimetres) {
  struct Case {
    double w;
    double h;
    const char* tier;
  };
  const Case cases[] = {
      {420, 594, "A2"}, {421.4, 594, "A2"}, {421.5, 594, "A4"}, {297, 420, "A3"}, {298.4, 418.6, "A3"},
      {420, 297, "A3"}, {594, 420, "A4"},   {210, 297, "A4"},   {420, 300, "A4"}, {100, 100, "A4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stencilPaperTierForDocMm(c.w, c.h), QString::fromLatin1(c.tier)) << c.w << " x " << c.h;
}

TEST(StencilSheetDocFit, EachTierFitsItsPageAndGridAndALandscapeSheetKeepsItsShape) {
  EXPECT_EQ(manualStencilPaperFit(QStringLiteral("a3")), (StencilSheetDocFit{297, 420, "A3", 1, 2}));
  EXPECT_EQ(manualStencilPaperFit(QStringLiteral("A2")), (StencilSheetDocFit{420, 594, "A2", 2, 2}));
  EXPECT_EQ(manualStencilPaperFit(QStringLiteral("Letter")), (StencilSheetDocFit{210, 297, "A4", 1, 1}));

  EXPECT_EQ(stencilPaperFitForDocMm(297, 420), (StencilSheetDocFit{297, 420, "A3", 1, 2}));
  // A landscape A3 is two A4 portraits side by side, not a portrait page with a blank half.
  EXPECT_EQ(stencilPaperFitForDocMm(420, 297), (StencilSheetDocFit{420, 297, "A3", 2, 1}));
  EXPECT_EQ(stencilPaperFitForDocMm(420, 594), (StencilSheetDocFit{420, 594, "A2", 2, 2}));
  EXPECT_EQ(stencilPaperFitForDocMm(297, 210), (StencilSheetDocFit{297, 210, "A4", 1, 1}));
}

}  // namespace
}  // namespace orv::ui

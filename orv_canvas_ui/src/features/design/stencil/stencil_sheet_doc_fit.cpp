#include "orv_canvas_ui/src/features/design/stencil/stencil_sheet_doc_fit.h"

#include <cmath>
#include <utility>

namespace orv::ui {
namespace {

bool within(double value, double target) {
  return std::abs(value - target) < 1.5;
}

}  // namespace

QString stencilPaperTierForDocMm(double widthMm, double heightMm) {
  if (within(widthMm, 420) && within(heightMm, 594)) return QStringLiteral("A2");
  if (within(widthMm, 297) && within(heightMm, 420)) return QStringLiteral("A3");
  if (!within(widthMm, 420)) return QStringLiteral("A4");
  return within(heightMm, 297) ? QStringLiteral("A3") : QStringLiteral("A4");
}

StencilSheetDocFit manualStencilPaperFit(const QString& tier) {
  const QString name = tier.toUpper();
  if (name == QLatin1String("A3")) return {297, 420, QStringLiteral("A3"), 1, 2};
  if (name == QLatin1String("A2")) return {420, 594, QStringLiteral("A2"), 2, 2};
  return {};
}

StencilSheetDocFit stencilPaperFitForDocMm(double widthMm, double heightMm) {
  StencilSheetDocFit fit = manualStencilPaperFit(stencilPaperTierForDocMm(widthMm, heightMm));
  if (widthMm > heightMm) {
    std::swap(fit.widthMm, fit.heightMm);
    std::swap(fit.columns, fit.rows);
  }
  return fit;
}

}  // namespace orv::ui

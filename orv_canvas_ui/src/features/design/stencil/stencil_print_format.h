#pragma once

// The paper formats a stencil prints on, with their sizes, and which of them a stencil
// of a given size may use.

#include <QString>
#include <optional>
#include <vector>

namespace orv::ui {

// The declaration order is the order the formats are listed in.
enum class StencilPrintFormat { a4, a3, usLetter, usLegal, a3landscape, a2 };

QString stencilPrintFormatName(StencilPrintFormat format);
// The format of that name, or none.
std::optional<StencilPrintFormat> stencilPrintFormatFromName(const QString& name);
double stencilPrintFormatWidthCm(StencilPrintFormat format);
double stencilPrintFormatHeightCm(StencilPrintFormat format);

// The formats offered for a stencil of w x h cm: A4 always; the A3 pair once the stencil
// outgrows one A4 sheet, A2 once it outgrows A3. The US formats are never offered.
std::vector<StencilPrintFormat> stencilFormatsForSize(double widthCm, double heightCm);

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/stencil/stencil_print_format.h"

#include <algorithm>
#include <array>

namespace orv::ui {
namespace {

struct FormatRow {
  StencilPrintFormat format;
  const char* name;
  double widthCm;
  double heightCm;
};

constexpr std::array<FormatRow, 6> kFormats{{
    {StencilPrintFormat::a4, "a4", 21, 29.7},
    {StencilPrintFormat::a3, "a3", 29.7, 42},
    {StencilPrintFormat::usLetter, "usLetter", 21.59, 27.94},
    {StencilPrintFormat::usLegal, "usLegal", 21.59, 35.56},
    {StencilPrintFormat::a3landscape, "a3landscape", 42, 29.7},
    {StencilPrintFormat::a2, "a2", 42, 59.4},
}};

const FormatRow& formatRowOf(StencilPrintFormat format) {
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [format](const FormatRow& r) { return r.format == format; });
}

}  // namespace

QString stencilPrintFormatName(StencilPrintFormat format) {
  return QString::fromLatin1(formatRowOf(format).name);
}

std::optional<StencilPrintFormat> stencilPrintFormatFromName(const QString& name) {
  for (const FormatRow& r : kFormats) {
    if (name == QLatin1String(r.name)) return r.format;
  }
  return std::nullopt;
}

double stencilPrintFormatWidthCm(StencilPrintFormat format) {
  return formatRowOf(format).widthCm;
}

double stencilPrintFormatHeightCm(StencilPrintFormat format) {
  return formatRowOf(format).heightCm;
}

std::vector<StencilPrintFormat> stencilFormatsForSize(double widthCm, double heightCm) {
  // The 0.05 cm margins keep a stencil cut exactly to a sheet on that sheet.
  std::vector<StencilPrintFormat> out{StencilPrintFormat::a4};
  if (widthCm > 21.05 || heightCm > 29.75) {
    out.push_back(StencilPrintFormat::a3);
    out.push_back(StencilPrintFormat::a3landscape);
  }
  if (widthCm > 29.75 || heightCm > 42.05) out.push_back(StencilPrintFormat::a2);
  return out;
}

}  // namespace orv::ui

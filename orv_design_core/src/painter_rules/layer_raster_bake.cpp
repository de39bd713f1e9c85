#include "orv_design_core/src/painter_rules/layer_raster_bake.h"

#include <QHash>
#include <algorithm>

namespace orv {
namespace {

constexpr std::uint64_t kMask29 = (std::uint64_t{1} << 29) - 1;

class Fold {
 public:
  explicit Fold(std::uint64_t start) : h_(start & kMask29) {}
  void add(std::uint64_t value) { h_ = (h_ * 31 + (value & kMask29)) & kMask29; }
  void add(double value) { add(static_cast<std::uint64_t>(qHash(value == 0 ? 0.0 : value))); }
  void add(const QString& value) { add(static_cast<std::uint64_t>(qHash(value))); }
  std::int32_t value() const { return static_cast<std::int32_t>(h_); }

 private:
  std::uint64_t h_;
};

}  // namespace

std::int32_t bakedTextsFingerprint(const std::vector<TextElementPtr>& texts, int count) {
  const int m = std::clamp(count, 0, static_cast<int>(texts.size()));
  Fold h(17 * 31 + static_cast<std::uint64_t>(m));
  for (int i = 0; i < m; ++i) {
    const TextElementPtr& t = texts[static_cast<std::size_t>(i)];
    if (!t) {
      h.add(std::uint64_t{0});
      continue;
    }
    h.add(t->text);
    h.add(t->position.x());
    h.add(t->position.y());
    h.add(t->fontSize);
    h.add(t->fontFamily);
    h.add(t->letterSpacing);
    h.add(static_cast<std::uint64_t>(t->textAlign));
    h.add(t->wrapWidth.value_or(-1.0));
    h.add(static_cast<std::uint64_t>(t->mode));
    h.add(t->circularRadius);
    h.add(t->rotation);
    h.add(static_cast<std::uint64_t>(t->color));
    h.add(t->lineHeight);
    h.add(t->outlineWidth);
    h.add(static_cast<std::uint64_t>(t->outlineColor));
    h.add(static_cast<std::uint64_t>(t->linePoints.size()));
    for (const QPointF& p : t->linePoints) {
      h.add(p.x());
      h.add(p.y());
    }
  }
  return h.value();
}

}  // namespace orv

#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simmetria_dal_vivo.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// Copies of the stroke mirrored about x = cx, then about y = cy for each extra copy asked.
std::function<std::vector<DrawStrokePtr>(const DrawStrokePtr&)> mirrorsAbout(double cx, double cy,
                                                                             int copies) {
  return [=](const DrawStrokePtr& stroke) {
    std::vector<DrawStrokePtr> out{stroke};
    for (int k = 0; k < copies; ++k) {
      auto copy = std::make_shared<DrawStroke>(*stroke);
      copy->points.clear();
      for (const StrokePoint& p : stroke->points) {
        const QPointF q = k == 0 ? QPointF(2 * cx - p.position().x(), p.position().y())
                                 : QPointF(p.position().x(), 2 * cy - p.position().y());
        copy->points.emplace_back(q);
      }
      out.push_back(copy);
    }
    return out;
  };
}

const auto twice = [](QPointF p) { return p * 2; };

TEST(SpecchiNativiDellaSimmetria, VerticalMirrorThroughTheCentre) {
  const std::vector<GpuAffine> one = specchiNativiDellaSimmetria({50, 30}, mirrorsAbout(50, 30, 1), twice);
  ASSERT_EQ(one.size(), 1u);
  // The centre's native x is 100.
  EXPECT_EQ(one[0], (GpuAffine{-1, 0, 0, 1, 200, 0}));
  const std::vector<GpuAffine> two = specchiNativiDellaSimmetria({50, 30}, mirrorsAbout(50, 30, 2), twice);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1], (GpuAffine{1, 0, 0, -1, 0, 120}));
}

TEST(SpecchiNativiDellaSimmetria, AnyDoubtGivesNoMirrors) {
  EXPECT_TRUE(specchiNativiDellaSimmetria({0, 0}, mirrorsAbout(0, 0, 0), twice).empty());
  const auto flat = [](QPointF p) { return QPointF(p.x() + p.y(), 0); };
  EXPECT_TRUE(specchiNativiDellaSimmetria({0, 0}, mirrorsAbout(0, 0, 1), flat).empty());
  const auto shortCopy = [](const DrawStrokePtr& stroke) {
    auto copy = std::make_shared<DrawStroke>(*stroke);
    copy->points.pop_back();
    return std::vector<DrawStrokePtr>{stroke, copy};
  };
  EXPECT_TRUE(specchiNativiDellaSimmetria({0, 0}, shortCopy, twice).empty());
}

TEST(DesignScreenSimmetriaDalVivo, WithoutMirrorsOrZoneTheStrokeOpensWithoutArguments) {
  testing::StrokeEditor e;
  auto messenger = std::make_shared<metal::testing::RecordingMessenger>();
  metal::MetalCanvasController controller(messenger);
  controller.initialize(64, 64);
  DesignScreenSimmetriaDalVivo(e.state)._metalIniziaTrattoConSpecchi(controller);
  const Json& arguments = messenger->last("beginStroke").arguments;
  EXPECT_EQ(arguments.size(), 1u) << arguments.dump();  // the canvas handle alone
  EXPECT_FALSE(e.state._metalLiveMirrors);
}

}  // namespace
}  // namespace orv::ui

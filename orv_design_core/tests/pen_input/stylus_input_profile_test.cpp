#include "orv_design_core/src/pen_input/stylus_input_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orv_design_core/src/pen_input/palm_rejection_policy.h"

namespace orv {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
using Device = PointerDeviceKind;
using Profile = StylusInputProfile;

TEST(StylusInputProfile, IndexAndLabels) {
  EXPECT_EQ(stylusInputProfileFromIndex(std::nullopt), Profile::microsoftSurface);
  EXPECT_EQ(stylusInputProfileFromIndex(-1), Profile::microsoftSurface);
  EXPECT_EQ(stylusInputProfileFromIndex(5), Profile::microsoftSurface);
  EXPECT_EQ(stylusInputProfileFromIndex(0), Profile::applePencil);
  EXPECT_EQ(stylusInputProfileFromIndex(4), Profile::generic);
  EXPECT_EQ(stylusInputProfileIndex(Profile::wacomLike), 3);
  EXPECT_EQ(stylusInputProfileLabelKey(Profile::samsungSPen), "design.stylus_profile_samsung");
  EXPECT_EQ(stylusInputProfileLabelKey(Profile::generic), "design.stylus_profile_generic");
}

TEST(StylusInputProfile, PressureRemapPerProfile) {
  struct Row {
    Profile profile;
    double exponent;
  };
  for (const Row& row :
       {Row{Profile::applePencil, 1.0}, Row{Profile::samsungSPen, 0.88}, Row{Profile::microsoftSurface, 0.9},
        Row{Profile::wacomLike, 1.06}, Row{Profile::generic, 0.86}}) {
    EXPECT_DOUBLE_EQ(remapStylusPressure(row.profile, 0.5), std::pow(0.5, row.exponent));
    EXPECT_DOUBLE_EQ(remapStylusPressure(row.profile, 1.7), 1.0);
    EXPECT_DOUBLE_EQ(remapStylusPressure(row.profile, -0.2), 0.0);
  }
}

TEST(StylusInputProfile, PressureWithoutDataAndDivisors) {
  EXPECT_DOUBLE_EQ(strokePressure01(Device::mouse, Profile::applePencil, 2, 1, 0), 0.45);
  EXPECT_DOUBLE_EQ(strokePressure01(Device::touch, Profile::generic, 2, 1, kNan), 0.45);
  EXPECT_NEAR(strokePressure01(Device::stylus, Profile::applePencil, 2, 1, 0), 1 - 0.55 * 0.55, 1e-12);
  EXPECT_NEAR(strokePressure01(Device::invertedStylus, Profile::applePencil, 2, 1, kInf), 0.6975, 1e-12);
  // A device maximum of 4096 divides by 2949.12; a maximum of 1 divides by 1.
  EXPECT_DOUBLE_EQ(strokePressure01(Device::mouse, Profile::applePencil, 2, 4096, 1474.56), 0.5);
  EXPECT_DOUBLE_EQ(strokePressure01(Device::mouse, Profile::applePencil, 2, 1, 0.5), 0.5);
  EXPECT_DOUBLE_EQ(strokePressure01(Device::mouse, Profile::applePencil, 2, kInf, 0.5), 0.5);
  EXPECT_DOUBLE_EQ(strokePressure01(Device::mouse, Profile::applePencil, 2, 1, 0.01), 0.05);
  EXPECT_DOUBLE_EQ(strokePressure01(Device::mouse, Profile::applePencil, 2, 1, 3.0), 1.0);
}

TEST(StylusInputProfile, CurveExponentBounds) {
  EXPECT_DOUBLE_EQ(_stylusCurve(Profile::applePencil, 0.3, 1), 0.3);
  EXPECT_DOUBLE_EQ(_stylusCurve(Profile::applePencil, 0.01, 1), 0.04);
  EXPECT_DOUBLE_EQ(_stylusCurve(Profile::applePencil, 0.3, 10), 1 - std::pow(0.7, 4));
  EXPECT_DOUBLE_EQ(_stylusCurve(Profile::applePencil, 0.3, 0.1), 1 - std::pow(0.7, 0.5));
  EXPECT_DOUBLE_EQ(_stylusCurve(Profile::applePencil, 0.3, kNan), 1 - 0.7 * 0.7);
  EXPECT_DOUBLE_EQ(strokePressure01(Device::stylus, Profile::samsungSPen, 1.5, 1, 0.4),
                   1 - std::pow(1 - std::pow(0.4, 0.88), 1.5));
}

TEST(StylusInputProfile, Tilt) {
  EXPECT_DOUBLE_EQ(strokeTilt01(Device::mouse, Profile::generic, 1, 0.6), 0.5);
  EXPECT_DOUBLE_EQ(strokeTilt01(Device::touch, Profile::generic, 1, 1.5), 1.0);
  EXPECT_DOUBLE_EQ(strokeTilt01(Device::stylus, Profile::applePencil, 1, 1.2), 1.0);
  EXPECT_DOUBLE_EQ(strokeTilt01(Device::stylus, Profile::wacomLike, 1, 1.2), 0.95);
  EXPECT_DOUBLE_EQ(strokeTilt01(Device::stylus, Profile::generic, 1, 0.6), 0.5 * 1.08);
  EXPECT_DOUBLE_EQ(strokeTilt01(Device::stylus, Profile::generic, 1, kNan), 0.0);
  EXPECT_DOUBLE_EQ(remapStylusTilt01(Profile::applePencil, 0.4, 3.0), 0.4 * 1.85);
  EXPECT_DOUBLE_EQ(remapStylusTilt01(Profile::applePencil, 0.4, 0.1), 0.4 * 0.35);
  EXPECT_DOUBLE_EQ(remapStylusTilt01(Profile::samsungSPen, 0.9, 1.85), 1.0);
}

TEST(StylusInputProfile, AzimuthAndMinDistance) {
  PointerEvent e;
  e.kind = Device::stylus;
  e.orientation = 1.25;
  EXPECT_DOUBLE_EQ(stylusAzimuthFromPointer(e), 1.25);
  e.orientation = kNan;
  EXPECT_DOUBLE_EQ(stylusAzimuthFromPointer(e), 0.0);
  e.kind = Device::touch;
  e.orientation = 1.25;
  EXPECT_DOUBLE_EQ(stylusAzimuthFromPointer(e), 0.0);

  EXPECT_DOUBLE_EQ(zoomAwareMinDistance(4, 2), 2.0);
  EXPECT_DOUBLE_EQ(zoomAwareMinDistance(4, kNan), 4.0);
  EXPECT_DOUBLE_EQ(zoomAwareMinDistance(4, 0.001), 4.0);
  EXPECT_DOUBLE_EQ(zoomAwareMinDistance(4, 0.01), 32.0);
  EXPECT_DOUBLE_EQ(zoomAwareMinDistance(0.1, 1), 0.2);
}

TEST(PalmRejectionPolicy, VerdictRules) {
  const PalmRejectionPolicy on{true, true};
  EXPECT_EQ(on.touchRadiusLimit, 26.0);
  EXPECT_EQ(on.retroactiveWindowUs, 150000);
  EXPECT_EQ(on.onDown(Device::touch, true, true, true, 80), PalmVerdict::ink);
  EXPECT_EQ((PalmRejectionPolicy{false, true}.onDown(Device::touch, false, true, true, 80)),
            PalmVerdict::ink);
  EXPECT_EQ(on.onDown(Device::mouse, false, true, true, 80), PalmVerdict::ink);
  EXPECT_EQ(on.onDown(Device::touch, false, false, false, 26.0), PalmVerdict::ink);
  EXPECT_EQ(on.onDown(Device::touch, false, false, false, 26.01), PalmVerdict::reject);
  EXPECT_EQ(on.onDown(Device::touch, false, false, false, kInf), PalmVerdict::ink);
  EXPECT_EQ(on.onDown(Device::touch, false, false, false, kNan), PalmVerdict::ink);
  EXPECT_EQ((PalmRejectionPolicy{true, false}.onDown(Device::touch, false, false, true, 10)),
            PalmVerdict::navigateOnly);
  EXPECT_EQ(on.onDown(Device::touch, false, true, false, 10), PalmVerdict::navigateOnly);
  EXPECT_EQ((PalmRejectionPolicy{true, false}.onDown(Device::touch, false, true, false, 10)),
            PalmVerdict::ink);
}

TEST(PalmRejectionPolicy, FromPreferences) {
  const PalmRejectionPolicy defaults = PalmRejectionPolicy::fromPreferences(std::nullopt, std::nullopt);
  EXPECT_TRUE(defaults.enabled);
  EXPECT_TRUE(defaults.pencilOnly);
  const PalmRejectionPolicy off = PalmRejectionPolicy::fromPreferences(false, false);
  EXPECT_FALSE(off.enabled);
  EXPECT_FALSE(off.pencilOnly);
  EXPECT_EQ(off.touchRadiusLimit, 26.0);
}

TEST(PalmRejectionPolicy, RetroactiveWindow) {
  const PalmRejectionPolicy on{true, true};
  EXPECT_TRUE(on.retroactiveCancel(1'000'000 + 150'000, 1'000'000));
  EXPECT_FALSE(on.retroactiveCancel(1'000'000 + 150'001, 1'000'000));
  EXPECT_TRUE(on.retroactiveCancel(1'000'000, 1'000'000));
  EXPECT_FALSE(on.retroactiveCancel(999'999, 1'000'000));
  EXPECT_FALSE((PalmRejectionPolicy{false, true}.retroactiveCancel(1'000'010, 1'000'000)));
}

TEST(PalmRejectionPolicy, FingerCounts) {
  EXPECT_EQ(countFingerPointers({1, 2, 3}, {2}), 2);
  EXPECT_EQ(navigationPointerCount({1, 2, 3}, {2}), 2);
  EXPECT_EQ(navigationPointerCount({1, 2, 3}, {9}), 3);
  EXPECT_EQ(countFingerPointers({}, {1}), 0);
}

}  // namespace
}  // namespace orv

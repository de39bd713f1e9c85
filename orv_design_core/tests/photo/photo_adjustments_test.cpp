#include "orv_design_core/src/photo/photo_adjustments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/src/json/json.h"

namespace orv {
namespace {

Json adjJson(const char* text) {
  return *parseJson(text);
}

PhotoFilters filtersOf(const char* fx) {
  return PhotoFilters::fromJson(adjJson(fx));
}

TEST(PhotoAdjustments, EmptyObjectIsTheIdentityAndWritesOnlyTheFixedKeys) {
  const PhotoAdjustments read = PhotoAdjustments::fromJson(adjJson("{}"));
  EXPECT_EQ(read, PhotoAdjustments::identity());
  EXPECT_TRUE(read.isIdentity());
  EXPECT_EQ(
      dumpJson(read.toJson()),
      R"({"p":{},"cm":[[0.0,0.0],[255.0,255.0]],"cr":[[0.0,0.0],[255.0,255.0]],"cg":[[0.0,0.0],)"
      R"([255.0,255.0]],"cb":[[0.0,0.0],[255.0,255.0]],"lv":{"ib":0.0,"iw":255.0,"g":1.0,"ob":0.0,"ow":255.0}})");
}

TEST(PhotoAdjustments, FilterValuesReadClampedAndTolerant) {
  struct Case {
    const char* fx;
    std::function<void(const PhotoFilters&)> check;
  };
  const Case cases[] = {
      {R"({"tg":[30,true,0.5]})", [](const PhotoFilters& f) { EXPECT_FALSE(f.colora); }},
      {R"({"tg":[30,1.0,0.5]})", [](const PhotoFilters& f) { EXPECT_TRUE(f.colora); }},
      {R"({"tg":[400,1,7]})",
       [](const PhotoFilters& f) {
         EXPECT_EQ(f.tonalita, 180);
         EXPECT_EQ(f.forzaColora, 1);
       }},
      {R"({"tg":[30,1]})", [](const PhotoFilters& f) { EXPECT_EQ(f.forzaColora, 0.3); }},
      {R"({"po":9.7})", [](const PhotoFilters& f) { EXPECT_EQ(f.posterizza, 8); }},
      {R"({"po":-3})", [](const PhotoFilters& f) { EXPECT_EQ(f.posterizza, 0); }},
      {R"({"po":1e300})", [](const PhotoFilters& f) { EXPECT_EQ(f.posterizza, 8); }},
      {R"({"po":-1e300})", [](const PhotoFilters& f) { EXPECT_EQ(f.posterizza, 0); }},
      {R"({"po":1})",
       [](const PhotoFilters& f) {
         EXPECT_EQ(f.posterizza, 1);
         EXPECT_FALSE(f.coloreOn());
       }},
      {R"({"cb":[[1,0,0],[0,1,0],[0,0,1]]})",
       [](const PhotoFilters& f) {
         EXPECT_FALSE(f.bilanciamentoOn());
         EXPECT_TRUE(f.mantieniLuminosita);
       }},
      {R"({"cb":[[1,0,0],[0,0,0],[0,0,0],"no"]})",
       [](const PhotoFilters& f) {
         EXPECT_EQ(f.ombre, (ToneBalance{1, 0, 0}));
         EXPECT_TRUE(f.mantieniLuminosita);
       }},
      {R"({"cb":[[1,0,0],[0,0,0],[0,0,0],false]})",
       [](const PhotoFilters& f) { EXPECT_FALSE(f.mantieniLuminosita); }},
      {R"({"hs":[[1,0,0],[1,0,0],[1,0,0],[1,0,0],[1,0,0],[1,0,0],[1,0,0]]})",
       [](const PhotoFilters& f) { EXPECT_FALSE(f.tinteOn()); }},
      {R"({"hs":[[2,-3,0.25],[0.5,2],0,0,0,0,0,0]})",
       [](const PhotoFilters& f) {
         EXPECT_EQ(f.tinte[0], (HueShift{1, -1, 0.25}));
         EXPECT_EQ(f.tinte[1], HueShift{});
       }},
      {R"({"us":[9,100,-5]})",
       [](const PhotoFilters& f) {
         EXPECT_EQ(f.nitidezza, 3);
         EXPECT_EQ(f.raggio, 20);
         EXPECT_EQ(f.sogliaNitidezza, 0);
       }},
      {R"({"us":[1,2]})", [](const PhotoFilters& f) { EXPECT_EQ(f.nitidezza, 0); }},
      {R"({"th":3,"nr":-1})",
       [](const PhotoFilters& f) {
         EXPECT_EQ(f.soglia, 1.0);
         EXPECT_EQ(f.rumore, 0);
       }},
      {R"({"nt":[0.5,0.5]})", [](const PhotoFilters& f) { EXPECT_FALSE(f.neutriOn()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fx);
    c.check(filtersOf(c.fx));
  }
}

TEST(PhotoAdjustments, OffFiltersAreNotWrittenAndTheirValuesAreLost) {
  PhotoFilters radiusOnly;
  radiusOnly.raggio = 5;
  EXPECT_TRUE(radiusOnly.isIdentity());
  PhotoAdjustments a;
  a.filters = radiusOnly;
  EXPECT_FALSE(a.toJson().contains("fx"));
  EXPECT_EQ(PhotoAdjustments::fromJson(a.toJson()).filters.raggio, 2);

  PhotoFilters strength;
  strength.forzaColora = 0.6;
  EXPECT_FALSE(strength.toJson().contains("tg"));
  EXPECT_EQ(PhotoFilters::fromJson(strength.toJson()).forzaColora, 0.3);

  PhotoFilters tiny;
  tiny.tinte[3] = HueShift{0.00005, 0, 0};
  EXPECT_FALSE(tiny.tinteOn());
  EXPECT_EQ(dumpJson(tiny.toJson()), "{}");
}

TEST(PhotoAdjustments, EveryFilterRoundTripsInItsKeyOrder) {
  PhotoFilters f;
  f.rumore = 0.4;
  f.nitidezza = 1.5;
  f.raggio = 3;
  f.sogliaNitidezza = 4;
  f = f.withTinta(HueRange::giallo, HueShift{0.5, -0.25, 0.125});
  f.medi = ToneBalance{0.1, 0.2, 0.3};
  f.mantieniLuminosita = false;
  f.posterizza = 4;
  f.soglia = 0.25;
  f.tonalita = -45;
  f.colora = true;
  f.forzaColora = 0.7;
  f.neutri = HueShift{0.5, 0, -0.5};
  const Json written = f.toJson();
  std::vector<std::string> keys;
  for (const auto& [k, v] : written.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"nr", "us", "hs", "cb", "po", "th", "tg", "nt"}));
  EXPECT_EQ(dumpJson(written["tg"]), "[-45.0,1,0.7]");
  EXPECT_TRUE(written["cb"][3].is_boolean());
  EXPECT_TRUE(written["po"].is_number_integer());
  EXPECT_EQ(PhotoFilters::fromJson(written), f);

  PhotoAdjustments a;
  a.params.brightness = 0.25;
  a.params.blackPoint = 0.5;
  a.mono = MonoMix{0.5, -0.25, 0.75};
  a.levels = ToneLevels{10, 240, 1.2, 5, 250};
  a.filters = f;
  a = a.withCurve(ToneChannel::green, {QPointF(0, 10), QPointF(128, 100), QPointF(255, 255)});
  EXPECT_EQ(dumpJson(a.params.toJson()), R"({"br":0.25,"bp":0.5})");
  EXPECT_EQ(PhotoAdjustments::fromJson(a.toJson()), a);
  EXPECT_EQ(PhotoAdjustments::fromJson(a.toJson()).green[1], QPointF(128, 100));
}

TEST(PhotoAdjustments, PartsReadFromMalformedJsonFallBackOneByOne) {
  const PhotoAdjustments a = PhotoAdjustments::fromJson(
      adjJson(R"({"p":{"br":"0.5","co":7},"cm":[[-20,300],[128,128]],"cr":[[10,10]],"lv":{"g":2,"ib":"x"},)"
              R"("bn":{"r":1},"fx":[]})"));
  EXPECT_EQ(a.params.brightness, 0);
  EXPECT_EQ(a.params.contrast, 7);  // stored unclamped; the engines clamp
  EXPECT_EQ(a.master, (ToneKnots{QPointF(0, 255), QPointF(128, 128), QPointF(255, 128)}));
  EXPECT_EQ(a.red, identityToneCurve());
  EXPECT_EQ(a.levels, (ToneLevels{0, 255, 2, 0, 255}));
  EXPECT_EQ(a.mono, (MonoMix{1, 0.59, 0.11}));
  EXPECT_EQ(a.filters, PhotoFilters{});
  EXPECT_EQ(knotsFromJson(adjJson("[[0,0],[1,50],[255,255]]")),
            (ToneKnots{QPointF(0, 50), QPointF(255, 255)}));
  EXPECT_EQ(knotsFromJson(adjJson("[[0,0],[1,50,3],\"x\",[255,255]]")), identityToneCurve());
}

TEST(PhotoAdjustments, EqualityIsExactAndEqualRecordsHashAlike) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  PhotoAdjustments zero;
  zero.params.warmth = 0.0;
  PhotoAdjustments negativeZero;
  negativeZero.params.warmth = -0.0;
  EXPECT_EQ(zero, negativeZero);
  EXPECT_EQ(hashOf(zero), hashOf(negativeZero));

  PhotoAdjustments withNan;
  withNan.filters.tonalita = nan;
  EXPECT_NE(withNan, withNan);

  // A knot moved by far less than QPointF's fuzzy tolerance still makes another record.
  PhotoAdjustments moved = PhotoAdjustments::identity().withCurve(
      ToneChannel::master, {QPointF(0, 0), QPointF(128, 128.0000000000001), QPointF(255, 255)});
  PhotoAdjustments exact = PhotoAdjustments::identity().withCurve(
      ToneChannel::master, {QPointF(0, 0), QPointF(128, 128), QPointF(255, 255)});
  EXPECT_NE(moved, exact);
  EXPECT_EQ(exact, PhotoAdjustments::fromJson(exact.toJson()));
  EXPECT_EQ(hashOf(exact), hashOf(PhotoAdjustments::fromJson(exact.toJson())));

  PhotoAdjustments mix;
  mix.mono = MonoMix{};
  EXPECT_NE(mix, PhotoAdjustments::identity());
}

TEST(PhotoAdjustments, IdentityTestsUseTheirOwnThresholds) {
  PhotoAdjustments a;
  a.filters.rumore = 0.001;
  a.filters.nitidezza = 0.001;
  a.filters.tonalita = 0.01;
  a.master = {QPointF(0, 0.005), QPointF(255, 254.995)};
  EXPECT_TRUE(a.isIdentity());
  a.levels.gamma = 1.0000001;
  EXPECT_FALSE(a.lutIsIdentity());

  PhotoAdjustments sharp;
  sharp.filters.nitidezza = 1;
  sharp.filters.raggio = 0.8;
  EXPECT_EQ(sharp.scaledFor(0.5).filters.raggio, 0.5);
  EXPECT_EQ(sharp.scaledFor(0.25).params, sharp.params);
  EXPECT_EQ(sharp.scaledFor(1), sharp);
  PhotoAdjustments blurOnly;
  blurOnly.filters.raggio = 10;
  EXPECT_EQ(blurOnly.scaledFor(0.1).filters.raggio, 10);
}

}  // namespace
}  // namespace orv

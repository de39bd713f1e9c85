#include "orv_design_core/src/pen_input/campioni_dal_vivo.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <numbers>

#include "orv_design_core/src/painter_rules/ridisegno_come_dal_vivo.h"
#include "orv_design_core/src/pen_input/campioni_dal_vivo_json.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

// Three samples along x from (10, 20) to (30, 20), azimuth 0.25.
CampioniDalVivo tratto() {
  CampioniDalVivo v;
  for (int i = 0; i < 3; ++i)
    v.campioni.insert(v.campioni.end(), {10.0 + 10 * i, 20, 0.5, 0.1, 0.25, 0.01 * i});
  v.riferimenti = {QPointF(10, 20), QPointF(20, 20), QPointF(30, 20)};
  return v;
}

// The stored points under a map.
template <typename F>
std::vector<QPointF> presenti(F map) {
  const CampioniDalVivo v = tratto();
  return {map(v.riferimenti[0]), map(v.riferimenti[1]), map(v.riferimenti[2])};
}

TEST(CampioniDalVivo, JsonRoundTripAndRefusals) {
  const CampioniDalVivo v = tratto();
  const Json j = campioniDalVivoToJson(v);
  EXPECT_EQ(j["v"], 1);
  EXPECT_EQ(j["r"], Json::array({10.0, 20.0, 20.0, 20.0, 30.0, 20.0}));
  const std::optional<CampioniDalVivo> back = campioniDalVivoFromJson(j);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->campioni.size(), 18u);
  for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(back->campioni[i], double(float(v.campioni[i]))) << i;
  EXPECT_EQ(back->riferimenti, v.riferimenti);

  auto withBytes = [&](int n) {
    Json bad = j;
    bad["c"] = QByteArray(n, '\1').toBase64().toStdString();
    return bad;
  };
  EXPECT_EQ(campioniDalVivoFromJson(withBytes(48))->campioni.size(), 12u);
  for (int n : {0, 23, 25}) EXPECT_FALSE(campioniDalVivoFromJson(withBytes(n))) << n;
  Json five = j;
  five["r"] = Json::array({1, 2, 3, 4, 5});
  Json text = j;
  text["r"][3] = "x";
  Json badBase64 = j;
  badBase64["c"] = "@@@";
  Json version = j;
  version["v"] = 2;
  for (const Json& bad : {five, text, badBase64, version, Json(3)})
    EXPECT_FALSE(campioniDalVivoFromJson(bad));
}

TEST(CampioniDalVivo, APureMoveIsTheOffset) {
  const CampioniDalVivo v = tratto();
  EXPECT_EQ(*v.soloSpostatoDi(presenti([](QPointF p) { return p + QPointF(10, 5); })), QPointF(10, 5));
  const auto small = v.soloSpostatoDi(presenti([](QPointF p) { return p + QPointF(0.0005, 0); }));
  ASSERT_TRUE(small);
  EXPECT_NEAR(small->x(), 0.0005, 1e-12);
  EXPECT_FALSE(v.soloSpostatoDi(presenti([](QPointF p) { return p + QPointF(1e-7, 0); })));
  EXPECT_FALSE(
      v.soloSpostatoDi(presenti([](QPointF p) { return QPointF(10 - (p.y() - 20), 20 + (p.x() - 10)); })));
  EXPECT_FALSE(v.soloSpostatoDi({QPointF(1, 1)}));
}

TEST(CampioniDalVivo, RePosingByMoveTurnAndScale) {
  const CampioniDalVivo v = tratto();
  struct Case {
    const char* name;
    std::function<QPointF(QPointF)> map;
    double turn;
  };
  const QPointF o(10, 20);
  for (const Case& c : std::vector<Case>{
           {"move", [](QPointF p) { return p + QPointF(10, 5); }, 0},
           {"turn", [o](QPointF p) { return o + QPointF(-(p - o).y(), (p - o).x()); }, std::numbers::pi / 2},
           {"scale", [o](QPointF p) { return o + 2 * (p - o); }, 0},
       }) {
    const auto out = v.allaPosaDi(presenti(c.map));
    ASSERT_TRUE(out) << c.name;
    for (std::size_t i = 0; i < 18; i += 6) {
      const QPointF want = c.map(QPointF(v.campioni[i], v.campioni[i + 1]));
      EXPECT_NEAR((*out)[i], want.x(), 1e-9) << c.name;
      EXPECT_NEAR((*out)[i + 1], want.y(), 1e-9) << c.name;
      EXPECT_NEAR((*out)[i + 4], 0.25 + c.turn, 1e-9) << c.name;
      EXPECT_EQ((*out)[i + 2], 0.5);
      EXPECT_EQ((*out)[i + 5], v.campioni[i + 5]);
    }
  }
  // Unmoved: the stored samples themselves, even outside a bound.
  EXPECT_EQ(*v.allaPosaDi(presenti([](QPointF p) { return p; }), QSizeF(1, 1)), v.campioni);
}

TEST(CampioniDalVivo, ReshapedOrOutOfBoundStrokesGiveNone) {
  const CampioniDalVivo v = tratto();
  std::vector<QPointF> edited = presenti([](QPointF p) { return p + QPointF(3, 0); });
  edited[1] += QPointF(0, 1);
  EXPECT_FALSE(v.allaPosaDi(edited));
  // Moved so that the first sample lands at x = -0.5; then exactly on the bound's width.
  EXPECT_FALSE(v.allaPosaDi(presenti([](QPointF p) { return p + QPointF(-10.5, 0); }), QSizeF(100, 100)));
  EXPECT_TRUE(v.allaPosaDi(presenti([](QPointF p) { return p + QPointF(70, 0); }), QSizeF(100, 100)));

  CampioniDalVivo dot = tratto();
  dot.riferimenti = {QPointF(10, 20), QPointF(10, 20), QPointF(10.0005, 20)};
  EXPECT_FALSE(dot.allaPosaDi({QPointF(0, 0), QPointF(1, 0), QPointF(2, 0)}));
  const auto moved = dot.allaPosaDi({QPointF(15, 20), QPointF(15, 20), QPointF(15.0005, 20)});
  ASSERT_TRUE(moved);
  EXPECT_NEAR((*moved)[0], 15, 1e-9);
}

TEST(CampioniDalVivo, ReferencePointsAndTheStrokeHelpers) {
  EXPECT_FALSE(puntiDiRiferimento({}));
  EXPECT_EQ(*puntiDiRiferimento({QPointF(1, 0), QPointF(2, 0), QPointF(3, 0), QPointF(4, 0)}),
            (std::vector<QPointF>{QPointF(1, 0), QPointF(3, 0), QPointF(4, 0)}));
  DrawStroke stroke;
  EXPECT_FALSE(colpiPerIlRidisegno(stroke, presenti([](QPointF p) { return p; })));
  EXPECT_FALSE(primoColpoDelVivo(stroke));
  stroke.vivo = std::make_shared<const CampioniDalVivo>(tratto());
  EXPECT_FALSE(colpiPerIlRidisegno(stroke, std::nullopt));
  EXPECT_EQ(colpiPerIlRidisegno(stroke, presenti([](QPointF p) { return p; }))->size(), 18u);
  EXPECT_EQ(*primoColpoDelVivo(stroke), QPointF(10, 20));
}

}  // namespace
}  // namespace orv

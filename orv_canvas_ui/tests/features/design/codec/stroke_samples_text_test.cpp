#include "orv_canvas_ui/src/features/design/codec/stroke_samples_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;

struct TextCase {
  const char* what;
  std::vector<StrokePoint> points;
};

// The text written straight matches the text the JSON writer makes of the tree, number
// for number: whole values keep ".0", tiny and huge ones their exponent, -0 its sign.
TEST(StrokeSamplesText, SameBytesAsTheJsonWriter) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double huge = std::numeric_limits<double>::max();
  const std::vector<TextCase> cases = {
      {"no samples", {}},
      {"whole and plain numbers",
       {StrokePoint(QPointF(1, 2), 1, 0, 0), StrokePoint(QPointF(-3, 4000), 0.5, 0.1, 0.2)}},
      {"shortest round trips", {StrokePoint(QPointF(0.1 + 0.2, 1.0 / 3), 0.7, 1e-7, 123456789.123456789)}},
      {"exponents",
       {StrokePoint(QPointF(1e21, 1e-5), 1e15, 1e16, 0.0001),
        StrokePoint(QPointF(tiny, huge), -1e-300, 5e22, 2.5e-5)}},
      {"negative zero", {StrokePoint(QPointF(-0.0, 0.0), -0.0, 0, 0)}},
      {"replay values",
       {StrokePoint(QPointF(5.25, 6.5), 0.4, 0.3, 1.5, 0.35, 0.25), StrokePoint(QPointF(7, 8), 1, 0, 0)}},
  };
  for (const TextCase& c : cases) {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->points = c.points;
    stroke->brushId = QStringLiteral("stamp.\"inker\" \u00e8 \U0001F58C");
    stroke->etichettaMisura = QStringLiteral("3 cm\n");
    stroke->aghi = 7;
    stroke->pelle = 0.5;
    stroke->wetMix = 0.25;
    stroke->seed = -9;
    EXPECT_EQ(Codec::_encodeStrokeText(*stroke), dumpJson(Codec::_encodeStroke(*stroke))) << c.what;
  }
}

// Binary fractions of up to 22 places, with 1 to 17 significant digits, both signs, at
// the edges of the short-decimal road (0.001, 10^15, 15 digits) and past them: the same
// text as the JSON writer's number by number.
TEST(StrokeSamplesText, BinaryFractionsOfEveryLengthMatchTheJsonWriter) {
  std::mt19937_64 random(7);
  std::vector<double> values = {0.001,
                                0.0009765625,
                                0.00098,
                                999999999999999.0,
                                1e15,
                                1e15 + 2,
                                0.000999999,
                                123456789012345.5,
                                12345678901234.25,
                                0.5,
                                1,
                                3};
  for (int places = 0; places <= 22; ++places) {
    for (int bits = 1; bits <= 56; bits += 5) {
      for (int n = 0; n < 12; ++n) {
        const std::uint64_t mantissa = (random() >> (64 - bits)) | 1;
        values.push_back(std::ldexp(double(mantissa), -places));
      }
    }
  }
  std::vector<StrokePoint> points;
  Json tree = Json::array();
  for (const double v : values) {
    for (const double signed_ : {v, -v}) {
      points.emplace_back(QPointF(signed_, v), 1, 0, 0);
      tree.push_back(Json::array({signed_, v, 1.0, 0.0, 0.0}));
    }
  }
  std::string out;
  appendStrokeSamplesText(out, points);
  EXPECT_EQ(out, dumpJson(tree));
}

TEST(StrokeSamplesText, NonFiniteNumbersRefuseToEncodeLikeTheJsonWriter) {
  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    std::string out;
    EXPECT_THROW(appendStrokeSamplesText(out, {StrokePoint(QPointF(1, bad), 1, 0, 0)}), JsonEncodeError);
    DrawStroke stroke;
    stroke.points = {StrokePoint(QPointF(1, 1), 1, 0, 0, bad, 0)};
    EXPECT_THROW(Codec::_encodeStrokeText(stroke), JsonEncodeError);
    EXPECT_THROW(dumpJson(Codec::_encodeStroke(stroke)), JsonEncodeError);
  }
}

}  // namespace
}  // namespace orv::ui

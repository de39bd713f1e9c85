// Stroke arrays read straight from a project text give the strokes the JSON tree gives.
#include "orv_canvas_ui/src/features/design/codec/tratti_letti_dal_testo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"
#include "platform/testing/log_capture.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;

// A document of the older form: one layer list at the top, which the slow road reads
// through decodeLayers.
std::string documentWith(const std::string& strokes, const std::string& mask = "[]") {
  return R"({"v":3, "layers" : [ {"id":"a","strokes":)" + strokes + R"(,"maschera":{"tratti":)" + mask +
         R"(}} ,{"id":"b","strokes":[]}]})";
}

// The layers as text; a stroke without a stored seed gets one from the clock, so those
// are set to one value when the text stores none.
std::string layersText(const std::vector<DesignLayerPtr>& layers, bool seedsStored) {
  for (const DesignLayerPtr& layer : layers) {
    for (const DrawStrokePtr& s : layer->strokes) s->seed = seedsStored ? s->seed.valore() : 0;
    if (layer->maschera) {
      for (const DrawStrokePtr& s : layer->maschera->tratti) s->seed = seedsStored ? s->seed.valore() : 0;
    }
  }
  return dumpJson(Codec::encodeLayers(layers));
}

bool storesSeeds(const std::string& text) {
  return text.find("\"seed\"") != std::string::npos;
}

std::optional<std::string> readStraight(const std::string& text) {
  testing::LogCapture quiet;
  const std::optional<OrvCanvasProjectLoad> read = Codec::decodeDocument(text);
  if (!read) return std::nullopt;
  return layersText(read->sheets[0]->layers->items(), storesSeeds(text));
}

std::optional<std::string> readThroughTheTree(const std::string& text) {
  const std::optional<Json> root = parseJson(text);
  if (!root) return std::nullopt;
  try {
    return layersText(Codec::decodeLayers((*root)["layers"]), storesSeeds(text));
  } catch (const ProjectDecodeError&) {
    return std::nullopt;
  }
}

TEST(TrattiLettiDalTesto, ReadTheSameStrokesAsTheJsonTree) {
  struct Case {
    const char* name;
    std::string strokes;
    std::string mask = "[]";
    bool readable = true;
  };
  const std::vector<Case> cases = {
      {"plain", R"([{"points":[[1.5,2,0.5,0.1,0.2]],"color":"#ff102030","width":2.0,"seed":5}])"},
      {"replay values", R"([{"points":[[1,2,0.5,0.1,0.2,0.7,0.3],[3,4,1,0,0,0.25,0.5]]}])"},
      {"six and eight values", R"([{"points":[[1,2,3,4,5,6],[1,2,3,4,5,6,7,8]]}])"},
      {"short entries", R"([{"points":[[1],[],[1,2],[1,2,0.5],[1,2,0.5,0.25]]}])"},
      {"number forms", R"([{"points":[[-0,0.0,-0.0,1e2,-1.5E-3,12345678901234567890,4.9e-300]]}])"},
      {"decimals at the edge of exact reading",
       R"([{"points":[[0.1,0.3,0.62,1.2,200.5],[-7.25,3.14159,9007199254740992,9007199254740993,0.5],)"
       R"([1234567.8901234567,4503599627370497.5,0.0000000000000000000001,0.00000000000000000000012,1],)"
       R"([123456789012345678,-0.000001,1.7976931348623157,2.2250738585072014,0.99999999999999994]]}])"},
      {"digits past nineteen",
       R"([{"points":[[0.1234567890123456789,1234567890.123456789,12345678901.234567891,)"
       R"(0.0000000000000000000001234,-9007199254740993.5]]}])"},
      {"digit runs of every length",
       R"([{"points":[[1,12,123,1234,12345,123456,1234567,12345678,123456789,1234567890,12345678901,123456789012,1234567890123,12345678901234,123456789012345,1234567890123456,12345678901234567,123456789012345678,1234567890123456789],[0.1,0.12,0.123,0.1234,0.12345,0.123456,0.1234567,0.12345678,0.123456789,0.1234567890,0.12345678901,0.123456789012,0.1234567890123,0.12345678901234,0.123456789012345,0.1234567890123456,0.12345678901234567,0.123456789012345678,0.1234567890123456789],[9.012345678,98.01234567,987.0123456,9876.012345,98765.01234,987654.0123,9876543.012,98765432.01,987654321.0]]}])"},
      {"a bare minus", R"([{"points":[[-,2]]}])", "[]", false},
      {"a point without digits after it", R"([{"points":[[1.,2]]}])", "[]", false},
      {"a point without digits before it", R"([{"points":[[.5,2]]}])", "[]", false},
      {"an exponent without digits", R"([{"points":[[1e,2]]}])", "[]", false},
      {"a number cut by the end of the samples", R"([{"points":[[1,2)", "[]", false},
      {"white space", "[ \n{ \"points\" : [ [ 1 , 2 ] ,\t[3,4]\r\n] , \"seed\" : 3 } \n]"},
      {"a text in an unread place", R"([{"points":[[1,2,3,4,5,"x"]]}])"},
      {"entries that are not lists", R"([{"points":[[1,2],5,{"a":1},[3,4]]}])"},
      {"no points", R"([{"seed":4},{"points":null,"seed":5}])"},
      {"points twice", R"([{"points":[[1,2]],"points":[[3,4]]}])"},
      {"points under an escaped key", R"([{"points":[[1,2]],"p\u006fints":[[5,6]]}])"},
      {"entries that are not strokes", R"([1,"x",null,[2],{"points":[[1,2]]}])"},
      {"brackets in a text", R"([{"points":[[1,2]],"etichettaMisura":"a]\"}[\\","brushId":"b"}])"},
      {"live samples and zone",
       R"([{"points":[[1,2]],"vivo":{"campioni":[1,2,3,4,5,6],"riferimenti":[[0,0],[1,1],[2,2]]},"dentroLaLinea":true}])"},
      {"mask strokes", "[]", R"([{"points":[[7,8,0.5]]},{"points":[]}])"},
      {"a sample item of the wrong kind", R"([{"points":[[1,true]]}])", "[]", false},
      {"points not a list", R"([{"points":{"x":1}}])", "[]", false},
      {"a number out of range", R"([{"points":[[1e400,2]]}])", "[]", false},
      {"a colour of the wrong kind", R"([{"points":[[1,2]],"color":5}])", "[]", false},
      {"a missing comma", R"([{"points":[[1,2]]} {"points":[]}])", "[]", false},
      {"a leading zero", R"([{"points":[[01,2]]}])", "[]", false},
      {"a stray sign", R"([{"points":[[+1,2]]}])", "[]", false},
      {"an open array", R"([{"points":[[1,2]})", "[]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = documentWith(c.strokes, c.mask);
    const std::optional<std::string> straight = readStraight(text);
    EXPECT_EQ(straight, readThroughTheTree(text));
    EXPECT_EQ(straight.has_value(), c.readable);
  }
}

// The walk finds where each layer's stroke array ends a block of characters at a time: a
// text holding brackets, escaped quotes and backslashes, moved to every place in a block,
// still ends the array where the JSON reader ends it; and a text cut anywhere is refused
// as the JSON reader refuses it.
TEST(TrattiLettiDalTesto, ArraysEndWhereTheJsonReaderEndsThemAndACutTextIsRefused) {
  const auto strokesAt = [](int shift) {
    std::string points;
    for (int p = 0; p < 12; ++p)
      points += (p ? "," : "") + ("[" + std::to_string(p) + ".25,7.5,0.5,0.1,0.2]");
    const std::string pad(size_t(shift), ' ');
    return R"([{"points":[)" + points + "]," + pad + R"("etichettaMisura":"]]}}\"[{\\",)" + pad +
           R"("brushId":"x]","seed":1},{"points":[)" + points +
           R"(],"seed":2}, [[[]]], {"points":[[1,2]],"seed":9}])";
  };
  // White space after an array, where no quote stops a block.
  const std::string after(20, ' ');
  for (int shift = 0; shift < 34; ++shift) {
    SCOPED_TRACE(shift);
    const std::string text = documentWith(strokesAt(shift) + after, strokesAt(33 - shift) + after);
    // Read straight, not by the whole-text road a wrong end would send it to.
    ASSERT_TRUE(TrattiLettiDalTesto::leggi(text));
    const std::optional<std::string> straight = readStraight(text);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight, readThroughTheTree(text));
  }
  const std::string whole = documentWith(strokesAt(5), strokesAt(9));
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    const std::string text = whole.substr(0, cut);
    ASSERT_FALSE(readStraight(text)) << cut;
  }
}

// Samples as the studio writes them, the shortest text of each double, over many
// magnitudes: each reads back as the very double the JSON reader gives.
TEST(TrattiLettiDalTesto, PrintedDoublesOfEveryMagnitudeReadBackTheSame) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> magnitude(-30, 20);
  Json points = Json::array();
  for (int i = 0; i < 2000; ++i) {
    Json sample = Json::array();
    for (int k = 0; k < 5; ++k) sample.push_back(unit(random) * std::pow(10.0, magnitude(random)));
    points.push_back(std::move(sample));
  }
  const std::string text = documentWith(dumpJson(Json::array({Json{{"points", points}}})));
  const std::optional<std::string> straight = readStraight(text);
  ASSERT_TRUE(straight);
  EXPECT_EQ(straight, readThroughTheTree(text));
}

// A project large enough that its layers' arrays are read side by side: the same strokes
// as the tree, each array in its own layer; one bad sample in the last layer refuses the
// whole text, as it does when the arrays are read one after another.
TEST(TrattiLettiDalTesto, ALargeProjectReadSideBySideGivesTheTreesStrokes) {
  const auto layersWith = [](const std::string& lastSample) {
    std::string layers;
    for (int l = 0; l < 6; ++l) {
      std::string strokes;
      for (int s = 0; s < 100; ++s) {
        std::string points;
        for (int p = 0; p < 300; ++p)
          points += (p ? "," : "") + ("[" + std::to_string(l * 1000 + s) + "." + std::to_string(p % 4 * 25) +
                                      ",7.5,0.5,0.1,0.2]");
        if (l == 5 && s == 99) points += "," + lastSample;
        strokes += (s ? "," : "") + (R"({"points":[)" + points + R"(],"seed":)" + std::to_string(s) + "}");
      }
      layers += (l ? "," : "") + (R"({"id":"l)" + std::to_string(l) + R"(","strokes":[)" + strokes + "]}");
    }
    return R"({"v":3,"layers":[)" + layers + "]}";
  };
  const std::string good = layersWith("[1,2]");
  ASSERT_GT(good.size(), size_t(4) << 20);
  const std::optional<TrattiLettiDalTesto> read = TrattiLettiDalTesto::leggi(good);
  ASSERT_TRUE(read);
  const std::optional<Json> rest = parseJson(read->resto());
  ASSERT_TRUE(rest);
  const std::vector<DrawStrokePtr>* last = read->arrayOf((*rest)["layers"][5]["strokes"]);
  ASSERT_TRUE(last && last->size() == 100u);
  EXPECT_EQ(last->back()->points[0].position(), QPointF(5099, 7.5));
  EXPECT_EQ(readStraight(good), readThroughTheTree(good));
  EXPECT_FALSE(TrattiLettiDalTesto::leggi(layersWith("[1,true]")));
}

TEST(TrattiLettiDalTesto, OnlyLayerListsAreTakenOutOfTheText) {
  const std::string text =
      R"({"v":3,"sheets":[{"id":"s","layers":[{"id":"a","strokes":[{"points":[[1,2]]}]}]}],)"
      R"("mannequinWorkshop":{"layers":[{"id":"m","strokes":[{"points":[[3,4]]}]}]},)"
      R"("strokes":[{"points":[[5,6]]}]})";
  const std::optional<TrattiLettiDalTesto> read = TrattiLettiDalTesto::leggi(text);
  ASSERT_TRUE(read);
  const std::optional<Json> rest = parseJson(read->resto());
  ASSERT_TRUE(rest);
  EXPECT_EQ((*rest)["mannequinWorkshop"], (*parseJson(text))["mannequinWorkshop"]);
  EXPECT_EQ((*rest)["strokes"], (*parseJson(text))["strokes"]);
  const std::vector<DrawStrokePtr>* strokes = read->arrayOf((*rest)["sheets"][0]["layers"][0]["strokes"]);
  ASSERT_TRUE(strokes);
  ASSERT_EQ(strokes->size(), 1u);
  EXPECT_EQ((*strokes)[0]->points[0].position(), QPointF(1, 2));
  // A placeholder written by hand is not one of this read's.
  EXPECT_FALSE(read->arrayOf(Json("\u0001tratti letti:1:0")));

  const std::optional<OrvCanvasProjectLoad> load = Codec::decodeDocument(text);
  ASSERT_TRUE(load && load->mannequinWorkshop);
  EXPECT_EQ(Json(load->mannequinWorkshop->layers), (*parseJson(text))["mannequinWorkshop"]["layers"]);
  EXPECT_EQ(load->sheets[0]->layers->items()[0]->strokes[0]->points[0].position(), QPointF(1, 2));
}

}  // namespace
}  // namespace orv::ui

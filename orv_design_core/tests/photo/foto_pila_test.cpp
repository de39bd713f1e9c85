#include "orv_design_core/src/photo/foto_pila.h"

#include <gtest/gtest.h>

#include "platform/src/json.h"

namespace orv {
namespace {

Json parse(const char* text) {
  return *parseJson(text);
}

TEST(FotoPilaJson, WritesStepsInOrderWithOptionalKeys) {
  FotoRegolazione plain;
  plain.adjustments = parse(R"({"exposure":0.5})");
  FotoRegolazione zoned;
  zoned.zona = parse(R"({"tr":[],"mb":0.02})");
  zoned.attiva = false;
  EXPECT_EQ(dumpJson(FotoPila::toJson({plain, zoned})),
            R"([{"a":{"exposure":0.5}},{"a":{},"z":{"tr":[],"mb":0.02},"off":true}])");
  EXPECT_EQ(dumpJson(FotoPila::toJson({})), "[]");
}

TEST(FotoPilaJson, ReadingDropsWhatIsNotAStep) {
  EXPECT_TRUE(FotoPila::fromJson(parse(R"({"a":{}})")).empty());
  EXPECT_TRUE(FotoPila::fromJson(Json()).empty());
  const std::vector<FotoRegolazione> read = FotoPila::fromJson(
      parse(R"([{"a":{"k":1}},{"a":[]},3,{},{"a":{},"z":[1],"off":1},{"a":{},"z":{"tr":[]},"off":true}])"));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].adjustments, parse(R"({"k":1})"));
  EXPECT_TRUE(read[0].attiva);
  EXPECT_FALSE(read[1].zona);
  EXPECT_TRUE(read[1].attiva);  // only the boolean true switches a step off
  EXPECT_EQ(read[2].zona, parse(R"({"tr":[]})"));
  EXPECT_FALSE(read[2].attiva);
  EXPECT_EQ(FotoPila::fromJson(FotoPila::toJson(read)), read);
}

}  // namespace
}  // namespace orv

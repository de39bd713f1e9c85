#include "orv_canvas_ui/src/features/portfolio/stores/progetto_vuoto.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(ProgettoVuoto, OnlyAReadableProjectWithNothingMadeByHandIsEmpty) {
  struct Case {
    std::optional<const char*> text;
    bool empty;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {"", false},
      {"   \n", false},
      {"not json", false},
      {"[]", false},
      {"{}", true},
      {R"({"sheets":[{"layers":[{"strokes":[]}]}]})", true},
      {R"({"sheets":[{"layers":[{"strokes":[{"points":[]}]}]}]})", false},
      {R"({"sheets":[{"name":"A","opacity":1,"layers":[{"visible":true}]}]})", true},
      {R"({"stencilWorkshop":{}})", false},
      {R"({"stencilWorkshop":null})", true},
      {R"({"scanPhotoBase64":""})", true},
      {R"({"scanPhotoBase64":"iVBOR"})", false},
      {R"({"clientReferences":[{"url":" https://a/x.png"},{"url":"http://b"}]})", true},
      {R"({"clientReferences":[{"url":"https://a"},{"note":"by hand"}]})", false},
      {R"({"clientReferences":["plain"]})", false},
      // References never count through what they hold.
      {R"({"clientReferences":[{"url":"https://a","strokes":[1]}]})", true},
      {R"({"mannequinWorkshop":{"layers":[{},{}]}})", false},
      {R"({"mannequinWorkshop":{"layers":[{}]}})", true},
      {R"({"mannequinWorkshop":{"layers":[{"images":[{}]}]}})", false},
      // The mannequin section's session: its skin strokes count, its body and numbers not.
      {R"({"mannequinWorkshop":{"overlaySession":{"rigUvStrokes":[{}]}}})", false},
      {R"({"mannequinWorkshop":{"overlaySession":{"rigLayers":[{}],"rigCorpo":"female","rigDrawDepth":0.2}}})",
       true},
      {R"({"sheets":[{"placements":[{}]}]})", false},
      {R"({"pendingJobs":{"x":{"aiResults":[1]}}})", false},
  };
  for (const Case& c : cases) {
    const std::optional<QByteArray> text = c.text ? std::optional<QByteArray>(*c.text) : std::nullopt;
    EXPECT_EQ(progettoVuoto(text), c.empty) << (c.text ? *c.text : "none");
  }
}

}  // namespace
}  // namespace orv::ui

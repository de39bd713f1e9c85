#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;
using testing::strokeThrough;

DesignLayerPtr layerNamed(const QString& name) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = name;
  return layer;
}

ImageElementPtr imageOf(QColor color, QPointF at) {
  auto image = std::make_shared<ImageElement>();
  QImage pixels(4, 4, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(color);
  image->image = pixels;
  image->position = at;
  image->size = QSizeF(4, 4);
  return image;
}

struct StructEditor : StrokeEditor {
  orv::testing::TempDir bundle;
  DesignScreenStructuralCommit commit{state};
  std::vector<DesignLayerPtr> layers;

  StructEditor() {
    state._bundleFolder = bundle.path();
    layers = {layerNamed("A"), layerNamed("B"), layerNamed("C")};
  }
  std::vector<DesignLayerPtr> snap() const { return DesignScreenStructuralCommit::_structSnapshot(layers); }
};

TEST(DesignScreenStructuralCommit, DiffTable) {
  StructEditor e;
  const std::vector<DesignLayerPtr> before = e.snap();
  EXPECT_EQ(e.commit._structuralCommandFor(e.snap(), before, 1, 1, std::nullopt, std::nullopt), nullptr);

  const CanvasCommandPtr active = e.commit._structuralCommandFor(e.snap(), before, 1, 2);
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->t(), "doc.active");

  // B removed, C moved under A.
  e.layers = {e.layers[2], e.layers[0]};
  const CanvasCommandPtr list = e.commit._structuralCommandFor(e.snap(), before);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->t(), "layer.list");
  const Json& ops = list->p().at("ops");
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].at("op"), "remove");
  EXPECT_EQ(ops[0].at("layer").at("name"), "B");
  EXPECT_EQ(ops[1].at("op"), "move");

  // Only the group fields change: a header change alone.
  StructEditor g;
  const std::vector<DesignLayerPtr> ungrouped = g.snap();
  g.layers[0]->groupId = QStringLiteral("g1");
  g.layers[0]->opacitaGruppo = 0.5;
  const CanvasCommandPtr props = g.commit._structuralCommandFor(g.snap(), ungrouped);
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->t(), "layer.props");
}

TEST(DesignScreenStructuralCommit, StrokesCountByObjectTextsById) {
  StructEditor e;
  const DrawStrokePtr stroke = strokeThrough({{0, 0}, {5, 5}});
  e.layers[0]->strokes.push_back(stroke);
  auto text = std::make_shared<TextElement>();
  e.layers[0]->texts.push_back(text);
  const std::vector<DesignLayerPtr> before = e.snap();
  text->text = QStringLiteral("edited in place");
  EXPECT_EQ(e.commit._structuralCommandFor(e.snap(), before), nullptr);
  e.layers[0]->strokes[0] = std::make_shared<DrawStroke>(*stroke);
  const CanvasCommandPtr content = e.commit._structuralCommandFor(e.snap(), before);
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->t(), "layer.content");
  EXPECT_EQ(content->p().at("strokes").at("removed").size(), 1u);
  EXPECT_EQ(content->p().at("strokes").at("added").size(), 1u);
}

TEST(DesignScreenStructuralCommit, ReplacedRasterStoresBothSidesAndAMoveFollows) {
  StructEditor e;
  const ImageElementPtr image = imageOf(Qt::red, {10, 10});
  e.layers[1]->images.push_back(image);
  const std::vector<DesignLayerPtr> before = e.snap();
  image->image = imageOf(Qt::blue, {0, 0})->image;
  const CanvasCommandPtr raster = e.commit._structuralCommandFor(e.snap(), before);
  ASSERT_NE(raster, nullptr);
  ASSERT_EQ(raster->t(), "image.raster");
  const QString beforeFile = QString::fromStdString(raster->p().at("before").at("file").get<std::string>());
  const QString afterFile = QString::fromStdString(raster->p().at("after").at("file").get<std::string>());
  EXPECT_TRUE(beforeFile.startsWith(QStringLiteral("history/blobs/"))) << beforeFile.toStdString();
  EXPECT_TRUE(afterFile.startsWith(QStringLiteral("images/"))) << afterFile.toStdString();

  image->position = QPointF(30, 10);
  const CanvasCommandPtr batch = e.commit._structuralCommandFor(e.snap(), before);
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(batch->t(), "layer.batch");
  const Json& cmds = batch->p().at("cmds");
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].at("t"), "image.raster");
  EXPECT_EQ(cmds[1].at("t"), "image.geom");
}

TEST(DesignScreenStructuralCommit, UntypedChangesAnswerNothing) {
  struct Case {
    const char* name;
    bool typed;
    bool bundle;
    bool pixelsGone;
  };
  for (const Case c : {Case{"typed off", false, true, false}, Case{"no bundle", true, false, false},
                       Case{"pixels gone", true, true, true}}) {
    StructEditor e;
    e.state._typedHistoryOn = c.typed;
    if (!c.bundle) e.state._bundleFolder.reset();
    const ImageElementPtr image = imageOf(Qt::red, {0, 0});
    e.layers[0]->images.push_back(image);
    const std::vector<DesignLayerPtr> before = e.snap();
    if (c.pixelsGone) {
      image->image.reset();
    } else {
      e.layers.pop_back();
    }
    EXPECT_EQ(e.commit._structuralCommandFor(e.snap(), before), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace orv::ui

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_in_immagine.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

// One layer with three texts; the rectangle selection holds the first two.
struct TestiSelezionati : testing::Canvas {
  TestiSelezionati() {
    for (const char* word : {"Uno", "Due", "Tre"}) {
      auto t = std::make_shared<TextElement>();
      t->text = QString::fromLatin1(word);
      t->position = {100.0 + 150 * double(layer->texts.size()), 100};
      t->fontSize = 40;
      layer->texts.push_back(t);
    }
    SelezioneRettangolo sel;
    sel.layerId = layer->id;
    sel.testi = {layer->texts[0]->id, layer->texts[1]->id};
    state._selezioneRett = sel;
  }
  QCoro::Task<int> converti() { return DesignScreenTestoInImmagine(state)._testoInImmagine(); }
  std::vector<QString> textIds() const {
    std::vector<QString> ids;
    for (const TextElementPtr& t : layer->texts) ids.push_back(t->id);
    return ids;
  }
};

TEST(TestoInImmagine, TheSelectedTextsBecomeImagesInPlaceAsOneUndoStep) {
  TestiSelezionati c;
  const TextElementPtr uno = c.layer->texts[0];
  const QRectF unoBox = uno->boundsOnCanvas(DesignScreenUtils(c.state)._textLayoutCanvasSize());
  const std::vector<QString> before = c.textIds();
  const std::size_t entries = c.state._history.undoEntriesForAudit().size();
  EXPECT_TRUE(DesignScreenTestoInImmagine(c.state)._selezioneHaTesti());

  EXPECT_EQ(waitForTask(c.converti()), 2);
  ASSERT_EQ(c.layer->texts.size(), 1u);
  EXPECT_EQ(c.layer->texts[0]->text, QStringLiteral("Tre")) << "the text outside the selection stays";
  ASSERT_EQ(c.layer->images.size(), 2u);
  const ImageElementPtr first = c.layer->images[0];
  EXPECT_EQ(first->position, unoBox.topLeft() - QPointF(2, 2));
  EXPECT_EQ(first->size, unoBox.size() + QSizeF(4, 4));
  EXPECT_TRUE(first->id.startsWith(QStringLiteral("img")));
  ASSERT_TRUE(first->image);
  EXPECT_EQ(first->image->width(), static_cast<int>(std::ceil((unoBox.width() + 4) * 3 - 1e-6)));
  EXPECT_EQ(first->rotation, 0);
  EXPECT_EQ(first->opacity, 1);
  ASSERT_TRUE(c.state._selezioneRett);
  EXPECT_TRUE(c.state._selezioneRett->testi.empty());
  EXPECT_EQ(c.state._selezioneRett->immagini, (std::vector<QString>{first->id, c.layer->images[1]->id}));
  EXPECT_FALSE(DesignScreenTestoInImmagine(c.state)._selezioneHaTesti());
  // Ink where the word is.
  bool inked = false;
  for (int y = 0; y < first->image->height() && !inked; ++y)
    for (int x = 0; x < first->image->width() && !inked; ++x) inked = qAlpha(first->image->pixel(x, y)) > 0;
  EXPECT_TRUE(inked);
  EXPECT_EQ(c.state._history.undoEntriesForAudit().size(), entries + 1);

  DesignScreenLayersMgmt(c.state)._undoLast();
  EXPECT_EQ(c.textIds(), before) << "the texts back in their order";
  EXPECT_TRUE(c.layer->images.empty());
  ASSERT_TRUE(c.state._selezioneRett);
  EXPECT_EQ(c.state._selezioneRett->testi, (std::vector<QString>{before[0], before[1]}))
      << "the selection holds its texts again, so it can turn them into images again";
  EXPECT_TRUE(c.state._selezioneRett->immagini.empty());
  EXPECT_TRUE(DesignScreenTestoInImmagine(c.state)._selezioneHaTesti());
  const qint64 pixels = first->image->cacheKey();
  DesignScreenLayersMgmt(c.state)._redoLast();
  ASSERT_EQ(c.layer->images.size(), 2u);
  EXPECT_EQ(c.layer->texts.size(), 1u);
  EXPECT_EQ(c.layer->images[0]->id, first->id);
  EXPECT_EQ(c.layer->images[0]->image->cacheKey(), pixels) << "redo renders nothing anew";
  EXPECT_EQ(c.state._selezioneRett->testi, std::vector<QString>{});
  EXPECT_EQ(c.state._selezioneRett->immagini.size(), 2u);
}

TEST(TestoInImmagine, ATurnedTextBecomesAnUprightImageOfItsBoundsAndALargeOneStaysWithin4096) {
  const struct {
    double rotation;
    double fontSize;
  } cases[] = {{std::numbers::pi / 4, 40}, {0, 600}};
  for (const auto& k : cases) {
    TextElement text;
    text.text = QStringLiteral("Rosa rossa");
    text.fontSize = k.fontSize;
    text.wrapWidth = 4000;
    text.rotation = k.rotation;
    const QSizeF paint(4000, 4000);
    const QRectF box = text.boundsOnCanvas(paint).adjusted(-2, -2, 2, 2);
    const std::optional<ImageElementPtr> image =
        waitForTask(DesignScreenTestoInImmagine::_immagineDelTesto(text, paint));
    ASSERT_TRUE(image && (*image)->image) << k.fontSize;
    const ImageElement& made = **image;
    EXPECT_EQ(made.position, box.topLeft());
    EXPECT_EQ(made.size, box.size());
    EXPECT_EQ(made.rotation, 0);
    const double s = std::min(3.0, 4096 / std::max(box.width(), box.height()));
    EXPECT_EQ(made.image->width(), static_cast<int>(std::ceil(box.width() * s - 1e-6))) << k.fontSize;
    EXPECT_LE(std::max(made.image->width(), made.image->height()), 4096);
  }
  EXPECT_DOUBLE_EQ(scalaTestoInImmagine(QRectF(0, 0, 2004, 60)), 4096.0 / 2004);
  EXPECT_DOUBLE_EQ(scalaTestoInImmagine(QRectF(0, 0, 300, 60)), 3);
}

TEST(TestoInImmagine, NothingChangesWithoutTextsOrWhenTheSelectionChangesWhileRendering) {
  {
    TestiSelezionati c;
    c.state._selezioneRett->testi.clear();
    EXPECT_EQ(waitForTask(c.converti()), 0);
    c.state._selezioneRett->testi = {QStringLiteral("gone")};
    EXPECT_EQ(waitForTask(c.converti()), 0) << "no text of the layer is selected";
    EXPECT_EQ(c.layer->texts.size(), 3u);
  }
  // A render that has ended before the call returns leaves no time to change the selection:
  // the scene is then set up again.
  for (int attempt = 0; attempt < 50; ++attempt) {
    TestiSelezionati c;
    const QString third = c.layer->texts[2]->id;
    const std::vector<QString> before = c.textIds();
    const std::size_t entries = c.state._history.undoEntriesForAudit().size();
    QCoro::Task<int> running = c.converti();
    if (running.isReady()) {
      waitForTask(std::move(running));
      continue;
    }
    // The first text is rendering on a worker: the artist selects something else meanwhile.
    c.state._selezioneRett->testi = {third};
    EXPECT_EQ(waitForTask(std::move(running)), 0);
    EXPECT_EQ(c.textIds(), before);
    EXPECT_TRUE(c.layer->images.empty());
    EXPECT_EQ(c.state._history.undoEntriesForAudit().size(), entries);
    return;
  }
  FAIL() << "every conversion ended before the selection could change";
}

// The editor may close while a text renders on a worker: the render ends with nothing done
// and touches nothing of the editor that was.
TEST(TestoInImmagine, AnEditorClosedWhileTextsRenderChangesNothingAndEndsWithNone) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    auto c = std::make_unique<TestiSelezionati>();
    const DesignLayerPtr layer = c->layer;
    QCoro::Task<int> running = c->converti();
    if (running.isReady()) {
      waitForTask(std::move(running));
      continue;
    }
    c.reset();
    EXPECT_EQ(waitForTask(std::move(running)), 0);
    EXPECT_EQ(layer->texts.size(), 3u) << "the layer the editor held keeps its texts";
    EXPECT_TRUE(layer->images.empty());
    return;
  }
  FAIL() << "every conversion ended before the editor could close";
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/document/document_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/frame_scheduler_provider.h"

namespace orv::ui {
namespace {

struct Conteggi {
  int structure = 0, content = 0, selection = 0;
};

struct ModelloContato {
  Conteggi n;
  DesignDocumentModel doc{[this](DocumentRevisionKind k) {
    if (k == DocumentRevisionKind::structure) ++n.structure;
    if (k == DocumentRevisionKind::content) ++n.content;
    if (k == DocumentRevisionKind::selection) ++n.selection;
  }};
};

TEST(DesignDocumentModel, NewDocumentHasOneSheetAndOneMannequinLayer) {
  ModelloContato m;
  ASSERT_EQ(m.doc.sheets()->length(), 1u);
  const auto sheet = m.doc.activeSheet();
  EXPECT_EQ(sheet->name, "Foglio 1");
  ASSERT_EQ(sheet->layers->length(), 1u);
  EXPECT_EQ((*sheet->layers)[0]->name, "Layer 1");
  EXPECT_EQ((*sheet->layers)[0]->layerKind, DesignLayerKind::draft);
  ASSERT_EQ(m.doc.mannequinLayers()->length(), 1u);
  EXPECT_EQ((*m.doc.mannequinLayers())[0]->name, "Manichino 1");
  EXPECT_EQ(m.doc.activeSheetIndex(), 0);
  EXPECT_EQ(m.doc.mannequinActiveLayerIndex(), 0);
  EXPECT_EQ(m.doc.activeSheetLayerIndex(), 0);
  EXPECT_FALSE(m.doc.selectedImageId());
  EXPECT_FALSE(m.doc.selectedLayerBounds());
  EXPECT_EQ(m.doc.layerSelectionAngle(), 0);
  EXPECT_FALSE(m.doc.clipboardLayer);
  EXPECT_TRUE(m.doc.motherZoneSheetIndices.empty());
  EXPECT_EQ(m.n.structure + m.n.content + m.n.selection, 0);
}

TEST(DesignDocumentModel, SettersReportOnlyChanges) {
  ModelloContato m;
  m.doc.setActiveSheetIndex(0);
  EXPECT_EQ(m.n.structure, 0);
  m.doc.setActiveSheetIndex(1);
  EXPECT_EQ(m.n.structure, 1);
  EXPECT_EQ(m.n.selection, 0);
  EXPECT_FALSE(m.doc.activeSheet());  // outside the list: none, not a crash
  EXPECT_FALSE(m.doc.activeSheetLayers());
  EXPECT_EQ(m.doc.activeSheetLayerIndex(), 0);
  m.doc.setActiveSheetLayerIndex(3);
  EXPECT_EQ(m.n.selection, 0);
  m.doc.setActiveSheetIndex(0);

  m.doc.setActiveSheetLayerIndex(0);
  m.doc.setActiveSheetLayerIndex(2);
  m.doc.setMannequinActiveLayerIndex(0);
  m.doc.setMannequinActiveLayerIndex(1);
  m.doc.setSelectedImageId(std::nullopt);
  m.doc.setSelectedImageId(QString("img_1"));
  m.doc.setSelectedImageId(QString("img_1"));
  m.doc.setSelectedLayerBounds(QRectF(0, 0, 10, 10));
  m.doc.setSelectedLayerBounds(QRectF(0, 0, 10, 10));
  m.doc.setSelectedLayerBounds(QRectF(0, 0, 10, 10.0000000001));
  m.doc.setLayerSelectionAngle(0);
  m.doc.setLayerSelectionAngle(0.5);
  EXPECT_EQ(m.n.selection, 6);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  m.doc.setLayerSelectionAngle(nan);
  m.doc.setLayerSelectionAngle(nan);
  EXPECT_EQ(m.n.selection, 8);
  m.doc.markContentChanged();
  EXPECT_EQ(m.n.content, 1);
}

TEST(DesignDocumentModel, SheetListsReportOnceHandedOut) {
  ModelloContato m;
  const auto sheet = m.doc.activeSheet();
  // A plain list that was never handed out reports nothing.
  sheet->layers->add(std::make_shared<DesignLayer>(DesignLayer{.name = "x"}));
  EXPECT_EQ(m.n.structure, 0);
  const auto layers = m.doc.activeSheetLayers();
  EXPECT_TRUE(layers->reportsChanges());
  EXPECT_EQ(sheet->layers, layers);
  EXPECT_EQ(m.doc.layersOf(sheet), layers);
  EXPECT_EQ(layers->length(), 2u);
  layers->removeAt(1);
  EXPECT_EQ(m.n.structure, 1);
  m.doc.sheets()->add(std::make_shared<DesignCanvasSheet>(DesignCanvasSheet{.name = "2"}));
  EXPECT_EQ(m.n.structure, 2);
  EXPECT_EQ(m.doc.layersForSheet(-1), m.doc.mannequinLayers());
  EXPECT_TRUE(m.doc.layersForSheet(1));
  EXPECT_FALSE(m.doc.layersForSheet(2));
  EXPECT_FALSE(m.doc.layersForSheet(-2));
}

TEST(DesignDocumentModel, ReplacingListsReportsStructure) {
  ModelloContato m;
  auto nuove = std::make_shared<std::vector<DesignLayerPtr>>(
      std::vector<DesignLayerPtr>{std::make_shared<DesignLayer>(DesignLayer{.name = "a"})});
  m.doc.setActiveSheetLayers(nuove);  // plain until now: wrapped and reported
  EXPECT_EQ(m.n.structure, 1);
  EXPECT_EQ(m.doc.activeSheet()->layers->inner(), nuove);
  m.doc.setActiveSheetLayers(nuove);  // already wrapped: rebound
  EXPECT_EQ(m.n.structure, 2);
  m.doc.setMannequinLayers(nuove);
  m.doc.setSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>());
  EXPECT_EQ(m.n.structure, 4);
  EXPECT_FALSE(m.doc.activeSheet());
}

TEST(DesignDocumentModel, InstalledDocumentsKeepLaterIdsAboveTheirs) {
  ModelloContato m;
  const std::int64_t lontano = numeroDiIdUnico(idUnico("layer")).value() + 7000000;
  auto sheet = std::make_shared<DesignCanvasSheet>(
      DesignCanvasSheet{.id = "sheet_" + QString::number(lontano), .name = "caricato"});
  auto layer =
      std::make_shared<DesignLayer>(DesignLayer{.name = "l", .id = "layer_" + QString::number(lontano + 5)});
  layer->images.push_back(std::make_shared<ImageElement>(
      ImageElement{.size = {1, 1}, .id = "img_" + QString::number(lontano + 9)}));
  sheet->layers = DesignLayerList::plain({layer});
  m.doc.setSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(1, sheet));
  EXPECT_GT(numeroDiIdUnico(idUnico("txt")).value(), lontano + 9);
}

class DocumentControllerTest : public ::testing::Test {
 protected:
  ManualFrameScheduler scheduler;
  DocumentController controller{&scheduler};
  std::vector<DocumentRevision> pubblicati;
  ListenerSubscription sub{controller, [this] { pubblicati.push_back(controller.state()); }};

  void SetUp() override { controller.build(); }
};

TEST_F(DocumentControllerTest, ReportsOutsideAFramePublishAtOnce) {
  controller.document()->markContentChanged();
  ASSERT_EQ(pubblicati.size(), 1u);
  EXPECT_EQ(pubblicati[0], (DocumentRevision{1, 0, 0}));
  controller.document()->setSelectedImageId(QString("img_1"));
  EXPECT_EQ(controller.state(), (DocumentRevision{1, 1, 0}));
}

TEST_F(DocumentControllerTest, ReportsDuringABuildPublishOnceAfterTheFrame) {
  ListenerSubscription build = scheduler.addPersistentFrameCallback([this] {
    auto doc = controller.document();
    doc->markContentChanged();
    doc->markContentChanged();
    doc->setSelectedImageId(QString("img_x"));
    doc->markContentChanged();
    EXPECT_TRUE(pubblicati.empty());
  });
  const DocumentRevision prima = controller.state();
  scheduler.pumpFrame();
  ASSERT_EQ(pubblicati.size(), 1u);
  EXPECT_EQ(pubblicati[0].content, prima.content + 3);
  EXPECT_EQ(pubblicati[0].selection, prima.selection + 1);
  EXPECT_EQ(pubblicati[0].structure, prima.structure);
  EXPECT_FALSE(controller.isPublishScheduled());
}

TEST_F(DocumentControllerTest, ManyReportsInOneFrameGiveOnePublish) {
  ListenerSubscription build = scheduler.addPersistentFrameCallback([this] {
    for (int i = 0; i < 10000; ++i) controller.document()->markContentChanged();
  });
  scheduler.pumpFrame();
  ASSERT_EQ(pubblicati.size(), 1u);
  EXPECT_EQ(pubblicati[0].content, 10000);
}

TEST_F(DocumentControllerTest, ReplacedDocumentChangesNothing) {
  const auto vecchio = controller.document();
  const auto layers = vecchio->activeSheetLayers();
  controller.resetDocument();
  EXPECT_NE(controller.document(), vecchio);
  const DocumentRevision dopo = controller.current();
  EXPECT_EQ(dopo.structure, 1);
  layers->clear();
  vecchio->markContentChanged();
  vecchio->setActiveSheetIndex(4);
  EXPECT_EQ(controller.current(), dopo);
}

TEST_F(DocumentControllerTest, AttachKeepsTheDocumentForTheSameScreen) {
  auto primo = std::make_shared<int>(1);
  const auto doc = controller.attach(primo);
  EXPECT_EQ(doc, controller.document());
  EXPECT_EQ(controller.attach(primo), doc);
  EXPECT_EQ(controller.current().structure, 0);
  auto secondo = std::make_shared<int>(2);
  const auto nuovo = controller.attach(secondo);
  EXPECT_NE(nuovo, doc);
  EXPECT_EQ(controller.current().structure, 1);
  // A screen made after the previous one is gone is still another screen.
  secondo.reset();
  auto terzo = std::make_shared<int>(3);
  EXPECT_NE(controller.attach(terzo), nuovo);
  EXPECT_EQ(controller.current().structure, 2);
}

TEST_F(DocumentControllerTest, DisposedControllerCountsButNeverPublishes) {
  controller.markDisposed();
  controller.document()->markContentChanged();
  scheduler.pumpFrame();
  EXPECT_TRUE(pubblicati.empty());
  EXPECT_EQ(controller.current().content, 1);
  EXPECT_EQ(controller.build(), controller.current());
}

TEST_F(DocumentControllerTest, AFailedPublishIsRetriedAfterTheFrame) {
  bool lancia = true;
  ListenerSubscription guasto(controller, [&] {
    if (lancia) {
      lancia = false;
      throw std::runtime_error("listener");
    }
  });
  controller.document()->markContentChanged();
  EXPECT_TRUE(controller.isPublishScheduled());
  controller.document()->markContentChanged();
  scheduler.pumpFrame();
  EXPECT_FALSE(controller.isPublishScheduled());
  EXPECT_EQ(controller.state().content, 2);
}

TEST(DocumentRevisionProvider, LivesInTheHostConfigurationScope) {
  ManualFrameScheduler scheduler;
  ProviderContainer container({canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
                               frameSchedulerProvider.overrideWithValue(&scheduler)});
  EXPECT_EQ(container.read(documentRevisionProvider), DocumentRevision{});
  std::vector<DocumentRevision> visti;
  auto sub =
      container.watch(documentRevisionProvider, [&](const DocumentRevision& r) { visti.push_back(r); });
  auto controller = container.notifier(documentRevisionProvider);
  controller->document()->markContentChanged();
  ASSERT_EQ(visti.size(), 1u);
  EXPECT_EQ(visti[0].content, 1);
  container.dispose();
  controller->document()->markContentChanged();
  EXPECT_EQ(visti.size(), 1u);

  ProviderContainer senzaHost({frameSchedulerProvider.overrideWithValue(&scheduler)});
  EXPECT_THROW(senzaHost.read(documentRevisionProvider), std::logic_error);
}

}  // namespace
}  // namespace orv::ui

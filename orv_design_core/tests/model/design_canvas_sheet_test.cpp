#include "orv_design_core/src/model/design_canvas_sheet.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv {
namespace {

std::optional<DesignCanvasSheetPtr> leggi(const char* text, std::vector<DesignLayerPtr> layers = {}) {
  return DesignCanvasSheet::fromJsonHeader(*parseJson(text), std::move(layers));
}

std::vector<DesignLayerPtr> tre() {
  return {std::make_shared<DesignLayer>(DesignLayer{.name = "a"}),
          std::make_shared<DesignLayer>(DesignLayer{.name = "b"}),
          std::make_shared<DesignLayer>(DesignLayer{.name = "c"})};
}

TEST(DesignCanvasSheet, NewSheetHasOneDraftLayer) {
  const DesignCanvasSheet s{.name = "Foglio 1"};
  EXPECT_TRUE(s.id.startsWith("sheet_"));
  ASSERT_EQ(s.layers->length(), 1u);
  EXPECT_EQ((*s.layers)[0]->name, "Layer 1");
  EXPECT_EQ((*s.layers)[0]->layerKind, DesignLayerKind::draft);
  EXPECT_FALSE(s.layers->reportsChanges());
  EXPECT_TRUE(s.zoneSalvate->empty());
}

TEST(DesignCanvasSheet, CopyWithSharesLayersAndZones) {
  const auto s = std::make_shared<DesignCanvasSheet>(DesignCanvasSheet{.name = "x"});
  const auto c = s->copyWith(QPointF(5, 6));
  EXPECT_EQ(c->id, s->id);
  EXPECT_EQ(c->sceneOrigin, QPointF(5, 6));
  EXPECT_FALSE(s->sceneOrigin);
  EXPECT_EQ(c->layers, s->layers);
  EXPECT_EQ(c->zoneSalvate, s->zoneSalvate);
  c->layers->add(std::make_shared<DesignLayer>(DesignLayer{.name = "nuovo"}));
  EXPECT_EQ(s->layers->length(), 2u);
  EXPECT_EQ(s->copyWith()->frameSize, s->frameSize);
}

TEST(DesignCanvasSheet, HeaderKeyOrderAndRoundTrip) {
  DesignCanvasSheet s{.id = "sheet_1", .name = "Braccio"};
  EXPECT_EQ(dumpJson(s.toJson()), R"({"id":"sheet_1","name":"Braccio","activeLayerIndex":0})");
  s.activeLayerIndex = 2;
  s.sceneOrigin = QPointF(3200, 3200.5);
  s.frameSize = QSizeF(800, 600);
  s.logicalPaintSize = QSizeF(1600, 1200);
  s.docWidthMm = 210;
  s.docHeightMm = 297;
  s.puntiPerPollice = 300;
  s.freeCanvas = true;
  s.zoneSalvate->push_back(
      ZonaSalvata{"z", ZonaScelta({PezzoZona{FormaZona::ovale, {{0, 0}, {4, 4}}, false}})});
  EXPECT_EQ(dumpJson(s.toJson()),
            R"({"id":"sheet_1","name":"Braccio","activeLayerIndex":2,"sceneOrigin":[3200.0,3200.5],)"
            R"("frameSize":[800.0,600.0],"logicalPaintSize":[1600.0,1200.0],"docWidthMm":210.0,)"
            R"("docHeightMm":297.0,"dpi":300,"freeCanvas":true,)"
            R"("zoneSalvate":[{"nome":"z","zona":{"pezzi":[{"f":1,"p":[0.0,0.0,4.0,4.0]}]}}]})");
  const auto layers = tre();
  const auto r = DesignCanvasSheet::fromJsonHeader(s.toJson(), layers);
  ASSERT_TRUE(r);
  EXPECT_EQ(dumpJson((*r)->toJson()), dumpJson(s.toJson()));
  EXPECT_EQ((*r)->layers->items(), layers);
}

TEST(DesignCanvasSheet, HeaderDefaultsAndLenientValues) {
  const auto r = leggi(R"({"freeCanvas":"true","sceneOrigin":[5],"frameSize":"x","activeLayerIndex":1.9,
                          "zoneSalvate":[{"nome":1}], "id":null})",
                       tre());
  ASSERT_TRUE(r);
  const auto& s = **r;
  EXPECT_EQ(s.name, "Foglio");
  EXPECT_TRUE(s.id.startsWith("sheet_"));
  EXPECT_FALSE(s.freeCanvas);
  EXPECT_FALSE(s.sceneOrigin);
  EXPECT_FALSE(s.frameSize);
  EXPECT_EQ(s.activeLayerIndex, 1);
  EXPECT_TRUE(s.zoneSalvate->empty());
  EXPECT_FALSE(s.docWidthMm);
  EXPECT_FALSE(s.puntiPerPollice);
}

TEST(DesignCanvasSheet, WrongTypesCannotBeRead) {
  for (const char* h :
       {R"({"sceneOrigin":["a",1]})", R"({"frameSize":[1,null]})", R"({"id":5})", R"({"name":[]})",
        R"({"activeLayerIndex":"2"})", R"({"docWidthMm":"210"})", R"({"dpi":true})", R"([])"}) {
    EXPECT_FALSE(leggi(h)) << h;
  }
  EXPECT_TRUE(leggi(R"({"sceneOrigin":[1,2,"x"]})"));
}

TEST(DesignCanvasSheet, DamagedIndicesAndSizesAreKeptSafe) {
  struct Caso {
    const char* header;
    int attivo;
  };
  for (const Caso& c : {Caso{R"({"activeLayerIndex":7})", 2}, Caso{R"({"activeLayerIndex":-3})", 0},
                        Caso{R"({"activeLayerIndex":1e300})", 2}}) {
    const auto r = leggi(c.header, tre());
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)->activeLayerIndex, c.attivo) << c.header;
  }
  EXPECT_EQ((*leggi(R"({"activeLayerIndex":4})"))->activeLayerIndex, 0);
  const auto mm = leggi(R"({"docWidthMm":0,"docHeightMm":50000,"dpi":-72})");
  ASSERT_TRUE(mm);
  EXPECT_FALSE((*mm)->docWidthMm);
  EXPECT_EQ((*mm)->docHeightMm, 9999);
  EXPECT_FALSE((*mm)->puntiPerPollice);
  EXPECT_EQ((*leggi(R"({"docWidthMm":0.5})"))->docWidthMm, 1);
}

}  // namespace
}  // namespace orv

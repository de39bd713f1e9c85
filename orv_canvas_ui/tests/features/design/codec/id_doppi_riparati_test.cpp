#include "orv_canvas_ui/src/features/design/codec/id_doppi_riparati.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

DesignLayerPtr layerWithParent(const char* id, std::optional<QString> parent = std::nullopt) {
  auto l = std::make_shared<DesignLayer>();
  l->id = id;
  l->parentLayerId = std::move(parent);
  return l;
}

TEST(IdDoppiRiparati, SheetIdsRepeatedGetFreshOnes) {
  QSet<QString> seen;
  IdDoppiRiparati esito;
  Json a = {{"id", "s"}}, b = {{"id", "s"}}, c = Json::object();
  for (Json* sheet : {&a, &b, &c}) idFoglioRiparato(*sheet, seen, esito);
  EXPECT_EQ(a["id"], "s");
  EXPECT_TRUE(QString::fromStdString(b["id"]).startsWith("sheet_"));
  EXPECT_FALSE(c.contains("id"));
  EXPECT_EQ(esito.fogli, 1);
}

TEST(IdDoppiRiparati, LayerImageAndTextIdsAndParentLinksWithinTheSheet) {
  const DesignLayerPtr a = layerWithParent("X"), b = layerWithParent("X"),
                       c = layerWithParent("C", QStringLiteral("X"));
  const DesignLayerPtr d = layerWithParent("X"), e = layerWithParent("E", QStringLiteral("X"));
  auto text1 = std::make_shared<TextElement>(), text2 = std::make_shared<TextElement>();
  text1->id = text2->id = QStringLiteral("t");
  auto image1 = std::make_shared<ImageElement>(), image2 = std::make_shared<ImageElement>();
  image1->id = image2->id = QStringLiteral("i");
  a->texts = {text1};
  a->images = {image1};
  e->texts = {text2};
  e->images = {image2};
  const IdDoppiRiparati esito = riparaIdDoppi({{a, b, c}, {d, e}});
  EXPECT_EQ(a->id, QStringLiteral("X"));
  EXPECT_TRUE(b->id.startsWith("layer_"));
  EXPECT_EQ(c->parentLayerId, b->id);  // a later holder's new id is the one linked
  EXPECT_TRUE(d->id.startsWith("layer_"));
  EXPECT_EQ(e->parentLayerId, d->id);
  EXPECT_TRUE(text2->id.startsWith("txt_"));
  EXPECT_TRUE(image2->id.startsWith("img_"));
  EXPECT_EQ(esito.toString(), QStringLiteral("fogli=0 livelli=2 immagini=1 testi=1"));
  EXPECT_EQ(riparaIdDoppi({{layerWithParent("u")}, {layerWithParent("v")}}).totale(), 0);
}

}  // namespace
}  // namespace orv::ui

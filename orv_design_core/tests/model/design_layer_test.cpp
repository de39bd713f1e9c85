#include "orv_design_core/src/model/design_layer.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

DesignLayerPtr livello(const char* nome) {
  return std::make_shared<DesignLayer>(DesignLayer{.name = nome, .id = QString("id_") + nome});
}

std::vector<DesignLayerPtr> abcd() {
  return {livello("A"), livello("B"), livello("C"), livello("D")};
}

QString nomi(const std::vector<DesignLayerPtr>& l) {
  QString s;
  for (const auto& x : l) s += x->name;
  return s;
}

QString nomi(const DesignLayerList& l) {
  return nomi(l.items());
}

DesignLayerPtr pieno() {
  auto l = std::make_shared<DesignLayer>(DesignLayer{.name = "Pieno",
                                                     .opacity = 0.5,
                                                     .blendMode = ImageBlendMode::multiply,
                                                     .groupId = QString("g1"),
                                                     .opacitaGruppo = 0.4,
                                                     .layerKind = DesignLayerKind::variant,
                                                     .parentLayerId = QString("layer_1")});
  l->strokes.push_back(
      std::make_shared<DrawStroke>(DrawStroke{.points = {StrokePoint({1, 1})}, .color = 1, .width = 2}));
  l->machineStrokes.push_back(
      std::make_shared<MachineStroke>(std::vector<MachineDot>{MachineDot{}}, 0xFF000000));
  l->texts.push_back(
      std::make_shared<TextElement>(TextElement{.position = {5, 5}, .text = "t", .fontFamily = "x"}));
  l->images.push_back(std::make_shared<ImageElement>(ImageElement{.position = {7, 7}, .size = {2, 2}}));
  l->maschera = std::make_shared<MascheraLivello>();
  l->maschera->tratti.push_back(l->strokes[0]);
  return l;
}

TEST(DesignLayer, NewLayersHaveDefaultsAndFreshIds) {
  const DesignLayer a{.name = "a"};
  const DesignLayer b{.name = "b"};
  EXPECT_TRUE(a.id.startsWith("layer_"));
  EXPECT_NE(a.id, b.id);
  EXPECT_TRUE(a.visible);
  EXPECT_EQ(a.layerKind, DesignLayerKind::draft);
  EXPECT_TRUE(a.strokes.empty());
  EXPECT_FALSE(a.maschera);
}

TEST(DesignLayer, CopyStructureIsDeepAndKeepsTheId) {
  const auto l = pieno();
  const auto c = l->copyStructure();
  EXPECT_NE(c, l);
  EXPECT_EQ(c->id, l->id);
  EXPECT_EQ(c->name, "Pieno");
  EXPECT_EQ(l->copyStructure("Altro")->name, "Altro");
  EXPECT_EQ(c->groupId, l->groupId);
  EXPECT_EQ(c->opacitaGruppo, 0.4);
  EXPECT_EQ(c->parentLayerId, l->parentLayerId);
  EXPECT_EQ(c->blendMode, ImageBlendMode::multiply);
  ASSERT_EQ(c->strokes.size(), 1u);
  EXPECT_NE(c->strokes[0], l->strokes[0]);
  EXPECT_EQ(c->strokes[0]->points, l->strokes[0]->points);
  EXPECT_NE(c->machineStrokes[0], l->machineStrokes[0]);
  EXPECT_EQ(c->machineStrokes[0]->dots, l->machineStrokes[0]->dots);
  EXPECT_NE(c->texts[0]->id, l->texts[0]->id);
  EXPECT_EQ(c->texts[0]->position, l->texts[0]->position);
  EXPECT_NE(c->images[0]->id, l->images[0]->id);
  EXPECT_EQ(c->images[0]->position, l->images[0]->position);
  EXPECT_NE(c->maschera, l->maschera);
  EXPECT_NE(c->maschera->tratti[0], l->maschera->tratti[0]);
}

TEST(DesignLayer, DuplicateShallowSharesStrokeObjects) {
  const auto l = pieno();
  const auto d = l->duplicateShallow();
  EXPECT_NE(d->id, l->id);
  EXPECT_EQ(d->name, "Pieno copy");
  EXPECT_EQ(d->layerKind, DesignLayerKind::variant);
  EXPECT_EQ(d->groupId, l->groupId);
  EXPECT_EQ(d->strokes[0], l->strokes[0]);
  EXPECT_EQ(d->machineStrokes[0], l->machineStrokes[0]);
  d->strokes[0]->points.push_back(StrokePoint({9, 9}));
  EXPECT_EQ(l->strokes[0]->points.size(), 2u);
  d->strokes.clear();
  EXPECT_EQ(l->strokes.size(), 1u);
  EXPECT_EQ(d->texts[0]->position, QPointF(17, 17));
  EXPECT_NE(d->texts[0]->id, l->texts[0]->id);
  EXPECT_EQ(d->images[0]->position, QPointF(19, 19));
  EXPECT_NE(d->images[0]->id, l->images[0]->id);
  EXPECT_NE(d->maschera, l->maschera);
}

TEST(LayerGroups, GatherIntoOneBlock) {
  struct Caso {
    std::vector<QString> scelti;
    const char* atteso;
  };
  for (const Caso& c :
       {Caso{{"id_B", "id_D"}, "ACBD"}, Caso{{"id_A", "id_C"}, "BACD"}, Caso{{"id_D"}, "ABCD"},
        Caso{{"id_A", "id_D"}, "BCAD"}, Caso{{"id_A"}, "ABCD"}, Caso{{"nessuno"}, "ABCD"}}) {
    const auto l = abcd();
    const auto r = raggruppa(l, c.scelti, "g");
    EXPECT_EQ(nomi(r), c.atteso) << c.scelti.front().toStdString();
  }
  const auto l = abcd();
  l[3]->groupId = "vecchio";
  l[3]->opacitaGruppo = 0.3;
  l[3]->fusioneGruppo = ImageBlendMode::screen;
  const auto r = raggruppa(l, {"id_D"}, "g");
  EXPECT_EQ(l[3]->groupId, QString("g"));
  EXPECT_EQ(l[3]->opacitaGruppo, 1);
  EXPECT_EQ(l[3]->fusioneGruppo, ImageBlendMode::normal);
  EXPECT_EQ(nomi(l), "ABCD");  // the given list is not reordered

  const auto vuoto = raggruppa(l, {}, "x");
  EXPECT_EQ(nomi(vuoto), "ABCD");
  EXPECT_FALSE(l[0]->groupId);
}

TEST(LayerGroups, DissolveSetAndShow) {
  auto l = abcd();
  for (auto& x : {l[1], l[2]}) {
    x->groupId = "g";
    x->opacitaGruppo = 0.4;
    x->fusioneGruppo = ImageBlendMode::multiply;
  }
  l[3]->groupId = "";
  EXPECT_EQ(nomi(livelliDelGruppo(l, QString("g"))), "BC");
  EXPECT_EQ(nomi(livelliDelGruppo(l, std::nullopt)), "AD");
  EXPECT_EQ(nomi(livelliDelGruppo(l, QString(""))), "AD");
  EXPECT_TRUE(livelliDelGruppo(l, QString("x")).empty());
  EXPECT_FALSE(gruppoConEffetto(*l[3]));
  EXPECT_TRUE(gruppoConEffetto(*l[1]));

  impostaGruppo(l, "g", std::nullopt, 1.7);
  EXPECT_EQ(l[1]->opacitaGruppo, 1);
  impostaGruppo(l, "g", std::nullopt, -0.2);
  EXPECT_EQ(l[2]->opacitaGruppo, 0);
  impostaGruppo(l, "g");
  EXPECT_EQ(l[2]->opacitaGruppo, 0);
  EXPECT_EQ(l[2]->fusioneGruppo, ImageBlendMode::multiply);
  impostaGruppo(l, "g", ImageBlendMode::overlay);
  EXPECT_EQ(l[1]->fusioneGruppo, ImageBlendMode::overlay);

  mostraGruppo(l, "g", false);
  EXPECT_FALSE(l[1]->visible);
  EXPECT_TRUE(l[0]->visible);

  sciogliGruppo(l, "g");
  EXPECT_FALSE(l[1]->groupId);
  EXPECT_EQ(l[1]->opacitaGruppo, 1);
  EXPECT_EQ(l[2]->fusioneGruppo, ImageBlendMode::normal);
}

TEST(LayerGroups, EffectThreshold) {
  DesignLayer l{.name = "x", .groupId = QString("g"), .opacitaGruppo = 0.99995};
  EXPECT_FALSE(gruppoConEffetto(l));
  l.opacitaGruppo = 0.9998;
  EXPECT_TRUE(gruppoConEffetto(l));
  l.opacitaGruppo = 1;
  l.fusioneGruppo = ImageBlendMode::hue;
  EXPECT_TRUE(gruppoConEffetto(l));
}

TEST(LayerOrder, MoveClampsTheTargetAndIgnoresBadSources) {
  int report = 0;
  DesignLayerList list(std::make_shared<std::vector<DesignLayerPtr>>(abcd()), [&] { ++report; });
  moveDesignLayer(list, 0, 10);
  EXPECT_EQ(nomi(list), "BCDA");
  EXPECT_EQ(report, 2);
  moveDesignLayer(list, -1, 0);
  moveDesignLayer(list, 4, 0);
  EXPECT_EQ(nomi(list), "BCDA");
  EXPECT_EQ(report, 2);
  moveDesignLayer(list, 3, -5);
  EXPECT_EQ(nomi(list), "ABCD");
}

TEST(LayerOrder, ReorderCountsTheDraggedLayerAsInPlace) {
  DesignLayerList a(std::make_shared<std::vector<DesignLayerPtr>>(abcd()));
  EXPECT_EQ(reorderDesignLayers("id_A", a, 3, 0), 2);
  EXPECT_EQ(nomi(a), "BCAD");
  DesignLayerList b(std::make_shared<std::vector<DesignLayerPtr>>(abcd()));
  EXPECT_EQ(reorderDesignLayers("id_A", b, 0, 3), 1);
  EXPECT_EQ(nomi(b), "DABC");
  EXPECT_EQ(reorderDesignLayers("id_C", b, 0, 7), 3);
  EXPECT_EQ(nomi(b), "DABC");
  EXPECT_EQ(reorderDesignLayers("assente", b, 0, 1), 0);
  DesignLayerList vuota;
  EXPECT_EQ(reorderDesignLayers("id_A", vuota, 0, 0), 0);
}

}  // namespace
}  // namespace orv

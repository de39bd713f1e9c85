#include "orv_design_core/src/model/corpo3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/model/corpo3d_json.h"
#include "orv_design_core/src/model/corpo3d_regole_livello.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

TEST(Corpo3d, SizeInCentimetresAndOnTheSheet) {
  const Corpo3d misurato{.file = "memoria:/c.glb", .cmPerUnita = 50, .pxPerUnita = 400};
  EXPECT_EQ(misuraCm(misurato, {800, 600}), QSizeF(100, 75));
  EXPECT_EQ(misuraSulFoglio(misurato, {800, 600}, {1000, 1000}, 40), QSizeF(4000, 3000));
  const Corpo3d libero{.file = "memoria:/c.glb"};
  const struct {
    Corpo3d corpo;
    QSizeF foglio;
    double pxPerCm;
    QSizeF atteso;
  } casi[] = {
      {libero, {1000, 1000}, 40, {800, 600}},
      {libero, {500, 2000}, 40, {400, 300}},
      {misurato, {500, 2000}, 0, {400, 300}},  // no sheet scale: fitted like an unmeasured one
      {libero, {0, 1000}, 40, {800, 600}},
      {Corpo3d{.file = "f", .cmPerUnita = 50}, {1000, 1000}, 40, {800, 600}},
  };
  for (const auto& c : casi) EXPECT_EQ(misuraSulFoglio(c.corpo, {800, 600}, c.foglio, c.pxPerCm), c.atteso);
  EXPECT_EQ(misuraSulFoglio(libero, {0, 600}, {1000, 1000}, 40), QSizeF(0, 600));
  EXPECT_FALSE(misuraCm(libero, {800, 600}));
  EXPECT_FALSE(misuraCm(Corpo3d{.file = "f", .pxPerUnita = 400}, {800, 600}));
}

TEST(Corpo3d, CameraEqualityAndStoredForm) {
  const Corpo3d a{.file = "memoria:/c.glb", .cmPerUnita = 2, .pxPerUnita = 300, .bloccata = true};
  const Corpo3d girato = conCamera(a, CameraMaglia{1.5, -0.4, 2});
  EXPECT_EQ(girato.imbardata, 1.5);
  EXPECT_EQ(girato.inclinazione, -0.4);
  EXPECT_EQ(girato.zoom, 2);
  EXPECT_EQ(girato.file, a.file);
  EXPECT_EQ(girato.cmPerUnita, 2);
  EXPECT_EQ(girato.pxPerUnita, 300);
  EXPECT_TRUE(girato.bloccata);
  EXPECT_EQ(cameraDi(girato), (CameraMaglia{1.5, -0.4, 2}));
  EXPECT_NE(girato, a);
  EXPECT_EQ(conCamera(girato, cameraDi(a)), a);
  EXPECT_EQ(qHash(conCamera(girato, cameraDi(a))), qHash(a));
  Corpo3d nan = a;
  nan.zoom = NAN;
  EXPECT_NE(nan, nan);
  // Locked: "bloccata" true and read back equal; unlocked: no key.
  EXPECT_EQ(corpo3dFromJson(corpo3dToJson(a)), a);
  Corpo3d libero = a;
  libero.bloccata = false;
  EXPECT_FALSE(corpo3dToJson(libero).contains("bloccata"));
  EXPECT_EQ(corpo3dFromJson(corpo3dToJson(libero)), libero);
}

TEST(Corpo3d, BodyLayerAndItsPicture) {
  DesignLayer layer;
  auto foto = std::make_shared<ImageElement>();
  auto conCorpo = std::make_shared<ImageElement>();
  conCorpo->corpo3d = std::make_shared<const Corpo3d>(Corpo3d{.file = "f"});
  layer.images = {foto, conCorpo};
  EXPECT_EQ(immagineCorpo3d(layer), nullptr);  // not a body layer yet
  faiLivelloCorpo3d(layer);
  EXPECT_EQ(layer.layerKind, DesignLayerKind::corpo3d);
  EXPECT_TRUE(layer.isReferenceLayer);
  EXPECT_EQ(immagineCorpo3d(layer), conCorpo);
  layer.images = {foto};
  EXPECT_EQ(immagineCorpo3d(layer), nullptr);
}

}  // namespace
}  // namespace orv

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

PhotoAdjustments withLight(double exposure) {
  PhotoAdjustments a = PhotoAdjustments::identity();
  a.params.exposure = exposure;
  return a;
}

FotoRegolazione step(double exposure) {
  return FotoRegolazione{withLight(exposure)};
}

ZonaMaschera zoneOf(ZonaTipo kind) {
  ZonaTratto stroke;
  stroke.tipo = kind;
  stroke.punti = {QPointF(0.5, 0.5)};
  return ZonaMaschera{}.conTratto(stroke);
}

struct Counted {
  FotoProSession session;
  int notified = 0;
  Counted() {
    session.addListener([this] { ++notified; });
  }
};

TEST(FotoProSession, TheLiveStackReplacesTheEditedStepOrFollowsTheStack) {
  FotoProSession s;
  apri(s, true, {}, std::nullopt);
  EXPECT_EQ(s.indice, 0);
  usaZona(s, true);
  EXPECT_TRUE(pilaViva(s).empty()) << "a zone alone makes no step";
  EXPECT_FALSE(canApply(s));
  setAdjustments(s, withLight(0.3));
  ASSERT_EQ(pilaViva(s).size(), 1u);
  EXPECT_FALSE(canApply(s)) << "an empty zone selects nothing";
  setZona(s, zoneOf(ZonaTipo::gomma));
  EXPECT_FALSE(canApply(s)) << "eraser strokes alone select nothing";
  setZona(s, zoneOf(ZonaTipo::pennello));
  EXPECT_TRUE(canApply(s));
  setBusy(s, true);
  EXPECT_FALSE(canApply(s));

  FotoProSession open;
  apri(open, true, {step(0.1), step(0.2)}, QStringLiteral("L1"));
  EXPECT_EQ(open.indice, 1);
  EXPECT_EQ(open.adjustments, withLight(0.2)) << "the last step is the one edited";
  EXPECT_FALSE(cambiata(open));
  setAdjustments(open, PhotoAdjustments::identity());
  ASSERT_EQ(pilaViva(open).size(), 2u) << "an identity step stays in its place";
  EXPECT_TRUE(cambiata(open));
  tornaComEra(open);
  EXPECT_TRUE(pilaViva(open).empty());
  EXPECT_TRUE(canApply(open)) << "back to the base photo is a change";
  EXPECT_FALSE(puoTornare(open));
}

TEST(FotoProSession, SettersNotifyOnlyForAChangeAndTheCurrentToolTurnsOff) {
  Counted c;
  setAdjustments(c.session, PhotoAdjustments::identity());
  setCanale(c.session, ToneChannel::master);
  setBusy(c.session, false);
  EXPECT_EQ(c.notified, 0);
  setStrumento(c.session, ZonaStrumento::gomma);
  setStrumento(c.session, ZonaStrumento::gomma);
  EXPECT_EQ(c.session.strumento, ZonaStrumento::nessuno);
  EXPECT_EQ(c.notified, 2);
  setIstogramma(c.session, std::nullopt);
  EXPECT_EQ(c.notified, 3) << "the histogram always notifies";
  usaZona(c.session, false);
  EXPECT_EQ(c.notified, 3) << "no zone to take away";
}

TEST(FotoProSession, ClosingKeepsTheRadiusAndTheRangeButNotTheUnappliedEdits) {
  FotoProSession s;
  apri(s, true, {step(0.4)}, std::nullopt);
  setRaggio(s, 0.1);
  setSelettivo(s, ColoreSelettivo::neutri);
  setCanale(s, ToneChannel::red);
  setPiuControlli(s, true);
  setMappaColori(s, true);
  setAdjustments(s, withLight(0.9));
  chiudi(s);
  EXPECT_FALSE(s.aperta);
  EXPECT_FALSE(s.mappaColori);
  apri(s, true, {step(0.4)}, std::nullopt);
  EXPECT_EQ(s.adjustments, withLight(0.4));
  EXPECT_EQ(s.raggio, 0.1);
  EXPECT_EQ(s.selettivo, ColoreSelettivo::neutri);
  EXPECT_EQ(s.canale, ToneChannel::master);
  EXPECT_FALSE(s.piuControlli);
}

struct Presets {
  MemoryPreferences store;
  TenantPrefs prefs{store, [] { return std::optional<QString>("ns"); }};
};

TEST(FotoProSession, PresetsKeepTwelveNewestFirstWithoutRepeats) {
  Presets p;
  FotoProSession s;
  salvaPreset(s, &p.prefs);
  EXPECT_TRUE(s.preset.empty()) << "identity cannot be saved";
  for (int i = 1; i <= 13; ++i) {
    setAdjustments(s, withLight(i / 100.0));
    salvaPreset(s, &p.prefs);
  }
  ASSERT_EQ(s.preset.size(), 12u);
  EXPECT_EQ(s.preset.front(), withLight(0.13));
  EXPECT_EQ(s.preset.back(), withLight(0.02)) << "the 13th dropped the oldest";
  setAdjustments(s, withLight(0.05));
  salvaPreset(s, &p.prefs);
  ASSERT_EQ(s.preset.size(), 12u);
  EXPECT_EQ(s.preset.front(), withLight(0.05)) << "an equal one moves to the front";
  eliminaPreset(s, &p.prefs, 12);
  eliminaPreset(s, &p.prefs, 0);
  EXPECT_EQ(s.preset.size(), 11u);

  FotoProSession reread;
  caricaPreset(reread, &p.prefs);
  EXPECT_EQ(reread.preset, s.preset);
}

TEST(FotoProSession, PresetStringsThatAreNotObjectsAreSkipped) {
  Presets p;
  const QString good = QString::fromStdString(withLight(0.5).toJson().dump());
  ASSERT_TRUE(p.prefs
                  .setStringList(QString::fromLatin1(kFotoProPresetKey),
                                 {QStringLiteral("{not json"), QStringLiteral("[1, 2]"), good})
                  .ok());
  FotoProSession s;
  caricaPreset(s, &p.prefs);
  ASSERT_EQ(s.preset.size(), 1u);
  EXPECT_EQ(s.preset[0], withLight(0.5));
}

}  // namespace
}  // namespace orv::ui

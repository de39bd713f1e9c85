#include "orv_canvas_ui/src/features/design/history/cronologia_passi.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr std::int64_t MiB = 1048576;

TEST(PassiDaTenere, FollowsTheBudgetAndTheFreeShare) {
  struct Case {
    std::int64_t budget;
    std::int64_t footprint;
    int steps;
  };
  const Case cases[] = {
      {320 * MiB, 0, 115},
      {640 * MiB, 0, 230},
      {1100 * MiB, 0, 396},
      {2000 * MiB, 0, 400},
      {640 * MiB, 320 * MiB, 123},
      {640 * MiB, 544 * MiB, 48},
      {1100 * MiB, 1000 * MiB, 48},
      {0, 0, 48},
      {-5, -100, 48},
      {640 * MiB, 900 * MiB, 48},
      {10 * MiB, 0, 48},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(passiDaTenere(c.budget, c.footprint), c.steps) << c.budget << " " << c.footprint;
  }
}

CanvasHistEntry typed(const char* kind, std::optional<QString> layerId = std::nullopt) {
  return CanvasHistEntry{
      {}, {}, std::make_shared<const CanvasCommand>(*kindFromName(kind), layerId, Json::object()), layerId};
}

TEST(DescriviPasso, LabelsEveryKindAndFallsBackToModifica) {
  struct Case {
    const char* kind;
    const char* key;
    TipoPasso tipo;
  };
  const Case cases[] = {
      {"stroke.add", "design.cronologia_tratto", TipoPasso::tratto},
      {"text.add", "design.cronologia_testo", TipoPasso::testo},
      {"text.replace", "design.cronologia_testo_cambiato", TipoPasso::testo},
      {"image.add", "design.cronologia_immagine_aggiunta", TipoPasso::immagine},
      {"image.remove", "design.cronologia_immagine_tolta", TipoPasso::immagine},
      {"image.flip", "design.cronologia_immagine_specchiata", TipoPasso::immagine},
      {"image.transform", "design.cronologia_immagine_spostata", TipoPasso::immagine},
      {"image.geom", "design.cronologia_immagine_spostata", TipoPasso::immagine},
      {"image.raster", "design.cronologia_immagine_cambiata", TipoPasso::immagine},
      {"layer.move", "design.cronologia_livello_spostato", TipoPasso::livello},
      {"layer.props", "design.cronologia_livello_cambiato", TipoPasso::livello},
      {"layer.content", "design.cronologia_livello_disegno", TipoPasso::livello},
      {"layer.batch", "design.cronologia_livello_disegno", TipoPasso::livello},
      {"layer.list", "design.cronologia_livelli", TipoPasso::livello},
      {"doc.active", "design.cronologia_livello_scelto", TipoPasso::livello},
  };
  for (const Case& c : cases) {
    const auto [key, tipo] = descriviPasso(typed(c.kind));
    EXPECT_EQ(key, QString::fromLatin1(c.key)) << c.kind;
    EXPECT_EQ(tipo, c.tipo) << c.kind;
  }
  const auto [key, tipo] = descriviPasso(CanvasHistEntry{[] {}, [] {}, nullptr, std::nullopt});
  EXPECT_EQ(key, QStringLiteral("design.cronologia_modifica"));
  EXPECT_EQ(tipo, TipoPasso::modifica);
  EXPECT_EQ(tipoPassoText(TipoPasso::immagine), QStringLiteral("TipoPasso.immagine"));
}

TEST(PassiDellaCronologia, DoneStepsFirstThenUndoneOnesInRedoOrder) {
  EXPECT_TRUE(passiDellaCronologia({}, {}).empty());
  CanvasHistoryManager manager;
  manager.commitCommand(typed("stroke.add", QStringLiteral("lay_gone")).command);
  manager.commitCommand(typed("text.add").command);
  manager.commit([] {}, [] {});
  manager.undo();
  manager.undo();
  const std::vector<PassoCronologia> rows =
      passiDellaCronologia(manager.undoEntriesForAudit(), manager.redoEntries());
  const std::vector<PassoCronologia> expected = {
      {QStringLiteral("design.cronologia_tratto"), TipoPasso::tratto, false, QStringLiteral("lay_gone")},
      {QStringLiteral("design.cronologia_testo"), TipoPasso::testo, true, std::nullopt},
      {QStringLiteral("design.cronologia_modifica"), TipoPasso::modifica, true, std::nullopt},
  };
  EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace orv::ui

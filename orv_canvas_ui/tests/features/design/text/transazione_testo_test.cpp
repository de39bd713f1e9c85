#include "orv_canvas_ui/src/features/design/text/transazione_testo.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv::ui {
namespace {

TextElementPtr rosa() {
  auto t = std::make_shared<TextElement>();
  t->text = QStringLiteral("Rosa");
  t->position = {10, 20};
  t->fontSize = 30;
  return t;
}

TEST(TransazioneTesto, ATransformRecordsGeometryOnTheCommittedContentAndIgnoresSlightMoves) {
  const TextElementPtr live = rosa();
  TextElement committed = *live;
  committed.text = QStringLiteral("Ros");
  TransazioneTesto t(&committed, live, 2, QStringLiteral("L"), MotivoTransazione::trasformazione, 0);
  live->position += QPointF(0.3, 0.3);
  EXPECT_TRUE(t.nulla());
  EXPECT_FALSE(t.chiudi());
  live->position = {40, 50};
  live->rotation = 0.5;
  const std::optional<EsitoTransazione> e = t.chiudi();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->idTesto, live->id);
  EXPECT_EQ(e->layerId, QStringLiteral("L"));
  EXPECT_EQ(e->indice, 2);
  // Both sides carry the committed content, so the entry moves the text and nothing else.
  EXPECT_EQ(e->prima.text, QStringLiteral("Ros"));
  EXPECT_EQ(e->dopo.text, QStringLiteral("Ros"));
  EXPECT_EQ(e->prima.position, QPointF(10, 20));
  EXPECT_EQ(e->dopo.position, QPointF(40, 50));
  EXPECT_EQ(e->dopo.rotation, 0.5);
}

TEST(TransazioneTesto, APropertyEditRecordsEveryFieldAndItsBurstExpiresAtFourHundredMilliseconds) {
  const TextElementPtr live = rosa();
  TransazioneTesto t(nullptr, live, 0, QStringLiteral("L"), MotivoTransazione::proprieta, 1000);
  EXPECT_TRUE(t.nulla());
  live->position += QPointF(0.1, 0);
  EXPECT_FALSE(t.nulla());
  live->color = 0xFFFF0000;
  const std::optional<EsitoTransazione> e = t.chiudi();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->prima.color, 0xFF000000u);
  EXPECT_EQ(e->dopo.color, 0xFFFF0000u);
  // The entry holds values: a later change of the live text does not reach it.
  live->color = 0xFF00FF00;
  EXPECT_EQ(e->dopo.color, 0xFFFF0000u);
  EXPECT_FALSE(t.rafficaScaduta(1000 + 399999));
  EXPECT_TRUE(t.rafficaScaduta(1000 + 400000));
}

TEST(TransazioneTesto, RevertingPutsEveryFieldBackButKeepsTheLiveObjectAndItsId) {
  const TextElementPtr live = rosa();
  const QString id = live->id;
  TransazioneTesto t(nullptr, live, 0, QStringLiteral("L"), MotivoTransazione::trasformazione, 0);
  live->fontSize = 90;
  live->linePoints = {{1, 1}};
  live->wrapWidth = 200;
  t.annulla();
  EXPECT_EQ(live->fontSize, 30);
  EXPECT_TRUE(live->linePoints.empty());
  EXPECT_FALSE(live->wrapWidth);
  EXPECT_EQ(live->id, id);
  EXPECT_EQ(t.vivo, live);
}

}  // namespace
}  // namespace orv::ui

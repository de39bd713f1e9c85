#include "orv_canvas_ui/src/features/design/text/nome_livello_testo.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv::ui {
namespace {

TEST(NomeLivelloTesto, TheFirstWordsWithinTwentyFourCharactersNameTheLayer) {
  const QString ten = QStringLiteral("abcdefghij");
  const QString thirty = QString(30, QLatin1Char('x'));
  // A surrogate pair (a rose) counts as one character.
  const QString rose = QString::fromUcs4(U"\U0001F339");
  struct Case {
    QString text;
    QString name;
  };
  const std::vector<Case> cases = {
      {ten + " " + ten, ten + " " + ten},
      {"  " + ten + "\n\t" + ten + "   " + ten, ten + " " + ten + QStringLiteral("…")},
      {thirty, QString(23, QLatin1Char('x')) + QStringLiteral("…")},
      {QStringLiteral("   "), QString()},
      {QString(23, QLatin1Char('y')) + rose, QString(23, QLatin1Char('y')) + rose},
      {QString(24, QLatin1Char('y')) + rose, QString(23, QLatin1Char('y')) + QStringLiteral("…")},
  };
  for (const Case& k : cases) EXPECT_EQ(NomeLivelloTesto::dalTesto(k.text), k.name) << k.text.toStdString();
}

TEST(NomeLivelloTesto, ALayerFollowsItsTextUnlessItsNameWasChosenByHand) {
  const QSet<QString> defaults = {QStringLiteral("Testo"), QStringLiteral("Text")};
  struct Case {
    QString current;
    QString text;
    std::optional<QString> previous;
    std::optional<QString> name;
  };
  const std::vector<Case> cases = {
      {"Testo", "Rosa dei venti", std::nullopt, QStringLiteral("Rosa dei venti")},
      {"Text", "Rosa", std::nullopt, QStringLiteral("Rosa")},
      {"Schizzo", "Rosa", std::nullopt, std::nullopt},
      {"Schizzo", "Rosa", QStringLiteral("Giglio"), std::nullopt},
      {"Giglio", "Rosa", QStringLiteral("Giglio"), QStringLiteral("Rosa")},
      {"Testo", "   ", std::nullopt, std::nullopt},
      {"Rosa", "Rosa", QStringLiteral("Rosa"), std::nullopt},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(NomeLivelloTesto::nomeNuovo(k.current, defaults, k.text, k.previous), k.name)
        << k.current.toStdString() << " / " << k.text.toStdString();
  }
}

}  // namespace
}  // namespace orv::ui

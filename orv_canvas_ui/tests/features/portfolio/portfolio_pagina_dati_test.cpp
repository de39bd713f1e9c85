#include "orv_canvas_ui/src/features/portfolio/portfolio_pagina_dati.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/i18n/i18n_test_support.h"

namespace orv::ui {
namespace {

// Local time as a stored UTC text.
std::string at(int y, int m, int d, int h = 12, int min = 0, int s = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min, s)).toUTC().toString(Qt::ISODateWithMs).toStdString();
}

Json row(const char* id, const std::string& updatedAt, Json extra = Json::object()) {
  Json r{{"id", id}, {"title", id}, {"updatedAt", updatedAt}};
  for (const auto& [k, v] : extra.items()) r[k] = v;
  return r;
}

std::vector<std::string> idsOf(const std::vector<Json>& rows) {
  std::vector<std::string> ids;
  for (const Json& r : rows) ids.push_back(r.value("id", ""));
  return ids;
}

class PortfolioPaginaDatiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = S::current();
    S::makeCurrent(QCoro::waitFor(S::read(QStringLiteral("it"))));
  }
  void TearDown() override { S::makeCurrent(previous); }
  testing::AssetRootScope root_{testing::sourceAssets()};
  std::shared_ptr<const S> previous;
  // Wednesday 12 March 2025, noon: its week began on Monday the 10th.
  const QDateTime now{QDate(2025, 3, 12), QTime(12, 0)};
};

TEST_F(PortfolioPaginaDatiTest, WeeksBeginAtMondaysMidnightWithUndatedLast) {
  const std::vector<Json> rows{
      row("monday-midnight", at(2025, 3, 10, 0, 0, 0)),
      row("a-second-before", at(2025, 3, 9, 23, 59, 59)),
      row("future", at(2025, 4, 1)),
      row("no-date", ""),
      row("bad-update-good-create", "yesterday", {{"createdAt", at(2025, 3, 3, 9)}}),
      row("not-a-date", "soon"),
      row("two-weeks-ago", at(2025, 2, 26)),
      // The same edge a week earlier, between two earlier weeks.
      row("earlier-monday-midnight", at(2025, 3, 3, 0, 0, 0)),
      row("its-sunday-night", at(2025, 3, 2, 23, 59, 59)),
  };
  const std::vector<DraftTimeGroup> groups = DraftsTimeGroups::group(rows, now);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].key, "week");
  EXPECT_EQ(idsOf(groups[0].drafts), (std::vector<std::string>{"future", "monday-midnight"}));
  EXPECT_EQ(groups[1].key, "w:2025-03-03");
  EXPECT_EQ(idsOf(groups[1].drafts), (std::vector<std::string>{"a-second-before", "bad-update-good-create",
                                                               "earlier-monday-midnight"}));
  EXPECT_EQ(groups[2].key, "w:2025-02-24");
  EXPECT_EQ(idsOf(groups[2].drafts), (std::vector<std::string>{"its-sunday-night", "two-weeks-ago"}));
  EXPECT_EQ(groups[3].key, "undated");
  EXPECT_EQ(groups[3].count(), 2);
  EXPECT_EQ(rows[0]["id"], "monday-midnight") << "the input keeps its order";
}

TEST_F(PortfolioPaginaDatiTest, AWeekKeyNamesItsMondayWithLeadingZeros) {
  EXPECT_EQ(DraftsTimeGroups::weekKeyFor(QDateTime(QDate(2024, 3, 10), QTime(18, 0))), "w:2024-03-04");
  EXPECT_EQ(DraftsTimeGroups::weekKeyFor(QDateTime(QDate(2024, 1, 3), QTime(8, 0))), "w:2024-01-01");
  EXPECT_EQ(DraftsTimeGroups::mondayOfWeekKey("w:2024-03-04"), QDate(2024, 3, 4));
  EXPECT_FALSE(DraftsTimeGroups::mondayOfWeekKey("2024-03-04"));
  EXPECT_FALSE(DraftsTimeGroups::mondayOfWeekKey("w:soon"));
}

TEST_F(PortfolioPaginaDatiTest, WeekLabelsNameTheYearOnlyOutsideTheCurrentOne) {
  const std::shared_ptr<const S> strings = S::current();
  const StringParams span{{"d1", "30"},
                          {"m1", strings->t("portfolio.month_short_12")},
                          {"d2", "5"},
                          {"m2", strings->t("portfolio.month_short_1")},
                          {"y", "2025"}};
  const QDateTime in2025(QDate(2025, 6, 1), QTime(9, 0));
  const QDateTime in2024(QDate(2024, 6, 1), QTime(9, 0));
  EXPECT_EQ(DraftsTimeGroups::labelFor("w:2024-12-30", in2025),
            strings->t("portfolio.group_week_span", span));
  EXPECT_EQ(DraftsTimeGroups::labelFor("w:2024-12-30", in2024),
            strings->t("portfolio.group_week_span_year", span));
  EXPECT_EQ(DraftsTimeGroups::labelFor("w:2024-12-30", in2025), "30 dic – 5 gen");
  EXPECT_EQ(DraftsTimeGroups::labelFor("week"), strings->t("portfolio.group_week"));
  EXPECT_EQ(DraftsTimeGroups::labelFor("undated"), strings->t("portfolio.group_undated"));
  for (const char* asIs : {"2024-12-30", "w:not-a-day", "w:"})
    EXPECT_EQ(DraftsTimeGroups::labelFor(asIs), asIs);
  EXPECT_EQ(DraftsTimeGroups::_meseBreve(13), "13");
}

TEST_F(PortfolioPaginaDatiTest, ClientKeysJoinIdsAndNamesAndKeepClientDraftsOutOfProjects) {
  const std::vector<Json> rows{
      row("blank-id", at(2025, 3, 1), {{"clientId", "   "}, {"clientName", " Anna "}}),
      row("lower", at(2025, 3, 5), {{"clientName", "anna"}}),
      row("by-id", at(2025, 3, 4), {{"clientId", " c-7 "}}),
      row("loose", at(2025, 3, 2)),
      row("named-later", at(2025, 3, 3), {{"clientName", "Anna"}}),
  };
  EXPECT_EQ(DraftsTimeGroups::clientKeyOf(rows[0]), "name:anna");
  EXPECT_EQ(DraftsTimeGroups::clientKeyOf(rows[2]), "c-7");
  EXPECT_EQ(idsOf(PortfolioPaginaDati::progetti(rows)), (std::vector<std::string>{"loose"}));
  const std::vector<PortfolioCliente> clients = PortfolioPaginaDati::clienti(rows);
  ASSERT_EQ(clients.size(), 2u);
  EXPECT_EQ(clients[0].chiave, "name:anna");
  EXPECT_EQ(clients[0].nome, "Anna") << "the last named row in input order, trimmed";
  EXPECT_EQ(idsOf(clients[0].bozze), (std::vector<std::string>{"lower", "named-later", "blank-id"}));
  EXPECT_EQ(clients[1].nome, "c-7") << "a client without a name shows its key";
  EXPECT_EQ(PortfolioPaginaDati::clienti(rows, "  c-7").size(), 1u);
  EXPECT_EQ(PortfolioPaginaDati::clienti(rows, "named-later").front().chiave, "name:anna")
      << "a client matches through its drafts";
}

TEST_F(PortfolioPaginaDatiTest, ClientsWithoutDatesComeLastByName) {
  const std::vector<Json> rows{row("z", "", {{"clientName", "Zoe"}}), row("b", "", {{"clientName", "Bea"}}),
                               row("old", at(2020, 1, 1), {{"clientName", "Old"}}),
                               row("new", at(2025, 1, 1), {{"clientName", "New"}})};
  std::vector<QString> names;
  for (const PortfolioCliente& c : PortfolioPaginaDati::clienti(rows)) names.push_back(c.nome);
  EXPECT_EQ(names, (std::vector<QString>{"New", "Old", "Bea", "Zoe"}));
}

TEST_F(PortfolioPaginaDatiTest, ProjectsFollowTheGroupAndTheSearch) {
  const std::vector<Json> rows{row("Rosa", at(2025, 3, 1), {{"pileId", "pile_1"}}),
                               row("Peonia", at(2025, 3, 2)),
                               row("Rosa blu", at(2025, 3, 3), {{"pileId", "pile_2"}})};
  EXPECT_EQ(idsOf(PortfolioPaginaDati::progetti(rows, QStringLiteral("pile_1"))),
            (std::vector<std::string>{"Rosa"}));
  EXPECT_EQ(idsOf(PortfolioPaginaDati::progetti(rows, std::nullopt, " ROSA ")),
            (std::vector<std::string>{"Rosa", "Rosa blu"}));
  EXPECT_EQ(PortfolioPaginaDati::progetti(rows, std::nullopt, "   ").size(), 3u) << "blanks match every row";
  const auto piles = PortfolioPaginaDati::gruppi(rows);
  ASSERT_EQ(piles.size(), 2u);
  EXPECT_EQ(piles[0].first, "pile_1");
  EXPECT_EQ(PortfolioPaginaDati::continua(rows)->value("id", ""), "Rosa blu");
  EXPECT_FALSE(PortfolioPaginaDati::continua({}));
}

TEST_F(PortfolioPaginaDatiTest, APeriodKeepsOnlyItsWeek) {
  const std::vector<Json> rows{row("now", at(2025, 3, 11)), row("before", at(2025, 3, 4))};
  EXPECT_EQ(PortfolioPaginaDati::settimane(rows, "all", now).size(), 2u);
  const auto week = PortfolioPaginaDati::settimane(rows, "w:2025-03-03", now);
  ASSERT_EQ(week.size(), 1u);
  EXPECT_EQ(idsOf(week[0].drafts), (std::vector<std::string>{"before"}));
  EXPECT_TRUE(PortfolioPaginaDati::settimane(rows, "w:2025-02-24", now).empty()) << "a week without drafts";
}

TEST_F(PortfolioPaginaDatiTest, TheAutomaticTitleIsSearchedAsShown) {
  const Json automatic = row("1", at(2025, 3, 1), {{"title", "Progetto 2025-03-01 10:00"}});
  EXPECT_TRUE(PortfolioPaginaDati::risponde(automatic, "progetto 2025"));
  EXPECT_TRUE(PortfolioPaginaDati::risponde(row("2", "", {{"clientName", "Anna"}}), "ann"));
  EXPECT_FALSE(PortfolioPaginaDati::risponde(row("3", ""), "x"));
}

TEST_F(PortfolioPaginaDatiTest, GalleryMonthsRunNewestFirstWithTheUndatedLast) {
  const std::vector<Json> rows{row("march", at(2024, 3, 5)), row("undated", ""), row("july", at(2023, 7, 9)),
                               row("march-later", at(2024, 3, 20))};
  const auto months = PortfolioPaginaDati::galleriaPerMese(rows, "");
  ASSERT_EQ(months.size(), 3u);
  EXPECT_EQ(months[0].first, "2024-03");
  EXPECT_EQ(idsOf(months[0].second), (std::vector<std::string>{"march-later", "march"}));
  EXPECT_EQ(months[1].first, "2023-07");
  EXPECT_EQ(months[2].first, "");
  EXPECT_EQ(PortfolioPaginaDati::galleriaPerMese(rows, "july").size(), 1u);
}

TEST_F(PortfolioPaginaDatiTest, ReferencesGoByStyleBuiltInsFirstAndTheLabelMatchesTheSearch) {
  const std::vector<Json> rows{
      {{"id", "a"}, {"style", "neotrad"}, {"title", "a"}},
      {{"id", "b"}, {"style", "lettering"}, {"title", "b"}},
      {{"id", "c"}, {"title", "c"}},
      {{"id", "d"}, {"style", "fineline"}, {"title", "rose"}},
      {{"id", "e"}, {"style", "lettering"}, {"title", "e"}},
      {{"id", "f"}, {"style", "fineline"}, {"title", "f"}},
  };
  const auto styles = PortfolioPaginaDati::riferimentiPerStile(rows, "");
  std::vector<QString> order;
  for (const auto& [style, refs] : styles) order.push_back(style);
  EXPECT_EQ(order, (std::vector<QString>{"fineline", "lettering", "neotrad", ""}));
  EXPECT_EQ(idsOf(styles[0].second), (std::vector<std::string>{"d", "f"})) << "input order within a style";
  const auto line = PortfolioPaginaDati::riferimentiPerStile(rows, "line");
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].first, "fineline");
  EXPECT_EQ(line[0].second.size(), 2u) << "the label Fineline holds the search";
}

TEST_F(PortfolioPaginaDatiTest, ADraftsGalleryWorkIsTheFirstNamingIt) {
  const std::vector<Json> gallery{
      {{"id", "p1"}}, {{"id", "p2"}, {"origineBozza", "d1"}}, {{"id", "p3"}, {"origineBozza", "d1"}}};
  EXPECT_EQ(PortfolioPaginaDati::galleriaDellaBozza(gallery, "d1"), "p2");
  EXPECT_FALSE(PortfolioPaginaDati::galleriaDellaBozza(gallery, "d9"));
}

}  // namespace
}  // namespace orv::ui

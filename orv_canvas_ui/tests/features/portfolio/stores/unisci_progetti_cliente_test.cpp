#include "orv_canvas_ui/src/features/portfolio/stores/unisci_progetti_cliente.h"

#include <gtest/gtest.h>

#include <set>

#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

class UnisciProgettiClienteTest : public ::testing::Test, public testing::EditorStores {
 protected:
  void draft(const QString& id, const Json& project) {
    ASSERT_TRUE(
        testing::waitResult(drafts.writeDraftFiles(id, QByteArray::fromStdString(project.dump()))).ok());
    ASSERT_TRUE(drafts.toccaRiga(id).ok());
  }
  Json projectOf(const QString& id) {
    const std::optional<QByteArray> text = drafts.loadProjectJson(id);
    return text ? Json::parse(text->toStdString()) : Json();
  }
  std::vector<std::string> visible() {
    std::vector<std::string> ids;
    for (const Json& row : drafts.loadEntriesVisibili()) ids.push_back(row["id"]);
    return ids;
  }
  // The reason a merge was refused with, empty when it went through.
  QString refusal(const QString& target, std::vector<QString> ids) {
    try {
      orv::testing::waitTask(unisciProgettiDelCliente(drafts, target, std::move(ids)));
    } catch (const UnioneNonPossibile& e) {
      return e.reason();
    }
    return {};
  }
};

TEST_F(UnisciProgettiClienteTest, ADraftThatCannotBeMergedLeavesEveryDraftAsItWas) {
  draft("T", {{"sheets", Json::array({{{"id", "s1"}}})}, {"name", "target"}});
  draft("A", {{"sheets", Json::array({{{"id", "s2"}}})},
              {"captures", Json::array({{{"file", "captures/c1.png"}}})}});
  draft("B", {{"sheets", "none"}});
  ASSERT_TRUE(testing::waitResult(drafts.writeDraftFiles("C", "not json")).ok());
  const std::optional<QByteArray> before = drafts.loadProjectJson("T");

  EXPECT_EQ(refusal("T", {"T"}), "niente_da_unire");
  EXPECT_EQ(refusal("T", {}), "niente_da_unire");
  EXPECT_EQ(refusal("T", {"T", "A"}), "non_scaricato:A");
  EXPECT_EQ(refusal("T", {"B"}), "senza_fogli:B");
  EXPECT_EQ(refusal("T", {"C"}), "illeggibile:C");
  EXPECT_EQ(refusal("T", {"missing"}), "illeggibile:missing");
  EXPECT_EQ(drafts.loadProjectJson("T"), before) << "the target is byte for byte as it was";
  EXPECT_EQ(visible().size(), 3u);
  EXPECT_EQ(UnioneNonPossibile("x").what(), std::string("UnioneNonPossibile(x)"));
}

TEST_F(UnisciProgettiClienteTest, SheetsAndBrushesJoinTheTargetAndTheMergeCanBeUndone) {
  draft("T", {{"sheets", Json::array({{{"id", "s1"}, {"n", "t"}}})},
              {"brushes", {{"pen", "target's"}}},
              {"name", "target"}});
  draft("A", {{"sheets", Json::array({{{"id", "s1"}, {"n", "a1"}}, {{"n", "a2"}}, "not a sheet"})},
              {"brushes", {{"pen", "A's"}, {"ink", "A's"}}},
              {"name", "other"}});
  draft("B", {{"sheets", Json::array({{{"id", "s9"}, {"n", "b"}}})}, {"brushes", {{"ink", "B's"}}}});
  const std::optional<QByteArray> before = drafts.loadProjectJson("T");

  const UnioneFatta fatta = orv::testing::waitTask(unisciProgettiDelCliente(drafts, "T", {"A", "T", "B"}));
  EXPECT_EQ(fatta.id, "T");
  EXPECT_EQ(fatta.uniti, (std::vector<QString>{"A", "B"}));
  EXPECT_EQ(fatta.fogliAggiunti, 3);
  EXPECT_EQ(fatta.jsonPrima, QString::fromUtf8(*before));

  const Json merged = projectOf("T");
  ASSERT_EQ(merged["sheets"].size(), 4u);
  EXPECT_EQ(merged["sheets"][0], (Json{{"id", "s1"}, {"n", "t"}})) << "the target's sheet keeps its id";
  std::set<std::string> ids;
  for (const Json& sheet : merged["sheets"]) ids.insert(sheet["id"].get<std::string>());
  EXPECT_EQ(ids.size(), 4u) << "every sheet has an id of its own";
  for (int i : {1, 2}) EXPECT_TRUE(merged["sheets"][i]["id"].get<std::string>().starts_with("sheet_"));
  EXPECT_EQ(merged["sheets"][3]["id"], "s9");
  EXPECT_EQ(merged["brushes"], (Json{{"pen", "target's"}, {"ink", "A's"}}));
  EXPECT_EQ(merged["name"], "target") << "nothing else comes from the merged drafts";
  EXPECT_EQ(visible(), std::vector<std::string>{"T"});
  for (const Json& row : drafts.loadEntries()) {
    if (row["id"] == "T") continue;
    EXPECT_EQ(row["unitoIn"], "T");
  }

  orv::testing::waitTask(annullaUnione(drafts, fatta));
  EXPECT_EQ(projectOf("T"), Json::parse(before->toStdString()));
  EXPECT_EQ(visible().size(), 3u);
}

}  // namespace
}  // namespace orv::ui

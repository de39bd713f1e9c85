#include "orv_canvas_ui/src/features/design/workspace/ai_panels/sorelle_del_risultato.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"

namespace orv::ui {
namespace {

AiJobState job(AiJobStatus status, std::optional<QString> main, QStringList urls) {
  AiJobState j;
  j.jobId = QStringLiteral("job");
  j.label = QStringLiteral("Rosa");
  j.status = status;
  j.progress = 70;
  j.imageUrl = std::move(main);
  j.imageUrls = std::move(urls);
  j.tier = ImageGenTier::finalDrawing;
  j.startedAt = 1'000'000;
  j.kind = AiJobKind::image;
  j.sessionId = QStringLiteral("sess");
  return j;
}

TEST(SorelleDelRisultato, EveryFurtherNonEmptyImageIsAFinishedJobNumberedFromTwo) {
  using S = AiJobStatus;
  const struct {
    AiJobState job;
    std::vector<std::pair<const char*, const char*>> sisters;  // id, image
  } table[] = {
      {job(S::succeeded, std::nullopt, {"a"}), {}},
      {job(S::succeeded, std::nullopt, {"a", "b"}), {{"job#2", "b"}}},
      {job(S::succeeded, QStringLiteral("b"), {"a", "b", "c"}), {{"job#2", "a"}, {"job#3", "c"}}},
      {job(S::succeeded, std::nullopt, {"a", "", "b"}), {{"job#2", "b"}}},
      {job(S::succeeded, QStringLiteral("a"), {"a", "b", "b"}), {{"job#2", "b"}, {"job#3", "b"}}},
      {job(S::failed, std::nullopt, {"a", "b"}), {}},
      {job(S::sospeso, std::nullopt, {"a", "b"}), {}},
      {job(S::running, std::nullopt, {"a", "b"}), {}},
  };
  for (const auto& row : table) {
    const std::vector<AiJobState> got = sorelleDelRisultato(row.job);
    ASSERT_EQ(got.size(), row.sisters.size()) << row.job.imageUrls.join(',').toStdString();
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].jobId, QString::fromLatin1(row.sisters[i].first));
      EXPECT_EQ(got[i].imageUrl, QString::fromLatin1(row.sisters[i].second));
    }
  }
  // What a sister keeps of its job, and what it does not.
  const AiJobState sister = sorelleDelRisultato(job(S::succeeded, std::nullopt, {"a", "b"})).at(0);
  EXPECT_EQ(sister.label, QStringLiteral("Rosa"));
  EXPECT_EQ(sister.status, S::succeeded);
  EXPECT_EQ(sister.progress, 100);
  EXPECT_TRUE(sister.imageUrls.isEmpty());
  EXPECT_EQ(sister.tier, ImageGenTier::finalDrawing);
  EXPECT_EQ(sister.startedAt, 1'000'000);
  EXPECT_FALSE(sister.sessionId);
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/services/ai_job_state.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

AiJobState state(AiJobStatus status, int progress, const char* id = "j") {
  AiJobState s;
  s.jobId = QString::fromLatin1(id);
  s.status = status;
  s.progress = progress;
  return s;
}

TEST(AiJobState, ALateOrRepeatedReportNeverGoesBackOnTheStoredState) {
  using S = AiJobStatus;
  const struct {
    AiJobState incoming;
    AiJobState stored;
    bool regresses;
  } table[] = {
      {state(S::queued, 40), state(S::running, 40), true},
      {state(S::running, 40), state(S::queued, 40), false},
      {state(S::running, 30), state(S::running, 50), true},
      {state(S::running, 60), state(S::running, 50), false},
      {state(S::failed, 0), state(S::running, 90), false},  // a final state always replaces
      {state(S::failed, 0), state(S::succeeded, 100), false},
      {state(S::running, 100), state(S::sospeso, 10), true},  // nothing running replaces a final one
      {state(S::queued, 0, "a"), state(S::succeeded, 100, "b"), false},
  };
  for (const auto& row : table) {
    EXPECT_EQ(row.incoming.regredisceRispettoA(row.stored), row.regresses)
        << int(row.incoming.status) << "/" << row.incoming.progress << " over " << int(row.stored.status)
        << "/" << row.stored.progress;
  }
}

TEST(AiJobState, TheResultIsTheImageUrlElseTheFirstOfTheList) {
  AiJobState s;
  EXPECT_FALSE(s.resultUrl());
  s.imageUrls = {QStringLiteral("b"), QStringLiteral("c")};
  EXPECT_EQ(s.resultUrl(), QStringLiteral("b"));
  s.imageUrl = QStringLiteral("a");
  EXPECT_EQ(s.resultUrl(), QStringLiteral("a"));
}

}  // namespace
}  // namespace orv::ui

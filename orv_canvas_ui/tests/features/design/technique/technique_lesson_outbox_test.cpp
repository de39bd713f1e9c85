#include "orv_canvas_ui/src/features/design/technique/technique_lesson_outbox.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QTemporaryDir>
#include <fstream>
#include <stdexcept>

#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

std::filesystem::path pathOf(const QTemporaryDir& dir) {
  return std::filesystem::path(dir.path().toStdU16String());
}

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> namesOf(const std::vector<std::filesystem::path>& files) {
  std::vector<std::string> out;
  for (const auto& f : files) out.push_back(f.filename().string());
  return out;
}

TEST(TechniqueLessonOutbox, LessonFileIsVersion2InKeyOrderWithIndent2) {
  QTemporaryDir dir;
  const auto outbox = TechniqueLessonOutbox::forFolder(pathOf(dir) / "zr_technique_lessons");
  const QDateTime at(QDate(2026, 3, 4), QTime(10, 11, 12, 345));
  Json stroke = Json::object();
  stroke["durationMs"] = 120;
  stroke["inEnvelope"] = true;
  stroke["tooLight"] = false;
  stroke["samples"] = Json::array();
  Json context = Json::object();
  context["needle"] = "rl7";
  context["family"] = "RL";
  const Json lesson = buildTechniqueLesson(context, QStringLiteral("  ombra lenta \n"), {stroke},
                                           TattooTechnique::sfumato, at);
  const QString name = techniqueLessonFileName(TattooTechnique::sfumato, at);
  EXPECT_EQ(name, QStringLiteral("sfumato_2026-03-04T10-11-12.345.json"));
  const auto file = waitTask(outbox->save(name, lesson));
  EXPECT_EQ(file, pathOf(dir) / "zr_technique_lessons" / name.toStdString());
  EXPECT_EQ(readAll(file), R"({
  "version": 2,
  "technique": "sfumato",
  "note": "ombra lenta",
  "savedAt": "2026-03-04T10:11:12.345",
  "context": {
    "needle": "rl7",
    "family": "RL"
  },
  "strokes": [
    {
      "durationMs": 120,
      "inEnvelope": true,
      "tooLight": false,
      "samples": []
    }
  ]
})");
  // No temporary is left beside it.
  EXPECT_EQ(namesOf(outbox->pending()), std::vector<std::string>{name.toStdString()});
}

TEST(TechniqueLessonOutbox, PassSendsInPathOrderAndKeepsWhatFails) {
  QTemporaryDir dir;
  const auto folder = pathOf(dir) / "lessons";
  const auto outbox = TechniqueLessonOutbox::forFolder(folder);
  EXPECT_TRUE(outbox->pending().empty());
  EXPECT_EQ(outbox->sentCount(), 0);
  EXPECT_EQ(waitTask(outbox->sendPending()).sent, 0);  // no folder yet

  writeFile(folder / "linea_b.json", R"({"n": 2})");
  writeFile(folder / "linea_a.json", R"({"n": 1})");
  writeFile(folder / "linea_c.json", R"({"n": 3, "refuse": true})");
  writeFile(folder / "broken.json", "{not json");
  writeFile(folder / "array.json", "[1, 2]");
  writeFile(folder / "notes.txt", R"({"n": 9})");
  std::vector<int> posted;
  outbox->setSender([&posted](Json lesson) -> QCoro::Task<void> {
    if (lesson.contains("refuse")) throw std::runtime_error("technique lesson rejected: quota");
    posted.push_back(lesson["n"].get<int>());
    co_return;
  });
  const TechniqueLessonSendResult r = waitTask(outbox->sendPending());
  EXPECT_EQ(posted, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.sent, 2);
  EXPECT_EQ(r.failed, 3);
  // Path order: array, broken, linea_a, linea_b, linea_c: the refusal came last.
  EXPECT_EQ(r.lastError, QStringLiteral("technique lesson rejected: quota"));
  EXPECT_EQ(namesOf(outbox->pending()),
            (std::vector<std::string>{"array.json", "broken.json", "linea_c.json"}));
  EXPECT_EQ(outbox->sentCount(), 2);
  EXPECT_TRUE(std::filesystem::exists(folder / "inviate" / "linea_a.json"));
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));

  std::filesystem::remove(folder / "linea_c.json");
  std::filesystem::remove(folder / "array.json");
  EXPECT_EQ(waitTask(outbox->sendPending()).lastError, QStringLiteral("file illeggibile: broken.json"));
}

TEST(TechniqueLessonOutbox, OneOutboxPerFolderAndOnePassAtATime) {
  QTemporaryDir dir;
  const auto folder = pathOf(dir) / "lessons";
  const auto outbox = TechniqueLessonOutbox::forFolder(folder);
  EXPECT_EQ(TechniqueLessonOutbox::forFolder(folder / "."), outbox);
  writeFile(folder / "linea_1.json", R"({"n": 1})");

  QPromise<void> gate;
  gate.start();
  QFuture<void> opened = gate.future();
  std::vector<int> posted;
  outbox->setSender([&posted, opened](Json lesson) -> QCoro::Task<void> {
    QFuture<void> gate = opened;
    co_await gate;
    posted.push_back(lesson["n"].get<int>());
  });
  QCoro::Task<TechniqueLessonSendResult> first = outbox->sendPending();
  EXPECT_TRUE(outbox->sending());
  // A save and its send while the first pass waits on the network.
  writeFile(folder / "linea_2.json", R"({"n": 2})");
  const TechniqueLessonSendResult second = waitTask(outbox->sendPending());
  EXPECT_EQ(second.sent, 0);
  EXPECT_EQ(second.failed, 0);
  EXPECT_FALSE(second.lastError);
  gate.finish();
  const TechniqueLessonSendResult r = waitTask(std::move(first));
  // The running pass took the late file too, and each lesson went once.
  EXPECT_EQ(posted, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.sent, 2);
  EXPECT_EQ(r.failed, 0);
  EXPECT_FALSE(outbox->sending());
  EXPECT_EQ(outbox->sentCount(), 2);
}

TEST(TechniqueLessonOutbox, SaveIntoAFolderThatCannotBeMadeThrows) {
  QTemporaryDir dir;
  writeFile(pathOf(dir) / "blocked", "a file where the folder should be");
  const auto outbox = TechniqueLessonOutbox::forFolder(pathOf(dir) / "blocked" / "lessons");
  EXPECT_THROW(waitTask(outbox->save(QStringLiteral("linea_x.json"), Json::object())), std::runtime_error);
  EXPECT_TRUE(outbox->pending().empty());
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/technique/technique_lesson_outbox.h"

#include <QFile>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/src/async.h"
#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

bool isLessonFile(const std::filesystem::directory_entry& entry) {
  return entry.is_regular_file() && entry.path().extension() == ".json";
}

std::vector<std::filesystem::path> lessonFilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  if (!std::filesystem::is_directory(dir)) return out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (isLessonFile(entry)) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<Json> readLesson(const std::filesystem::path& file) {
  QFile f(QString::fromStdU16String(file.u16string()));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  Json lesson = Json::parse(f.readAll().toStdString(), nullptr, false);
  if (lesson.is_discarded() || !lesson.is_object()) return std::nullopt;
  return lesson;
}

}  // namespace

QString lessonFailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return QString::fromStdString(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

QString techniqueLessonTime(const QDateTime& local) {
  return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString techniqueLessonFileName(TattooTechnique technique, const QDateTime& savedAt) {
  QString stamp = techniqueLessonTime(savedAt);
  stamp.replace(':', '-');
  return techniqueName(technique) + '_' + stamp + QStringLiteral(".json");
}

Json buildTechniqueLesson(Json context, const QString& note, std::vector<Json> strokes,
                          TattooTechnique technique, const QDateTime& savedAt) {
  Json lesson = Json::object();
  lesson["version"] = 2;
  lesson["technique"] = techniqueName(technique).toStdString();
  lesson["note"] = note.trimmed().toStdString();
  lesson["savedAt"] = techniqueLessonTime(savedAt).toStdString();
  lesson["context"] = std::move(context);
  lesson["strokes"] = Json(std::move(strokes));
  return lesson;
}

std::shared_ptr<TechniqueLessonOutbox> TechniqueLessonOutbox::forFolder(const std::filesystem::path& folder) {
  static std::map<std::filesystem::path, std::weak_ptr<TechniqueLessonOutbox>> outboxes;
  std::filesystem::path key = folder.lexically_normal();
  if (!key.has_filename()) key = key.parent_path();
  if (auto existing = outboxes[key].lock()) return existing;
  auto made = std::make_shared<TechniqueLessonOutbox>(key);
  outboxes[key] = made;
  return made;
}

QCoro::Task<std::filesystem::path> TechniqueLessonOutbox::save(QString fileName, Json lesson) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) throw std::runtime_error("cannot make " + utf8Path(folder_) + ": " + error.message());
  const std::filesystem::path file = folder_ / std::filesystem::path(fileName.toStdU16String());
  const QString text = QString::fromStdString(lesson.dump(2));
  const Status written = co_await AtomicFileWriter::writeString(file, text);
  if (!written) throw std::runtime_error(written.error().toStdString());
  co_return file;
}

std::vector<std::filesystem::path> TechniqueLessonOutbox::pending() const {
  return lessonFilesIn(folder_);
}

int TechniqueLessonOutbox::sentCount() const {
  return static_cast<int>(lessonFilesIn(_sentDir()).size());
}

QCoro::Task<void> TechniqueLessonOutbox::sendOne(const std::filesystem::path& file,
                                                 TechniqueLessonSendResult& result) {
  std::optional<Json> lesson = readLesson(file);
  if (!lesson) {
    result.failed += 1;
    result.lastError =
        QStringLiteral("file illeggibile: ") + QString::fromStdU16String(file.filename().u16string());
    co_return;
  }
  std::exception_ptr refused;
  try {
    if (!sender_) throw std::runtime_error("no sender");
    // Built apart from the await: a pass outlives any later change of the sender.
    const Sender sender = sender_;
    QCoro::Task<void> post = sender(std::move(*lesson));
    co_await std::move(post);
  } catch (...) {
    refused = std::current_exception();
  }
  if (refused) {
    result.failed += 1;
    result.lastError = lessonFailureText(refused);
    co_return;
  }
  std::filesystem::create_directories(_sentDir());
  std::filesystem::rename(file, _sentDir() / file.filename());
  result.sent += 1;
}

QCoro::Task<TechniqueLessonSendResult> TechniqueLessonOutbox::sendPending() {
  TechniqueLessonSendResult result;
  if (sending_) {
    again_ = true;
    co_return result;
  }
  sending_ = true;
  std::set<std::filesystem::path> tried;
  std::exception_ptr failure;
  try {
    do {
      again_ = false;
      for (const std::filesystem::path& file : pending()) {
        if (!tried.insert(file).second) continue;
        co_await sendOne(file, result);
      }
    } while (again_);
  } catch (...) {
    failure = std::current_exception();
  }
  sending_ = false;
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

}  // namespace orv::ui

#pragma once

// Lesson files of the technique coach waiting to reach the back end: saved in a local
// folder, posted one by one, moved to "inviate" once accepted. Nothing is lost when the
// network is away; a file that cannot be read or is refused stays for the next pass.

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QString>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/technique/design_tattoo_technique.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct TechniqueLessonSendResult {
  int sent = 0;
  int failed = 0;
  std::optional<QString> lastError;
};

// The text of a failure as the lesson status shows it: the message of an exception.
QString lessonFailureText(std::exception_ptr failure);

// Local time with milliseconds and no zone: "2026-03-04T10:11:12.345".
QString techniqueLessonTime(const QDateTime& local);
// The technique's name, "_", the time with every ":" made "-", ".json".
QString techniqueLessonFileName(TattooTechnique technique, const QDateTime& savedAt);
// The lesson object, version 2, in its key order.
Json buildTechniqueLesson(Json context, const QString& note, std::vector<Json> strokes,
                          TattooTechnique technique, const QDateTime& savedAt);

class TechniqueLessonOutbox {
 public:
  // Posts one lesson; throws when it was not accepted.
  using Sender = std::function<QCoro::Task<void>(Json lesson)>;

  // The one outbox of a folder for as long as anyone holds it, so two passes over the
  // same files never run side by side (a file posted twice, a move that fails after a
  // send that worked).
  static std::shared_ptr<TechniqueLessonOutbox> forFolder(const std::filesystem::path& folder);

  explicit TechniqueLessonOutbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  void setSender(Sender sender) { sender_ = std::move(sender); }
  bool sending() const { return sending_; }

  // Writes the lesson (indent 2) through a temporary file and a rename, making the folder
  // first; throws std::runtime_error with the reason when it cannot.
  QCoro::Task<std::filesystem::path> save(QString fileName, Json lesson);
  // The ".json" files directly in the folder, by path; none without the folder.
  std::vector<std::filesystem::path> pending() const;
  int sentCount() const;
  std::filesystem::path _sentDir() const { return folder_ / "inviate"; }

  // One pass over the pending files. While a pass runs, another call returns nothing done
  // and the running pass looks at the folder once more before it ends. Listing or moving
  // failures end the pass and are thrown.
  QCoro::Task<TechniqueLessonSendResult> sendPending();

 private:
  QCoro::Task<void> sendOne(const std::filesystem::path& file, TechniqueLessonSendResult& result);

  std::filesystem::path folder_;
  Sender sender_;
  bool sending_ = false;
  bool again_ = false;
};

}  // namespace orv::ui

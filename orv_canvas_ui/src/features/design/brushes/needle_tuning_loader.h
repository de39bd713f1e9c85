#pragma once

// The needle tuning table the maker publishes on its download site, fetched when an editor
// starts: the downloaded text when it is a valid table (kept as the local copy), else the
// last good copy. Nothing here fails outward; the last problem is kept as a text.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "orv_design_core/src/brushes/needle_tuning_table.h"
#include "platform/src/base/status.h"

namespace orv {
class Clock;
class HttpSession;
class Preferences;
}  // namespace orv

namespace orv::ui {

// The last good table's text under "zr_design_aghi_taratura_v1", one for every namespace.
class PrefsNeedleTuningStore {
 public:
  static constexpr const char* kKey = "zr_design_aghi_taratura_v1";

  explicit PrefsNeedleTuningStore(std::shared_ptr<Preferences> prefs) : prefs_(std::move(prefs)) {}
  std::optional<QString> read() const;
  Status write(const QString& text) const;

 private:
  std::shared_ptr<Preferences> prefs_;
};

class NeedleTuningLoader {
 public:
  static constexpr const char* kPath = "/downloads/zr-design-aghi.json";
  static constexpr int kTimeoutMs = 6000;
  // Where the download site is when the studio is told another one than its back end's.
  static constexpr const char* kSiteKey = "zr_design_sito_download";

  // The text of a 200 reply, none for any other completed status; a failed request throws.
  using Download = std::function<QCoro::Task<std::optional<QString>>()>;

  NeedleTuningLoader(Download download, PrefsNeedleTuningStore store)
      : download_(std::move(download)), store_(std::move(store)) {}

  // GET `site` + the file's path with "t" = now in ms, 6-s connect and receive time-outs.
  static NeedleTuningLoader production(std::shared_ptr<HttpSession> session, QString site,
                                       std::shared_ptr<Preferences> prefs, const Clock& clock);

  // The server's table, kept as the copy; else the copy's; else none. Sets the last error:
  // "download: ", "server: " or "copia: " and the problem.
  QCoro::Task<std::optional<NeedleTuningTable>> load();
  const std::optional<QString>& lastError() const { return lastError_; }

  // None for no or blank text; "non è JSON" or the table's own problem is told to `problem`.
  static std::optional<NeedleTuningTable> _parse(const std::optional<QString>& text,
                                                 const std::function<void(const QString&)>& problem);

 private:
  Download download_;
  PrefsNeedleTuningStore store_;
  std::optional<QString> lastError_;
};

}  // namespace orv::ui

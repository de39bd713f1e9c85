#pragma once

// What a move of the local library between two namespaces is made of: the plan written
// before anything moves, the records of every rename, and the journal that holds both
// and the state reached, so that an interrupted move resumes exactly where it stopped.
// One journal per installation, in the plain preference "orv_canvas_ns_migration_v2".

#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

inline constexpr const char* kNamespaceJournalKey = "orv_canvas_ns_migration_v2";
inline constexpr const char* kLegacyNamespace = "legacy";
inline constexpr const char* kMigratedMarker = ".migrated-to";

// The folders a namespace owns, in their order.
const std::array<QString, 4>& namespaceKindFolders();
const std::array<QString, 4>& namespaceOutboxFolders();
// The index preferences a move merges instead of copying, in their order.
const std::array<QString, 8>& namespaceIndexKeys();
bool isNamespaceOutboxFolder(const QString& folder);
// The empty name, ".DS_Store", "." and "..".
bool isIgnoredNamespaceEntry(const QString& name);

enum class NamespaceMigrationState { plan, moveDirs, mergePrefs, seal, done };
// "PLAN", "MOVE_DIRS", "MERGE_PREFS", "SEAL", "DONE".
QString namespaceMigrationStateWire(NamespaceMigrationState state);
std::optional<NamespaceMigrationState> namespaceMigrationStateDaWire(const QString& wire);
// "NamespaceMigrationState.<name>".
QString namespaceMigrationStateText(NamespaceMigrationState state);

struct NamespacePlanVoce {
  QString cartella;
  QString id;
  QString chiave() const { return cartella + QLatin1Char('/') + id; }
  Json toJson() const;
  bool operator==(const NamespacePlanVoce&) const = default;
};

struct NamespaceMigrationPlan {
  std::vector<NamespacePlanVoce> voci;
  QStringList indici;
  QStringList prefs;
  bool outbox = false;
  Json toJson() const;
  // Throws std::invalid_argument when a list holds something other than a list.
  static NamespaceMigrationPlan fromJson(const Json& object);
  bool operator==(const NamespaceMigrationPlan&) const = default;
};

struct NamespaceRename {
  QString da;
  QString a;
  std::optional<QString> cartella;
  std::optional<QString> idVecchio;
  std::optional<QString> idNuovo;
  bool riChiave = false;

  Json toJson() const;
  static NamespaceRename fromJson(const Json& object);
  QString text() const;
  // The last segment of a path (either separator), the whole text without one.
  static QString nomeFinale(const QString& path);
  // The segment before the last "namespaces" segment, when that is not the first one.
  static std::optional<QString> cartellaDaPercorso(const QString& path);
  bool operator==(const NamespaceRename&) const = default;
};

struct NamespaceMigrationJournal {
  QString from;
  QString to;
  QString root;
  NamespaceMigrationState state = NamespaceMigrationState::plan;
  NamespaceMigrationPlan plan;
  QStringList done;
  QStringList gia;
  std::vector<NamespaceRename> rinomine;
  std::map<QString, std::optional<QString>> prima;
  QString startedAt;

  // {cartella}/{idVecchio} to idNuovo for the plan items that took another name.
  std::map<QString, QString> collisioni() const;
  int cartelleSpostate() const;

  Json toJson() const;
  // Tolerant of missing values; throws std::invalid_argument when an object or a list is
  // of another kind.
  static NamespaceMigrationJournal fromJson(const Json& object);
  bool operator==(const NamespaceMigrationJournal&) const = default;
};

// The journal's text, exactly as dumpJson(toJson()) writes it, kept between the writes of a
// run: a long move only appends to "done", "gia" and "rinomine" between two writes, and each
// write then serializes only the items added since the last one. Any other change (another
// plan, a list that is no longer what was written before) serializes that part again.
class NamespaceJournalText {
 public:
  const std::string& of(const NamespaceMigrationJournal& journal);

  template <typename T>
  struct Written {
    std::vector<T> items;
    std::string text;  // the items' JSON, comma-separated
  };

 private:
  std::optional<NamespaceMigrationPlan> plan_;
  std::string planText_;
  Written<QString> done_, gia_;
  Written<NamespaceRename> rinomine_;
  std::string text_;
};

// The data root moved since the plan was made: nothing of the step is touched.
class NamespaceMigrationRootDrift : public std::logic_error {
 public:
  NamespaceMigrationRootDrift(const QString& from, const QString& to, const QString& planned,
                              const QString& current);
};

// A state error of a run, carrying its message.
class NamespaceMigrationError : public std::logic_error {
 public:
  explicit NamespaceMigrationError(const QString& message);
};

// Fewer plan items moved or found at the destination than planned: no seal.
class NamespaceMigrationIncompleta : public NamespaceMigrationError {
 public:
  NamespaceMigrationIncompleta(const QString& from, const QString& to, int planned, int found);
};

// A rename the file system refused while the entry was still there.
class NamespaceMigrationRenameError : public std::runtime_error {
 public:
  NamespaceMigrationRenameError(const QString& source, const QString& target, const QString& systemError);
};

// A path from its text; whether anything (a link too) is at a path.
std::filesystem::path namespacePath(const QString& text);
bool namespaceEntryExists(const std::filesystem::path& path);

// The text form of a JSON value: a text as it is, a number in decimal, anything else as
// compact JSON; the empty text for null.
QString namespaceJsonText(const Json& value);

}  // namespace orv::ui

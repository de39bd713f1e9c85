// Which other namespaces on this machine hold a library that may be offered, the seals
// (kept both as a preference and as files, so either survives the loss of the other),
// and the device namespaces this installation has owned.

#include <algorithm>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

void logSources(const QString& text, const std::exception& error) {
  logLine(u"[ns_migration] ", text + QString::fromUtf8(error.what()));
}

// The seal a file records: "from" and "to" of its JSON, else its name split at the first
// "--" (namespaces may hold "--", the JSON says where).
std::optional<std::pair<QString, QString>> sealOfFile(const fs::path& file) {
  const QString name = qPath(file.filename());
  if (!name.endsWith(QLatin1String(".done"))) return std::nullopt;
  if (const std::optional<QByteArray> bytes = readWholeFile(file)) {
    const std::optional<Json> content = parseJson(bytes->toStdString());
    if (content && content->is_object()) {
      const QString from = namespaceJsonText(content->value("from", Json()));
      const QString to = namespaceJsonText(content->value("to", Json()));
      if (!from.isEmpty() && !to.isEmpty() && content->at("from").is_string() &&
          content->at("to").is_string()) {
        return std::pair{from, to};
      }
    }
  }
  const QString stem = name.left(name.size() - 5);
  const qsizetype cut = stem.indexOf(QStringLiteral("--"));
  if (cut <= 0 || cut + 2 >= stem.size()) return std::nullopt;
  return std::pair{stem.left(cut), stem.mid(cut + 2)};
}

bool isPlainFolder(const fs::directory_entry& entry) {
  return entry.is_directory() && !entry.is_symlink();
}

}  // namespace

std::map<QString, QString> NamespaceMigration::caricaSigilli() {
  std::map<QString, QString> seals;
  try {
    const std::optional<QString> mirror = preferenze().getString(QString::fromLatin1(kNamespaceSealsKey));
    if (mirror && !mirror->isEmpty()) {
      const std::optional<Json> decoded = parseJson(mirror->toStdString());
      if (!decoded) throw std::runtime_error("testo JSON non valido");
      if (decoded->is_object()) {
        for (const auto& [from, to] : decoded->items())
          seals[QString::fromStdString(from)] = namespaceJsonText(to);
      }
    }
  } catch (const std::exception& error) {
    logSources(QStringLiteral("specchio dei sigilli illeggibile: "), error);
  }
  try {
    const fs::path folder = Cloud::instance().dataRoot() / "_migrations";
    std::error_code missing;
    if (fs::is_directory(folder, missing)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) continue;
        if (const auto seal = sealOfFile(entry.path())) seals[seal->first] = seal->second;
      }
    }
  } catch (const std::exception& error) {
    logSources(QStringLiteral("sigilli su disco non leggibili: "), error);
  }
  for (const auto& [from, to] : seals) PortfolioNamespace::registraSigillo(from, to);
  if (!seals.empty()) _specchiaSigilli(seals);
  return seals;
}

void NamespaceMigration::_specchiaSigilli(const std::map<QString, QString>& extra) {
  try {
    std::map<QString, QString> all = PortfolioNamespace::sigilli();
    for (const auto& [from, to] : extra) all[from] = to;
    Json mirror = Json::object();
    for (const auto& [from, to] : all) mirror[from.toStdString()] = to.toStdString();
    const Status written = preferenze().setString(QString::fromLatin1(kNamespaceSealsKey),
                                                  QString::fromStdString(dumpJson(mirror)));
    if (!written) throw std::runtime_error(written.error().toStdString());
  } catch (const std::exception& error) {
    logSources(QStringLiteral("specchio dei sigilli non scritto: "), error);
  }
}

QCoro::Task<QStringList> NamespaceMigration::candidati(std::set<QString> admitted, QString current) {
  QStringList found;
  try {
    const fs::path root = Cloud::instance().dataRoot();
    for (const QString& kind : namespaceKindFolders()) {
      const fs::path namespaces = root / kind.toStdU16String() / "namespaces";
      std::error_code missing;
      if (fs::is_directory(namespaces, missing)) {
        std::vector<fs::path> folders;
        for (const fs::directory_entry& entry : fs::directory_iterator(namespaces)) {
          if (isPlainFolder(entry)) folders.push_back(entry.path());
        }
        for (const fs::path& folder : folders) {
          const QString name = qPath(folder.filename());
          if (name == current || isIgnoredNamespaceEntry(name) || PortfolioNamespace::sigilloDi(name) ||
              found.contains(name)) {
            continue;
          }
          auto asked = _proponibile(name, admitted);
          if (co_await std::move(asked) && _haContenuto(folder)) found.push_back(name);
        }
      }
      const fs::path legacyFolder = root / kind.toStdU16String();
      if (found.contains(QLatin1String(kLegacyNamespace)) ||
          PortfolioNamespace::sigilloDi(kLegacyNamespace) || !fs::is_directory(legacyFolder, missing)) {
        continue;
      }
      for (const fs::directory_entry& entry : fs::directory_iterator(legacyFolder)) {
        const QString name = qPath(entry.path().filename());
        if (isPlainFolder(entry) && name != QLatin1String("namespaces") && !isIgnoredNamespaceEntry(name)) {
          found.push_back(QString::fromLatin1(kLegacyNamespace));
          break;
        }
      }
    }
  } catch (const std::exception& error) {
    logSources(QStringLiteral("candidati non enumerabili: "), error);
  }
  std::sort(found.begin(), found.end());
  co_return found;
}

bool NamespaceMigration::_haContenuto(const fs::path& folder) {
  try {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const QString name = qPath(entry.path().filename());
      if (!isIgnoredNamespaceEntry(name) && name != QLatin1String(kMigratedMarker)) return true;
    }
  } catch (const std::exception&) {
    logCaught(u"[ns_migration] ", QStringLiteral("folder not read, taken as empty: ") + qPath(folder));
  }
  return false;
}

void NamespaceMigration::registraPossesso(const QString& ns) {
  if (ns.isEmpty()) return;
  try {
    const QString key = QString::fromLatin1(kNamespacePossessionsKey);
    QStringList registry = preferenze().getStringList(key).value_or(QStringList());
    if (registry.contains(ns)) return;
    registry.push_back(ns);
    const Status written = preferenze().setStringList(key, registry);
    if (!written) throw std::runtime_error(written.error().toStdString());
  } catch (const std::exception& error) {
    logSources(QStringLiteral("possesso non annotato per ") + ns + QStringLiteral(": "), error);
  }
}

bool NamespaceMigration::possessoRegistrato(const QString& ns) {
  try {
    const QString key = QString::fromLatin1(kNamespacePossessionsKey);
    if (preferenze().containsKey(key) && !preferenze().getStringList(key)) {
      throw std::runtime_error("l'elenco non è una lista di testi");
    }
    return preferenze().getStringList(key).value_or(QStringList()).contains(ns);
  } catch (const std::exception& error) {
    logSources(QStringLiteral("possessi non leggibili: "), error);
  }
  return false;
}

}  // namespace orv::ui

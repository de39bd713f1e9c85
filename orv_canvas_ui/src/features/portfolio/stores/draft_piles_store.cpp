#include "orv_canvas_ui/src/features/portfolio/stores/draft_piles_store.h"

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const QString kPileNamesKey = QString::fromLatin1(CloudIndexPrefs::kPileNames);
const QString kPileTombKey = QString::fromLatin1(CloudIndexPrefs::kPileNamesTomb);

}  // namespace

QMap<QString, QString> DraftPilesStore::loadNames(const LibraryPlace& place) {
  CloudIndexPrefs index = place.index();
  const std::optional<QString> text = index.loadText(kPileNamesKey).value;
  QMap<QString, QString> names;
  if (!text || text->isEmpty()) return names;
  const std::optional<Json> stored = parseJson(text->toStdString());
  if (!stored || !stored->is_object()) return names;
  const QSet<QString> dead = index.deadIds(kPileTombKey);
  for (const auto& [id, name] : stored->items()) {
    const QString key = QString::fromStdString(id);
    if (dead.contains(key)) continue;
    names.insert(key, name.is_string() ? QString::fromStdString(name.get<std::string>())
                                       : QString::fromStdString(name.dump()));
  }
  return names;
}

Status DraftPilesStore::saveNames(const LibraryPlace& place, const QMap<QString, QString>& names) {
  Json object = Json::object();
  for (auto it = names.begin(); it != names.end(); ++it)
    object[it.key().toStdString()] = it.value().toStdString();
  const QString text = QString::fromStdString(dumpJson(object));
  CloudIndexPrefs index = place.index();
  if (const Status written = index.prefs().setString(kPileNamesKey, text); !written.ok()) return written;
  Cloud::instance().mirrorIndex(kPileNamesKey, text, place.ns);
  libraryRevision().setValue(libraryRevision().value() + 1);
  return Status::success();
}

Status DraftPilesStore::_segnaLapide(const LibraryPlace& place, const QString& pileId, bool dead) {
  CloudIndexPrefs index = place.index();
  const TenantRead<QString> written =
      dead ? index.writeTombstone(pileId) : index.writeAlive(kPileTombKey, pileId);
  if (!written.status.ok()) return written.status;
  if (written.value) Cloud::instance().mirrorIndex(kPileTombKey, *written.value, place.ns);
  return Status::success();
}

Status DraftPilesStore::rename(const LibraryPlace& place, const QString& name, const QString& pileId) {
  QMap<QString, QString> names = loadNames(place);
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) {
    if (!names.contains(pileId)) return Status::success();
    names.remove(pileId);
  } else {
    if (names.value(pileId) == trimmed && names.contains(pileId)) return Status::success();
    names.insert(pileId, trimmed);
  }
  if (const Status marked = _segnaLapide(place, pileId, trimmed.isEmpty()); !marked.ok()) return marked;
  return saveNames(place, names);
}

Status DraftPilesStore::remove(const LibraryPlace& place, const QString& pileId) {
  QMap<QString, QString> names = loadNames(place);
  if (names.remove(pileId) == 0) return Status::success();
  if (const Status marked = _segnaLapide(place, pileId, true); !marked.ok()) return marked;
  return saveNames(place, names);
}

Status DraftPilesStore::pruneMissing(const LibraryPlace& place, const QSet<QString>& inUse, bool permesso) {
  if (!permesso) return Status::success();
  QMap<QString, QString> names = loadNames(place);
  QStringList gone;
  for (auto it = names.begin(); it != names.end(); ++it)
    if (!inUse.contains(it.key())) gone.push_back(it.key());
  if (gone.isEmpty()) return Status::success();
  for (const QString& id : gone) {
    names.remove(id);
    if (const Status marked = _segnaLapide(place, id, true); !marked.ok()) return marked;
  }
  return saveNames(place, names);
}

}  // namespace orv::ui

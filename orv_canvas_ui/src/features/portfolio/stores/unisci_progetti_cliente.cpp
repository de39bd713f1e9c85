#include "orv_canvas_ui/src/features/portfolio/stores/unisci_progetti_cliente.h"

#include <qcoro/qcorofuture.h>

#include <QByteArray>
#include <set>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/drafts_store.h"
#include "orv_design_core/src/id_unico.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

void mustSucceed(const Status& status) {
  if (!status.ok()) throw std::runtime_error(status.error().toStdString());
}

// A sheet's id as text: absent as empty, other values by their JSON form.
std::string idText(const Json& sheet) {
  const auto id = sheet.find("id");
  if (id == sheet.end() || id->is_null()) return {};
  return id->is_string() ? id->get<std::string>() : id->dump();
}

}  // namespace

UnioneNonPossibile::UnioneNonPossibile(const QString& reason)
    : std::runtime_error((QStringLiteral("UnioneNonPossibile(") + reason + QLatin1Char(')')).toStdString()),
      reason_(reason) {}

Json _leggiIntero(const std::optional<QByteArray>& text, const QString& id) {
  if (!text) throw UnioneNonPossibile(QStringLiteral("illeggibile:") + id);
  Json document = Json::parse(text->constData(), text->constData() + text->size(), nullptr, false);
  if (document.is_discarded()) throw UnioneNonPossibile(QStringLiteral("illeggibile:") + id);
  const auto sheets = document.is_object() ? document.find("sheets") : document.end();
  if (!document.is_object() || sheets == document.end() || !sheets->is_array())
    throw UnioneNonPossibile(QStringLiteral("senza_fogli:") + id);
  // The reader puts every picture this device has back inline: a reference left means one
  // that has not arrived, and merging would lose it.
  if (!ProjectBundleStore::collectBlobRefs(document).empty())
    throw UnioneNonPossibile(QStringLiteral("non_scaricato:") + id);
  return document;
}

QCoro::Task<UnioneFatta> unisciProgettiDelCliente(DraftsStore& drafts, QString target,
                                                  std::vector<QString> draftIds) {
  std::vector<QString> others;
  for (const QString& id : draftIds)
    if (id != target) others.push_back(id);
  if (others.empty()) throw UnioneNonPossibile(QStringLiteral("niente_da_unire"));

  const std::optional<QByteArray> before = drafts.loadProjectJson(target);
  Json document = _leggiIntero(before, target);
  Json sheets = document["sheets"];
  std::set<std::string> taken;
  for (const Json& sheet : sheets)
    if (sheet.is_object()) taken.insert(idText(sheet));
  const auto targetBrushes = document.find("brushes");
  Json brushes =
      targetBrushes != document.end() && targetBrushes->is_object() ? *targetBrushes : Json::object();

  // Every draft is read and checked before anything is written.
  int appended = 0;
  for (const QString& id : others) {
    const Json other = _leggiIntero(drafts.loadProjectJson(id), id);
    for (const Json& sheet : other["sheets"]) {
      if (!sheet.is_object()) continue;
      Json copy = sheet;
      std::string sheetId = idText(copy);
      if (sheetId.empty() || taken.contains(sheetId)) {
        sheetId = idUnico(QStringLiteral("sheet")).toStdString();
        copy["id"] = sheetId;
      }
      taken.insert(sheetId);
      sheets.push_back(std::move(copy));
      ++appended;
    }
    const auto otherBrushes = other.find("brushes");
    if (otherBrushes == other.end() || !otherBrushes->is_object()) continue;
    for (const auto& [key, brush] : otherBrushes->items())
      if (!brushes.contains(key)) brushes[key] = brush;
  }

  document["sheets"] = std::move(sheets);
  if (!brushes.empty()) document["brushes"] = std::move(brushes);
  const std::string text = document.dump();
  mustSucceed(co_await drafts.writeDraftFiles(target, QByteArray::fromStdString(text)));
  mustSucceed(drafts.toccaRiga(target));
  mustSucceed(drafts.segnaUniti(others, target));
  co_return UnioneFatta{target, QString::fromUtf8(*before), others, appended};
}

QCoro::Task<void> annullaUnione(DraftsStore& drafts, UnioneFatta fatta) {
  mustSucceed(co_await drafts.writeDraftFiles(fatta.id, fatta.jsonPrima.toUtf8()));
  mustSucceed(drafts.toccaRiga(fatta.id));
  mustSucceed(drafts.segnaUniti(fatta.uniti, std::nullopt));
}

}  // namespace orv::ui

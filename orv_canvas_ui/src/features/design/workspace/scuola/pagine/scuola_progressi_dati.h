#pragma once

// What the learner has earned on each lesson page: the best vote of every exercise and the
// coach's last answer about the page's free drawing, and the progress file's text
// {"v":1,"pagine":{"1.1":{"voti":{"0":80},"coach":…,"voto_coach":…,"aggiornato":…}}}.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

#include "platform/src/json/json.h"

namespace orv::ui {

struct ProgressoPagina {
  // Exercise index to its best vote 0..100, in the order the votes were first set.
  std::vector<std::pair<int, int>> voti{};
  std::optional<QString> coach{};
  std::optional<int> votoCoach{};
  // Milliseconds since the epoch of the last change; 0 when never changed.
  qint64 aggiornato = 0;

  std::optional<int> votoDi(int indice) const;
  // A copy with the vote, unless the stored vote of the index is already at least as high
  // (then the record itself).
  ProgressoPagina conVoto(int indice, int voto, qint64 ora) const;
  ProgressoPagina conCoach(QString testo, int voto, qint64 ora) const;
  // Every exercise 0..numero − 1 holds at least 65 (a missing vote counts 0) and, when the
  // page has a free brief, a coach text is stored.
  bool fatta(bool conLibero, int numeroEsercizi) const;
  bool uguale(const ProgressoPagina& altro) const;
  // Best vote of every exercise; the coach answer of the newer side, or of the other when
  // the newer one has none.
  ProgressoPagina unisci(const ProgressoPagina& remoto) const;
  bool vuoto() const { return voti.empty() && !coach; }

  Json toJson() const;
  static std::optional<ProgressoPagina> fromJson(const Json& json);
};

// Page key to its record, in the order the pages were first recorded.
using MappaProgressi = std::vector<std::pair<QString, ProgressoPagina>>;

const ProgressoPagina* progressoIn(const MappaProgressi& mappa, const QString& chiave);
// A copy with the page's record set in place, or appended when the page is new.
MappaProgressi conPagina(MappaProgressi mappa, const QString& chiave, ProgressoPagina record);

QString progressiInJson(const MappaProgressi& pagine);
// Empty for no text, bad JSON, another version or shape; entries that do not read are dropped.
MappaProgressi progressiDaJson(const std::optional<QString>& testo);
// The same, but none when the text is there and does not read as a progress file at all.
std::optional<MappaProgressi> progressiLeggibili(const QString& testo);
MappaProgressi unisciProgressi(const MappaProgressi& locale, const MappaProgressi& remoto);
bool progressiUguali(const MappaProgressi& a, const MappaProgressi& b);

}  // namespace orv::ui

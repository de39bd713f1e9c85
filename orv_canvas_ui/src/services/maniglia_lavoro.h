#pragma once

// The handle of one remote task the studio polls (an image job, a photos-to-3D or a
// text-to-3D mesh task), and the set of ids a process is polling, so that no id is polled
// by two loops at once.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv::ui {

enum class TipoLavoro { meshImmagine, meshTesto, jobImmagine };
enum class FaseLavoro { preview, refine };

QString tipoLavoroName(TipoLavoro tipo);
QString faseLavoroName(FaseLavoro fase);
// "preview" or "refine"; nothing for any other text.
std::optional<FaseLavoro> faseLavoroFromName(const QString& name);

struct ManigliaLavoro {
  QString id;
  TipoLavoro tipo = TipoLavoro::jobImmagine;
  // Microseconds since the epoch.
  std::int64_t startedAt = 0;
  std::optional<FaseLavoro> fase;
  QString label;
  // The 3D service's multi-image flag; false for image jobs.
  bool multi = false;

  // Now minus the start, never negative.
  std::int64_t etaA(std::int64_t nowMicros) const;
  // The refine task of a text-to-3D job: the new id, started now.
  ManigliaLavoro ripartita(std::int64_t nowMicros, const QString& newId) const;
  // Dated more than 30 minutes ahead of now.
  bool nataNelFuturo(std::int64_t nowMicros) const;
  // Dated in the future as above, or 24 hours old or older.
  bool troppoVecchiaA(std::int64_t nowMicros) const;
  QString toString() const;

  friend bool operator==(const ManigliaLavoro&, const ManigliaLavoro&) = default;
};

// Ids being polled, in insertion order.
class ManiglieInCorso {
 public:
  // False for the empty id or one already held; else holds it.
  bool prendi(const QString& id);
  void rilascia(const QString& id);
  bool contiene(const QString& id) const;
  const std::vector<QString>& ids() const { return ids_; }

 private:
  std::vector<QString> ids_;
};

}  // namespace orv::ui

#pragma once

// The artist's own brush copies ("#mio" ids) and the folders brushes are sorted into, kept
// in two preferences of the library and registered beside the brushes they were copied
// from. Every change is published as new values and saved at once.

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/src/base/change_notifier.h"

namespace orv {
class Clock;
}

namespace orv::ui {

class TenantPrefs;

// False for unregistered ids and for ids whose origin is a needle ("pen.tip."), a machine
// brush ("machine."), the bucket, the smudge tool or the classic vector pen.
bool puoDuplicare(const QString& brushId);

// One own copy: its "#mio" id and the name it is shown by.
struct PennelloMio {
  QString id;
  QString nome;

  QString origine() const;
  bool operator==(const PennelloMio&) const = default;
};

class PennelliMiei {
 public:
  static constexpr const char* kCopieKey = "zr_design_pennelli_miei";
  static constexpr const char* kCartelleKey = "zr_design_pennelli_miei_cartelle";

  // The copies in order of creation, and brush id -> folder name (own and other ids).
  static ValueNotifier<std::vector<PennelloMio>>& copie();
  static ValueNotifier<QMap<QString, QString>>& cartelle();

  // Reads both preferences and registers each copy whose origin is registered. An
  // unreadable preference is logged; what was read before it stays published.
  static void carica(TenantPrefs& prefs);
  // Registers a copy of the source under a new own id and the name, copies its folder and
  // base settings, saves; none when the source is not registered.
  static std::optional<QString> duplica(TenantPrefs& prefs, const QString& sourceId, const QString& nome);
  // A trimmed, non-empty name for an own id; anything else changes nothing.
  static void rinomina(TenantPrefs& prefs, const QString& brushId, const QString& nome);
  // A blank or missing folder takes the brush out of its folder.
  static void spostaInCartella(TenantPrefs& prefs, const QString& brushId,
                               const std::optional<QString>& cartella, bool salva = true);
  // Unregisters an own brush and forgets it and its folder; other ids change nothing.
  static void elimina(TenantPrefs& prefs, const QString& brushId);
  // The distinct folder names, in ascending order.
  static QStringList nomiCartelle();

  // The clock new ids are made from (the system's when none); for tests.
  static void _useClock(const Clock* clock);
  // Empties both values; for tests.
  static void _azzera();

 private:
  static void _salva(TenantPrefs& prefs);
};

}  // namespace orv::ui

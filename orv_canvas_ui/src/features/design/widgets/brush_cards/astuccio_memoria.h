#pragma once

// What the brush case remembers for the whole process: the five brushes used last and the
// favourite brushes, kept in two preferences of the library. The memory is read once,
// before its first change, so a late read can never write over an edit; every change is
// published and written at once, and a failed write is only logged.

#include <QString>
#include <QStringList>

#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class TenantPrefs;

// The id first, then the older ids without it, at most five; an empty id changes nothing.
QStringList astuccioConRecente(const QStringList& recenti, const QString& id);

class AstuccioMemoria {
 public:
  static constexpr const char* kRecentiKey = "zr_design_astuccio_recenti";
  static constexpr const char* kPreferitiKey = "zr_design_astuccio_preferiti";
  static constexpr int kRecentiMassimi = 5;

  // Most recent first.
  static ValueNotifier<QStringList>& recenti();
  // A set in the order the favourites were added.
  static ValueNotifier<QStringList>& preferiti();

  // Reads both preferences, once per process; later calls do nothing. Without preferences
  // the memory stays in memory only.
  static void carica(TenantPrefs* prefs);
  static bool caricata();
  // The brush becomes the most recent; using the front brush again writes nothing.
  static void usato(TenantPrefs* prefs, const QString& brushId);
  // Forgets the brush in both lists.
  static void togli(TenantPrefs* prefs, const QString& brushId);
  // Adds the brush to the favourites, or removes it.
  static void cambiaPreferito(TenantPrefs* prefs, const QString& brushId);

  // Both lists empty, not yet read; for tests.
  static void _azzera();

 private:
  static void _salva(TenantPrefs* prefs, const char* key, const QStringList& value);
};

}  // namespace orv::ui

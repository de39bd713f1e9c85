#pragma once

// The palettes and recent colours of the colour popup, one store for the whole process,
// kept in two preferences of the library. The store is read once, before its first change,
// so an edit can never be written over by a late load; every change is published and
// written at once, and a failed write is only logged.

#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/colore/tavolozze.h"
#include "platform/src/base/change_notifier.h"

namespace orv {
class Clock;
}

namespace orv::ui {

class TenantPrefs;

class TavolozzeMemoria {
 public:
  static constexpr const char* kTavolozzeKey = "zr_design_tavolozze";
  static constexpr const char* kUltimiKey = "zr_design_ultimi_colori";
  static constexpr int kUltimiMassimi = 8;

  // The starter palettes until the artist's own list is read.
  static ValueNotifier<std::vector<Tavolozza>>& tavolozze();
  // Most recent first, opaque, at most 8.
  static ValueNotifier<std::vector<quint32>>& ultimi();
  // The palette added last in this run, which the panel highlights.
  static ValueNotifier<std::optional<QString>>& nuova();

  // Reads both preferences, once per process; later calls do nothing. Without preferences
  // the store stays in memory.
  static void carica(TenantPrefs* prefs);
  static bool caricata();
  // The colour, made opaque, goes first; using the front colour again writes nothing.
  static void usato(TenantPrefs* prefs, quint32 colore);
  static void aggiungi(TenantPrefs* prefs, Tavolozza tavolozza);
  // Replaces every palette of the same id.
  static void cambia(TenantPrefs* prefs, const Tavolozza& tavolozza);
  static void togli(TenantPrefs* prefs, const QString& id);
  // "t" and the time in microseconds.
  static QString nuovoId();

  // The clock new ids are made from (the system's when none); for tests.
  static void _useClock(const Clock* clock);
  // Back to the starter palettes and no recent colours, not yet read; for tests.
  static void _azzera();

 private:
  static void _metti(TenantPrefs* prefs, std::vector<Tavolozza> lista);
};

}  // namespace orv::ui

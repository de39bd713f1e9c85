#pragma once

// The application's stylus choices: squeeze for the quick menu, double tap for the
// eraser, the hover ink preview and the quick menu's items. Each is an observable value;
// setters publish at once and save in the background.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

enum class VoceMenuMatita { pennello, gomma, colore, annulla, rifai, selezione, astuccio };

QString voceMenuMatitaName(VoceMenuMatita voce);
std::optional<VoceMenuMatita> voceMenuMatitaFromName(const QString& name);

inline constexpr const char* kMatitaStringiMenuKey = "zr_design_matita_stringi_menu";
inline constexpr const char* kMatitaDoppioToccoGommaKey = "zr_design_matita_doppio_tocco_gomma";
inline constexpr const char* kMatitaAnteprimaKey = "zr_design_matita_anteprima";
inline constexpr const char* kMatitaVociMenuKey = "zr_design_matita_voci_menu";
inline constexpr int kMatitaVociMax = 6;

class MatitaPreferenze {
 public:
  using Voci = std::vector<VoceMenuMatita>;

  explicit MatitaPreferenze(TenantPrefs& prefs);

  static Voci vociPredefinite();
  static Voci vociDaNomi(const QStringList& names);

  ValueNotifier<bool> stringiMenu{true};
  ValueNotifier<bool> doppioToccoGomma{true};
  ValueNotifier<bool> anteprima{true};
  ValueNotifier<Voci> voci{vociPredefinite()};

  // Reads the four values; an unreadable store is logged and leaves what was published.
  void carica();
  void cambiaVoce(VoceMenuMatita voce);
  void impostaStringi(bool value);
  void impostaDoppioTocco(bool value);
  void impostaAnteprima(bool value);

  // Saves run one after another in the order they were asked for, so the last change of a
  // key is the one that stays stored.
  void _salva(std::function<Status()> save);
  void _salvaBool(const QString& key, bool value);

 private:
  void publishThenSave(ValueNotifier<bool>& target, const QString& key, bool value);
  void drainSaves();

  TenantPrefs& prefs_;
  std::deque<std::function<Status()>> pendingSaves_;
  bool saving_ = false;
};

}  // namespace orv::ui

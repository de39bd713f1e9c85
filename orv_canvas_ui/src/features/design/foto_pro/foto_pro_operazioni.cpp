#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"

#include <algorithm>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

bool dentroLaPila(int index, const std::vector<FotoRegolazione>& stack) {
  return index >= 0 && index < static_cast<int>(stack.size());
}

template <typename T>
bool salvaSeCambia(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

void carica(FotoProSession& s) {
  if (dentroLaPila(s.indice, s.pila)) {
    const FotoRegolazione& step = s.pila[static_cast<std::size_t>(s.indice)];
    s.adjustments = step.adjustments;
    s.zona = step.zona;
    s.attiva = step.attiva;
  } else {
    s.adjustments = PhotoAdjustments::identity();
    s.zona.reset();
    s.attiva = true;
  }
  s.strumento = ZonaStrumento::nessuno;
}

void scriviPreset(const FotoProSession& s, TenantPrefs* prefs) {
  if (!prefs) return;
  QStringList texts;
  for (const PhotoAdjustments& entry : s.preset) texts << QString::fromStdString(entry.toJson().dump());
  const Status written = prefs->setStringList(QString::fromLatin1(kFotoProPresetKey), texts);
  if (!written.ok()) logLine(u"[foto_pro] ", QStringLiteral("preset non salvati: ") + written.error());
}

}  // namespace

std::vector<FotoRegolazione> pilaViva(const FotoProSession& s) {
  const FotoRegolazione live{s.adjustments, s.zona, s.attiva};
  std::vector<FotoRegolazione> out = s.pila;
  if (dentroLaPila(s.indice, s.pila)) {
    out[static_cast<std::size_t>(s.indice)] = live;
  } else if (!s.adjustments.isIdentity()) {
    out.push_back(live);
  }
  return out;
}

bool cambiata(const FotoProSession& s) {
  return pilaViva(s) != s.pilaIniziale;
}

bool canApply(const FotoProSession& s) {
  return s.aperta && !s.busy && !(s.zona && s.zona->nulla()) && cambiata(s);
}

bool puoTornare(const FotoProSession& s) {
  return !s.pila.empty() || !s.adjustments.isIdentity() || s.zona.has_value();
}

void apri(FotoProSession& s, bool onImage, std::vector<FotoRegolazione> stack, std::optional<QString> label) {
  s.aperta = true;
  s.suImmagine = onImage;
  s.pila = stack;
  s.pilaIniziale = std::move(stack);
  s.indice = s.pila.empty() ? 0 : static_cast<int>(s.pila.size()) - 1;
  carica(s);
  s.piuControlli = false;
  s.canale = ToneChannel::master;
  s.istogramma.reset();
  s.busy = false;
  s.etichetta = std::move(label);
  s.notifyListeners();
}

void chiudi(FotoProSession& s) {
  if (!s.aperta) return;
  s.aperta = false;
  s.mappaColori = false;
  s.strumento = ZonaStrumento::nessuno;
  s.istogramma.reset();
  s.busy = false;
  s.notifyListeners();
}

void reimposta(FotoProSession& s) {
  s.adjustments = PhotoAdjustments::identity();
  s.zona.reset();
  s.strumento = ZonaStrumento::nessuno;
  s.notifyListeners();
}

void tornaComEra(FotoProSession& s) {
  s.pila.clear();
  s.indice = 0;
  reimposta(s);
}

void reimpostaCanale(FotoProSession& s) {
  setAdjustments(s, s.adjustments.withCurve(s.canale, identityToneCurve()));
}

void usaZona(FotoProSession& s, bool on) {
  if (on == s.zona.has_value()) return;
  if (on) {
    s.zona = ZonaMaschera{};
    s.strumento = ZonaStrumento::pennello;
  } else {
    s.zona.reset();
    s.strumento = ZonaStrumento::nessuno;
  }
  s.notifyListeners();
}

void setAdjustments(FotoProSession& s, const PhotoAdjustments& value) {
  if (salvaSeCambia(s.adjustments, value)) s.notifyListeners();
}

void setZona(FotoProSession& s, const std::optional<ZonaMaschera>& value) {
  if (salvaSeCambia(s.zona, value)) s.notifyListeners();
}

void setFilters(FotoProSession& s, const PhotoFilters& filters) {
  PhotoAdjustments next = s.adjustments;
  next.filters = filters;
  setAdjustments(s, next);
}

void setStrumento(FotoProSession& s, ZonaStrumento value) {
  if (salvaSeCambia(s.strumento, value == s.strumento ? ZonaStrumento::nessuno : value)) s.notifyListeners();
}

void setRaggio(FotoProSession& s, double value) {
  if (salvaSeCambia(s.raggio, value)) s.notifyListeners();
}

void setCanale(FotoProSession& s, ToneChannel value) {
  if (salvaSeCambia(s.canale, value)) s.notifyListeners();
}

void setSelettivo(FotoProSession& s, ColoreSelettivo value) {
  if (salvaSeCambia(s.selettivo, value)) s.notifyListeners();
}

void setPiuControlli(FotoProSession& s, bool value) {
  if (salvaSeCambia(s.piuControlli, value)) s.notifyListeners();
}

void setBusy(FotoProSession& s, bool value) {
  if (salvaSeCambia(s.busy, value)) s.notifyListeners();
}

void setMappaColori(FotoProSession& s, bool value) {
  if (salvaSeCambia(s.mappaColori, value)) s.notifyListeners();
}

void setIstogramma(FotoProSession& s, std::optional<ImageHistogram> value) {
  s.istogramma = std::move(value);
  s.notifyListeners();
}

void caricaPreset(FotoProSession& s, TenantPrefs* prefs) {
  if (!prefs) return;
  const TenantRead<QStringList> read = prefs->getStringList(QString::fromLatin1(kFotoProPresetKey));
  std::vector<PhotoAdjustments> loaded;
  for (const QString& text : read.value.value_or(QStringList())) {
    const Json value = Json::parse(text.toStdString(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) continue;
    loaded.push_back(PhotoAdjustments::fromJson(value));
  }
  s.preset = std::move(loaded);
  s.notifyListeners();
}

void salvaPreset(FotoProSession& s, TenantPrefs* prefs) {
  if (s.adjustments.isIdentity()) return;
  std::vector<PhotoAdjustments> next{s.adjustments};
  for (const PhotoAdjustments& entry : s.preset) {
    if (!(entry == s.adjustments)) next.push_back(entry);
  }
  if (next.size() > static_cast<std::size_t>(kFotoProMaxPreset)) next.resize(kFotoProMaxPreset);
  s.preset = std::move(next);
  s.notifyListeners();
  scriviPreset(s, prefs);
}

void eliminaPreset(FotoProSession& s, TenantPrefs* prefs, int index) {
  if (index < 0 || index >= static_cast<int>(s.preset.size())) return;
  s.preset.erase(s.preset.begin() + index);
  s.notifyListeners();
  scriviPreset(s, prefs);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"

#include <algorithm>
#include <array>

#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

constexpr std::array<const char*, 7> kVoceNames = {"pennello", "gomma",     "colore",  "annulla",
                                                   "rifai",    "selezione", "astuccio"};
const QString kLogPrefix = QStringLiteral("[matita] ");

}  // namespace

QString voceMenuMatitaName(VoceMenuMatita voce) {
  return QString::fromLatin1(kVoceNames[static_cast<size_t>(voce)]);
}

std::optional<VoceMenuMatita> voceMenuMatitaFromName(const QString& name) {
  for (size_t i = 0; i < kVoceNames.size(); ++i) {
    if (name == QLatin1String(kVoceNames[i])) return static_cast<VoceMenuMatita>(i);
  }
  return std::nullopt;
}

MatitaPreferenze::MatitaPreferenze(TenantPrefs& prefs) : prefs_(prefs) {}

MatitaPreferenze::Voci MatitaPreferenze::vociPredefinite() {
  using V = VoceMenuMatita;
  return {V::pennello, V::gomma, V::colore, V::annulla, V::selezione, V::astuccio};
}

MatitaPreferenze::Voci MatitaPreferenze::vociDaNomi(const QStringList& names) {
  Voci out;
  for (const QString& name : names) {
    const std::optional<VoceMenuMatita> voce = voceMenuMatitaFromName(name);
    if (voce && std::find(out.begin(), out.end(), *voce) == out.end()) out.push_back(*voce);
  }
  if (out.empty()) return vociPredefinite();
  if (out.size() > kMatitaVociMax) out.resize(kMatitaVociMax);
  return out;
}

void MatitaPreferenze::carica() {
  const std::array<std::pair<const char*, ValueNotifier<bool>*>, 3> switches = {
      {{kMatitaStringiMenuKey, &stringiMenu},
       {kMatitaDoppioToccoGommaKey, &doppioToccoGomma},
       {kMatitaAnteprimaKey, &anteprima}}};
  for (const auto& [key, target] : switches) {
    const TenantRead<bool> read = prefs_.getBool(QString::fromLatin1(key));
    if (!read.status) {
      logLine(kLogPrefix, QStringLiteral("scelte illeggibili: ") + read.status.error());
      return;
    }
    target->setValue(read.value.value_or(true));
  }
  const TenantRead<QStringList> names = prefs_.getStringList(QString::fromLatin1(kMatitaVociMenuKey));
  if (!names.status) {
    logLine(kLogPrefix, QStringLiteral("scelte illeggibili: ") + names.status.error());
    return;
  }
  if (names.value) voci.setValue(vociDaNomi(*names.value));
}

void MatitaPreferenze::cambiaVoce(VoceMenuMatita voce) {
  Voci next = voci.value();
  const auto found = std::find(next.begin(), next.end(), voce);
  if (found != next.end()) {
    if (next.size() == 1) return;
    next.erase(found);
  } else {
    if (next.size() >= kMatitaVociMax) return;
    next.push_back(voce);
  }
  QStringList names;
  for (VoceMenuMatita v : next) names.push_back(voceMenuMatitaName(v));
  pendingSaves_.push_back(
      [this, names] { return prefs_.setStringList(QString::fromLatin1(kMatitaVociMenuKey), names); });
  voci.setValue(std::move(next));
  drainSaves();
}

void MatitaPreferenze::impostaStringi(bool value) {
  publishThenSave(stringiMenu, QString::fromLatin1(kMatitaStringiMenuKey), value);
}

void MatitaPreferenze::impostaDoppioTocco(bool value) {
  publishThenSave(doppioToccoGomma, QString::fromLatin1(kMatitaDoppioToccoGommaKey), value);
}

void MatitaPreferenze::impostaAnteprima(bool value) {
  publishThenSave(anteprima, QString::fromLatin1(kMatitaAnteprimaKey), value);
}

void MatitaPreferenze::publishThenSave(ValueNotifier<bool>& target, const QString& key, bool value) {
  // The save is queued before listeners hear of the change, so a change they make in
  // turn is saved after this one.
  pendingSaves_.push_back([this, key, value] { return prefs_.setBool(key, value); });
  target.setValue(value);
  drainSaves();
}

void MatitaPreferenze::_salva(std::function<Status()> save) {
  pendingSaves_.push_back(std::move(save));
  drainSaves();
}

void MatitaPreferenze::_salvaBool(const QString& key, bool value) {
  _salva([this, key, value] { return prefs_.setBool(key, value); });
}

void MatitaPreferenze::drainSaves() {
  // A save asked for while another runs (from a listener, say) waits its turn.
  if (saving_) return;
  saving_ = true;
  while (!pendingSaves_.empty()) {
    const std::function<Status()> save = std::move(pendingSaves_.front());
    pendingSaves_.pop_front();
    const Status status = save();
    if (!status) logLine(kLogPrefix, QStringLiteral("scelta non salvata: ") + status.error());
  }
  saving_ = false;
}

}  // namespace orv::ui

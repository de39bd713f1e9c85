#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/json/json_number_text.h"

namespace orv::ui {

namespace {

std::optional<QString> testoDi(const Json& oggetto, const char* chiave) {
  const auto trovato = oggetto.find(chiave);
  if (trovato == oggetto.end() || !trovato->is_string()) return std::nullopt;
  return QString::fromStdString(trovato->get<std::string>());
}

TrattoFoglio trattoDa(const Json& numeri) {
  TrattoFoglio punti;
  for (size_t i = 0; i + 1 < numeri.size(); i += 2) {
    const Json& x = numeri[i];
    const Json& y = numeri[i + 1];
    if (x.is_number() && y.is_number()) punti.emplace_back(x.get<double>(), y.get<double>());
  }
  return punti;
}

}  // namespace

FoglioQuaderno FoglioQuaderno::conTratti(std::vector<TrattoFoglio> nuovi) const {
  FoglioQuaderno copia = *this;
  copia.tratti = std::move(nuovi);
  return copia;
}

double quattroDecimali(double valore) {
  const double t = valore * 10000;
  // Past 1.8e304 the product overflows; such a number has no decimals left to round.
  if (std::isinf(t) && std::isfinite(valore)) return valore;
  return std::round(t) / 10000;
}

Json FoglioQuaderno::toJson() const {
  Json foglio = Json::object();
  foglio["id"] = id.toStdString();
  foglio["creato"] = creato;
  if (pagina) foglio["pagina"] = pagina->toStdString();
  if (tecnica) foglio["tecnica"] = tecnica->toStdString();
  if (coach) foglio["coach"] = coach->toStdString();
  Json lista = Json::array();
  for (const TrattoFoglio& tratto : tratti) {
    Json numeri = Json::array();
    for (const QPointF& p : tratto) {
      numeri.push_back(quattroDecimali(p.x()));
      numeri.push_back(quattroDecimali(p.y()));
    }
    lista.push_back(std::move(numeri));
  }
  foglio["tratti"] = std::move(lista);
  return foglio;
}

std::optional<FoglioQuaderno> FoglioQuaderno::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  const std::optional<QString> id = testoDi(json, "id");
  const auto creato = json.find("creato");
  if (!id || creato == json.end() || !creato->is_number_integer()) return std::nullopt;
  FoglioQuaderno foglio;
  foglio.id = *id;
  foglio.creato =
      creato->is_number_unsigned()
          ? qint64(std::min<std::uint64_t>(creato->get<std::uint64_t>(), std::uint64_t(INT64_MAX)))
          : creato->get<qint64>();
  foglio.pagina = testoDi(json, "pagina");
  foglio.tecnica = testoDi(json, "tecnica");
  foglio.coach = testoDi(json, "coach");
  if (const auto tratti = json.find("tratti"); tratti != json.end() && tratti->is_array()) {
    for (const Json& numeri : *tratti) {
      if (!numeri.is_array()) continue;
      TrattoFoglio tratto = trattoDa(numeri);
      if (!tratto.empty()) foglio.tratti.push_back(std::move(tratto));
    }
  }
  return foglio;
}

TrattoFoglio semplificaTratto(const TrattoFoglio& tratto) {
  if (tratto.size() < 3) return tratto;
  TrattoFoglio tenuti{tratto.front()};
  for (size_t i = 1; i + 1 < tratto.size(); ++i) {
    const QPointF d = tratto[i] - tenuti.back();
    if (std::hypot(d.x(), d.y()) >= 0.003) tenuti.push_back(tratto[i]);
  }
  tenuti.push_back(tratto.back());
  return tenuti;
}

namespace {

// The notebook's text written straight from the sheets, byte for byte as dumpJson writes
// the tree of FoglioQuaderno::toJson: no tree of 100 000 numbers to build for a large notebook.
// The bytes go into a buffer sized for the usual notebook at once, through a cursor that asks
// for room once per point rather than once per character.
class ScrittoreQuaderno {
 public:
  explicit ScrittoreQuaderno(QByteArray& out)
      : out_(out), fine_(out.data()), limite_(out.data() + out.size()) {}

  void foglio(const FoglioQuaderno& foglio) {
    parole("{\"id\":");
    testo(foglio.id);
    parole(",\"creato\":");
    spazio(24);
    fine_ = std::to_chars(fine_, fine_ + 24, std::int64_t(foglio.creato)).ptr;
    voce(",\"pagina\":", foglio.pagina);
    voce(",\"tecnica\":", foglio.tecnica);
    voce(",\"coach\":", foglio.coach);
    parole(",\"tratti\":[");
    for (size_t t = 0; t < foglio.tratti.size(); ++t) {
      const TrattoFoglio& tratto = foglio.tratti[t];
      // Room for the brackets and, for each point, a comma, two numbers and the comma
      // between them, made once. The cursor, the table and the stroke's points are held in
      // this loop's own variables: a byte written could be any object's, so members and the
      // stroke's start would otherwise be read again after each one.
      spazio(3 + tratto.size() * (2 * kJsonNumberRoom + 2));
      char* fine = fine_;
      const Cifre* const cifre = tavola_;
      const QPointF* const punti = tratto.data();
      const size_t quanti = tratto.size();
      if (t) *fine++ = ',';
      *fine++ = '[';
      for (size_t i = 0; i < quanti; ++i) {
        if (i) *fine++ = ',';
        fine = numero(fine, punti[i].x(), cifre);
        *fine++ = ',';
        fine = numero(fine, punti[i].y(), cifre);
      }
      *fine++ = ']';
      fine_ = fine;
    }
    parole("]}");
  }

  void parole(std::string_view testo) {
    spazio(testo.size());
    fine_ = std::copy(testo.begin(), testo.end(), fine_);
  }

  // The buffer cut to what was written.
  void chiudi() { out_.resize(fine_ - out_.data()); }

 private:
  // Coordinates of the sheet (0..1 and a little past it): the texts of k / 10000 for
  // |k| <= kTavola, written once by the JSON library's own number writer. An entry is one
  // aligned word, copied whole (only `lunghezza` bytes count; the cursor's room covers the rest).
  static constexpr int kTavola = 20000;
  struct alignas(8) Cifre {
    std::array<char, 7> testo;
    unsigned char lunghezza;  // 0: longer than an entry, written by the library each time
  };
  static_assert(sizeof(Cifre) == 8);

  static const std::vector<Cifre>& tavola() {
    static const std::vector<Cifre> cifre = [] {
      std::vector<Cifre> tutte(size_t(kTavola) + 1);
      for (int k = 0; k <= kTavola; ++k) {
        JsonNumberColumn colonna;
        char testo[kJsonNumberRoom + 8];
        char* fine = colonna.write(testo, double(k) / 10000);
        Cifre& voce = tutte[size_t(k)];
        if (fine - testo > std::ptrdiff_t(voce.testo.size())) continue;
        voce.lunghezza = static_cast<unsigned char>(fine - testo);
        std::copy(testo, fine, voce.testo.begin());
      }
      return tutte;
    }();
    return cifre;
  }

  // Makes room for n more bytes after the cursor.
  void spazio(size_t n) {
    if (size_t(limite_ - fine_) >= n) return;
    const qsizetype scritti = fine_ - out_.data();
    out_.resize(std::max(2 * out_.size(), scritti + qsizetype(n) + 4096));
    fine_ = out_.data() + scritti;
    limite_ = out_.data() + out_.size();
  }

  // Writes the value at `fine` as quattroDecimali rounds it and the library writes it, and
  // answers the end; throws JsonEncodeError on a NaN or an infinity, as dumpJson does. The
  // caller has made room for it.
  static char* numero(char* fine, double valore, const Cifre* cifre) {
    const double t = valore * 10000;
    // Within the table, rounded half away from zero in integers: below 2^31 the part cut off
    // by truncation, t - k, is exact, so comparing it with a half rounds as std::round does.
    // A NaN fails the comparison.
    if (std::fabs(t) < kTavola + 0.5) {
      int k = static_cast<int>(t);
      const double resto = t - k;
      if (resto >= 0.5) ++k;
      if (resto <= -0.5) --k;
      const Cifre& voce = cifre[std::abs(k)];
      if (voce.lunghezza) {
        // std::round keeps the sign, of a zero too: -0.00001 is written "-0.0" as the library does.
        if (std::signbit(t)) *fine++ = '-';
        std::memcpy(fine, &voce, sizeof voce);
        return fine + voce.lunghezza;
      }
    }
    JsonNumberColumn colonna;
    return colonna.write(fine, quattroDecimali(valore));
  }

  void testo(const QString& valore) {
    const QByteArray utf8 = valore.toUtf8();
    const bool semplice = std::all_of(utf8.begin(), utf8.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
    });
    if (!semplice) {
      parole(dumpJson(Json(valore.toStdString())));
      return;
    }
    spazio(size_t(utf8.size()) + 2);
    *fine_++ = '"';
    fine_ = std::copy(utf8.begin(), utf8.end(), fine_);
    *fine_++ = '"';
  }

  void voce(const char* chiave, const std::optional<QString>& valore) {
    if (!valore) return;
    parole(chiave);
    testo(*valore);
  }

  QByteArray& out_;
  // The cursor and the end of the room made so far.
  char* fine_;
  char* limite_;
  const Cifre* tavola_ = tavola().data();
};

// About 14 bytes a point, and a little for the sheet's keys.
qsizetype stimaFoglio(const FoglioQuaderno& foglio) {
  qsizetype stima = 160;
  for (const TrattoFoglio& tratto : foglio.tratti) stima += 2 + 16 * qsizetype(tratto.size());
  return stima;
}

QByteArray testoQuaderno(const std::vector<FoglioQuaderno>& fogli) {
  qsizetype stima = 64;
  for (const FoglioQuaderno& foglio : fogli) stima += stimaFoglio(foglio);
  QByteArray out(stima, Qt::Uninitialized);
  ScrittoreQuaderno scrittore(out);
  scrittore.parole("{\"v\":1,\"fogli\":[");
  for (size_t i = 0; i < fogli.size(); ++i) {
    if (i) scrittore.parole(",");
    scrittore.foglio(fogli[i]);
  }
  scrittore.parole("]}");
  scrittore.chiudi();
  return out;
}

// One sheet's object, as the notebook's text holds it.
QByteArray testoFoglio(const FoglioQuaderno& foglio) {
  QByteArray out(stimaFoglio(foglio), Qt::Uninitialized);
  ScrittoreQuaderno scrittore(out);
  scrittore.foglio(foglio);
  scrittore.chiudi();
  return out;
}

// Bit for bit, the points too: two points the library calls equal may still round apart.
bool stessoFoglio(const FoglioQuaderno& a, const FoglioQuaderno& b) {
  if (a.id != b.id || a.creato != b.creato || a.pagina != b.pagina || a.tecnica != b.tecnica ||
      a.coach != b.coach || a.tratti.size() != b.tratti.size())
    return false;
  for (size_t i = 0; i < a.tratti.size(); ++i) {
    const TrattoFoglio& x = a.tratti[i];
    const TrattoFoglio& y = b.tratti[i];
    if (x.size() != y.size() || std::memcmp(x.data(), y.data(), x.size() * sizeof(QPointF)) != 0)
      return false;
  }
  return true;
}

}  // namespace

QByteArray TestiFogli::testo(const std::vector<FoglioQuaderno>& fogli) {
  std::vector<Voce> nuove;
  nuove.reserve(fogli.size());
  qsizetype lunghezza = 16;
  const auto vale = [](const Voce& voce, const FoglioQuaderno& foglio) {
    return voce.testo.has_value() && stessoFoglio(voce.foglio, foglio);
  };
  for (size_t i = 0; i < fogli.size(); ++i) {
    const FoglioQuaderno& foglio = fogli[i];
    // Usually at its old place; else anywhere, as after a sheet was added before it.
    auto vecchia = voci_.begin() + std::ptrdiff_t(std::min(i, voci_.size()));
    if (vecchia == voci_.end() || !vale(*vecchia, foglio))
      vecchia =
          std::find_if(voci_.begin(), voci_.end(), [&](const Voce& voce) { return vale(voce, foglio); });
    if (vecchia != voci_.end()) {
      nuove.push_back(std::move(*vecchia));
      vecchia->testo.reset();
    } else {
      nuove.push_back({foglio, testoFoglio(foglio)});  // may throw: the texts taken are made again next time
    }
    lunghezza += nuove.back().testo->size() + 1;
  }
  QByteArray out;
  out.reserve(lunghezza);
  out.append("{\"v\":1,\"fogli\":[");
  for (size_t i = 0; i < nuove.size(); ++i) {
    if (i) out.append(',');
    out.append(*nuove[i].testo);
  }
  out.append("]}");
  voci_ = std::move(nuove);
  return out;
}

QString quadernoInJson(const std::vector<FoglioQuaderno>& fogli) {
  return QString::fromUtf8(testoQuaderno(fogli));
}

std::optional<std::vector<FoglioQuaderno>> quadernoLeggibile(const QString& testo) {
  const QByteArray bytes = testo.toUtf8();
  const std::optional<Json> json = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
  if (!json || !json->is_object()) return std::nullopt;
  const auto v = json->find("v");
  if (v == json->end() || !v->is_number_integer() || v->get<qint64>() != 1) return std::nullopt;
  const auto lista = json->find("fogli");
  if (lista == json->end() || !lista->is_array()) return std::nullopt;
  std::vector<FoglioQuaderno> fogli;
  for (const Json& voce : *lista) {
    if (std::optional<FoglioQuaderno> foglio = FoglioQuaderno::fromJson(voce))
      fogli.push_back(std::move(*foglio));
  }
  return fogli;
}

std::vector<FoglioQuaderno> quadernoDaJson(const std::optional<QString>& testo) {
  if (!testo || testo->isEmpty()) return {};
  return quadernoLeggibile(*testo).value_or(std::vector<FoglioQuaderno>{});
}

ArchivioQuadernoFile::ArchivioQuadernoFile(std::shared_ptr<const AmbienteArchivioScuola> ambiente)
    : file_(QString::fromLatin1(kNomeFile), std::move(ambiente)), testi_(std::make_shared<TestiFogli>()) {}

static std::vector<FoglioQuaderno> soloPuntiFiniti(std::vector<FoglioQuaderno> fogli) {
  for (FoglioQuaderno& foglio : fogli) {
    for (TrattoFoglio& tratto : foglio.tratti) {
      std::erase_if(tratto, [](QPointF p) { return !std::isfinite(p.x()) || !std::isfinite(p.y()); });
    }
    std::erase_if(foglio.tratti, [](const TrattoFoglio& tratto) { return tratto.empty(); });
  }
  return fogli;
}

LetturaQuaderno ArchivioQuadernoFile::leggi() const {
  const std::optional<QString> testo = file_.leggi();
  if (!testo || testo->isEmpty()) return {};
  std::optional<std::vector<FoglioQuaderno>> fogli = quadernoLeggibile(*testo);
  if (!fogli) return {{}, true};
  return {std::move(*fogli), false};
}

QFuture<void> ArchivioQuadernoFile::scrivi(const std::vector<FoglioQuaderno>& fogli, bool spostaPrima) const {
  // The bytes go to the write as they are made, without a round trip through a QString.
  std::optional<QByteArray> bytes;
  try {
    bytes = testi_->testo(fogli);
  } catch (const JsonEncodeError& errore) {
    // One point JSON cannot hold must not keep every later stroke from being saved: the
    // notebook is written without the points that are no number.
    logLine(u"[scuola] ", QStringLiteral("scuola_quaderno.json scritto senza i punti che non sono numeri: ") +
                              QString::fromUtf8(errore.what()));
    bytes = TestiFogli().testo(soloPuntiFiniti(fogli));
  }
  return file_.scriviInTurno([bytes = std::move(bytes)] { return bytes; }, spostaPrima);
}

}  // namespace orv::ui

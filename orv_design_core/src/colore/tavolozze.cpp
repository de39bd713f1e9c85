#include "orv_design_core/src/colore/tavolozze.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/src/json/json.h"

namespace orv {

namespace {

constexpr quint32 kOpaco = 0xFF000000u;
constexpr int kMassimoRecenti = 8;
constexpr int kMassimoScatole = 6;

bool tuttiEsadecimali(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  });
}

std::optional<int> canaleDecimale(const QString& parte) {
  bool ok = false;
  const int v = parte.toInt(&ok, 10);
  if (!ok || v < 0 || v > 255) return std::nullopt;
  return v;
}

int canale(quint32 rgb, int c) {
  return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF);
}

}  // namespace

QString codiceColore(quint32 argb) {
  return QStringLiteral("#") + QString::number(argb & 0xFFFFFFu, 16).rightJustified(6, u'0').toUpper();
}

std::optional<quint32> coloreDaCodice(const QString& text) {
  QString s = text.trimmed();
  if (s.startsWith(u'#')) s.remove(0, 1);
  if (s.size() == 3) {
    QString doppio;
    for (QChar c : s) doppio.append(c).append(c);
    s = doppio;
  }
  if (s.size() != 6 || !tuttiEsadecimali(s)) return std::nullopt;
  return kOpaco | s.toUInt(nullptr, 16);
}

std::vector<quint32> conUltimoColore(const std::vector<quint32>& recenti, quint32 colore) {
  const quint32 opaco = colore | kOpaco;
  std::vector<quint32> out{opaco};
  for (quint32 c : recenti) {
    if (static_cast<int>(out.size()) >= kMassimoRecenti) break;
    if (c != opaco) out.push_back(c);
  }
  return out;
}

Json Tavolozza::toJson() const {
  Json codici = Json::array();
  for (quint32 c : colori) codici.push_back(codiceColore(c));
  Json j = Json::object();
  j["id"] = id;
  j["nome"] = nome;
  j["colori"] = std::move(codici);
  return j;
}

std::optional<Tavolozza> Tavolozza::daJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto id = value.find("id");
  const auto nome = value.find("nome");
  const auto colori = value.find("colori");
  if (id == value.end() || !id->is_string() || nome == value.end() || !nome->is_string() ||
      colori == value.end() || !colori->is_array()) {
    return std::nullopt;
  }
  Tavolozza t{id->get<QString>(), nome->get<QString>(), {}};
  for (const Json& c : *colori) {
    if (!c.is_string()) continue;
    if (const auto letto = coloreDaCodice(c.get<QString>())) t.colori.push_back(*letto);
  }
  return t;
}

std::vector<Tavolozza> tavolozzeDiPartenza() {
  return {
      {QStringLiteral("bng"),
       QStringLiteral("Black and grey"),
       {0xFF000000, 0xFF1E1E1E, 0xFF3A3A3A, 0xFF575757, 0xFF777777, 0xFF999999, 0xFFBDBDBD, 0xFFE2E2E2}},
      {QStringLiteral("pelle"),
       QStringLiteral("Pelle"),
       {0xFF3B2219, 0xFF5C3A2A, 0xFF8B5A3C, 0xFFB07A55, 0xFFD4A37F, 0xFFEBCBAE}},
  };
}

QString tavolozzaInTesto(const Tavolozza& tavolozza) {
  QString nome = tavolozza.nome;
  nome.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral(" "));
  QString out = QStringLiteral("Name: ") + nome + u'\n';
  out += QStringLiteral("Columns: 8\n#\n");
  for (quint32 c : tavolozza.colori) {
    for (int k = 0; k < 3; ++k) {
      if (k > 0) out += u' ';
      out += QString::number(canale(c, k)).rightJustified(3, u' ');
    }
    out += u'\t' + codiceColore(c) + u'\n';
  }
  return out;
}

std::optional<Tavolozza> tavolozzaDaTesto(const QString& testo, const QString& id) {
  static const QRegularExpression kFineRiga(QStringLiteral("\r\n|\r|\n"));
  static const QRegularExpression kSpazi(QStringLiteral("\\s+"));
  Tavolozza t{id, QStringLiteral("Tavolozza"), {}};
  for (const QString& grezza : testo.split(kFineRiga)) {
    const QString riga = grezza.trimmed();
    if (riga.isEmpty()) continue;
    if (riga.startsWith(u'#') && !coloreDaCodice(riga)) continue;
    if (riga.startsWith(QStringLiteral("Name:"))) {
      const QString nome = riga.mid(5).trimmed();
      if (!nome.isEmpty()) t.nome = nome;
      continue;
    }
    if (riga.startsWith(QStringLiteral("Columns:"))) continue;
    const QStringList parti = riga.split(kSpazi, Qt::SkipEmptyParts);
    if (parti.size() >= 3) {
      const auto r = canaleDecimale(parti[0]);
      const auto g = canaleDecimale(parti[1]);
      const auto b = canaleDecimale(parti[2]);
      if (r && g && b) {
        t.colori.push_back(kOpaco + static_cast<quint32>(*r * 65536 + *g * 256 + *b));
        continue;
      }
    }
    if (const auto c = coloreDaCodice(parti.value(0))) t.colori.push_back(*c);
  }
  if (t.colori.empty()) return std::nullopt;
  return t;
}

std::vector<quint32> coloriPrincipali(const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::int64_t pixel =
      std::min<std::int64_t>(std::int64_t{width} * height, static_cast<std::int64_t>(rgba.size() / 4));
  const std::int64_t passo =
      std::clamp<std::int64_t>((std::int64_t{width} * height + 39999) / 40000, 1, 1048576);

  using Scatola = std::vector<quint32>;
  Scatola tutti;
  for (std::int64_t i = 0; i < pixel; i += passo) {
    const std::uint8_t* p = &rgba[static_cast<size_t>(i) * 4];
    if (p[3] >= 128) tutti.push_back((quint32{p[0]} << 16) | (quint32{p[1]} << 8) | p[2]);
  }
  if (tutti.empty()) return {};

  std::vector<Scatola> scatole{std::move(tutti)};
  while (static_cast<int>(scatole.size()) < kMassimoScatole) {
    int migliore = -1;
    int canaleMigliore = 0;
    int ampiezzaMigliore = -1;
    for (int s = 0; s < static_cast<int>(scatole.size()); ++s) {
      if (scatole[s].size() < 2) continue;
      for (int c = 0; c < 3; ++c) {
        const auto [lo, hi] =
            std::minmax_element(scatole[s].begin(), scatole[s].end(),
                                [c](quint32 a, quint32 b) { return canale(a, c) < canale(b, c); });
        const int ampiezza = canale(*hi, c) - canale(*lo, c);
        if (ampiezza > ampiezzaMigliore) {
          ampiezzaMigliore = ampiezza;
          migliore = s;
          canaleMigliore = c;
        }
      }
    }
    if (migliore < 0 || ampiezzaMigliore < 1) break;

    Scatola scelta = std::move(scatole[migliore]);
    scatole.erase(scatole.begin() + migliore);
    const int c = canaleMigliore;
    std::stable_sort(scelta.begin(), scelta.end(),
                     [c](quint32 a, quint32 b) { return canale(a, c) < canale(b, c); });
    const double meta = (canale(scelta.front(), c) + canale(scelta.back(), c)) / 2.0;
    auto taglio = std::find_if(scelta.begin(), scelta.end(), [&](quint32 v) { return canale(v, c) > meta; });
    if (taglio == scelta.begin()) taglio = scelta.begin() + static_cast<std::ptrdiff_t>(scelta.size() / 2);
    scatole.emplace_back(scelta.begin(), taglio);
    scatole.emplace_back(taglio, scelta.end());
  }

  struct Media {
    quint32 rgb;
    double luma;
  };
  std::vector<Media> medie;
  for (const Scatola& s : scatole) {
    std::array<double, 3> somma{0, 0, 0};
    for (quint32 v : s) {
      for (int c = 0; c < 3; ++c) somma[c] += canale(v, c);
    }
    std::array<int, 3> m{};
    for (int c = 0; c < 3; ++c) m[c] = static_cast<int>(somma[c] / static_cast<double>(s.size()));
    medie.push_back({kOpaco | (quint32(m[0]) << 16) | (quint32(m[1]) << 8) | quint32(m[2]),
                     0.299 * m[0] + 0.587 * m[1] + 0.114 * m[2]});
  }
  std::stable_sort(medie.begin(), medie.end(),
                   [](const Media& a, const Media& b) { return a.luma < b.luma; });
  std::vector<quint32> out;
  for (const Media& m : medie) out.push_back(m.rgb);
  return out;
}

}  // namespace orv

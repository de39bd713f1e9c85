#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_dati.h"

#include <array>
#include <cmath>
#include <numbers>

namespace orv::ui {

namespace {

struct PezzoDati {
  const char* chiave;
  std::vector<QRectF> zone;
};

QRectF z(double sinistra, double alto, double destra, double basso) {
  return QRectF(QPointF(sinistra, alto), QPointF(destra, basso));
}

const std::vector<PezzoDati>& datiDi(MacchinaScuola macchina) {
  static const std::vector<PezzoDati> bobine = {
      {"bobine_vite", {z(0.445, 0.03, 0.495, 0.2)}},
      {"bobine_molla_davanti", {z(0.3, 0.195, 0.53, 0.225)}},
      {"bobine_molla_dietro", {z(0.19, 0.12, 0.3, 0.225)}},
      {"bobine_condensatore", {z(0.465, 0.33, 0.515, 0.47)}},
      {"bobine_attacco", {z(0.04, 0.34, 0.18, 0.46)}},
      {"bobine_elastico", {z(0.55, 0.32, 0.598, 0.45)}},
      {"bobine_armatura", {z(0.27, 0.225, 0.63, 0.27)}},
      {"bobine_bobine", {z(0.28, 0.3, 0.46, 0.56)}},
      {"bobine_morsa", {z(0.545, 0.6, 0.68, 0.7)}},
      {"bobine_barra", {z(0.595, 0.27, 0.625, 0.62)}},
      {"bobine_impugnatura", {z(0.575, 0.7, 0.645, 0.97)}},
      {"bobine_telaio", {z(0.18, 0.12, 0.25, 0.64), z(0.18, 0.56, 0.6, 0.64), z(0.5, 0.06, 0.545, 0.56)}},
  };
  static const std::vector<PezzoDati> rotativa = {
      {"rotativa_eccentrico", {z(0.485, 0.2, 0.575, 0.36)}},
      {"rotativa_biella", {z(0.51, 0.36, 0.55, 0.44)}},
      {"rotativa_rca", {z(0.02, 0.22, 0.165, 0.39)}},
      {"rotativa_gommino", {z(0.51, 0.44, 0.55, 0.55)}},
      {"rotativa_motore", {z(0.44, 0.22, 0.484, 0.34), z(0.434, 0.11, 0.626, 0.45)}},
      {"rotativa_vite", {z(0.565, 0.6, 0.625, 0.66)}},
      {"rotativa_barra", {z(0.515, 0.55, 0.545, 0.66), z(0.52, 0.93, 0.54, 0.99)}},
      {"rotativa_impugnatura", {z(0.49, 0.66, 0.57, 0.93)}},
      {"rotativa_corpo",
       {z(0.44, 0.05, 0.64, 0.105), z(0.4, 0.05, 0.68, 0.5), z(0.16, 0.19, 0.42, 0.37),
        z(0.485, 0.48, 0.575, 0.66)}},
  };
  static const std::vector<PezzoDati> penna = {
      {"penna_membrana", {z(0.46, 0.375, 0.495, 0.505)}},
      {"penna_ago", {z(0.495, 0.42, 0.68, 0.46)}},
      {"penna_ghiera", {z(0.31, 0.335, 0.345, 0.545)}},
      {"penna_barra", {z(0.345, 0.42, 0.405, 0.46)}},
      {"penna_motore", {z(0.15, 0.375, 0.27, 0.505)}},
      {"penna_cartuccia", {z(0.405, 0.375, 0.455, 0.505), z(0.4, 0.37, 0.62, 0.51)}},
      {"penna_impugnatura", {z(0.35, 0.515, 0.46, 0.55), z(0.345, 0.32, 0.53, 0.56)}},
      {"penna_batteria", {z(0.02, 0.35, 0.11, 0.53)}},
      {"penna_corpo", {z(0.115, 0.38, 0.148, 0.5), z(0.11, 0.33, 0.31, 0.55)}},
  };
  switch (macchina) {
    case MacchinaScuola::bobine:
      return bobine;
    case MacchinaScuola::rotativa:
      return rotativa;
    case MacchinaScuola::penna:
      return penna;
  }
  return bobine;
}

// Left and top edges in, right and bottom out.
bool dentro(const QRectF& zona, QPointF p) {
  return zona.left() <= p.x() && p.x() < zona.right() && zona.top() <= p.y() && p.y() < zona.bottom();
}

double frazione(double fase) {
  return fase - std::floor(fase);
}

}  // namespace

QString testoMacchina(MacchinaScuola macchina) {
  static const std::array<const char*, 3> nomi = {"bobine", "rotativa", "penna"};
  return QStringLiteral("MacchinaScuola.") + QLatin1String(nomi.at(static_cast<std::size_t>(macchina)));
}

std::vector<int> pezziDi(MacchinaScuola macchina) {
  std::vector<int> pezzi;
  for (std::size_t i = 0; i < datiDi(macchina).size(); ++i) pezzi.push_back(static_cast<int>(i));
  return pezzi;
}

QString nomePezzoKey(MacchinaScuola macchina, int posizione) {
  return QStringLiteral("scuola_libro.") +
         QLatin1String(datiDi(macchina).at(static_cast<std::size_t>(posizione)).chiave);
}

QString servePezzoKey(MacchinaScuola macchina, int posizione) {
  return nomePezzoKey(macchina, posizione) + QStringLiteral("_serve");
}

std::vector<QRectF> zonePezzo(MacchinaScuola macchina, int posizione) {
  return datiDi(macchina).at(static_cast<std::size_t>(posizione)).zone;
}

std::optional<int> rigaLegenda(MacchinaScuola macchina, QPointF punto) {
  if (punto.x() < 0.7) return std::nullopt;
  const int n = static_cast<int>(datiDi(macchina).size());
  const double h = std::min(0.9 / n, 0.075);
  const double riga = std::floor((punto.y() - (1 - n * h) / 2) / h);
  if (riga < 0 || riga >= n) return std::nullopt;
  return static_cast<int>(riga);
}

std::optional<int> pezzoSulDisegno(MacchinaScuola macchina, QPointF punto) {
  const std::vector<PezzoDati>& pezzi = datiDi(macchina);
  for (std::size_t i = 0; i < pezzi.size(); ++i) {
    for (const QRectF& zona : pezzi[i].zone) {
      if (dentro(zona, punto)) return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

std::optional<int> pezzoDaTocco(MacchinaScuola macchina, QPointF punto) {
  if (const std::optional<int> riga = rigaLegenda(macchina, punto)) return riga;
  return pezzoSulDisegno(macchina, punto);
}

double discesaEccentrico(double fase) {
  return (1 - std::cos(2 * std::numbers::pi * fase)) / 2;
}

double discesaBobine(double fase) {
  const double f = frazione(fase);
  const double u = f < 0.5 ? f / 0.5 : (1 - f) / 0.5;
  return u * u * (3 - 2 * u);
}

bool contattoChiuso(double fase) {
  return discesaBobine(fase) < 0.35;
}

MomentoBobine momentoBobine(double fase) {
  const bool chiuso = contattoChiuso(fase);
  if (frazione(fase) < 0.5) return chiuso ? MomentoBobine::tirano : MomentoBobine::aperto;
  return chiuso ? MomentoBobine::richiude : MomentoBobine::risale;
}

QString momentoKey(MacchinaScuola macchina, double fase) {
  switch (macchina) {
    case MacchinaScuola::bobine:
      switch (momentoBobine(fase)) {
        case MomentoBobine::tirano:
          return QStringLiteral("scuola_libro.bobine_m_tirano");
        case MomentoBobine::aperto:
          return QStringLiteral("scuola_libro.bobine_m_aperto");
        case MomentoBobine::risale:
          return QStringLiteral("scuola_libro.bobine_m_risale");
        case MomentoBobine::richiude:
          return QStringLiteral("scuola_libro.bobine_m_richiude");
      }
      break;
    case MacchinaScuola::rotativa:
      return discesaEccentrico(fase) >= 0.5 ? QStringLiteral("scuola_libro.rotativa_m_giu")
                                            : QStringLiteral("scuola_libro.rotativa_m_su");
    case MacchinaScuola::penna:
      return discesaEccentrico(fase) >= 0.5 ? QStringLiteral("scuola_libro.penna_m_giu")
                                            : QStringLiteral("scuola_libro.penna_m_su");
  }
  return {};
}

}  // namespace orv::ui

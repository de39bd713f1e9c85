#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <typeinfo>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"

namespace orv::ui {

namespace {

using T = TavolaScuola;

constexpr double kProporzione = 16.0 / 9.0;

constexpr std::array<const char*, kTavoleScuola> kNomi = {
    "lineaSicura",
    "formeBase",
    "oggettiInForme",
    "solidi",
    "luce",
    "valori",
    "prospettiva",
    "duePunti",
    "volto",
    "maniPiedi",
    "movimento",
    "daReference",
    "corpoMappa",
    "corpoFlusso",
    "corpoLato",
    "corpoPieghe",
    "corpoDimensione",
    "corpoInvecchia",
    "corpoManica",
    "corpoStencil",
    "sezionePelle",
    "gruppiAghi",
    "trattoMacchinetta",
    "postazione",
    "macchinaBobine",
    "macchinaRotativa",
    "macchinaPenna",
    "tecPelle",
    "tecLinea",
    "tecRiempimento",
    "tecFrusta",
    "tecStrisciata",
    "tecRs",
    "tecMorbido",
    "tecColore",
    "flussoProgetto",
    "flussoStencil",
    "flussoSeduta",
    "flussoSedute",
    "flussoCura",
    "flussoConsenso",
    "mestierePortfolio",
    "mestiereSocial",
    "mestierePrezzi",
    "mestiereAgenda",
    "mestiereDesign",
    "mestiereStudio",
};

std::vector<QString> chiavi(std::initializer_list<const char*> nomi) {
  std::vector<QString> fuori;
  for (const char* nome : nomi) fuori.push_back(QStringLiteral("scuola_libro.") + QLatin1String(nome));
  return fuori;
}

std::vector<QString> serie(const char* radice, int da, int a) {
  std::vector<QString> fuori;
  for (int i = da; i <= a; ++i)
    fuori.push_back(QStringLiteral("scuola_libro.") + QLatin1String(radice) + QString::number(i));
  return fuori;
}

}  // namespace

const std::array<TavolaScuola, kTavoleScuola>& tutteLeTavole() {
  static const std::array<TavolaScuola, kTavoleScuola> tavole = [] {
    std::array<TavolaScuola, kTavoleScuola> tutte{};
    for (int i = 0; i < kTavoleScuola; ++i) tutte[static_cast<std::size_t>(i)] = static_cast<TavolaScuola>(i);
    return tutte;
  }();
  return tavole;
}

QString nomeTavola(TavolaScuola tavola) {
  return QLatin1String(kNomi.at(static_cast<std::size_t>(tavola)));
}

QString testoTavola(TavolaScuola tavola) {
  return QStringLiteral("TavolaScuola.") + nomeTavola(tavola);
}

bool tavolaDipinta(TavolaScuola tavola) {
  switch (tavola) {
    case T::luce:
    case T::prospettiva:
    case T::corpoMappa:
    case T::corpoFlusso:
    case T::corpoLato:
    case T::corpoPieghe:
    case T::corpoDimensione:
    case T::corpoInvecchia:
    case T::corpoManica:
    case T::corpoStencil:
    case T::sezionePelle:
    case T::gruppiAghi:
    case T::trattoMacchinetta:
    case T::postazione:
    case T::macchinaBobine:
    case T::macchinaRotativa:
    case T::macchinaPenna:
    case T::flussoProgetto:
    case T::flussoSeduta:
    case T::flussoSedute:
    case T::mestiereDesign:
    case T::mestiereStudio:
      return false;
    default:
      return true;
  }
}

std::vector<QString> etichetteTavola(TavolaScuola tavola) {
  switch (tavola) {
    case T::lineaSicura:
    case T::mestierePortfolio:
    case T::mestiereSocial:
    case T::tecPelle:
    case T::tecLinea:
    case T::tecRiempimento:
    case T::tecFrusta:
    case T::tecStrisciata:
    case T::tecRs:
    case T::tecMorbido:
    case T::tecColore:
      return chiavi({"tavola_si", "tavola_no"});
    case T::solidi:
      return chiavi({"solido_cubo", "solido_cilindro", "solido_cono", "solido_sfera"});
    case T::daReference:
      return chiavi({"reference_foto", "reference_semplice", "reference_distanza"});
    case T::flussoStencil:
      return chiavi({"stencil_disegno", "stencil_pulito", "stencil_pelle"});
    case T::flussoCura:
      return chiavi(
          {"cura_g1", "cura_g3", "cura_g14", "cura_s6", "cura_g1_s", "cura_g3_s", "cura_g14_s", "cura_s6_s"});
    case T::flussoConsenso: {
      std::vector<QString> tutte = chiavi({"consenso_foglio", "consenso_stop"});
      for (const QString& k : serie("consenso_v", 1, 5)) tutte.push_back(k);
      for (const QString& k : serie("consenso_x", 1, 5)) tutte.push_back(k);
      return tutte;
    }
    case T::mestierePrezzi: {
      std::vector<QString> tutte = serie("prezzi_v", 1, 6);
      for (const QString& k : chiavi({"prezzi_acconto", "prezzi_saldo"})) tutte.push_back(k);
      return tutte;
    }
    case T::mestiereAgenda: {
      std::vector<QString> tutte = chiavi({"agenda_giorni"});
      for (const QString& k : serie("agenda_l", 1, 4)) tutte.push_back(k);
      return tutte;
    }
    default:
      return {};
  }
}

QString etichettaDi(const std::vector<QString>& etichette, std::size_t i) {
  return i < etichette.size() ? etichette[i] : QString();
}

bool PittoreColore::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const PittoreColore*>(&vecchio);
  return !prima || typeid(*prima) != typeid(*this) || prima->colore_ != colore_;
}

bool PittoreEtichette::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const PittoreEtichette*>(&vecchio);
  return !prima || typeid(*prima) != typeid(*this) || prima->colore_ != colore_ ||
         prima->etichette_ != etichette_;
}

TavolaInAttesaPainter::TavolaInAttesaPainter(TavolaScuola tavola, std::uint32_t colore,
                                             std::vector<QString> etichette)
    : tavola_(tavola), colore_(colore), etichette_(std::move(etichette)) {}

void TavolaInAttesaPainter::paint(Canvas&, QSizeF) const {}

bool TavolaInAttesaPainter::ridipingi(const PittoreTavola& vecchio) const {
  const auto* prima = dynamic_cast<const TavolaInAttesaPainter*>(&vecchio);
  return !prima || prima->tavola_ != tavola_ || prima->colore_ != colore_ || prima->etichette_ != etichette_;
}

CorniceTavola::CorniceTavola(const QString& chiave, std::unique_ptr<PittoreTavola> pittore, QWidget* parent)
    : QWidget(parent), pittore_(std::move(pittore)) {
  setObjectName(chiave);
  altezzaDallaLarghezza(*this);
}

CorniceTavola::~CorniceTavola() = default;

void CorniceTavola::mostra(std::unique_ptr<PittoreTavola> pittore) {
  const bool diverso = !pittore_ || !pittore || pittore->ridipingi(*pittore_);
  pittore_ = std::move(pittore);
  if (diverso) update();
}

int CorniceTavola::heightForWidth(int width) const {
  return static_cast<int>(std::lround(width / kProporzione));
}

QSize CorniceTavola::sizeHint() const {
  return {640, heightForWidth(640)};
}

void CorniceTavola::paintEvent(QPaintEvent*) {
  ++ridisegni_;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath bordo;
  bordo.addRoundedRect(box, 12, 12);
  painter.fillPath(bordo, QColor::fromRgba(kCarta));
  if (pittore_ && width() > 0 && height() > 0) {
    const QImage immagine =
        dipintoPer(*this, [this](Canvas& canvas) { pittore_->paint(canvas, tagliaPittore()); });
    painter.save();
    painter.setClipPath(bordo);
    painter.drawImage(QPointF(0, 0), immagine);
    painter.restore();
  }
  painter.setPen(QPen(QColor::fromRgba(kRiga), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(bordo);
}

}  // namespace orv::ui

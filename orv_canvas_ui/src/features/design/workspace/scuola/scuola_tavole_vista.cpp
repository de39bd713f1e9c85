#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_vista.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>
#include <typeinfo>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_macchine_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_disegno.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_flusso.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_forme.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_macchinetta.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_testo_intero.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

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

// The key a plate's own screen carries.
QString chiaveSchermo(TavolaScuola tavola) {
  switch (tavola) {
    case T::corpoMappa:
      return QStringLiteral("libro:tavola.corpo.mappa");
    case T::corpoFlusso:
      return QStringLiteral("libro:tavola.corpo.flusso");
    case T::corpoLato:
      return QStringLiteral("libro:tavola.corpo.lato");
    case T::corpoPieghe:
      return QStringLiteral("libro:tavola.corpo.pieghe");
    case T::corpoInvecchia:
      return QStringLiteral("libro:tavola.corpo.invecchia");
    case T::corpoManica:
      return QStringLiteral("libro:tavola.corpo.manica");
    case T::corpoStencil:
      return QStringLiteral("libro:tavola.stencil");
    default:
      return QStringLiteral("libro:tavola.") + nomeTavola(tavola);
  }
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

namespace {

// The body plate's mode of the six body lesson plates, none for the others.
std::optional<ModoCorpo> modoDellaTavola(TavolaScuola tavola) {
  switch (tavola) {
    case T::corpoMappa:
      return ModoCorpo::mappa;
    case T::corpoFlusso:
      return ModoCorpo::flusso;
    case T::corpoLato:
      return ModoCorpo::lato;
    case T::corpoPieghe:
      return ModoCorpo::pieghe;
    case T::corpoInvecchia:
      return ModoCorpo::invecchia;
    case T::corpoManica:
      return ModoCorpo::manica;
    default:
      return std::nullopt;
  }
}

}  // namespace

TavolaScuolaVista::TavolaScuolaVista(TavolaScuola tavola, std::uint32_t colore, QWidget* parent)
    : QWidget(parent), tavola_(tavola) {
  setObjectName(QStringLiteral("libro:tavola_vista"));
  altezzaDallaLarghezza(*this);
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(0, 0, 0, 0);
  const std::shared_ptr<const S> testi = S::current();
  std::vector<QString> etichette;
  for (const QString& chiave : etichetteTavola(tavola)) etichette.push_back(testi->t(chiave));
  if (tavolaDipinta(tavola)) {
    contenuto_ = new CorniceTavola(QStringLiteral("libro:tavola.") + nomeTavola(tavola),
                                   pittoreTavola(tavola, colore, std::move(etichette)), this);
  } else if (tavola == T::prospettiva) {
    contenuto_ = new TavolaProspettiva(colore, this);
  } else if (tavola == T::luce) {
    contenuto_ = new TavolaLuce(colore, this);
  } else if (const std::optional<ModoCorpo> modo = modoDellaTavola(tavola)) {
    contenuto_ = new TavolaCorpo(*modo, colore, nullptr, this);
  } else if (tavola == T::corpoStencil) {
    contenuto_ = new TavolaStencilAvvolto(colore, nullptr, this);
  } else if (tavola == T::corpoDimensione) {
    contenuto_ = new TavolaDimensione(colore, this);
  } else if (tavola == T::gruppiAghi) {
    contenuto_ = new TavolaAghi(colore, this);
  } else if (tavola == T::sezionePelle) {
    contenuto_ = new TavolaPelle(colore, this);
  } else if (tavola == T::trattoMacchinetta) {
    contenuto_ = new TavolaTratto(colore, this);
  } else if (tavola == T::postazione) {
    contenuto_ = new TavolaPostazione(colore, this);
  } else if (!passiTavola(tavola).empty()) {
    contenuto_ = new TavolaPassi(tavola, colore, this);
  } else if (tavola == T::macchinaBobine) {
    contenuto_ = new TavolaMacchina(MacchinaScuola::bobine, colore, nullptr, this);
  } else if (tavola == T::macchinaRotativa) {
    contenuto_ = new TavolaMacchina(MacchinaScuola::rotativa, colore, nullptr, this);
  } else if (tavola == T::macchinaPenna) {
    contenuto_ = new TavolaMacchina(MacchinaScuola::penna, colore, nullptr, this);
  } else {
    // A screen whose plate is not written yet: its own frame, empty.
    contenuto_ = new CorniceTavola(chiaveSchermo(tavola), nullptr, this);
  }
  colonna->addWidget(contenuto_);
}

int TavolaScuolaVista::heightForWidth(int width) const {
  return contenuto_->hasHeightForWidth() ? contenuto_->heightForWidth(width)
                                         : contenuto_->sizeHint().height();
}

}  // namespace orv::ui

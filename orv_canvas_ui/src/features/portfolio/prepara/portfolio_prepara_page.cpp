#include "orv_canvas_ui/src/features/portfolio/prepara/portfolio_prepara_page.h"

#include <qcoro/qcorofuture.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/firma_controller.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/immagine_proposta.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_dialoghi.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_pelle.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_scheda.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString testoPagina(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QString stilePillola(bool highlighted) {
  return highlighted ? QStringLiteral(
                           "background:white; color:#141414; border:none; border-radius:18px;"
                           "padding:0 14px; font-weight:bold;")
                     : QStringLiteral(
                           "background:rgba(20,20,20,150); color:white; border:none;"
                           "border-radius:18px; padding:0 14px;");
}

}  // namespace

// A button that tells a tap from a press held for half a second.
class _TastoPremuto final : public QPushButton {
 public:
  _TastoPremuto(TimerService& timers, QWidget* parent) : QPushButton(parent), timers_(timers) {
    connect(this, &QPushButton::pressed, this, [this] {
      held_ = false;
      holdTimer_ = timers_.oneShot(PortfolioPreparaPage::kPressioneLungaUs, [this] {
        held_ = true;
        if (onLongPress) onLongPress();
      });
    });
    connect(this, &QPushButton::released, this, [this] { holdTimer_.cancel(); });
    connect(this, &QPushButton::clicked, this, [this] {
      if (!held_ && onTap) onTap();
    });
  }
  std::function<void()> onTap;
  std::function<void()> onLongPress;

 private:
  TimerService& timers_;
  TimerHandle holdTimer_;
  bool held_ = false;
};

PortfolioPreparaPage::PortfolioPreparaPage(QString projectId, QString title, Servizi servizi, QWidget* parent)
    : QWidget(parent),
      projectId_(std::move(projectId)),
      title_(std::move(title)),
      servizi_(std::move(servizi)),
      firma_(std::make_shared<FirmaController>()) {
  setObjectName(QStringLiteral("portfolio_prepara"));
  setFocusPolicy(Qt::StrongFocus);
  if (!servizi_.timers) ownTimers_ = std::make_unique<QtTimerService>();
  _costruisci();
  _carica();
}

PortfolioPreparaPage::~PortfolioPreparaPage() {
  // A placement still waiting for its save is written now, so leaving right after a drag
  // keeps it.
  if (saveTimer_.isActive()) {
    saveTimer_.cancel();
    _salva();
  }
  hintTimer_.cancel();
  alive_.kill();
  // The pad lives in the card; it goes before the signature it draws.
  delete scheda_;
  firma_->dispose();
}

TimerService& PortfolioPreparaPage::timers() const {
  return servizi_.timers ? *servizi_.timers : *ownTimers_;
}

std::vector<QString> PortfolioPreparaPage::_versioni() const {
  return proposta_.idVersioni(projectId_);
}

QString PortfolioPreparaPage::_corrente() const {
  const std::vector<QString> versions = _versioni();
  return versions[std::clamp<std::size_t>(proposta_.scelta, 0, versions.size() - 1)];
}

QString PortfolioPreparaPage::_titolo() const {
  if (!clientName_.isEmpty()) {
    return testoPagina("portfolio.prepara_tua_proposta_nome", {{QStringLiteral("nome"), clientName_}});
  }
  return testoPagina("portfolio.prepara_tua_proposta");
}

void PortfolioPreparaPage::_avvisa(const QString& key, bool error) {
  AvvisoOpzioni options;
  options.errore = error;
  mostraAvviso(this, S::current()->t(key), options);
}

// ---- loading

void PortfolioPreparaPage::_carica() {
  if (!servizi_.portfolio) {
    loaded_ = true;
    _ricostruisci();
    return;
  }
  proposta_ = Proposta::carica(*servizi_.portfolio, projectId_);
  for (const Json& row : servizi_.portfolio->loadEntries()) {
    const QString id = rowText(row, "id");
    titles_[id] = rowText(row, "title");
    if (id == projectId_) clientName_ = rowText(row, "clientName").trimmed();
  }
  loaded_ = true;
  _ricostruisci();
  for (const QString& id : _versioni()) _caricaDisegno(id);
  if (proposta_.foto) _caricaFoto();
}

QCoro::Task<> PortfolioPreparaPage::_caricaDisegno(QString id) {
  if (designs_.contains(id) || !servizi_.loader) co_return;
  const AliveToken alive = alive_.token();
  const std::optional<QByteArray> png = co_await servizi_.loader->portfolioPreview(id, 2048);
  if (!alive.isAlive() || !png || png->isEmpty() || designs_.contains(id)) co_return;
  QImage image = QImage::fromData(*png, "PNG");
  if (image.isNull()) co_return;
  designs_[id] = std::move(image);
  _ricostruisci();
}

void PortfolioPreparaPage::_caricaFoto() {
  // The path comes with the index row, maybe from another machine: only a regular file is
  // read (a pipe or a device could keep the read going forever).
  if (!proposta_.foto || !QFileInfo(*proposta_.foto).isFile()) return;
  QImageReader reader(*proposta_.foto);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && size.width() > 1600) {
    reader.setScaledSize(QSize(1600, std::max(1, size.height() * 1600 / size.width())));
  }
  QImage image = reader.read();
  if (image.isNull()) return;
  photo_ = std::move(image);
  _ricostruisci();
}

// ---- saving

void PortfolioPreparaPage::_salva() {
  if (!servizi_.portfolio) return;
  // The store writes the whole row before it answers, so saves land in the order made
  // and the newest proposal is the one kept.
  if (const Status saved = proposta_.salva(*servizi_.portfolio, projectId_);
      !saved.ok() && alive_.isAlive()) {
    _avvisa(QStringLiteral("portfolio.prepara_non_salvata"), true);
  }
}

void PortfolioPreparaPage::_aggiorna(Proposta next) {
  saveTimer_.cancel();
  proposta_ = std::move(next);
  _ricostruisci();
  _salva();
}

void PortfolioPreparaPage::_muovi(const PosizionePelle& where) {
  std::map<QString, PosizionePelle> placed = proposta_.posizioni;
  placed[_corrente()] = where;
  proposta_ = proposta_.copia({.posizioni = std::move(placed)});
  _ricostruisci();
  saveTimer_ = timers().oneShot(kSalvaPosizioneUs, [this] { _salva(); });
}

// ---- faces

void PortfolioPreparaPage::_gira() {
  firma_->cancella();
  cliente_ = true;
  _ricostruisci();
}

void PortfolioPreparaPage::_esciCliente() {
  cliente_ = false;
  hint_ = false;
  hintTimer_.cancel();
  _ricostruisci();
}

void PortfolioPreparaPage::_mostraSuggerimentoEsci() {
  hint_ = true;
  hintTimer_ = timers().oneShot(kSuggerimentoUs, [this] {
    hint_ = false;
    _ricostruisci();
  });
  _ricostruisci();
}

void PortfolioPreparaPage::back() {
  if (cliente_) {
    _mostraSuggerimentoEsci();
    return;
  }
  if (onClose) onClose();
}

void PortfolioPreparaPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
    back();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- versions, background

QCoro::Task<> PortfolioPreparaPage::_aggiungiVersione() {
  if (!servizi_.portfolio) co_return;
  const AliveToken alive = alive_.token();
  const std::vector<QString> versions = _versioni();
  std::vector<QString> candidates;
  for (const Json& row : servizi_.portfolio->loadEntries()) {
    const QString id = rowText(row, "id");
    if (std::find(versions.begin(), versions.end(), id) == versions.end()) candidates.push_back(id);
  }
  const QChar letter(QLatin1Char('A').unicode() + static_cast<int>(versions.size()));
  const std::optional<QString> chosen =
      co_await scegliVersione(this, std::move(candidates), titles_, letter, servizi_.loader);
  if (!chosen || !alive.isAlive()) co_return;
  std::vector<QString> listed = proposta_.versioni;
  listed.push_back(*chosen);
  _aggiorna(proposta_.copia({.versioni = std::move(listed), .scelta = static_cast<int>(versions.size())}));
  _caricaDisegno(*chosen);
}

void PortfolioPreparaPage::_togliVersione(int index) {
  const std::vector<QString> versions = _versioni();
  if (index <= 0 || index >= static_cast<int>(versions.size())) return;
  std::vector<QString> listed = proposta_.versioni;
  std::erase(listed, versions[index]);
  _aggiorna(proposta_.copia({.versioni = std::move(listed), .scelta = 0}));
}

QCoro::Task<> PortfolioPreparaPage::_sceltaFoto() {
  if (cliente_) {
    if (proposta_.foto) _aggiorna(proposta_.copia({.sfondo = SfondoPelle::foto}));
    co_return;
  }
  const AliveToken alive = alive_.token();
  QFuture<std::optional<SorgenteFoto>> asked = showCanvasSheet<SorgenteFoto>(
      this,
      [](CanvasDialogClose<SorgenteFoto> close) -> QWidget* {
        auto* sheet = new QWidget();
        sheet->setObjectName(QStringLiteral("prepara_foto_scelta"));
        auto* column = new QVBoxLayout(sheet);
        column->setContentsMargins(16, 16, 16, 16);
        const auto entry = [&](const QString& text, const char* key, SorgenteFoto source) {
          auto* button = new QPushButton(text, sheet);
          button->setObjectName(QString::fromLatin1(key));
          button->setFlat(true);
          button->setFixedHeight(48);
          button->setStyleSheet(QStringLiteral("text-align:left; padding:0 12px; font-size:15px;"));
          QObject::connect(button, &QPushButton::clicked, button, [close, source] { close(source); });
          column->addWidget(button);
        };
        entry(QStringLiteral("📷  ") + testoPagina("portfolio.prepara_scatta"), "prepara_scatta",
              SorgenteFoto::fotocamera);
        entry(QStringLiteral("🖼  ") + testoPagina("portfolio.prepara_dalle_foto"), "prepara_dalle_foto",
              SorgenteFoto::galleria);
        return sheet;
      },
      QColor(Qt::white), 18);
  const std::optional<SorgenteFoto> source = co_await asked;
  if (!source || !alive.isAlive() || !servizi_.scegliFoto) co_return;
  const OpzioniFoto options{.imageQuality = 88, .maxWidth = 2400};
  const std::optional<PickedFile> picked = co_await servizi_.scegliFoto(*source, options);
  if (!picked || !alive.isAlive() || !servizi_.portfolio) co_return;
  const QByteArray bytes = byteDellaFoto(*picked);
  if (bytes.isEmpty()) co_return;
  const QString name = QStringLiteral("foto_%1.jpg").arg(servizi_.now().toMSecsSinceEpoch());
  const FileProposta written = Proposta::scriviFile(servizi_.portfolio->place(), projectId_, name, bytes);
  if (!written.status.ok()) {
    _avvisa(QStringLiteral("portfolio.prepara_non_salvata"), true);
    co_return;
  }
  _aggiorna(proposta_.copia(
      {.sfondo = SfondoPelle::foto, .foto = QString::fromStdU16String(written.path.u16string())}));
  _caricaFoto();
}

// ---- the client's answer

std::optional<std::optional<QString>> PortfolioPreparaPage::_scriviFirma(const QDateTime& when) {
  const std::optional<QByteArray> png = firma_->png();
  if (!png) return std::optional<QString>();
  if (!servizi_.portfolio) return std::nullopt;
  const QString name = QStringLiteral("firma_%1.png").arg(when.toMSecsSinceEpoch());
  const FileProposta written = Proposta::scriviFile(servizi_.portfolio->place(), projectId_, name, *png);
  if (!written.status.ok()) {
    _avvisa(QStringLiteral("portfolio.prepara_non_salvata"), true);
    return std::nullopt;
  }
  return std::optional<QString>(QString::fromStdU16String(written.path.u16string()));
}

QCoro::Task<> PortfolioPreparaPage::_approva() {
  if (firma_->vuota() || !firma_->png()) {
    _avvisa(QStringLiteral("portfolio.prepara_firma_prima"));
    co_return;
  }
  const QDateTime when = servizi_.now();
  const std::optional<std::optional<QString>> path = _scriviFirma(when);
  if (!path) co_return;
  _salvaEsito({TipoEsito::approvato, when, QString(), *path});
}

QCoro::Task<> PortfolioPreparaPage::_cambi() {
  const AliveToken alive = alive_.token();
  const std::optional<QString> note = co_await chiediNota(this);
  if (!note || !alive.isAlive()) co_return;
  const QDateTime when = servizi_.now();
  const std::optional<std::optional<QString>> path = _scriviFirma(when);
  if (!path) co_return;
  _salvaEsito({TipoEsito::cambi, when, *note, *path});
}

void PortfolioPreparaPage::_salvaEsito(EsitoProposta esito) {
  // Only the answer is recorded: the placement and the sizes stay as the client saw and signed
  // them, so the design neither grows on the skin nor on the shared card.
  _aggiorna(proposta_.copia({.esito = std::move(esito)}));
  if (alive_.isAlive()) _avvisa(QStringLiteral("portfolio.prepara_grazie"));
}

QCoro::Task<> PortfolioPreparaPage::_modifica(CampoProposta campo) {
  const AliveToken alive = alive_.token();
  const std::optional<Proposta> edited = co_await modificaCampo(this, proposta_, campo);
  if (edited && alive.isAlive()) _aggiorna(*edited);
}

QCoro::Task<> PortfolioPreparaPage::_manda() {
  const AliveToken alive = alive_.token();
  std::optional<QImage> shot = pelle_->cattura();
  if (!shot) co_return;
  const std::optional<QByteArray> card = immagineProposta(_corrente(), *shot, proposta_, _titolo());
  shot.reset();
  if (!card) {
    _avvisa(QStringLiteral("portfolio.prepara_non_salvata"), true);
    co_return;
  }
  const QRectF origin(mapToGlobal(QPoint(0, 0)), QSizeF(size()));
  co_await condividiProposta(*card, title_, origin, servizi_.salvaCome);
  if (!alive.isAlive()) co_return;
}

// ---- screen

void PortfolioPreparaPage::_costruisci() {
  spinner_ = new QLabel(QStringLiteral("◌"), this);
  spinner_->setObjectName(QStringLiteral("prepara_caricamento"));
  spinner_->setAlignment(Qt::AlignCenter);
  spinner_->setStyleSheet(QStringLiteral("color:white; font-size:28px;"));

  topBar_ = new QWidget(this);
  indietro_ = new QPushButton(QStringLiteral("←"), topBar_);
  indietro_->setObjectName(QStringLiteral("prepara_indietro"));
  indietro_->setToolTip(testoPagina("common.close"));
  indietro_->setFlat(true);
  indietro_->setStyleSheet(QStringLiteral("color:white; font-size:22px; border:none;"));
  connect(indietro_, &QPushButton::clicked, this, [this] { back(); });
  esci_ = new _TastoPremuto(timers(), topBar_);
  esci_->setObjectName(QStringLiteral("prepara_esci"));
  esci_->setText(QStringLiteral("✕\n") + testoPagina("portfolio.prepara_tieni"));
  esci_->setFlat(true);
  esci_->setStyleSheet(QStringLiteral("color:white; font-size:11px; border:none;"));
  esci_->onTap = [this] { _mostraSuggerimentoEsci(); };
  esci_->onLongPress = [this] { _esciCliente(); };
  titleLabel_ = new QLabel(topBar_);
  titleLabel_->setObjectName(QStringLiteral("prepara_titolo"));
  titleLabel_->setAlignment(Qt::AlignCenter);
  titleLabel_->setStyleSheet(QStringLiteral("color:white; font-size:18px; font-weight:bold;"));
  subtitleLabel_ = new QLabel(topBar_);
  subtitleLabel_->setObjectName(QStringLiteral("prepara_sottotitolo"));
  subtitleLabel_->setAlignment(Qt::AlignCenter);
  subtitleLabel_->setStyleSheet(QStringLiteral("color:#B8B8B8; font-size:13px;"));
  gira_ = new QPushButton(QStringLiteral("⟳  ") + testoPagina("portfolio.prepara_gira"), topBar_);
  gira_->setObjectName(QStringLiteral("prepara_gira"));
  gira_->setStyleSheet(
      QStringLiteral("background:white; color:#141414; border:none; border-radius:20px;"
                     "padding:0 16px; font-weight:bold;"));
  connect(gira_, &QPushButton::clicked, this, [this] { _gira(); });

  skinArea_ = new QWidget(this);
  pelle_ = new PreparaPelle(skinArea_);
  pelle_->onCambio = [this](const PosizionePelle& where) { _muovi(where); };
  fotoPill_ =
      new QPushButton(QStringLiteral("📷 ") + testoPagina("portfolio.prepara_foto_cliente"), skinArea_);
  fotoPill_->setObjectName(QStringLiteral("prepara_foto"));
  connect(fotoPill_, &QPushButton::clicked, this, [this] { _sceltaFoto(); });
  manichinoPill_ = new QPushButton(testoPagina("portfolio.prepara_manichino"), skinArea_);
  manichinoPill_->setObjectName(QStringLiteral("prepara_manichino"));
  connect(manichinoPill_, &QPushButton::clicked, this,
          [this] { _aggiorna(proposta_.copia({.sfondo = SfondoPelle::manichino})); });
  for (int i = 0; i < Proposta::kMaxVersioni; ++i) {
    auto* letter = new _TastoPremuto(timers(), skinArea_);
    letter->setObjectName(QStringLiteral("prepara_versione_%1").arg(i));
    letter->setText(QString(QChar(QLatin1Char('A').unicode() + i)));
    letter->onTap = [this, i] { _aggiorna(proposta_.copia({.scelta = i})); };
    if (i > 0) {
      letter->onLongPress = [this, i] {
        if (!cliente_) _togliVersione(i);
      };
    }
    letters_.push_back(letter);
  }
  aggiungi_ = new QPushButton(QStringLiteral("+"), skinArea_);
  aggiungi_->setObjectName(QStringLiteral("prepara_aggiungi_versione"));
  aggiungi_->setToolTip(testoPagina("portfolio.prepara_aggiungi_versione"));
  aggiungi_->setStyleSheet(stilePillola(false) + QStringLiteral("font-size:20px; padding:0;"));
  connect(aggiungi_, &QPushButton::clicked, this, [this] { _aggiungiVersione(); });

  scheda_ = new PreparaScheda(firma_,
                              {.modifica = [this](CampoProposta campo) { _modifica(campo); },
                               .approva = [this] { _approva(); },
                               .cambi = [this] { _cambi(); },
                               .manda = [this] { _manda(); },
                               .rifai = [this] { _aggiorna(proposta_.copia({.togliEsito = true})); }},
                              this);

  hintLabel_ = new QLabel(testoPagina("portfolio.mostra_esci_tieni"), this);
  hintLabel_->setObjectName(QStringLiteral("prepara_suggerimento"));
  hintLabel_->setAlignment(Qt::AlignCenter);
  hintLabel_->setStyleSheet(
      QStringLiteral("background:rgba(0,0,0,200); color:white; border-radius:14px; padding:8px 16px;"));
  hintLabel_->adjustSize();
}

void PortfolioPreparaPage::_ricostruisci() {
  spinner_->setVisible(!loaded_);
  topBar_->setVisible(loaded_);
  skinArea_->setVisible(loaded_);
  scheda_->setVisible(loaded_);
  hintLabel_->setVisible(hint_ && cliente_);
  if (!loaded_) {
    _disponi();
    return;
  }
  indietro_->setVisible(!cliente_);
  gira_->setVisible(!cliente_);
  esci_->setVisible(cliente_);
  const QString title = cliente_ ? _titolo() : testoPagina("portfolio.prepara_titolo");
  const QString subtitle = cliente_ ? dataProposta(servizi_.now()) : title_;
  titleLabel_->setText(
      titleLabel_->fontMetrics().elidedText(title, Qt::ElideRight, std::max(40, width() - 400)));
  subtitleLabel_->setText(
      subtitleLabel_->fontMetrics().elidedText(subtitle, Qt::ElideRight, std::max(40, width() - 400)));

  const QString current = _corrente();
  const auto design = designs_.find(current);
  const bool photoShown = proposta_.sfondo == SfondoPelle::foto && !photo_.isNull();
  pelle_->setDati({design == designs_.end() ? QImage() : design->second, photoShown ? photo_ : QImage(),
                   proposta_.posizione(current), proposta_.misuraAdesso(current)});

  const bool pills = !cliente_ || proposta_.foto.has_value();
  fotoPill_->setVisible(pills);
  manichinoPill_->setVisible(pills);
  fotoPill_->setStyleSheet(stilePillola(photoShown));
  manichinoPill_->setStyleSheet(stilePillola(!photoShown));
  const std::vector<QString> versions = _versioni();
  const bool lettersShown = !cliente_ || versions.size() >= 2;
  for (int i = 0; i < static_cast<int>(letters_.size()); ++i) {
    letters_[i]->setVisible(lettersShown && i < static_cast<int>(versions.size()));
    letters_[i]->setStyleSheet(stilePillola(i == proposta_.scelta) +
                               QStringLiteral("padding:0; border-radius:22px;"));
  }
  aggiungi_->setVisible(!cliente_ && versions.size() < static_cast<std::size_t>(Proposta::kMaxVersioni));
  scheda_->mostra(proposta_, current, cliente_);
  _disponi();
}

void PortfolioPreparaPage::_disponi() {
  spinner_->setGeometry(rect());
  topBar_->setGeometry(0, 0, width(), 64);
  indietro_->setGeometry(8, 12, 60, 40);
  esci_->setGeometry(8, 4, 132, 56);
  gira_->setGeometry(width() - 220 + 8, 12, 220 - 24, 40);
  titleLabel_->setGeometry(140, 8, std::max(0, width() - 360), 28);
  subtitleLabel_->setGeometry(140, 36, std::max(0, width() - 360), 20);

  const QRect content(16, 64, std::max(0, width() - 32), std::max(0, height() - 64 - 16));
  QRect skin;
  QRect card;
  if (content.width() >= 760) {
    const int skinWidth = (content.width() - 16) * 11 / 19;
    skin = QRect(content.left(), content.top(), skinWidth, content.height());
    card = QRect(skin.right() + 1 + 16, content.top(), content.width() - skinWidth - 16, content.height());
  } else {
    const int skinHeight = (content.height() - 12) * 5 / 11;
    skin = QRect(content.left(), content.top(), content.width(), skinHeight);
    card = QRect(content.left(), skin.bottom() + 1 + 12, content.width(), content.height() - skinHeight - 12);
  }
  skinArea_->setGeometry(skin);
  pelle_->setGeometry(0, 0, skin.width(), skin.height());
  scheda_->setGeometry(card);

  const int rowY = skin.height() - 16 - 44;
  int x = 16;
  for (QPushButton* pill : {fotoPill_, manichinoPill_}) {
    if (pill->isHidden()) continue;
    const int w = pill->sizeHint().width() + 24;
    pill->setGeometry(x, rowY + 4, w, 36);
    x += w + 8;
  }
  int right = skin.width() - 16;
  if (!aggiungi_->isHidden()) {
    aggiungi_->setGeometry(right - 44, rowY, 44, 44);
    right -= 44 + 8;
  }
  for (int i = static_cast<int>(letters_.size()) - 1; i >= 0; --i) {
    if (letters_[i]->isHidden()) continue;
    letters_[i]->setGeometry(right - 44, rowY, 44, 44);
    right -= 44 + 8;
  }
  for (QWidget* over : std::initializer_list<QWidget*>{fotoPill_, manichinoPill_, aggiungi_}) over->raise();
  for (QWidget* letter : letters_) letter->raise();
  hintLabel_->adjustSize();
  hintLabel_->move((width() - hintLabel_->width()) / 2, 70);
  hintLabel_->raise();
}

void PortfolioPreparaPage::resizeEvent(QResizeEvent*) {
  _ricostruisci();
}

void PortfolioPreparaPage::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor(0x14, 0x12, 0x10));
}

}  // namespace orv::ui

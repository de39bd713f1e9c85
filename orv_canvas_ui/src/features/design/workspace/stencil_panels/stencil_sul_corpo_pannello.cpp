#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_sul_corpo_pannello.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/pillola_stencil.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr QRgb kAccentoCorpo = 0xFF2563EB;

QString tCorpo(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QLabel* riga(const QString& text, QWidget* parent, bool bold = false, const QString& key = {}) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  if (!key.isEmpty()) label->setObjectName(key);
  QFont f = label->font();
  f.setPixelSize(13);
  f.setBold(bold);
  label->setFont(f);
  return label;
}

QPushButton* pieno(const QString& text, const QString& key, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setFixedHeight(40);
  button->setStyleSheet(QStringLiteral(
      "QPushButton { background: #2563EB; color: white; border-radius: 10px; font-weight: 600; }"
      "QPushButton:disabled { background: rgba(90, 102, 120, 60); }"));
  return button;
}

const std::pair<ParteDelCorpo, const char*> kParti[] = {{ParteDelCorpo::avambraccio, "design.body_forearm"},
                                                        {ParteDelCorpo::polpaccio, "design.body_calf"},
                                                        {ParteDelCorpo::coscia, "design.body_thigh"}};

QString nomeParte(ParteDelCorpo parte) {
  return parteDelCorpoText(parte).mid(QStringLiteral("ParteDelCorpo.").size());
}

}  // namespace

StencilCorpoSulFoglio::StencilCorpoSulFoglio(ParteDelCorpo parte, std::vector<GiroSulCorpo> giri,
                                             double pxPerCm, QSizeF size)
    : parte_(parte), giri_(std::move(giri)), pxPerCm_(pxPerCm) {
  setObjectName(QStringLiteral("stencil-corpo-sul-foglio"));
  setAttribute(Qt::WA_TranslucentBackground);
  resize(size.toSize());
}

void StencilCorpoSulFoglio::paintEvent(QPaintEvent*) {
  const double w = width();
  const double h = height();
  const double k = pxPerCm_;
  if (!(h > 0) || !(k > 0)) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto r = [&](double t) { return giroAllaPosizione(giri_, parte_, t) / std::numbers::pi * k / 2; };
  const double u = std::clamp(h / 400, 1.0, 4.0);
  const double l = std::clamp(h / 34, 9.0, 30.0);
  QPolygonF outline;
  std::vector<QPointF> right;
  for (int i = 0; i <= 30; ++i) {
    const double t = i * 1.36 / 30 - 0.18;
    outline << QPointF(w / 2 - r(t), t * h);
    right.emplace_back(w / 2 + r(t), t * h);
  }
  for (auto it = right.rbegin(); it != right.rend(); ++it) outline << *it;
  QColor skin = QColor::fromRgba(0xFFEFE1D6);
  skin.setAlphaF(0.55);
  painter.setBrush(skin);
  painter.setPen(QPen(QColor::fromRgba(0xFFC9A288), 1.4 * u));
  painter.drawPolygon(outline);
  double widest = 0;
  for (int j = 0; j <= 10; ++j) widest = std::max(widest, r(j / 10.0));
  const QColor accent = QColor::fromRgba(kAccentoCorpo);
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(std::round(l)));
  font.setWeight(QFont::DemiBold);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  for (const GiroSulCorpo& g : giri_) {
    const double p = std::clamp(g.posizione, 0.0, 1.0);
    const double rp = r(p);
    QPen dashed(accent, 1.6 * u);
    // A dash of 6 units every 10, in pen widths.
    dashed.setDashPattern({6 / 1.6, 4 / 1.6});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(w / 2, p * h), rp, 0.14 * rp);
    const QString text = etichettaGiro(g.giro);
    const QRectF box(w / 2 + widest + 0.8 * l, p * h - metrics.height() / 2, metrics.horizontalAdvance(text),
                     metrics.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box.adjusted(-0.35 * l, -0.15 * l, 0.35 * l, 0.15 * l), 0.4 * l, 0.4 * l);
    painter.setPen(accent);
    painter.drawText(box, Qt::AlignCenter, text);
  }
}

StencilSulCorpoPannello::StencilSulCorpoPannello(std::shared_ptr<DesignScreenBridge> bridge, Haptics& haptics,
                                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), bridge_(std::move(bridge)), haptics_(haptics), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("stencil-sul-corpo"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  startUnawaited(u"ZR Design: ", _cerca());
}

StencilSulCorpoPannello::~StencilSulCorpoPannello() {
  *vivo_ = false;
  // Only its own drawing goes: another panel may have put its own there since.
  if (builder_ && bridge_->vistaSopraSelezione && bridge_->vistaSopraSelezione->value() == builder_)
    bridge_->vistaSopraSelezione->setValue(nullptr);
}

QCoro::Task<void> StencilSulCorpoPannello::_cerca() {
  const std::shared_ptr<bool> vivo = vivo_;
  cercando_ = true;
  ricostruisci();
  std::optional<StencilToSizeSource> arrived;
  if (bridge_->stencilToSizeSource) {
    QFuture<std::optional<StencilToSizeSource>> asked = bridge_->stencilToSizeSource(false);
    arrived = co_await asked;
  }
  if (!*vivo) co_return;
  sorgente_ = std::move(arrived);
  cercando_ = false;
  if (sorgente_ && righe_.empty()) {
    const double h = sorgente_->cm.height();
    righe_ = {Riga{QStringLiteral("0"), QStringLiteral("stencil_passi.giro_alto"), {}},
              Riga{cmUnaCifra(h / 2), QStringLiteral("stencil_passi.giro_meta"), {}},
              Riga{cmUnaCifra(h), QStringLiteral("stencil_passi.giro_basso"), {}}};
  }
  _cambiato();
  ricostruisci();
  if (sorgente_ && bridge_->stencilToSizeBodyGirths) {
    startUnawaited(u"ZR Design: ", _giriDalCorpo());
  }
}

QCoro::Task<void> StencilSulCorpoPannello::_giriDalCorpo() {
  const std::shared_ptr<bool> vivo = vivo_;
  QFuture<std::optional<std::vector<GiroMisurato>>> asked = bridge_->stencilToSizeBodyGirths();
  const std::optional<std::vector<GiroMisurato>> giri = co_await asked;
  if (!*vivo || !giri || giri->empty()) co_return;
  // Girths typed by the artist are never overwritten.
  if (std::any_of(righe_.begin(), righe_.end(), [](const Riga& r) { return !r.giro.trimmed().isEmpty(); }))
    co_return;
  if (giri->size() == righe_.size()) {
    for (std::size_t i = 0; i < righe_.size(); ++i) righe_[i].giro = cmUnaCifra((*giri)[i].giroCm);
  } else {
    righe_.clear();
    for (const GiroMisurato& g : *giri)
      righe_.push_back({cmUnaCifra(g.altezzaCm), std::nullopt, cmUnaCifra(g.giroCm)});
  }
  campiDalCorpo_ = _campi();
  dalCorpo_ = true;
  _cambiato();
  ricostruisci();
}

QString StencilSulCorpoPannello::_campi() const {
  QStringList rows;
  for (const Riga& r : righe_) rows << r.altezza + QLatin1Char('|') + r.giro;
  return rows.join(QLatin1Char(';'));
}

void StencilSulCorpoPannello::_cambiato() {
  risultato_.reset();
  messaggio_.reset();
  if (dalCorpo_ && _campi() != campiDalCorpo_) dalCorpo_ = false;
  ++cambi_;
  _mettiSulFoglio();
}

void StencilSulCorpoPannello::_mettiSulFoglio() {
  if (!sorgente_ || !(sorgente_->cm.width() > 0) || !(sorgente_->cm.height() > 0) ||
      !bridge_->vistaSopraSelezione)
    return;
  std::vector<GiroSulCorpo> giri;
  for (const Riga& r : righe_)
    giri.push_back(
        {leggiNumeroDigitato(r.altezza).value_or(0) / sorgente_->cm.height(), leggiNumeroDigitato(r.giro)});
  const ParteDelCorpo parte = parte_;
  const double widthCm = sorgente_->cm.width();
  builder_ =
      std::make_shared<const DesignScreenBridge::VistaSopraSelezione>([parte, giri, widthCm](QSizeF size) {
        return static_cast<QWidget*>(new StencilCorpoSulFoglio(parte, giri, size.width() / widthCm, size));
      });
  bridge_->vistaSopraSelezione->setValue(builder_);
}

std::optional<StencilSuMisura> StencilSulCorpoPannello::_misura() const {
  if (!sorgente_) return std::nullopt;
  std::vector<GiroMisurato> giri;
  for (const Riga& r : righe_) {
    if (const std::optional<double> giro = leggiNumeroDigitato(r.giro))
      giri.push_back({leggiNumeroDigitato(r.altezza).value_or(0), *giro});
  }
  return StencilSuMisura::perGiri(sorgente_->cm, std::move(giri), cucitura_, lembo_);
}

QCoro::Task<void> StencilSulCorpoPannello::_stendi() {
  if (!sorgente_) co_return;
  const std::optional<StencilSuMisura> misura = _misura();
  if (!misura) co_return;
  if (misura->giri.empty()) {
    messaggio_ = tCorpo("workspace.stencil_misura_serve_giro");
    ricostruisci();
    co_return;
  }
  if (!misura->valido()) {
    messaggio_ = misura->piuLargoDelGiro() ? tCorpo("workspace.stencil_misura_piu_largo",
                                                    {{"giro", cmUnaCifra(misura->giroMedioCm())}})
                                           : tCorpo("workspace.stencil_misura_non_tornano");
    ricostruisci();
    co_return;
  }
  const std::shared_ptr<bool> vivo = vivo_;
  const int asked = cambi_;
  occupato_ = true;
  ricostruisci();
  auto bend = [image = sorgente_->immagine, m = *misura] { return piegaPerStencil(image, m); };
  std::optional<StencilPiegato> bent = co_await runOnWorker(std::move(bend));
  if (!*vivo) co_return;
  occupato_ = false;
  // Bent for girths edited since: the artist spreads the new ones.
  if (asked != cambi_) {
    ricostruisci();
    co_return;
  }
  if (!bent) {
    messaggio_ = tCorpo("workspace.stencil_misura_non_tornano");
  } else {
    risultato_ = std::move(bent);
  }
  ricostruisci();
}

void StencilSulCorpoPannello::_mettiNelFoglio() {
  if (!risultato_ || !bridge_->stencilToSizeInSheet) return;
  const StencilPiegato result = *risultato_;
  risultato_.reset();
  const auto place = bridge_->stencilToSizeInSheet;
  place(result.immagine, result.cartaCm);
  if (onClose_) onClose_();
}

void StencilSulCorpoPannello::_aggiungiGiro() {
  if (!sorgente_) return;
  righe_.push_back({cmUnaCifra(sorgente_->cm.height() / 2), std::nullopt, {}});
  _cambiato();
  ricostruisci();
}

void StencilSulCorpoPannello::_togliGiro(std::size_t index) {
  if (index >= righe_.size()) return;
  righe_.erase(righe_.begin() + static_cast<std::ptrdiff_t>(index));
  _cambiato();
  ricostruisci();
}

void StencilSulCorpoPannello::scegliParte(ParteDelCorpo parte) {
  parte_ = parte;
  _mettiSulFoglio();
  ricostruisci();
}

void StencilSulCorpoPannello::scriviGiro(std::size_t index, const QString& text) {
  if (index >= righe_.size() || righe_[index].giro == text) return;
  const bool shown = dalCorpo_ || risultato_ || messaggio_;
  righe_[index].giro = text;
  _cambiato();
  // What the fields do not show changed: the rest of the form follows after this key.
  if (shown) QTimer::singleShot(0, this, [this] { ricostruisci(); });
}

void StencilSulCorpoPannello::scriviAltezza(std::size_t index, const QString& text) {
  if (index >= righe_.size() || righe_[index].altezza == text) return;
  const bool shown = dalCorpo_ || risultato_ || messaggio_;
  righe_[index].altezza = text;
  _cambiato();
  if (shown) QTimer::singleShot(0, this, [this] { ricostruisci(); });
}

void StencilSulCorpoPannello::impostaCucitura(double value) {
  cucitura_ = std::clamp(value, 0.0, 1.0);
  _cambiato();
}

void StencilSulCorpoPannello::impostaLembo(double value) {
  lembo_ = std::clamp(value, 0.0, 3.0);
  _cambiato();
}

void StencilSulCorpoPannello::ricostruisci() {
  // The field being typed in keeps the keyboard through the rebuild.
  QString focused;
  if (QWidget* f = focusWidget(); f && isAncestorOf(f)) focused = f->objectName();
  if (corpo_) {
    corpo_->hide();
    corpo_->deleteLater();
  }
  corpo_ = new QWidget(this);
  auto* column = new QVBoxLayout(corpo_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  layout()->addWidget(corpo_);
  if (!sorgente_) {
    if (cercando_) {
      column->addWidget(riga(tCorpo("workspace.stencil_misura_cerco"), corpo_));
      return;
    }
    column->addWidget(riga(tCorpo("workspace.stencil_misura_serve_immagine"), corpo_, false,
                           QStringLiteral("stencil-misura-serve-immagine")));
    auto* retry = new QPushButton(tCorpo("workspace.stencil_misura_riprova"), corpo_);
    retry->setObjectName(QStringLiteral("stencil-misura-riprova"));
    retry->setFlat(true);
    connect(retry, &QPushButton::clicked, this, [this] { startUnawaited(u"ZR Design: ", _cerca()); });
    column->addWidget(retry, 0, Qt::AlignLeft);
    return;
  }
  column->addWidget(
      riga(tCorpo("workspace.stencil_misura_disegno",
                  {{"w", cmUnaCifra(sorgente_->cm.width())}, {"h", cmUnaCifra(sorgente_->cm.height())}}),
           corpo_, true, QStringLiteral("stencil-misura-disegno")));
  column->addWidget(riga(tCorpo("workspace.stencil_misura_aiuto"), corpo_));
  if (dalCorpo_)
    column->addWidget(riga(tCorpo("workspace.stencil_misura_dal_metro"), corpo_, true,
                           QStringLiteral("stencil-misura-dal-corpo")));
  column->addWidget(riga(tCorpo("stencil_passi.parte"), corpo_));
  auto* parts = new QHBoxLayout;
  parts->setSpacing(6);
  for (const auto& [parte, key] : kParti) {
    const ParteDelCorpo chosen = parte;
    parts->addWidget(pillolaStencil(
                         parte_ == chosen, [this, chosen] { scegliParte(chosen); }, tCorpo(key), haptics_,
                         corpo_, {}, QStringLiteral("stencil-parte-") + nomeParte(chosen)),
                     1);
  }
  column->addLayout(parts);
  for (std::size_t i = 0; i < righe_.size(); ++i) {
    const Riga& r = righe_[i];
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    if (r.nome) {
      line->addWidget(
          riga(S::current()->t(*r.nome), corpo_, false, QStringLiteral("stencil-giro-") + *r.nome), 1);
    } else {
      auto* height = new QLineEdit(r.altezza, corpo_);
      height->setObjectName(QStringLiteral("stencil-altezza-%1").arg(i));
      height->setPlaceholderText(tCorpo("workspace.stencil_misura_altezza") + QStringLiteral(" (cm)"));
      connect(height, &QLineEdit::textEdited, this, [this, i](const QString& t) { scriviAltezza(i, t); });
      line->addWidget(height, 1);
    }
    auto* girth = new QLineEdit(r.giro, corpo_);
    girth->setObjectName(QStringLiteral("stencil-giro-campo-%1").arg(i));
    girth->setPlaceholderText(tCorpo("workspace.stencil_misura_giro") + QStringLiteral(" (cm)"));
    connect(girth, &QLineEdit::textEdited, this, [this, i](const QString& t) { scriviGiro(i, t); });
    line->addWidget(girth, 1);
    if (righe_.size() > 3) {
      auto* remove = new QToolButton(corpo_);
      remove->setObjectName(QStringLiteral("stencil-togli-giro-%1").arg(i));
      remove->setText(QStringLiteral("\u2716"));
      remove->setToolTip(tCorpo("workspace.stencil_misura_togli_giro"));
      connect(remove, &QToolButton::clicked, this, [this, i] { _togliGiro(i); });
      line->addWidget(remove);
    }
    column->addLayout(line);
  }
  auto* add =
      new QPushButton(QStringLiteral("+ ") + tCorpo("workspace.stencil_misura_aggiungi_giro"), corpo_);
  add->setObjectName(QStringLiteral("stencil-aggiungi-giro"));
  add->setFlat(true);
  connect(add, &QPushButton::clicked, this, [this] { _aggiungiGiro(); });
  column->addWidget(add, 0, Qt::AlignLeft);
  if (const std::optional<StencilSuMisura> m = _misura(); m && m->valido() && m->giroIntero()) {
    const auto slider = [&](const char* key, const QString& name, int max, double value,
                            std::function<void(double)> set) {
      column->addWidget(riga(tCorpo(key), corpo_));
      auto* s = new QSlider(Qt::Horizontal, corpo_);
      s->setObjectName(name);
      s->setRange(0, max);
      s->setValue(static_cast<int>(std::round(value * 100)));
      connect(s, &QSlider::valueChanged, this, [set](int v) { set(v / 100.0); });
      column->addWidget(s);
    };
    slider("workspace.stencil_misura_cucitura", QStringLiteral("stencil-misura-cucitura"), 100, cucitura_,
           [this](double v) { impostaCucitura(v); });
    slider("workspace.stencil_misura_lembo", QStringLiteral("stencil-misura-lembo"), 300, lembo_,
           [this](double v) { impostaLembo(v); });
  }
  if (messaggio_) {
    QLabel* message = riga(*messaggio_, corpo_, false, QStringLiteral("stencil-misura-messaggio"));
    message->setStyleSheet(QStringLiteral("color: #DC4A3C;"));
    column->addWidget(message);
  }
  if (!risultato_) {
    QPushButton* spread =
        pieno(tCorpo("stencil_passi.stendi_stencil"), QStringLiteral("stencil-misura-stendi"), corpo_);
    spread->setEnabled(!occupato_);
    connect(spread, &QPushButton::clicked, this, [this] { startUnawaited(u"ZR Design: ", _stendi()); });
    column->addWidget(spread);
  } else {
    auto* picture = new QLabel(corpo_);
    picture->setObjectName(QStringLiteral("stencil-misura-piegato"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral("background: white;"));
    picture->setFixedHeight(150);
    picture->setPixmap(QPixmap::fromImage(
        risultato_->immagine.scaled(360, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    column->addWidget(picture);
    column->addWidget(
        riga(tCorpo("workspace.stencil_misura_carta", {{"w", cmUnaCifra(risultato_->cartaCm.width())},
                                                       {"h", cmUnaCifra(risultato_->cartaCm.height())}}),
             corpo_, true, QStringLiteral("stencil-misura-carta")));
    QPushButton* place =
        pieno(tCorpo("workspace.stencil_misura_metti"), QStringLiteral("stencil-misura-metti"), corpo_);
    connect(place, &QPushButton::clicked, this, [this] { _mettiNelFoglio(); });
    column->addWidget(place);
  }
  if (!focused.isEmpty()) {
    if (auto* field = corpo_->findChild<QLineEdit*>(focused)) {
      field->setFocus();
      field->setCursorPosition(static_cast<int>(field->text().size()));
    }
  }
}

}  // namespace orv::ui

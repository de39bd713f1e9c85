#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_finestra_riferimento.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <exception>

#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"
#include "orv_canvas_ui/src/features/design/widgets/finestra_riferimento.h"
#include "orv_canvas_ui/src/features/design/widgets/pillola_riferimento.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kRefreshMicros = 3'000'000;
constexpr int kPillFromEdge = 24;

bool hasPicture(const std::optional<QImage>& picture) {
  return picture && !picture->isNull();
}

// The window, or its pill, over the canvas area. A change that only moves or resizes the
// window keeps the window's widget, so a drag of its bar goes on under the pointer.
class FinestraSopraLaTela final : public QObject {
 public:
  FinestraSopraLaTela(DesignScreenState& state, QWidget* area) : QObject(area), s_(state), area_(area) {
    setObjectName(QStringLiteral("finestra_riferimento_sopra_la_tela"));
    area_->installEventFilter(this);
    cambi_ = ListenerSubscription(s_._statoRiferimento.cambi(), [this] { rebuild(); });
    rebuild();
  }
  ~FinestraSopraLaTela() override { delete piece_.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == area_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) place();
    return QObject::eventFilter(watched, event);
  }

 private:
  struct Look {
    bool ridotta = false;
    FonteRiferimento fonte{};
    bool contagocce = false;
    double larghezza = 0;
    qint64 picture = 0;
    std::set<FonteRiferimento> pronte;
    std::optional<quint32> colore;
    bool operator==(const Look&) const = default;
  };

  // The editor's screen when it holds the area: pointers on the window never reach the canvas.
  QWidget* host() const {
    QWidget* screen = s_._screenWidget;
    return screen && screen->isAncestorOf(area_) ? screen : area_;
  }

  void rebuild() {
    const StatoRiferimento& stato = s_._statoRiferimento;
    if (!stato.aperta) {
      drop();
      return;
    }
    DesignScreenFinestraRiferimento finestra(s_);
    const std::optional<QImage> picture = stato.ridotta ? std::nullopt : finestra._immagineRiferimento();
    const QRectF box = finestraRiferimentoRect(QSizeF(area_->size()), stato.larghezza, stato.posizione);
    Look look{stato.ridotta,
              stato.fonte,
              stato.contagocce,
              box.width(),
              hasPicture(picture) ? picture->cacheKey() : 0,
              stato.ridotta ? std::set<FonteRiferimento>{} : finestra._fontiRiferimentoPronte(),
              stato.ridotta ? stato.ultimoColore : std::nullopt};
    if (piece_ && look_ && *look_ == look) {
      place();
      return;
    }
    drop();
    look_ = look;
    DesignScreenState* state = &s_;
    const AliveToken alive = s_._aliveToken();
    const auto act = [state, alive](auto step) {
      return [state, alive, step](auto... args) {
        if (alive.isAlive()) step(DesignScreenFinestraRiferimento(*state), args...);
      };
    };
    if (stato.ridotta) {
      std::optional<QColor> colour;
      if (stato.ultimoColore) colour = QColor::fromRgba(*stato.ultimoColore);
      piece_ = new PillolaRiferimento(
          colour, act([](DesignScreenFinestraRiferimento f) { f._apriFinestraRiferimento(); }), s_._haptics(),
          host());
    } else {
      FinestraRiferimentoProps props;
      props.immagine = hasPicture(picture) ? picture : std::nullopt;
      props.fonte = stato.fonte;
      props.fontiPronte = look.pronte;
      props.contagocce = stato.contagocce;
      props.larghezza = box.width();
      QPointer<FinestraSopraLaTela> self(this);
      props.onSposta = [self, state, alive](QPointF delta) {
        if (self && alive.isAlive()) DesignScreenFinestraRiferimento(*state)._onSposta(self->builtAt_, delta);
      };
      props.onInizioScala = [self, state, alive] {
        if (self && alive.isAlive()) state->_statoRiferimento.larghezzaAllInizio = self->builtAt_.width();
      };
      props.onScala = act([](DesignScreenFinestraRiferimento f, double factor) { f._onScala(factor); });
      props.onFonte =
          act([](DesignScreenFinestraRiferimento f, FonteRiferimento fonte) { f._onFonte(fonte); });
      props.onContagocce = act([](DesignScreenFinestraRiferimento f) { f._onContagocce(); });
      props.onRiduci = act([](DesignScreenFinestraRiferimento f) { f._onRiduci(); });
      props.onColore =
          act([](DesignScreenFinestraRiferimento f, QPointF at) { f._prendiColoreRiferimento(at); });
      piece_ = new FinestraRiferimento(std::move(props), s_._haptics(), host());
    }
    place();
    piece_->show();
    piece_->raise();
  }

  void place() {
    if (!piece_) return;
    const StatoRiferimento& stato = s_._statoRiferimento;
    const QPoint origin = area_->mapTo(host(), QPoint(0, 0));
    if (stato.ridotta) {
      const QSize size = piece_->sizeHint();
      piece_->setGeometry(origin.x() + area_->width() - kPillFromEdge - size.width(),
                          origin.y() + area_->height() - kPillFromEdge - size.height(), size.width(),
                          size.height());
      return;
    }
    builtAt_ = finestraRiferimentoRect(QSizeF(area_->size()), stato.larghezza, stato.posizione);
    piece_->move(origin + builtAt_.topLeft().toPoint());
    piece_->raise();
  }

  void drop() {
    if (piece_) {
      // The tap that changed the state may still be running inside it.
      piece_->hide();
      piece_->deleteLater();
    }
    piece_ = nullptr;
    look_.reset();
  }

  DesignScreenState& s_;
  QWidget* area_;
  QPointer<QWidget> piece_;
  std::optional<Look> look_;
  QRectF builtAt_;
  ListenerSubscription cambi_;
};

}  // namespace

QRectF finestraRiferimentoRect(QSizeF area, double larghezza, std::optional<QPointF> posizione) {
  const double cw = area.width();
  const double ch = area.height();
  const double most = std::clamp(cw - 16, StatoRiferimento::kLarghezzaMin, StatoRiferimento::kLarghezzaMax);
  const double w = std::clamp(larghezza, StatoRiferimento::kLarghezzaMin, most);
  const QPointF at = posizione.value_or(QPointF(cw - w - 24, 0.35 * ch));
  const double left = std::clamp(at.x(), 8.0, std::max(8.0, cw - w - 8));
  const double top = std::clamp(at.y(), 8.0, std::max(8.0, ch - FinestraRiferimento::altezzaPer(w) - 8));
  return QRectF(left, top, w, FinestraRiferimento::altezzaPer(w));
}

std::optional<QImage> DesignScreenFinestraRiferimento::_fotoClienteRiferimento() const {
  const auto& refs = s_._clientReferences;
  const int chosen = s_._statoRiferimento.indiceCliente;
  if (chosen >= 0 && chosen < int(refs.size()) && hasPicture(refs[std::size_t(chosen)].image))
    return refs[std::size_t(chosen)].image;
  for (const ClientReferenceItem& item : refs)
    if (hasPicture(item.image)) return item.image;
  return std::nullopt;
}

std::optional<QImage> DesignScreenFinestraRiferimento::_referenceRiferimento() const {
  for (const PersonalReferenceItem& item : s_._personalReferences)
    if (hasPicture(item.image)) return item.image;
  return std::nullopt;
}

std::optional<QImage> DesignScreenFinestraRiferimento::_immagineRiferimento() const {
  switch (s_._statoRiferimento.fonte) {
    case FonteRiferimento::cliente:
      return _fotoClienteRiferimento();
    case FonteRiferimento::reference:
      return _referenceRiferimento();
    case FonteRiferimento::foglio:
      return s_._statoRiferimento.immagineFoglio;
  }
  return std::nullopt;
}

std::set<FonteRiferimento> DesignScreenFinestraRiferimento::_fontiRiferimentoPronte() const {
  std::set<FonteRiferimento> ready;
  if (_fotoClienteRiferimento()) ready.insert(FonteRiferimento::cliente);
  if (_referenceRiferimento()) ready.insert(FonteRiferimento::reference);
  ready.insert(FonteRiferimento::foglio);
  return ready;
}

void DesignScreenFinestraRiferimento::_apriFinestraRiferimento(std::optional<FonteRiferimento> fonte,
                                                               std::optional<int> indiceCliente) {
  StatoRiferimento& stato = s_._statoRiferimento;
  if (indiceCliente) stato.indiceCliente = *indiceCliente;
  const std::set<FonteRiferimento> ready = _fontiRiferimentoPronte();
  stato.aperta = true;
  stato.ridotta = false;
  if (fonte) {
    stato.fonte = *fonte;
  } else if (!ready.contains(stato.fonte)) {
    stato.fonte = *ready.begin();
  }
  stato.cambia();
  _riferimentoSegueIlFoglio();
}

QObject* DesignScreenFinestraRiferimento::_finestraRiferimentoSopraLaTela(QWidget* area) {
  return new FinestraSopraLaTela(s_, area);
}

void DesignScreenFinestraRiferimento::_riferimentoSegueIlFoglio() {
  s_._riferimentoTimer.cancel();
  const StatoRiferimento& stato = s_._statoRiferimento;
  if (!stato.aperta || stato.ridotta || stato.fonte != FonteRiferimento::foglio) return;
  startUnawaited(u"ZR Design: ", _rifaiFoglioRiferimento());
  DesignScreenState* state = &s_;
  s_._riferimentoTimer = s_._timers().periodic(kRefreshMicros, [state, alive = s_._aliveToken()] {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenFinestraRiferimento(*state)._rifaiFoglioRiferimento());
  });
}

QCoro::Task<void> DesignScreenFinestraRiferimento::_rifaiFoglioRiferimento() {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto showing = [state, alive] {
    return alive.isAlive() && state->_mounted() && state->_statoRiferimento.aperta &&
           !state->_statoRiferimento.ridotta;
  };
  if (!showing()) co_return;
  try {
    const std::optional<QByteArray> bytes =
        co_await DesignScreenExport(*state)._exportCanvas({.maxSide = 512, .forThumbnail = true});
    if (!bytes || bytes->isEmpty() || !alive.isAlive() || !state->_mounted()) co_return;
    const QImage picture = QImage::fromData(*bytes);
    if (picture.isNull()) {
      Logger::instance().print(
          QStringLiteral("[ZRDesign] riferimento: foglio non rifatto: immagine non leggibile"));
      co_return;
    }
    state->_statoRiferimento.immagineFoglio = picture;
    state->_statoRiferimento.cambia();
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("[ZRDesign] riferimento: foglio non rifatto: ") +
                             QString::fromUtf8(error.what()));
  }
}

void DesignScreenFinestraRiferimento::_prendiColoreRiferimento(QPointF frazione) {
  const std::optional<QImage> picture = _immagineRiferimento();
  if (!hasPicture(picture) || !s_._mounted()) return;
  const std::optional<quint32> colour = s_._statoRiferimento.coloreIn(*picture, frazione);
  if (!colour) return;
  s_._statoRiferimento.ultimoColore = *colour;
  TavolozzeMemoria::usato(s_._tenantPrefs, *colour);
  DesignScreenColorPuck(s_)._setInkColor(*colour);
  s_._statoRiferimento.cambia();
}

void DesignScreenFinestraRiferimento::_onSposta(QRectF builtAt, QPointF delta) {
  s_._statoRiferimento.posizione = builtAt.topLeft() + delta;
  s_._statoRiferimento.cambia();
}

void DesignScreenFinestraRiferimento::_onScala(double factor) {
  StatoRiferimento& stato = s_._statoRiferimento;
  stato.larghezza = std::clamp(stato.larghezzaAllInizio * factor, StatoRiferimento::kLarghezzaMin,
                               StatoRiferimento::kLarghezzaMax);
  stato.cambia();
}

void DesignScreenFinestraRiferimento::_onFonte(FonteRiferimento fonte) {
  s_._statoRiferimento.fonte = fonte;
  s_._statoRiferimento.cambia();
  _riferimentoSegueIlFoglio();
}

void DesignScreenFinestraRiferimento::_onContagocce() {
  s_._statoRiferimento.contagocce = !s_._statoRiferimento.contagocce;
  s_._statoRiferimento.cambia();
}

void DesignScreenFinestraRiferimento::_onRiduci() {
  s_._statoRiferimento.ridotta = true;
  s_._statoRiferimento.cambia();
  s_._riferimentoTimer.cancel();
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/canvas_text_editor_overlay.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/zone_coperte.h"
#include "orv_design_core/src/text/text_align_qt.h"

namespace orv::ui {
namespace {

constexpr quint32 kBlu = 0xFF3B82F6;
constexpr double kMargine = 16;
constexpr double kSopraLaTastiera = 24;

QColor conOpacita(quint32 argb, double opacita) {
  QColor c = QColor::fromRgba(argb);
  c.setAlphaF(static_cast<float>(c.alphaF() * opacita));
  return c;
}

}  // namespace

double traslazionePerPannelli(const std::vector<QRectF>& zone, const QRectF& editore) {
  double s = 0;
  for (const QRectF& z : zone) {
    const bool accanto = z.top() < editore.bottom() && z.bottom() > editore.top();
    if (accanto && editore.left() < z.left() && z.left() < editore.right() + kMargine)
      s = std::max(s, editore.right() + kMargine - z.left());
  }
  const double m = editore.left() - kMargine;
  return m <= 0 ? 0 : std::min(s, m);
}

QColor coloreDelCursore(quint32 coloreTesto) {
  return qAlpha(coloreTesto) / 255.0 > 0.2 ? QColor::fromRgba(coloreTesto) : QColor::fromRgba(kBlu);
}

CanvasTextEditorOverlay::CanvasTextEditorOverlay(EditorTestoAperto aperto, ProviderContainer& container,
                                                 FrameScheduler& frames, QWidget* parent)
    : QWidget(parent),
      aperto_(std::move(aperto)),
      container_(container),
      frames_(frames),
      ultimoBordoDestro_(std::numeric_limits<double>::quiet_NaN()) {
  setObjectName(QStringLiteral("canvas-text-editor-overlay"));
  setAttribute(Qt::WA_TranslucentBackground);
  zone_ = [] { return ZoneCoperte::rettangoli(); };
  campo_ = new CampoTestoInCanvas(this);
  campo_->setObjectName(kFieldName);
  campo_->setAcceptRichText(false);
  campo_->setFrameShape(QFrame::NoFrame);
  campo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  campo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  campo_->setLineWrapMode(QTextEdit::WidgetWidth);
  campo_->viewport()->setAutoFillBackground(false);
  campo_->setAutoFillBackground(false);
  campo_->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
  campo_->document()->setDocumentMargin(0);
  campo_->setPlaceholderText(S::current()->t(QStringLiteral("design.text_in_canvas_placeholder")));
  campo_->installEventFilter(this);
  connect(campo_, &QTextEdit::textChanged, this, [this] {
    if (scrivendo_) return;
    const auto b = bridge();
    if (b->setTextContent) b->setTextContent(campo_->toPlainText());
    // The field grows with its lines, and what is typed next keeps the text's colour.
    ricostruisci();
  });

  // The caret starts at the end of what the text holds.
  mostraContenuto();
  campo_->moveCursor(QTextCursor::End);
  bridge()->editorTestoInCanvasAperto = true;
  try {
    if (const std::shared_ptr<CanvasBackController> back = container_.read(canvasBackControllerProvider)) {
      togliIndietro_ = back->registerOverlay([c = &container_] {
        const auto b = c->read(designScreenBridgeProvider);
        if (b->chiudiModificaTestoInCanvas) b->chiudiModificaTestoInCanvas();
      });
    }
  } catch (...) {
    // Without a back controller, back does not reach the editor; typing still works.
    togliIndietro_ = nullptr;
  }
  ricostruisci();
  frames_.addPostFrameCallback([this, alive = alive_.token()] {
    if (alive.isAlive() && !campo_->hasFocus()) prendiIlFuoco();
  });
  frames_.scheduleFrame();
}

CanvasTextEditorOverlay::~CanvasTextEditorOverlay() {
  termina();
}

void CanvasTextEditorOverlay::termina() {
  if (!alive_.isAlive()) return;
  alive_.kill();
  if (std::function<void()> togli = std::exchange(togliIndietro_, nullptr)) togli();
  campo_->clearFocus();
  if (container_.isDisposed()) return;
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  b->editorTestoInCanvasAperto = false;
  b->scatolaEditorTesto.reset();
  if (spostamento_.isNull()) return;
  frames_.addPostFrameCallback([b, back = -spostamento_] {
    if (b->traslaViewportDiSchermo) b->traslaViewportDiSchermo(back);
  });
  frames_.scheduleFrame();
}

std::shared_ptr<DesignScreenBridge> CanvasTextEditorOverlay::bridge() const {
  return container_.read(designScreenBridgeProvider);
}

void CanvasTextEditorOverlay::setAperto(EditorTestoAperto aperto) {
  aperto_ = std::move(aperto);
  ricostruisci();
}

bool CanvasTextEditorOverlay::segnapostoVisibile() const {
  return campo_->document()->isEmpty();
}

QColor CanvasTextEditorOverlay::coloreCursore() const {
  return campo_->coloreCursore();
}

void CanvasTextEditorOverlay::applicaStile(bool contenutoNuovo) {
  const TextElement& t = *aperto_.testo;
  const TextStyle style = t._textStyle();
  QFont font = style.font();
  // The field lays the text out in canvas units, as the canvas does.
  const double dpi = campo_->logicalDpiY() > 0 ? campo_->logicalDpiY() : 96;
  font.setPointSizeF(std::max(1.0, style.fontSize) * 72.0 / dpi);
  // Restyling the whole document lays it out again: a key that only adds characters,
  // typed in the style the field already has, leaves it as it is.
  const QString stile = font.key() + QLatin1Char('|') + QString::number(t.color) + QLatin1Char('|') +
                        QString::number(int(t.textAlign)) + QLatin1Char('|') +
                        QString::number(style.lineHeight, 'g', 17);
  if (!contenutoNuovo && stile == stileApplicato_ && !campo_->document()->isEmpty()) return;
  stileApplicato_ = stile;
  campo_->document()->setDefaultFont(font);
  campo_->setFont(font);
  campo_->setColoreCursore(coloreDelCursore(t.color));
  QPalette p = campo_->palette();
  // The characters take the text's own colour.
  p.setColor(QPalette::Text, QColor::fromRgba(t.color));
  p.setColor(QPalette::Highlight, conOpacita(kBlu, 0.3));
  p.setColor(QPalette::HighlightedText, QColor::fromRgba(t.color));
  p.setColor(QPalette::PlaceholderText, conOpacita(t.color, 0.35));
  campo_->setPalette(p);
  QTextOption option = campo_->document()->defaultTextOption();
  option.setAlignment(allineamentoQt(t.textAlign));
  campo_->document()->setDefaultTextOption(option);

  const bool before = std::exchange(scrivendo_, true);
  QTextCursor all(campo_->document());
  all.select(QTextCursor::Document);
  QTextCharFormat chars;
  chars.setForeground(QColor::fromRgba(t.color));
  chars.setFont(font);
  all.mergeCharFormat(chars);
  QTextBlockFormat lines;
  lines.setLineHeight(style.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
  lines.setAlignment(allineamentoQt(t.textAlign));
  all.mergeBlockFormat(lines);
  campo_->mergeCurrentCharFormat(chars);
  scrivendo_ = before;
}

bool CanvasTextEditorOverlay::mostraContenuto() {
  const QString content = aperto_.testo->text;
  if (campo_->toPlainText() == content) return false;
  const int caret = std::clamp(campo_->textCursor().position(), 0, static_cast<int>(content.size()));
  const bool before = std::exchange(scrivendo_, true);
  campo_->setPlainText(content);
  QTextCursor cursor = campo_->textCursor();
  cursor.setPosition(caret);
  campo_->setTextCursor(cursor);
  scrivendo_ = before;
  return true;
}

void CanvasTextEditorOverlay::ricostruisci() {
  if (!aperto_.testo) return;
  // Content set from elsewhere comes without the style of the characters.
  applicaStile(mostraContenuto());
  const double width = aperto_.testo->wrapWidthForCanvas(aperto_.dimensioneTela);
  // Setting the width lays the whole document out again, even at the width it has.
  if (campo_->document()->textWidth() != width) campo_->document()->setTextWidth(width);
  const double line = aperto_.testo->_textStyle().lineHeight * std::max(1.0, aperto_.testo->fontSize);
  const double height = std::max(line, campo_->document()->size().height());
  const QSize size(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)) + 2);
  campo_->setGeometry(QRect(QPoint(0, 0), size));
  resize(size);
  if (QGraphicsProxyWidget* proxy = graphicsProxyWidget()) proxy->resize(size);
  dopoQuestoFrame();
}

void CanvasTextEditorOverlay::seguiIlTesto() {
  if (aperto_.testo && campo_->toPlainText() != aperto_.testo->text) ricostruisci();
}

void CanvasTextEditorOverlay::dopoQuestoFrame() {
  frames_.addPostFrameCallback([this, alive = alive_.token()] {
    if (!alive.isAlive()) return;
    const QScreen* screen = this->screen();
    // Desktops have no on-screen keyboard.
    _dopoIlFrame(0, screen ? screen->geometry().bottom() + 1 : 0);
  });
  frames_.scheduleFrame();
}

QRectF CanvasTextEditorOverlay::rettangoloSuSchermo() const {
  return globalTransformOf(*this).mapRect(QRectF(QPointF(0, 0), QSizeF(size())));
}

void CanvasTextEditorOverlay::_dopoIlFrame(double insetTastiera, double altezzaSchermo) {
  if (width() <= 0 || height() <= 0) return;
  const QRectF locale(QPointF(0, 0), QSizeF(size()));
  bridge()->scatolaEditorTesto = ScatolaEditorTesto(locale, globalTransformOf(*this));
  const QRectF r = rettangoloSuSchermo();
  if (r.right() != ultimoBordoDestro_) {
    ultimoBordoDestro_ = r.right();
    const double d = traslazionePerPannelli(zone_ ? zone_() : std::vector<QRectF>{}, r);
    if (d > 0.5) _sposta(QPointF(-d, 0));
  }
  if (insetTastiera == ultimoInset_) return;
  ultimoInset_ = insetTastiera;
  const double limite = altezzaSchermo - insetTastiera - kSopraLaTastiera;
  const double oltre = insetTastiera > 0 && r.bottom() > limite ? r.bottom() - limite : 0;
  if (oltre > 0.5) _sposta(QPointF(0, -oltre));
}

void CanvasTextEditorOverlay::_sposta(QPointF spostamento) {
  const auto b = bridge();
  if (!b->traslaViewportDiSchermo) return;
  b->traslaViewportDiSchermo(spostamento);
  spostamento_ += spostamento;
}

void CanvasTextEditorOverlay::prendiIlFuoco() {
  // Over the canvas the keys reach the field through the view that draws it.
  if (QGraphicsProxyWidget* proxy = graphicsProxyWidget()) {
    if (proxy->scene() && !proxy->scene()->views().isEmpty()) {
      QGraphicsView* view = proxy->scene()->views().front();
      view->activateWindow();
      view->setFocus(Qt::OtherFocusReason);
    }
    proxy->setFocus(Qt::OtherFocusReason);
  }
  campo_->setFocus(Qt::OtherFocusReason);
}

void CanvasTextEditorOverlay::chiudi() {
  const auto b = bridge();
  if (b->chiudiModificaTestoInCanvas) b->chiudiModificaTestoInCanvas();
}

bool CanvasTextEditorOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == campo_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Closing removes this overlay: it goes once the key is handled.
    chiudi();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void CanvasTextEditorOverlay::paintEvent(QPaintEvent*) {}

}  // namespace orv::ui

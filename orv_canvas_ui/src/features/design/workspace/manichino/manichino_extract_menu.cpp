#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_extract_menu.h"

#include <qcoro/qcorofuture.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {
namespace {

constexpr int kLarghezzaMenuEstrai = 360;

QLabel* testoVoceEstrai(const QString& text, double punti, bool grassetto, QColor colore, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSizeF(punti);
  font.setBold(grassetto);
  label->setFont(font);
  label->setWordWrap(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colore);
  label->setPalette(palette);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// The white card the menu's title and entries sit on.
class CartaMenuEstrai final : public QWidget {
 public:
  explicit CartaMenuEstrai(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("estrai-popup"));
    setMaximumWidth(kLarghezzaMenuEstrai);
    setFixedWidth(kLarghezzaMenuEstrai);
  }

 protected:
  void paintEvent(QPaintEvent*) override { dipingiCartaEstrai(this); }
};

}  // namespace

void dipingiCartaEstrai(QWidget* carta) {
  QPainter p(carta);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(carta->rect()), 16, 16);
}

QString nomeAzioneEstrai(AzioneEstrai azione) {
  switch (azione) {
    case AzioneEstrai::stencil:
      return QStringLiteral("stencil");
    case AzioneEstrai::foto:
      return QStringLiteral("foto");
    case AzioneEstrai::uv:
      return QStringLiteral("uv");
  }
  return {};
}

VoceEstrai::VoceEstrai(AzioneEstrai azione, const QString& icona, const QString& etichetta,
                       const QString& spiegazione, QColor accent, Haptics& haptics,
                       std::function<void(AzioneEstrai)> onTap, QWidget* parent)
    : QWidget(parent), azione_(azione), accent_(accent), haptics_(haptics), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("estrai-") + nomeAzioneEstrai(azione));
  setAccessibleName(etichetta);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(12);
  auto* glyph = testoVoceEstrai(icona, 19.5, false, accent, this);
  glyph->setFixedWidth(30);
  glyph->setAlignment(Qt::AlignCenter);
  row->addWidget(glyph);
  auto* column = new QVBoxLayout();
  column->setSpacing(2);
  column->addWidget(testoVoceEstrai(etichetta, 13.5, true, QColor(0xFF1F2937), this));
  column->addWidget(testoVoceEstrai(spiegazione, 11.5, false, QColor(0xFF6B7280), this));
  row->addLayout(column, 1);
}

void VoceEstrai::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor tinta = accent_;
  tinta.setAlphaF(hasFocus() ? 0.16f : 0.08f);
  p.setPen(Qt::NoPen);
  p.setBrush(tinta);
  p.drawRoundedRect(QRectF(rect()), 12, 12);
}

void VoceEstrai::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tocca();
}

void VoceEstrai::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    tocca();
    return;
  }
  QWidget::keyPressEvent(event);
}

void VoceEstrai::tocca() {
  haptics_.impact(HapticImpact::light);
  if (onTap_) onTap_(azione_);
}

QCoro::Task<std::optional<AzioneEstrai>> scegliAzioneEstrai(QWidget* context, bool sviluppoUv, QColor accent,
                                                            Haptics& haptics) {
  if (!context) co_return std::nullopt;
  const std::shared_ptr<const S> t = S::current();
  struct Voce {
    AzioneEstrai azione;
    QString icona;
    QString etichetta;
    QString spiegazione;
  };
  std::vector<Voce> voci{
      {AzioneEstrai::stencil, QStringLiteral("\u2714"), t->t(QStringLiteral("workspace.estrai_voce_stencil")),
       t->t(QStringLiteral("workspace.estrai_voce_stencil_spiega"))},
      {AzioneEstrai::foto, QStringLiteral("\u2702"), t->t(QStringLiteral("workspace.estrai_voce_foto")),
       t->t(QStringLiteral("workspace.estrai_voce_foto_spiega"))},
  };
  if (sviluppoUv) {
    voci.push_back({AzioneEstrai::uv, QStringLiteral("\u25A6"),
                    t->t(QStringLiteral("design.object_capture_object_label")),
                    t->t(QStringLiteral("workspace.estrai_voce_oggetto_spiega"))});
  }
  const QString titolo = t->t(QStringLiteral("workspace.estrai_tasto"));
  const std::optional<AzioneEstrai> scelta = co_await showCanvasDialog<AzioneEstrai>(
      context, [&](CanvasDialogClose<AzioneEstrai> close) -> QWidget* {
        auto* card = new CartaMenuEstrai;
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(16, 18, 16, 16);
        column->setSpacing(10);
        QLabel* title = testoVoceEstrai(titolo, 16, true, QColor(0xFF111827), card);
        title->setObjectName(QStringLiteral("estrai-titolo"));
        column->addWidget(title);
        for (const Voce& voce : voci) {
          column->addWidget(new VoceEstrai(
              voce.azione, voce.icona, voce.etichetta, voce.spiegazione, accent, haptics,
              [close](AzioneEstrai a) { close(a); }, card));
        }
        // Wrapped explanations need the height their width gives them.
        column->activate();
        card->setFixedHeight(column->totalHeightForWidth(kLarghezzaMenuEstrai));
        return card;
      });
  co_return scelta;
}

}  // namespace orv::ui

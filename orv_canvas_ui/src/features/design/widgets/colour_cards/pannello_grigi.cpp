#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_grigi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/widgets/colour_cards/barra_sfumature.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

// The scale drawn from its darkest colour on the left to its lightest on the right.
class StrisciaScala final : public QWidget {
 public:
  StrisciaScala(std::vector<quint32> colori, QWidget* parent) : QWidget(parent), colori_(std::move(colori)) {
    setObjectName(QStringLiteral("grigi_striscia"));
    setFixedHeight(18);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), 0);
    const std::size_t n = colori_.size();
    for (std::size_t i = 0; i < n; ++i)
      g.setColorAt(n > 1 ? double(i) / double(n - 1) : 0, QColor::fromRgba(colori_[i]));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
  }

 private:
  std::vector<quint32> colori_;
};

QLabel* didascalia(const QString& text, Qt::Alignment align, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setPixelSize(10);
  label->setFont(f);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(0x6B, 0x72, 0x80));
  label->setPalette(palette);
  label->setAlignment(align);
  return label;
}

// "design.grigi_tramonto" for "tramonto".
QString etichettaScala(const QString& nome) {
  const QString key = QStringLiteral("design.grigi_") + nome;
  return S::current()->t(key);
}

}  // namespace

const std::vector<ScalaGrigi>& scaleGrigiOfferte() {
  static const std::vector<ScalaGrigi> scale = {
      {QStringLiteral("tramonto"), {0xFF1E1036, 0xFF6B2A5E, 0xFFE0705A, 0xFFF6D6A8}},
      {QStringLiteral("seppia"), {0xFF2B1A0E, 0xFF8A5A32, 0xFFF3E3C8}},
  };
  return scale;
}

PannelloGrigi::PannelloGrigi(PannelloGrigiProps props, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pannello_grigi_box"));
  setFixedWidth(kWidth);
  const std::shared_ptr<const S> t = S::current();
  auto* card = new CartaSfumature(QStringLiteral("pannello_grigi"), this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 14);
  column->setSpacing(6);
  auto* title = new QLabel(t->t(QStringLiteral("design.grigi_titolo")), card);
  QFont f = title->font();
  f.setPixelSize(13);
  f.setBold(true);
  title->setFont(f);
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, QColor(0x1F, 0x29, 0x37));
  title->setPalette(palette);
  column->addWidget(title);
  for (const ScalaGrigi& scala : props.scale)
    if (scala.nome == QLatin1String("tramonto")) column->addWidget(new StrisciaScala(scala.colori, card));
  auto* captions = new QHBoxLayout;
  captions->addWidget(didascalia(t->t(QStringLiteral("design.grigi_neri")), Qt::AlignLeft, card), 1);
  captions->addWidget(didascalia(t->t(QStringLiteral("design.grigi_grigi")), Qt::AlignHCenter, card), 1);
  captions->addWidget(didascalia(t->t(QStringLiteral("design.grigi_bianchi")), Qt::AlignRight, card), 1);
  column->addLayout(captions);
  auto* pills = new QHBoxLayout;
  pills->setSpacing(6);
  const auto scegli = [props](std::vector<quint32> colori) {
    return [pulse = props.onPillola, onScala = props.onScala, colori = std::move(colori)] {
      if (pulse) pulse();
      if (onScala) onScala(colori);
    };
  };
  for (const ScalaGrigi& scala : props.scale)
    pills->addWidget(new PillolaSfumature(QStringLiteral("grigi_") + scala.nome, etichettaScala(scala.nome),
                                          false, true, scegli(scala.colori), card));
  // The gradient's own ends, made opaque.
  pills->addWidget(
      new PillolaSfumature(QStringLiteral("grigi_dai_due_colori"), QStringLiteral("+"), false, true,
                           scegli({props.coloreInizio | 0xFF000000u, props.coloreFine | 0xFF000000u}), card));
  pills->addStretch(1);
  column->addLayout(pills);
}

}  // namespace orv::ui

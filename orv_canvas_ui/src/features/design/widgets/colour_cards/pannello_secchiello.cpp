#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_secchiello.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"

namespace orv::ui {
namespace {

constexpr int kLarghezzaPillola = 220;

QString testoSecchiello(const QString& key) {
  return S::current()->t(key);
}

// A stadium pill 30 high, filled in the accent colour when it is the chosen guide.
QPushButton* pillola(const QString& key, const QString& label, bool selected, std::function<void()> onTap) {
  auto* pill = new QPushButton;
  pill->setObjectName(key);
  pill->setCheckable(true);
  pill->setChecked(selected);
  pill->setFixedHeight(30);
  pill->setCursor(Qt::PointingHandCursor);
  pill->setToolTip(label);
  QFont f = pill->font();
  f.setPixelSize(12);
  f.setWeight(selected ? QFont::DemiBold : QFont::Normal);
  pill->setFont(f);
  pill->setText(QFontMetrics(f).elidedText(label, Qt::ElideRight, kLarghezzaPillola - 28));
  pill->setMaximumWidth(kLarghezzaPillola);
  pill->setStyleSheet(selected ? QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                                "border-radius: 15px; padding: 0 14px; }")
                                     .arg(settings_kit::accent().name())
                               : QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                                "border-radius: 15px; padding: 0 14px; }")
                                     .arg(settings_kit::accent(0.08).name(QColor::HexArgb),
                                          settings_kit::text(0.85).name(QColor::HexArgb)));
  // The pill shows what it is given: its owner rebuilds it after the choice.
  QObject::connect(pill, &QPushButton::clicked, pill, [pill, selected, onTap = std::move(onTap)] {
    pill->setChecked(selected);
    if (onTap) onTap();
  });
  return pill;
}

}  // namespace

InterruttoreSecchiello::InterruttoreSecchiello(bool acceso, std::function<void(bool)> onCambia,
                                               QWidget* parent)
    : QWidget(parent), acceso_(acceso), onCambia_(std::move(onCambia)) {
  setObjectName(QStringLiteral("secchiello_chiudi_buchi"));
  setFixedSize(40, 24);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(testoSecchiello(QStringLiteral("design.secchiello_chiudi_buchi")));
}

void InterruttoreSecchiello::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(acceso_ ? settings_kit::accent() : QColor(0xC9, 0xCE, 0xD6));
  p.drawRoundedRect(QRectF(2, 4, 36, 16), 8, 8);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(acceso_ ? 30 : 10, 12), 6, 6);
}

void InterruttoreSecchiello::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (onCambia_) onCambia_(!acceso_);
}

PannelloSecchiello::PannelloSecchiello(Props props, QWidget* parent)
    : QWidget(parent), props_(std::move(props)) {
  setObjectName(QStringLiteral("pannello_secchiello"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);
  column->addWidget(settings_kit::makeLabel(testoSecchiello(QStringLiteral("design.secchiello_leggi_da")), 12,
                                            QFont::DemiBold, settings_kit::text(0.86), this));
  auto* pills = new QWidget(this);
  auto* row = new RigaACapo(6, 6, pills);
  const auto onGuida = props_.onGuida;
  row->addWidget(pillola(QStringLiteral("secchiello_guida_questo"),
                         testoSecchiello(QStringLiteral("design.secchiello_questo_livello")), !props_.guida,
                         [onGuida] {
                           if (onGuida) onGuida(std::nullopt);
                         }));
  for (const LivelloGuida& layer : props_.livelli)
    row->addWidget(pillola(QStringLiteral("secchiello_guida_") + layer.id, layer.nome,
                           props_.guida == layer.id, [onGuida, id = layer.id] {
                             if (onGuida) onGuida(id);
                           }));
  column->addWidget(pills);
  auto* gaps = new QHBoxLayout;
  gaps->addWidget(settings_kit::makeLabel(testoSecchiello(QStringLiteral("design.secchiello_chiudi_buchi")),
                                          12, QFont::Normal, settings_kit::text(0.86), this),
                  1);
  gaps->addWidget(new InterruttoreSecchiello(props_.chiudiBuchi, props_.onChiudiBuchi, this));
  column->addLayout(gaps);
  QLabel* hint = settings_kit::makeLabel(testoSecchiello(QStringLiteral("design.secchiello_trascina")), 10,
                                         QFont::Normal, settings_kit::text(0.45), this);
  hint->setWordWrap(true);
  column->addWidget(hint);
}

void PannelloSecchiello::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(settings_kit::line(), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/layer_panel/riquadro_maschera.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

QString azioneMascheraName(AzioneMaschera azione) {
  switch (azione) {
    case AzioneMaschera::aggiungi:
      return QStringLiteral("aggiungi");
    case AzioneMaschera::applica:
      return QStringLiteral("applica");
    case AzioneMaschera::fine:
      return QStringLiteral("fine");
    case AzioneMaschera::inverti:
      return QStringLiteral("inverti");
    case AzioneMaschera::nascondi:
      return QStringLiteral("nascondi");
    case AzioneMaschera::rimetti:
      return QStringLiteral("rimetti");
    case AzioneMaschera::spegni:
      return QStringLiteral("spegni");
    case AzioneMaschera::togli:
      return QStringLiteral("togli");
  }
  return {};
}

std::optional<AzioneMaschera> azioneMascheraDalNome(const QString& name) {
  using enum AzioneMaschera;
  for (const AzioneMaschera azione : {aggiungi, nascondi, rimetti, fine, spegni, inverti, applica, togli})
    if (azioneMascheraName(azione) == name) return azione;
  return std::nullopt;
}

namespace {

constexpr int kLatoAnteprima = 48;

class Anteprima : public QWidget {
 public:
  Anteprima(MascheraInfo mask, QWidget* parent) : QWidget(parent), mask_(std::move(mask)) {
    setObjectName(QStringLiteral("maschera_anteprima"));
    setFixedSize(AnteprimaMaschera::dimensione(mask_.paintSize).toSize());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    AnteprimaMaschera::paint(painter, QSizeF(size()), mask_);
    painter.setPen(QColor(0xD1, 0xD5, 0xDB));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  MascheraInfo mask_;
};

// Stadium-shaped, 30 high: white with its border and text colours, black with white text
// while active.
QPushButton* pillola(const QString& key, const QString& label, QColor border, QColor text, bool active,
                     std::function<void()> onTap, QWidget* parent) {
  auto* pill = new QPushButton(label, parent);
  pill->setObjectName(key);
  pill->setFixedHeight(30);
  pill->setProperty("attiva", active);
  pill->setCursor(Qt::PointingHandCursor);
  pill->setStyleSheet(
      active ? QStringLiteral("QPushButton { background: black; color: white; border: 1px solid black; "
                              "border-radius: 15px; padding: 0 10px; }")
             : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2; "
                              "border-radius: 15px; padding: 0 10px; }")
                   .arg(text.name(), border.name()));
  QObject::connect(pill, &QPushButton::clicked, pill, [onTap = std::move(onTap)] { onTap(); });
  return pill;
}

}  // namespace

QSizeF AnteprimaMaschera::dimensione(QSizeF sheet) {
  const double w = std::max(sheet.width(), 1.0);
  return QSizeF(kLatoAnteprima, kLatoAnteprima * std::max(sheet.height(), 0.0) / w);
}

void AnteprimaMaschera::paint(QPainter& painter, QSizeF box, const MascheraInfo& mask) {
  painter.save();
  painter.setClipRect(QRectF(QPointF(0, 0), box));
  const QColor ground = mask.invertita ? Qt::black : Qt::white;
  const QColor ink = mask.invertita ? Qt::white : Qt::black;
  painter.fillRect(QRectF(QPointF(0, 0), box), ground);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(box.width() / std::clamp(mask.paintSize.width(), 1.0, 1e9),
                box.height() / std::clamp(mask.paintSize.height(), 1.0, 1e9));
  for (const DrawStrokePtr& stroke : mask.strokes) {
    if (!stroke || stroke->points.empty()) continue;
    QPainterPath path(stroke->points.begin()->position());
    for (const StrokePoint& p : stroke->points) path.lineTo(p.position());
    const bool eraser = stroke->isEraser;
    painter.setPen(
        QPen(eraser ? ground : ink, double(stroke->width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  painter.resetTransform();
  if (!mask.accesa) painter.fillRect(QRectF(QPointF(0, 0), box), QColor(255, 255, 255, 153));
  painter.restore();
}

void RiquadroMaschera::_tocca(AzioneMaschera azione) {
  haptics_.impact(HapticImpact::light);
  if (onAction_) onAction_(azione);
}

RiquadroMaschera::RiquadroMaschera(const QString& layerName, std::optional<MascheraInfo> mask,
                                   std::function<void(AzioneMaschera)> onAction, Haptics& haptics,
                                   QWidget* parent)
    : QWidget(parent), onAction_(std::move(onAction)), haptics_(haptics) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(6);
  const auto strings = S::current();
  const QColor grey(0xD1, 0xD5, 0xDB), dark(0x11, 0x18, 0x27), red(0xDC, 0x26, 0x26);
  const auto pill = [&](AzioneMaschera azione, const QString& labelKey, bool active, AzioneMaschera reported,
                        QColor text = QColor(0x11, 0x18, 0x27)) {
    return pillola(
        QStringLiteral("maschera_") + azioneMascheraName(azione), strings->t(labelKey), grey, text, active,
        [this, reported] { _tocca(reported); }, this);
  };
  if (!mask) {
    setObjectName(QStringLiteral("riquadro_maschera_vuoto"));
    column->addWidget(pill(AzioneMaschera::aggiungi, QStringLiteral("design.maschera_aggiungi"), false,
                           AzioneMaschera::aggiungi));
    return;
  }
  setObjectName(QStringLiteral("riquadro_maschera"));
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral(
      "#riquadro_maschera { background: white; border: 1px solid #E5E7EB; border-radius: 10px; }"));
  column->setContentsMargins(8, 8, 8, 8);
  QLabel* title =
      settings_kit::makeLabel(strings->t(QStringLiteral("design.maschera_di"),
                                         {{QStringLiteral("nome"), nomeLivelloMostrato(layerName)}}),
                              11, QFont::Bold, dark, this);
  title->setWordWrap(true);
  title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
  column->addWidget(title);
  const bool hiding = mask->inModifica && !mask->inCancellazione;
  const bool restoring = mask->inModifica && mask->inCancellazione;
  auto* row = new QHBoxLayout;
  row->addWidget(new Anteprima(*mask, this), 0, Qt::AlignTop);
  auto* stacked = new QVBoxLayout;
  stacked->addWidget(pill(AzioneMaschera::nascondi, QStringLiteral("design.maschera_nascondi"), hiding,
                          hiding ? AzioneMaschera::fine : AzioneMaschera::nascondi));
  stacked->addWidget(pill(AzioneMaschera::rimetti, QStringLiteral("design.maschera_rimetti"), restoring,
                          restoring ? AzioneMaschera::fine : AzioneMaschera::rimetti));
  row->addLayout(stacked, 1);
  column->addLayout(row);
  auto* more = new QHBoxLayout;
  more->addWidget(pill(
      AzioneMaschera::spegni,
      mask->accesa ? QStringLiteral("design.maschera_spegni") : QStringLiteral("design.maschera_accendi"),
      false, AzioneMaschera::spegni));
  more->addWidget(pill(AzioneMaschera::inverti, QStringLiteral("design.maschera_inverti"), mask->invertita,
                       AzioneMaschera::inverti));
  more->addWidget(pill(AzioneMaschera::applica, QStringLiteral("design.maschera_applica"), false,
                       AzioneMaschera::applica));
  more->addWidget(pill(AzioneMaschera::togli, QStringLiteral("design.maschera_togli"), false,
                       AzioneMaschera::togli, red));
  column->addLayout(more);
}

}  // namespace orv::ui

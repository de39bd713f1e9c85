#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_layer_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_colori.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/with_opacity.h"
#include "orv_design_core/src/surface/image_blend_mode.h"

namespace orv::ui {
namespace {

const QColor kNome(0x1C, 0x1C, 0x1E);
const QColor kGrigio(0x6E, 0x6E, 0x73);
const QColor kRosso(0xD9, 0x2D, 0x20);
const QColor kTestoScuro(0x0D, 0x11, 0x17);
const QColor kBordo(0xD6, 0xE4, 0xF0);

QString testoDi(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

bool moltiplica(const QString& blend) {
  return blend == QLatin1String("multiply");
}

QLabel* testo(const QString& text, int px, QFont::Weight weight, const QColor& colore, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setPixelSize(px);
  f.setWeight(weight);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(manichinoCss(colore)));
  label->setMinimumWidth(0);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// One line with an ellipsis in the label's width.
void testoSuUnaRiga(QLabel* label, const QString& text) {
  label->setToolTip(text);
  label->setText(text);
}

}  // namespace

std::vector<LayerInfo> manichinoLayerInfos(const ManichinoZoneSheets& sheets) {
  const std::vector<DesignLayerPtr>& layers = sheets.layers();
  const int active = std::clamp(sheets.activeIndex(), 0, std::max(0, int(layers.size()) - 1));
  std::vector<LayerInfo> out;
  out.reserve(layers.size());
  for (int i = 0; i < int(layers.size()); ++i) {
    const DesignLayer& layer = *layers[std::size_t(i)];
    LayerInfo info;
    info.id = layer.id;
    info.name = layer.name;
    info.visible = layer.visible;
    info.opacity = layer.opacity;
    info.isActive = i == active;
    info.blendMode = imageBlendModeName(layer.blendMode);
    info.groupOpacity = 1;
    info.groupBlendMode = QStringLiteral("normal");
    out.push_back(std::move(info));
  }
  return out;
}

QString manichinoLayerPanelTitle(const QString& zoneLabelKey) {
  return testoDi("design.layers") + QStringLiteral(" · ") + S::current()->t(zoneLabelKey);
}

QString manichinoOpacityText(double opacity) {
  return QString::number(std::lround(opacity * 100)) + QLatin1Char('%');
}

QString manichinoLayerSubtitle(const LayerInfo& info) {
  if (!info.visible) return testoDi("design.layer_hidden");
  const QString blend = moltiplica(info.blendMode) ? testoDi("design.layer_blend_multiply")
                                                   : testoDi("design.layer_blend_normal");
  return blend + QStringLiteral(" · ") + manichinoOpacityText(info.opacity);
}

_Tondo::_Tondo(const QString& glyph, QColor icon, QColor fill, const QString& label,
               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), glyph_(glyph), icon_(icon), fill_(fill), onTap_(std::move(onTap)) {
  setFixedSize(30, 30);
  setAccessibleName(label);
  setToolTip(label);
  setCursor(Qt::PointingHandCursor);
}

void _Tondo::setLook(const QString& glyph, QColor icon) {
  glyph_ = glyph;
  icon_ = icon;
  update();
}

void _Tondo::tap() {
  if (onTap_) onTap_();
}

void _Tondo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(pressed_ ? fill_.darker(115) : fill_);
  const QRectF circle(QPointF((width() - 30) / 2.0, (height() - 30) / 2.0), QSizeF(30, 30));
  painter.drawEllipse(circle);
  QFont f = painter.font();
  f.setPixelSize(17);
  painter.setFont(f);
  painter.setPen(icon_);
  painter.drawText(circle, Qt::AlignCenter, glyph_);
}

void _Tondo::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  update();
}

void _Tondo::mouseReleaseEvent(QMouseEvent* event) {
  const bool tapped = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  update();
  if (tapped) tap();
}

_TastoLivelli::_TastoLivelli(std::uint32_t accent, bool shown, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), accent_(QColor::fromRgba(accent)), shown_(shown), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("manichino-livelli-tasto"));
  setFixedSize(44, 44);
  setToolTip(testoDi("design.layers"));
  setAccessibleName(testoDi("design.layers"));
  setCursor(Qt::PointingHandCursor);
}

void _TastoLivelli::setShown(bool shown) {
  shown_ = shown;
  update();
}

void _TastoLivelli::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor bordo = shown_ ? accent_ : kBordo;
  painter.setPen(QPen(withAlpha(bordo, 0.65), 1.2));
  painter.setBrush(shown_ ? withAlpha(accent_, 0.14) : withAlpha(QColor(0xFA, 0xFB, 0xFC), 0.96));
  painter.drawEllipse(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6));
  QFont f = painter.font();
  f.setPixelSize(20);
  painter.setFont(f);
  painter.setPen(shown_ ? accent_ : withAlpha(kTestoScuro, 0.85));
  painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("\u2630"));
}

void _TastoLivelli::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void _TastoLivelli::mouseReleaseEvent(QMouseEvent* event) {
  const bool tapped = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tapped && onTap_) onTap_();
}

_ManichinoLayerCard::_ManichinoLayerCard(ManichinoLayerCardInputs inputs, TimerService& timers,
                                         Haptics& haptics, QWidget* parent)
    : QWidget(parent),
      inputs_(std::move(inputs)),
      timers_(timers),
      haptics_(haptics),
      tint_(timers, kTintMicros) {
  setObjectName(QStringLiteral("manichino-livello-") + inputs_.info.id);
  const QColor accent = QColor::fromRgba(inputs_.accent);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 6, 4, 6);
  column->setSpacing(2);
  auto* lines = new QHBoxLayout();
  lines->setSpacing(0);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(1);
  name_ = testo({}, 15, QFont::DemiBold, inputs_.info.isActive ? accent : kNome, this);
  name_->setObjectName(QStringLiteral("manichino-livello-nome"));
  subtitle_ = testo({}, 11, QFont::Normal, kGrigio, this);
  subtitle_->setObjectName(QStringLiteral("manichino-livello-riga"));
  texts->addWidget(name_);
  texts->addWidget(subtitle_);
  lines->addLayout(texts, 1);
  eye_ = new _Tondo(
      {}, kNome, Qt::transparent, {},
      [this] {
        if (inputs_.onVisibility) inputs_.onVisibility(!inputs_.info.visible);
      },
      this);
  eye_->setObjectName(QStringLiteral("manichino-livello-occhio"));
  eye_->setFixedSize(30, 40);
  lines->addWidget(eye_);
  column->addLayout(lines);
  if (inputs_.info.isActive) {
    auto* opacityRow = new QHBoxLayout();
    opacityRow->addWidget(testo(testoDi("design.layer_opacity"), 11, QFont::Normal, kGrigio, this), 1);
    opacityValue_ = testo({}, 11, QFont::DemiBold, kGrigio, this);
    opacityValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    opacityValue_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    opacityRow->addWidget(opacityValue_);
    column->addLayout(opacityRow);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("manichino-livello-opacita"));
    slider_->setRange(manichinoOpacityStep(0.05), kManichinoOpacitySteps);
    slider_->setStyleSheet(
        QStringLiteral("QSlider::sub-page:horizontal { background: %1; }").arg(manichinoCss(accent)));
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
      if (inputs_.onOpacity) inputs_.onOpacity(double(v) / kManichinoOpacitySteps);
    });
    column->addWidget(slider_);
    auto* actions = new QHBoxLayout();
    actions->setSpacing(6);
    blend_ = new QPushButton(this);
    blend_->setObjectName(QStringLiteral("manichino-livello-fusione"));
    blend_->setCursor(Qt::PointingHandCursor);
    blend_->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 12px; padding: 4px 10px;"
                                         " font-size: 11px; color: %1; background: %2; }")
                              .arg(manichinoCss(accent), manichinoCss(withAlpha(accent, 0.10))));
    connect(blend_, &QPushButton::clicked, this, [this] {
      haptics_.impact(HapticImpact::light);
      if (inputs_.onBlend)
        inputs_.onBlend(moltiplica(inputs_.info.blendMode) ? QStringLiteral("normal")
                                                           : QStringLiteral("multiply"));
    });
    actions->addWidget(blend_);
    actions->addStretch(1);
    auto* duplicate = new _Tondo(
        QStringLiteral("\u2750"), kNome, withAlpha(kNome, 0.06), testoDi("design.layer_duplicate"),
        [this] {
          if (inputs_.onDuplicate) inputs_.onDuplicate();
        },
        this);
    duplicate->setObjectName(QStringLiteral("manichino-livello-duplica"));
    actions->addWidget(duplicate);
    if (inputs_.onDelete) {
      auto* remove = new _Tondo(
          QStringLiteral("\u2715"), kRosso, withAlpha(kRosso, 0.08), testoDi("design.layer_delete"),
          [this] {
            if (inputs_.onDelete) inputs_.onDelete();
          },
          this);
      remove->setObjectName(QStringLiteral("manichino-livello-elimina"));
      actions->addWidget(remove);
    }
    column->addLayout(actions);
  }
  tintWatch_ = ListenerSubscription(tint_, [this] { QWidget::update(); });
  if (inputs_.info.isActive) tint_.forward();
  showTexts();
}

_ManichinoLayerCard::~_ManichinoLayerCard() {
  tintWatch_.reset();
  tint_.dispose();
}

void _ManichinoLayerCard::update(ManichinoLayerCardInputs inputs) {
  inputs_ = std::move(inputs);
  showTexts();
}

void _ManichinoLayerCard::showTexts() {
  const LayerInfo& info = inputs_.info;
  testoSuUnaRiga(name_, manichinoLayerDisplayName(info.name));
  testoSuUnaRiga(subtitle_, manichinoLayerSubtitle(info));
  const QString eyeLabel = info.visible ? testoDi("design.layer_hide") : testoDi("design.layer_show");
  eye_->setAccessibleName(eyeLabel);
  eye_->setToolTip(eyeLabel);
  eye_->setLook(info.visible ? QStringLiteral("\u25C9") : QStringLiteral("\u25CC"),
                info.visible ? kNome : withAlpha(kNome, 0.45));
  if (opacityValue_) opacityValue_->setText(manichinoOpacityText(info.opacity));
  if (slider_ && !slider_->isSliderDown()) {
    const QSignalBlocker quiet(slider_);
    slider_->setValue(manichinoOpacityStep(info.opacity));
  }
  if (blend_) {
    blend_->setText(moltiplica(info.blendMode) ? testoDi("design.layer_blend_multiply")
                                               : testoDi("design.layer_blend_normal"));
  }
}

void _ManichinoLayerCard::paintEvent(QPaintEvent*) {
  if (tint_.value() <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(QColor::fromRgba(inputs_.accent), 0.08 * tint_.value()));
  painter.drawRoundedRect(QRectF(rect()), 14, 14);
}

void _ManichinoLayerCard::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  longPressed_ = false;
  longPress_ = timers_.oneShot(kLongPressMicros, [this] {
    if (!pressed_) return;
    longPressed_ = true;
    haptics_.impact(HapticImpact::medium);
    if (inputs_.onDuplicate) inputs_.onDuplicate();
  });
}

void _ManichinoLayerCard::mouseReleaseEvent(QMouseEvent* event) {
  const bool tapped = pressed_ && !longPressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  longPress_.cancel();
  if (tapped && inputs_.onSelect) inputs_.onSelect();
}

ManichinoLayerPanel::ManichinoLayerPanel(std::uint32_t accent, QString title, ManichinoZoneSheets* sheets,
                                         std::function<void()> onChanged, TimerService& timers,
                                         Haptics& haptics, QWidget* parent)
    : QWidget(parent),
      accent_(accent),
      sheets_(sheets),
      onChanged_(std::move(onChanged)),
      timers_(timers),
      haptics_(haptics) {
  setObjectName(QStringLiteral("manichino-livelli"));
  setAccessibleName(title);
  setFixedWidth(kWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 10, 8, 10);
  column->setSpacing(6);
  auto* header = new QHBoxLayout();
  header->setContentsMargins(6, 0, 0, 0);
  QLabel* heading = testo(testoDi("design.layers"), 17, QFont::Bold, kNome, this);
  heading->setObjectName(QStringLiteral("manichino-livelli-titolo"));
  header->addWidget(heading, 1);
  const QColor colore = QColor::fromRgba(accent_);
  add_ = new _Tondo(
      QStringLiteral("+"), colore, withAlpha(colore, 0.10), testoDi("design.layer_add"),
      [this] {
        haptics_.impact(HapticImpact::light);
        if (!sheets_) return;
        sheets_->addLayer();
        changed();
      },
      this);
  add_->setObjectName(QStringLiteral("manichino_livelli_aggiungi"));
  header->addWidget(add_);
  column->addLayout(header);
  list_ = new QVBoxLayout();
  list_->setSpacing(4);
  column->addLayout(list_);
  column->addStretch(1);
  refresh();
}

void ManichinoLayerPanel::changed() {
  // The handler may rebuild this panel: it is called last.
  if (onChanged_) onChanged_();
}

ManichinoLayerCardInputs ManichinoLayerPanel::inputsFor(const LayerInfo& info, bool deletable) {
  const QString id = info.id;
  ManichinoLayerCardInputs in{.info = info, .accent = accent_};
  // Each edit finds the sheets the panel shows at the time it runs.
  const auto edit = [this](auto change) {
    return [this, change](auto... value) {
      if (!sheets_) return;
      change(*sheets_, value...);
      changed();
    };
  };
  in.onSelect = edit([id](ManichinoZoneSheets& s) { s.selectLayerById(id); });
  in.onVisibility = edit([id](ManichinoZoneSheets& s, bool visible) { s.toggleVisibility(id, visible); });
  in.onOpacity = edit([id](ManichinoZoneSheets& s, double opacity) { s.setOpacity(id, opacity); });
  in.onBlend = edit([id](ManichinoZoneSheets& s, const QString& name) {
    s.setBlendMode(id, moltiplica(name) ? ImageBlendMode::multiply : ImageBlendMode::normal);
  });
  in.onDuplicate = edit([id](ManichinoZoneSheets& s) { s.duplicateLayer(id); });
  if (deletable) in.onDelete = edit([id](ManichinoZoneSheets& s) { s.deleteLayer(id); });
  return in;
}

void ManichinoLayerPanel::refresh(ManichinoZoneSheets* sheets, std::function<void()> onChanged) {
  if (sheets) sheets_ = sheets;
  if (onChanged) onChanged_ = std::move(onChanged);
  std::vector<LayerInfo> infos = sheets_ ? manichinoLayerInfos(*sheets_) : std::vector<LayerInfo>{};
  std::reverse(infos.begin(), infos.end());
  std::vector<QString> ids;
  QString active;
  for (const LayerInfo& info : infos) {
    ids.push_back(info.id);
    if (info.isActive) active = info.id;
  }
  const bool deletable = infos.size() >= 2;
  if (ids == builtIds_ && active == builtActive_ && deletable == builtDeletable_ &&
      cards_.size() == infos.size()) {
    for (std::size_t i = 0; i < infos.size(); ++i) cards_[i]->update(inputsFor(infos[i], deletable));
    return;
  }
  for (_ManichinoLayerCard* card : cards_) {
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  for (const LayerInfo& info : infos) {
    auto* card = new _ManichinoLayerCard(inputsFor(info, deletable), timers_, haptics_, this);
    list_->addWidget(card);
    card->show();
    cards_.push_back(card);
  }
  // The panel takes the height of its cards; the column scrolls it.
  layout()->activate();
  adjustSize();
  builtIds_ = std::move(ids);
  builtActive_ = active;
  builtDeletable_ = deletable;
}

void ManichinoLayerPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withAlpha(kBordo, 0.8), 1));
  painter.setBrush(QColor(255, 255, 255, 245));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

}  // namespace orv::ui

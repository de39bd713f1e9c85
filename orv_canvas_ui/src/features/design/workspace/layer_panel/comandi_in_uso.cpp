#include "orv_canvas_ui/src/features/design/workspace/layer_panel/comandi_in_uso.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_widget_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel_model.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QCheckBox* interruttore(const QString& name, const QString& labelKey, bool value,
                        std::function<void(bool)> onChanged, Haptics& haptics, QWidget* parent) {
  auto* box = new QCheckBox(S::current()->t(labelKey), parent);
  box->setObjectName(name);
  box->setChecked(value);
  QObject::connect(box, &QCheckBox::toggled, box, [onChanged = std::move(onChanged), &haptics](bool on) {
    haptics.impact(HapticImpact::light);
    onChanged(on);
  });
  return box;
}

}  // namespace

ComandiInUso::ComandiInUso(const LayerInfo& row, ComandiInUsoCallbacks callbacks, Haptics& haptics,
                           QWidget* parent)
    : QWidget(parent), layerId_(row.id), callbacks_(std::move(callbacks)), haptics_(haptics) {
  setObjectName(QStringLiteral("comandi_livello_in_uso"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xF7, 0xF8, 0xFA));
  setPalette(palette);
  const std::shared_ptr<const S> strings = S::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 8, 10, 10);
  column->setSpacing(6);
  heading_ = settings_kit::makeLabel({}, 12, QFont::Normal, settings_kit::text(0.62), this);
  heading_->setObjectName(QStringLiteral("livello_in_uso_titolo"));
  heading_->setWordWrap(true);
  column->addWidget(heading_);
  auto* opacityLine = new QHBoxLayout;
  opacityLine->addWidget(settings_kit::makeLabel(strings->t(QStringLiteral("design.layer_opacity")), 12,
                                                 QFont::Normal, settings_kit::text(), this));
  percent_ = settings_kit::makeLabel({}, 12, QFont::DemiBold, settings_kit::text(), this);
  percent_->setObjectName(QStringLiteral("livello_opacita_valore"));
  opacityLine->addStretch(1);
  opacityLine->addWidget(percent_);
  column->addLayout(opacityLine);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("livello_opacita"));
  slider_->setRange(0, 1000);
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    const double opacity = value / 1000.0;
    percent_->setText(QStringLiteral("%1%").arg(layerPercent(opacity)));
    if (callbacks_.onOpacity) callbacks_.onOpacity(opacity);
  });
  column->addWidget(slider_);
  auto* commands = new QHBoxLayout;
  auto* blend = pillButton(QStringLiteral("livello_fusione"), {}, this);
  blendPill_ = blend;
  connect(blend, &QPushButton::clicked, this, [this] {
    haptics_.impact(HapticImpact::light);
    setChooserOpen(!chooserOpen_);
  });
  commands->addWidget(blend, 1);
  const auto round = [&](const char* name, const char* glyph, const char* labelKey, HapticImpact impact,
                         const std::function<void()>& action) {
    if (!action) return;
    auto* button = pillButton(QString::fromLatin1(name), QString::fromUtf8(glyph), this);
    button->setToolTip(strings->t(QString::fromLatin1(labelKey)));
    button->setFixedSize(30, 30);
    connect(button, &QPushButton::clicked, this, [this, impact, action] {
      haptics_.impact(impact);
      action();
    });
    commands->addWidget(button);
  };
  round("livello_specchia", "\u21CB", "design.specchia_quello_che_ce", HapticImpact::medium,
        callbacks_.onMirror);
  round("livello_duplica", "\u2750", "design.duplicate", HapticImpact::medium, callbacks_.onDuplicate);
  round("livello_elimina", "\u2716", "common.delete", HapticImpact::light, callbacks_.onDelete);
  column->addLayout(commands);
  chooser_ = new QWidget(this);
  chooser_->setObjectName(QStringLiteral("scelta_fusione"));
  column->addWidget(chooser_);
  buildChooser();
  if (callbacks_.onAlphaLock)
    column->addWidget(interruttore(QStringLiteral("livello_dentro_la_linea"),
                                   QStringLiteral("design.layer_dentro_la_linea"), row.alphaLock,
                                   callbacks_.onAlphaLock, haptics_, this));
  if (callbacks_.onClipping)
    column->addWidget(interruttore(QStringLiteral("livello_aggancia_sotto"),
                                   QStringLiteral("design.layer_aggancia_sotto"), row.clipped,
                                   callbacks_.onClipping, haptics_, this));
  const auto wide = [&](const char* name, const char* labelKey, const std::function<void()>& action) {
    if (!action) return;
    auto* button = pillButton(QString::fromLatin1(name), strings->t(QString::fromLatin1(labelKey)), this);
    connect(button, &QPushButton::clicked, this, [this, action] {
      haptics_.impact(HapticImpact::light);
      action();
    });
    column->addWidget(button);
  };
  if (callbacks_.onMask) {
    maskSlot_ = new QWidget(this);
    auto* slot = new QVBoxLayout(maskSlot_);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(maskSlot_);
  }
  wide("livello_filtri", "design.filtri_titolo", callbacks_.onFilters);
  wide("livello_in_immagine", "design.layer_to_image", callbacks_.onToImage);
  present(row);
}

void ComandiInUso::buildChooser() {
  auto* row = new QHBoxLayout(chooser_);
  row->setContentsMargins(4, 4, 4, 4);
  const std::shared_ptr<const S> strings = S::current();
  for (const char* name : {"normal", "multiply"}) {
    const QString blend = QString::fromLatin1(name);
    auto* choice = pillButton(QStringLiteral("fusione_") + blend, nomeFusione(blend, *strings), chooser_);
    connect(choice, &QPushButton::clicked, this, [this, blend] {
      const bool same = blend == blend_;
      setChooserOpen(false);
      if (!same && callbacks_.onBlend) callbacks_.onBlend(blend);
    });
    row->addWidget(choice);
  }
  chooser_->hide();
}

void ComandiInUso::setChooserOpen(bool open) {
  chooserOpen_ = open;
  chooser_->setVisible(open);
  static_cast<QPushButton*>(blendPill_)
      ->setText(nomeFusione(blend_, *S::current()) +
                (open ? QStringLiteral("  \u25B4") : QStringLiteral("  \u25BE")));
}

void ComandiInUso::presentMask(const LayerInfo& row) {
  if (!maskSlot_) return;
  auto shown = std::make_pair(row.name, row.mask);
  if (maskShown_ == shown) return;
  maskShown_ = std::move(shown);
  // The box may hold the pill whose tap led here.
  if (maskBox_) {
    maskBox_->hide();
    maskBox_->deleteLater();
  }
  maskBox_ = new RiquadroMaschera(row.name, row.mask, callbacks_.onMask, haptics_, maskSlot_);
  maskSlot_->layout()->addWidget(maskBox_);
  maskBox_->show();
}

void ComandiInUso::present(const LayerInfo& row) {
  const std::shared_ptr<const S> strings = S::current();
  blend_ = row.blendMode;
  presentMask(row);
  heading_->setText(strings->t(QStringLiteral("design.layer_in_use"))
                        .replace(QStringLiteral("{nome}"), nomeLivelloMostrato(row.name)));
  const double opacity = std::isfinite(row.opacity) ? std::clamp(row.opacity, 0.0, 1.0) : 1.0;
  {
    // Showing the published value is not a change of the artist's.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(int(std::lround(opacity * 1000)));
  }
  percent_->setText(QStringLiteral("%1%").arg(layerPercent(opacity)));
  setChooserOpen(chooserOpen_);
  for (const char* name : {"normal", "multiply"}) {
    auto* choice = chooser_->findChild<QPushButton*>(QStringLiteral("fusione_") + QString::fromLatin1(name));
    const bool current = row.blendMode == QLatin1String(name);
    choice->setStyleSheet(current ? QStringLiteral("color:#2563EB; background:white; font-weight:600;")
                                  : QString());
  }
  for (auto [name, value] : {std::pair{"livello_dentro_la_linea", row.alphaLock},
                             std::pair{"livello_aggancia_sotto", row.clipped}})
    if (auto* box = findChild<QCheckBox*>(QString::fromLatin1(name))) {
      const QSignalBlocker quiet(box);
      box->setChecked(value);
    }
}

}  // namespace orv::ui

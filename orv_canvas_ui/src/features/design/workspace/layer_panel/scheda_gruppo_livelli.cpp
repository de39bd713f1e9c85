#include "orv_canvas_ui/src/features/design/workspace/layer_panel/scheda_gruppo_livelli.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_widget_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/unified_layer_panel_model.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

// An area that answers a tap.
class Tocco final : public QWidget {
 public:
  Tocco(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// A painted band behind the box, and the accent line down the children's left side.
class Fascia final : public QWidget {
 public:
  Fascia(QColor fill, QWidget* parent, int lineWidth = 0) : QWidget(parent), fill_(fill), line_(lineWidth) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (line_ > 0) {
      p.fillRect(QRect(0, 0, line_, height()), fill_);
    } else {
      p.fillRect(rect(), fill_);
    }
  }

 private:
  QColor fill_;
  int line_;
};

}  // namespace

SchedaGruppoLivelli::SchedaGruppoLivelli(GruppoMostrato group, std::function<void()> onToggleCollapse,
                                         const std::vector<QWidget*>& children, Haptics& haptics,
                                         QWidget* parent)
    : QWidget(parent), group_(std::move(group)), haptics_(haptics) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 1, 0, 0);  // the divider above
  column->setSpacing(0);
  line_ = buildLine(onToggleCollapse);
  column->addWidget(line_);
  if (group_.selected && group_.commands) column->addWidget(buildBox());
  if (!group_.collapsed && !children.empty()) column->addWidget(buildChildren(children));
}

QWidget* SchedaGruppoLivelli::buildLine(const std::function<void()>& onToggleCollapse) {
  const QString id = group_.groupId;
  const QColor tint = group_.selected ? settings_kit::accent(0.10) : QColor(Qt::transparent);
  auto* line = new Fascia(tint, this);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(4, 4, 8, 4);
  auto* chevron =
      new ToolbarButton(group_.collapsed ? QStringLiteral("\u25B8") : QStringLiteral("\u25BE"), {}, line);
  chevron->setObjectName(QStringLiteral("gruppo_freccia_") + id);
  chevron->setFixedSize(30, 30);
  chevron->setOnTap([this, onToggleCollapse] {
    haptics_.impact(HapticImpact::light);
    onToggleCollapse();
  });
  row->addWidget(chevron);
  const std::optional<ComandiGruppo> commands = group_.commands;
  auto* name = new Tocco(
      [this, commands, onToggleCollapse] {
        haptics_.impact(HapticImpact::light);
        if (commands && commands->onSelect) return commands->onSelect();
        onToggleCollapse();
      },
      line);
  name->setObjectName(QStringLiteral("gruppo_nome_") + id);
  auto* nameRow = new QHBoxLayout(name);
  nameRow->setContentsMargins(0, 0, 0, 0);
  nameRow->addWidget(
      settings_kit::makeLabel(group_.collapsed ? QStringLiteral("\U0001F4C1") : QStringLiteral("\U0001F4C2"),
                              14, QFont::Normal, settings_kit::accent(), name));
  auto* titles = new QVBoxLayout;
  QLabel* title =
      settings_kit::makeLabel(QStringLiteral("%1 (%2)").arg(id).arg(group_.layerCount), 13, QFont::DemiBold,
                              group_.selected ? settings_kit::accent() : settings_kit::text(), name);
  title->setObjectName(QStringLiteral("gruppo_titolo"));
  titles->addWidget(title);
  QLabel* subtitle = settings_kit::makeLabel(
      S::current()->t(QStringLiteral("design.gruppo_sottotitolo"),
                      {{QStringLiteral("n"), QString::number(layerPercent(group_.opacity))}}),
      11, QFont::Normal, testoSecondario(), name);
  subtitle->setObjectName(QStringLiteral("gruppo_sottotitolo"));
  titles->addWidget(subtitle);
  nameRow->addLayout(titles, 1);
  row->addWidget(name, 1);
  if (commands) {
    auto* eye =
        new ToolbarButton(group_.visible ? QStringLiteral("\u25C9") : QStringLiteral("\u25CC"), {}, line);
    eye->setObjectName(QStringLiteral("gruppo_occhio_") + id);
    eye->setFixedSize(30, 30);
    eye->setOnTap([this, commands, visible = group_.visible] {
      haptics_.impact(HapticImpact::light);
      if (commands->onShow) commands->onShow(!visible);
    });
    row->addWidget(eye);
  }
  return line;
}

QWidget* SchedaGruppoLivelli::buildBox() {
  const QString id = group_.groupId;
  const ComandiGruppo commands = *group_.commands;
  auto* box = new Fascia(QColor(0xF7, 0xF8, 0xFA), this);
  box->setObjectName(QStringLiteral("gruppo_riquadro_") + id);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 6, 12, 8);
  column->setSpacing(4);
  const double opacity = std::clamp(group_.opacity, 0.0, 1.0);
  auto* opacityLine = new QHBoxLayout;
  opacityLine->addWidget(settings_kit::makeLabel(S::current()->t(QStringLiteral("design.layer_opacity")), 12,
                                                 QFont::Normal, settings_kit::text(), box));
  opacityLine->addStretch(1);
  QLabel* percent = settings_kit::makeLabel(QStringLiteral("%1%").arg(layerPercent(opacity)), 12,
                                            QFont::DemiBold, settings_kit::text(), box);
  percent->setObjectName(QStringLiteral("gruppo_opacita_valore"));
  opacityLine->addWidget(percent);
  column->addLayout(opacityLine);
  auto* slider = new QSlider(Qt::Horizontal, box);
  slider->setObjectName(QStringLiteral("gruppo_opacita_") + id);
  slider->setRange(0, 1000);
  slider->setValue(int(std::lround(opacity * 1000)));
  // A drag sends live values, then one final value when it ends; a click or a key is final.
  connect(slider, &QSlider::valueChanged, box, [slider, percent, commands](int value) {
    percent->setText(QStringLiteral("%1%").arg(layerPercent(value / 1000.0)));
    if (commands.onOpacity) commands.onOpacity(value / 1000.0, !slider->isSliderDown());
  });
  connect(slider, &QSlider::sliderReleased, box, [slider, commands] {
    if (commands.onOpacity) commands.onOpacity(slider->value() / 1000.0, true);
  });
  column->addWidget(slider);
  // Two by two: the panel is too narrow for four in a row.
  auto* pills = new QGridLayout;
  pills->setSpacing(6);
  const bool multiply = group_.blend == QLatin1String("multiply");
  const auto add = [&](const char* name, const QString& text, std::function<void()> action) {
    QPushButton* button = pillButton(QString::fromLatin1(name) + id, text, box);
    connect(button, &QPushButton::clicked, box, [this, action = std::move(action)] {
      haptics_.impact(HapticImpact::light);
      if (action) action();
    });
    pills->addWidget(button, pills->count() / 2, pills->count() % 2);
  };
  const auto t = [](const char* key) { return S::current()->t(QString::fromLatin1(key)); };
  add("gruppo_fusione_", t(multiply ? "design.layer_blend_multiply" : "design.layer_blend_normal"),
      [commands, multiply] {
        if (commands.onBlend)
          commands.onBlend(multiply ? QStringLiteral("normal") : QStringLiteral("multiply"));
      });
  add("gruppo_sposta_", t("design.gruppo_sposta"), commands.onSelectLayers);
  add("gruppo_unisci_", t("design.gruppo_unisci"), commands.onMerge);
  add("gruppo_sciogli_", t("design.gruppo_sciogli"), commands.onUngroup);
  column->addLayout(pills);
  return box;
}

QWidget* SchedaGruppoLivelli::buildChildren(const std::vector<QWidget*>& children) {
  auto* holder = new Fascia(settings_kit::accent(0.35), this, 2);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(8, 0, 0, 0);
  column->setSpacing(0);
  for (QWidget* child : children) column->addWidget(child);
  return holder;
}

void SchedaGruppoLivelli::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor divider(0x5A, 0x66, 0x78);
  divider.setAlphaF(0.16f);
  p.fillRect(QRect(0, 0, width(), 1), divider);
}

}  // namespace orv::ui

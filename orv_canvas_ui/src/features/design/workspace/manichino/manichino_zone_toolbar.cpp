#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/toolbar/panel_slide.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_section_nav_chips.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "orv_canvas_ui/src/widgets/with_opacity.h"

namespace orv::ui {

namespace {

const QColor kTesto(0x0D, 0x11, 0x17);
constexpr double kSliderSteps = 1000;

// One 40 px button of the strip: a glyph, its tooltip, selected or enabled looks.
class _StripButton : public QWidget {
 public:
  _StripButton(const QString& name, const QString& glyph, const QString& labelKey, std::uint32_t accent,
               std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), glyph_(glyph), accent_(QColor::fromRgba(accent)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("manichino-toolbar-") + name);
    setFixedSize(kManichinoToolbarButton, kManichinoToolbarButton);
    setToolTip(S::current()->t(labelKey));
    setCursor(Qt::PointingHandCursor);
  }
  void setSelected(bool selected) {
    selected_ = selected;
    update();
  }
  void setEnabledLook(bool enabled) {
    enabled_ = enabled;
    update();
  }
  bool selected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(withAlpha(accent_, 0.10));
      painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
    QFont f = painter.font();
    f.setPixelSize(20);
    painter.setFont(f);
    painter.setPen(selected_ ? accent_ : withAlpha(kTesto, enabled_ ? 0.8 : 0.25));
    painter.drawText(rect(), Qt::AlignCenter, glyph_);
  }
  void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool tap = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (tap && enabled_ && onTap_) onTap_();
  }

 private:
  QString glyph_;
  QColor accent_;
  std::function<void()> onTap_;
  bool selected_ = false;
  bool enabled_ = true;
  bool pressed_ = false;
};

QString toolGlyph(ManichinoTool tool) {
  switch (tool) {
    case ManichinoTool::select:
      return QStringLiteral("\u2196");
    case ManichinoTool::orbit:
      return QStringLiteral("\u21BB");
    case ManichinoTool::light:
      return QStringLiteral("\u2600");
    case ManichinoTool::articulate:
      return QStringLiteral("\u263A");
    case ManichinoTool::brush:
      return QStringLiteral("\u270E");
    case ManichinoTool::eraser:
      return QStringLiteral("\u232B");
    case ManichinoTool::addImage:
      return QStringLiteral("\u25A3");
  }
  return {};
}

QString toolLabelKey(ManichinoTool tool) {
  switch (tool) {
    case ManichinoTool::select:
      return QStringLiteral("workspace.manichino_tool_select");
    case ManichinoTool::orbit:
      return QStringLiteral("workspace.manichino_tool_orbit");
    case ManichinoTool::light:
      return QStringLiteral("workspace.manichino_tool_light");
    case ManichinoTool::articulate:
      return QStringLiteral("workspace.manichino_tool_articulate");
    case ManichinoTool::brush:
      return QStringLiteral("workspace.manichino_tool_brush");
    case ManichinoTool::eraser:
      return QStringLiteral("workspace.manichino_tool_eraser");
    case ManichinoTool::addImage:
      return QStringLiteral("workspace.manichino_tool_add_image");
  }
  return {};
}

QLabel* panelText(const QString& key, int px, double alpha, bool bold, QWidget* parent) {
  auto* label = new QLabel(S::current()->t(key), parent);
  QFont f = label->font();
  f.setPixelSize(px);
  f.setBold(bold);
  label->setFont(f);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: rgba(13,17,23,%1);").arg(alpha));
  return label;
}

}  // namespace

QString manichinoToolName(ManichinoTool tool) {
  switch (tool) {
    case ManichinoTool::select:
      return QStringLiteral("select");
    case ManichinoTool::orbit:
      return QStringLiteral("orbit");
    case ManichinoTool::light:
      return QStringLiteral("light");
    case ManichinoTool::articulate:
      return QStringLiteral("articulate");
    case ManichinoTool::brush:
      return QStringLiteral("brush");
    case ManichinoTool::eraser:
      return QStringLiteral("eraser");
    case ManichinoTool::addImage:
      return QStringLiteral("addImage");
  }
  return {};
}

ManichinoToolbarDivider::ManichinoToolbarDivider(QWidget* parent) : QWidget(parent) {
  setFixedSize(kManichinoToolbarButton, 1);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ManichinoToolbarDivider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor line = kTesto;
  line.setAlphaF(0.12f);
  painter.setPen(QPen(line, 0.5));
  painter.drawLine(QPointF(6, 0.5), QPointF(width() - 6, 0.5));
}

ManichinoToolbarGrip::ManichinoToolbarGrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("manichino-toolbar-grip"));
  setFixedSize(kManichinoToolbarButton, kManichinoToolbarButton);
}

void ManichinoToolbarGrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor ink = kTesto;
  ink.setAlphaF(0.45f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  // Two rows of three dots in the 18 px square 11 px from the top.
  const QRectF icon((width() - 18) / 2.0, 11, 18, 18);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col)
      painter.drawEllipse(QPointF(icon.left() + 3 + col * 6, icon.top() + 6 + row * 6), 1.5, 1.5);
  }
}

ManichinoToolbarFrame::ManichinoToolbarFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("manichino-toolbar-frame"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  column_->setSizeConstraint(QLayout::SetFixedSize);
}

void ManichinoToolbarFrame::addEntry(QWidget* entry) {
  if (entries_ > 0) column_->addWidget(new ManichinoToolbarDivider(this));
  column_->addWidget(entry);
  ++entries_;
}

void ManichinoToolbarFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xD6, 0xE4, 0xF0), 1));
  painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xF5));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

ManichinoToolbar::ManichinoToolbar(ManichinoToolbarInputs inputs, TimerService& timers, Haptics& haptics,
                                   QWidget* parent)
    : QWidget(parent),
      inputs_(std::move(inputs)),
      timers_(timers),
      haptics_(haptics),
      ctrl_(timers, kRevealMicros),
      sectionsCtrl_(timers, kRevealMicros) {
  setObjectName(QStringLiteral("manichino-toolbar"));
  panelClip_ = new QWidget(this);
  panelClip_->setObjectName(QStringLiteral("manichino-toolbar-taglio"));
  sectionsClip_ = new QWidget(this);
  sectionsCard_ = new WorkspaceSectionNavExpandCard(
      WorkspaceMegaSection::manichino,
      [this](WorkspaceMegaSection section) {
        collapseSections();
        if (inputs_.onSection) inputs_.onSection(section);
      },
      haptics_, sectionsClip_);
  sectionsCard_->adjustSize();
  buildStrip();
  buildPanel();
  const bool shows = (inputs_.tool == ManichinoTool::light || inputs_.tool == ManichinoTool::articulate) &&
                     !inputs_.panelCollapsed;
  ctrl_.setValue(shows ? 1 : 0);
  ctrlWatch_ = ListenerSubscription(ctrl_, [this] { place(); });
  sectionsWatch_ = ListenerSubscription(sectionsCtrl_, [this] { place(); });
  place();
}

ManichinoToolbar::~ManichinoToolbar() {
  ctrlWatch_.reset();
  sectionsWatch_.reset();
  ctrl_.dispose();
  sectionsCtrl_.dispose();
}

QWidget* ManichinoToolbar::button(const QString& name) const {
  const auto at = buttons_.find(name);
  return at == buttons_.end() ? nullptr : at->second;
}

void ManichinoToolbar::setInputs(ManichinoToolbarInputs inputs) {
  const ManichinoToolbarInputs before = std::exchange(inputs_, std::move(inputs));
  const auto opens = [this] {
    return inputs_.tool == ManichinoTool::light || inputs_.tool == ManichinoTool::articulate;
  };
  if (inputs_.tool != before.tool) {
    if (opens() && !inputs_.panelCollapsed) {
      ctrl_.setValue(0);
      ctrl_.forward();
    } else {
      ctrl_.reverse();
    }
  } else if (inputs_.panelCollapsed != before.panelCollapsed) {
    if (inputs_.panelCollapsed) {
      ctrl_.reverse();
    } else if (opens()) {
      ctrl_.setValue(0);
      ctrl_.forward();
    }
  }
  if (inputs_.rigActive != builtRigActive_) {
    buildStrip();
  } else {
    for (ManichinoTool tool : manichinoToolOrder(inputs_.rigActive)) {
      if (auto* b = static_cast<_StripButton*>(button(manichinoToolName(tool))))
        b->setSelected(tool == inputs_.tool);
    }
    static_cast<_StripButton*>(button(QStringLiteral("undo")))->setEnabledLook(inputs_.canUndo);
    static_cast<_StripButton*>(button(QStringLiteral("redo")))->setEnabledLook(inputs_.canRedo);
  }
  // The panel shows the content of the tool it slides away from until a new one opens.
  // A slider being dragged is never rebuilt under the pointer: only a new tool or a new
  // body list builds the panel again.
  if ((inputs_.tool != builtPanelTool_ && (opens() || inputs_.tool == ManichinoTool::orbit)) ||
      inputs_.bodies != before.bodies || inputs_.rigBody != before.rigBody) {
    buildPanel();
  } else if (azimuth_) {
    const QSignalBlocker a(azimuth_);
    const QSignalBlocker e(elevation_);
    azimuth_->setValue(int(std::round(std::clamp(inputs_.lightAzimuth, -3.14, 3.14) * kSliderSteps)));
    elevation_->setValue(int(std::round(std::clamp(inputs_.lightElevation, -1.2, 1.2) * kSliderSteps)));
  }
  place();
}

void ManichinoToolbar::buildStrip() {
  delete strip_;
  buttons_.clear();
  builtRigActive_ = inputs_.rigActive;
  strip_ = new ManichinoToolbarFrame(this);
  strip_->addEntry(new ManichinoToolbarGrip(strip_));
  for (ManichinoTool tool : manichinoToolOrder(inputs_.rigActive)) {
    auto* b = new _StripButton(
        manichinoToolName(tool), toolGlyph(tool), toolLabelKey(tool), inputs_.accent,
        [this, tool] { tapTool(tool); }, strip_);
    b->setSelected(tool == inputs_.tool);
    buttons_[manichinoToolName(tool)] = b;
    strip_->addEntry(b);
  }
  const auto action = [this](const QString& name, const QString& glyph, const QString& key, bool can,
                             std::function<void()> ManichinoToolbarInputs::*call) {
    auto* b = new _StripButton(
        name, glyph, key, inputs_.accent,
        [this, call] {
          collapseSections();
          if (inputs_.*call) (inputs_.*call)();
        },
        strip_);
    b->setEnabledLook(can);
    buttons_[name] = b;
    strip_->addEntry(b);
  };
  action(QStringLiteral("undo"), QStringLiteral("\u21B6"), QStringLiteral("design.undo"), inputs_.canUndo,
         &ManichinoToolbarInputs::onUndo);
  action(QStringLiteral("redo"), QStringLiteral("\u21B7"), QStringLiteral("design.redo"), inputs_.canRedo,
         &ManichinoToolbarInputs::onRedo);
  auto* sections = new _StripButton(
      QStringLiteral("sezioni"), QStringLiteral("\u25A4"), QStringLiteral("settings.workspace"),
      inputs_.accent, [this] { toggleSections(); }, strip_);
  sections->setSelected(sectionsOpen_);
  buttons_[QStringLiteral("sezioni")] = sections;
  strip_->addEntry(sections);
  strip_->adjustSize();
  strip_->show();
}

void ManichinoToolbar::buildPanel() {
  delete panel_;
  azimuth_ = nullptr;
  elevation_ = nullptr;
  builtPanelTool_ = inputs_.tool;
  panel_ = new QWidget(panelClip_);
  panel_->setObjectName(QStringLiteral("manichino-toolbar-pannello"));
  panel_->setStyleSheet(QStringLiteral("#manichino-toolbar-pannello { background: white; border-radius: 12px;"
                                       " border: 1px solid %1; }")
                            .arg(withAlpha(QColor::fromRgba(inputs_.accent), 0.35).name(QColor::HexArgb)));
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(0);
  const auto slider = [this, column](double from, double to, double value, std::function<void(double)> call) {
    auto* s = new QSlider(Qt::Horizontal, panel_);
    s->setRange(int(std::round(from * kSliderSteps)), int(std::round(to * kSliderSteps)));
    s->setValue(int(std::round(std::clamp(value, from, to) * kSliderSteps)));
    s->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; }")
                         .arg(QColor::fromRgba(inputs_.accent).name()));
    connect(s, &QSlider::valueChanged, s, [call = std::move(call)](int v) {
      if (call) call(v / kSliderSteps);
    });
    column->addWidget(s);
    return s;
  };
  const auto actionButton = [this, column](const QString& name, const QString& glyph, const QString& key,
                                           std::function<void()> call) {
    column->addSpacing(8);
    auto* b = new QPushButton(glyph + QStringLiteral("  ") + S::current()->t(key), panel_);
    b->setObjectName(QStringLiteral("manichino-pannello-") + name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; border: none; font-size: 10px;"
                       " color: rgba(13,17,23,0.85); padding: 2px 0; }"));
    connect(b, &QPushButton::clicked, b, [call = std::move(call)] {
      if (call) call();
    });
    column->addWidget(b);
  };
  switch (inputs_.tool) {
    case ManichinoTool::light:
      column->addWidget(panelText(QStringLiteral("workspace.manichino_tool_light"), 10, 0.85, true, panel_));
      column->addSpacing(6);
      column->addWidget(
          panelText(QStringLiteral("workspace.manichino_light_azimuth"), 9, 0.55, false, panel_));
      azimuth_ = slider(-3.14, 3.14, inputs_.lightAzimuth, [this](double v) {
        if (inputs_.onAzimuth) inputs_.onAzimuth(v);
      });
      azimuth_->setObjectName(QStringLiteral("manichino-luce-azimut"));
      column->addWidget(
          panelText(QStringLiteral("workspace.manichino_light_elevation"), 9, 0.55, false, panel_));
      elevation_ = slider(-1.2, 1.2, inputs_.lightElevation, [this](double v) {
        if (inputs_.onElevation) inputs_.onElevation(v);
      });
      elevation_->setObjectName(QStringLiteral("manichino-luce-elevazione"));
      break;
    case ManichinoTool::articulate:
      column->addWidget(
          panelText(QStringLiteral("workspace.manichino_tool_articulate"), 10, 0.85, true, panel_));
      column->addSpacing(6);
      column->addWidget(
          panelText(QStringLiteral("workspace.manichino_articulate_hint"), 9, 0.6, false, panel_));
      actionButton(QStringLiteral("reset"), QStringLiteral("\u21BA"),
                   QStringLiteral("workspace.manichino_reset"), [this] {
                     if (inputs_.onResetPose) inputs_.onResetPose();
                   });
      if (inputs_.bodies.size() >= 2) {
        column->addSpacing(6);
        column->addWidget(panelText(QStringLiteral("workspace.manichino_corpo"), 10, 0.85, true, panel_));
        for (BodySex body : inputs_.bodies) {
          const bool female = body == BodySex::female;
          actionButton(female ? QStringLiteral("corpo-donna") : QStringLiteral("corpo-neutro"),
                       body == inputs_.rigBody ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"),
                       female ? QStringLiteral("workspace.manichino_corpo_donna")
                              : QStringLiteral("workspace.manichino_corpo_neutro"),
                       [this, body] {
                         if (inputs_.onBody) inputs_.onBody(body);
                       });
        }
      }
      break;
    case ManichinoTool::orbit:
      column->addWidget(panelText(QStringLiteral("workspace.manichino_tool_orbit"), 10, 0.85, true, panel_));
      column->addSpacing(6);
      column->addWidget(panelText(QStringLiteral("workspace.manichino_orbit_hint"), 9, 0.6, false, panel_));
      actionButton(QStringLiteral("reset-view"), QStringLiteral("\u25CE"),
                   QStringLiteral("workspace.manichino_reset_view"), [this] {
                     if (inputs_.onResetView) inputs_.onResetView();
                   });
      break;
    default:
      break;
  }
  panel_->setFixedWidth(kPanelWidth);
  panel_->adjustSize();
  panel_->show();
}

int ManichinoToolbar::expandTopOffset() const {
  return manichinoExpandTopOffset(inputs_.tool, inputs_.rigActive, sectionsOpen_);
}

void ManichinoToolbar::tapTool(ManichinoTool tool) {
  collapseSections();
  const bool again = tool == inputs_.tool;
  // The press of this tap has just closed this tool's popup through its veil.
  if (again && VeloPopup::puntatoreChiusura()) return;
  if (inputs_.onTool) inputs_.onTool(tool);
  if (!again) return;
  if (tool == ManichinoTool::brush && inputs_.onBrushMenu) inputs_.onBrushMenu();
  if (tool == ManichinoTool::eraser && inputs_.onEraserMenu) inputs_.onEraserMenu();
}

void ManichinoToolbar::toggleSections() {
  if (sectionsOpen_) {
    collapseSections();
    return;
  }
  sectionsOpen_ = true;
  static_cast<_StripButton*>(button(QStringLiteral("sezioni")))->setSelected(true);
  ctrl_.reverse();
  sectionsCtrl_.setValue(0);
  sectionsCtrl_.forward();
  place();
}

void ManichinoToolbar::collapseSections() {
  if (!sectionsOpen_) return;
  sectionsOpen_ = false;
  static_cast<_StripButton*>(button(QStringLiteral("sezioni")))->setSelected(false);
  sectionsCtrl_.reverse();
  place();
}

void ManichinoToolbar::place() {
  const QSize strip = strip_->sizeHint();
  strip_->setGeometry(QRect(QPoint(0, 0), strip));
  const int top = expandTopOffset();
  const int left = strip.width() + kGap;
  const QSize panel = panel_->sizeHint().expandedTo(QSize(kPanelWidth, 0));
  const int panelWide = int(std::round(panel.width() * std::clamp(easeOutCubic(ctrl_.value()), 0.0, 1.0)));
  panelClip_->setGeometry(left, sectionsOpen_ ? 0 : top, panelWide, panel.height());
  panel_->setGeometry(QRect(QPoint(0, 0), panel));
  panelClip_->setVisible(panelWide > 0);
  const QSize card = sectionsCard_->sizeHint();
  const int cardWide =
      int(std::round(card.width() * std::clamp(easeOutCubic(sectionsCtrl_.value()), 0.0, 1.0)));
  sectionsClip_->setGeometry(left, top, cardWide, card.height());
  sectionsCard_->setGeometry(QRect(QPoint(0, 0), card));
  sectionsClip_->setVisible(cardWide > 0);
  const int right = left + std::max({panelWide, cardWide, 0});
  const int bottom = std::max({strip.height(), top + panel.height(), top + card.height()});
  setFixedSize(right, bottom);
}

}  // namespace orv::ui

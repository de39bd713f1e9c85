#include "orv_canvas_ui/src/features/design/workspace/ai_panels/scomponi_tre_livelli.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

// A square white tile with the drawing of its layer kind inside.
class SchedaLivello final : public QWidget {
 public:
  SchedaLivello(LivelloScomposto kind, QWidget* parent)
      : QWidget(parent), drawing_(new DisegnoLivelloScomposto(kind, this)) {
    setMinimumHeight(60);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(0xFFE5E7EB));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(tile().adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
  void resizeEvent(QResizeEvent*) override {
    drawing_->setGeometry(tile().adjusted(10, 10, -10, -10).toRect());
  }

 private:
  QRectF tile() const {
    const double side = std::min(width(), height());
    return QRectF(0, 0, side, side);
  }
  DisegnoLivelloScomposto* drawing_;
};

QLabel* paragraph(const QString& key, QWidget* parent) {
  auto* label = new QLabel(S::current()->t(key), parent);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPixelSize(13);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: rgba(13, 17, 23, 178);"));
  return label;
}

}  // namespace

ScomponiTreLivelli::ScomponiTreLivelli(std::shared_ptr<DesignScreenBridge> bridge, std::function<void()> onGo,
                                       Haptics& haptics, QWidget* parent,
                                       const std::optional<ListinoAi>& listino)
    : QWidget(parent), bridge_(std::move(bridge)), onGo_(std::move(onGo)), haptics_(haptics) {
  const auto strings = S::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(paragraph(QStringLiteral("scomponi_tre.spiega"), this));
  column->addSpacing(10);
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  const std::pair<LivelloScomposto, const char*> kinds[] = {{LivelloScomposto::linee, "scomponi_tre.linee"},
                                                            {LivelloScomposto::grigi, "scomponi_tre.grigi"},
                                                            {LivelloScomposto::neri, "scomponi_tre.neri"}};
  for (int i = 0; i < 3; ++i) {
    auto* cell = new QWidget(this);
    cell->setObjectName(QStringLiteral("scomponi-livello-%1").arg(i));
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(new SchedaLivello(kinds[i].first, cell));
    auto* label = new QLabel(strings->t(QString::fromLatin1(kinds[i].second)), cell);
    label->setAlignment(Qt::AlignHCenter);
    stack->addWidget(label);
    tiles->addWidget(cell, 1);
  }
  column->addLayout(tiles);
  column->addSpacing(12);
  go_ = new QPushButton(conCosto(strings->t(QStringLiteral("scomponi_tre.vai")), listino, VoceAi::scomponi),
                        this);
  go_->setObjectName(QStringLiteral("scomponi-vai"));
  go_->setFixedHeight(40);
  go_->setEnabled(static_cast<bool>(bridge_->splitIntoThreeLayers));
  connect(go_, &QPushButton::clicked, this, [this] { _vai(); });
  column->addWidget(go_);
  column->addSpacing(10);
  QLabel* stays = paragraph(QStringLiteral("scomponi_tre.resta"), this);
  stays->setObjectName(QStringLiteral("scomponi-resta"));
  column->addWidget(stays);
}

void ScomponiTreLivelli::_vai() {
  haptics_.impact(HapticImpact::light);
  if (onGo_) onGo_();
  if (bridge_->splitIntoThreeLayers) bridge_->splitIntoThreeLayers();
}

}  // namespace orv::ui

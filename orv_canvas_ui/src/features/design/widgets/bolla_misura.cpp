#include "orv_canvas_ui/src/features/design/widgets/bolla_misura.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_base.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/needle_footprint.h"

namespace orv::ui {
namespace {

struct CartaDellaBolla {
  const char* nome;
  double corto, lungo;
};
constexpr std::array<CartaDellaBolla, 4> kCarte{
    {{"A5", 148, 210}, {"A4", 210, 297}, {"A3", 297, 420}, {"A2", 420, 594}}};
constexpr std::array<int, 7> kLiner{1, 3, 5, 7, 9, 11, 14};
constexpr double kAgoMm = 0.35;

// The dot in its box, drawn here so the bubble's dot keeps its own key.
class PuntaDellaBolla final : public QWidget {
 public:
  PuntaDellaBolla(double d, QColor colour, QWidget* parent) : QWidget(parent), d_(d), colour_(colour) {
    setObjectName(QStringLiteral("bolla-punta"));
    const int side = static_cast<int>(std::ceil(std::max(d, 18.0)));
    setFixedSize(side, side);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border(Qt::white);
    border.setAlphaF(0.6f);
    p.setPen(QPen(border, 0.8));
    p.setBrush(colour_);
    p.drawEllipse(QRectF(rect()).center(), d_ / 2, d_ / 2);
  }

 private:
  double d_;
  QColor colour_;
};

}  // namespace

std::optional<QString> nomeDelFoglio(double widthMm, double heightMm) {
  if (!std::isfinite(widthMm) || !std::isfinite(heightMm)) return std::nullopt;
  const double corto = std::min(widthMm, heightMm), lungo = std::max(widthMm, heightMm);
  for (const CartaDellaBolla& c : kCarte)
    if (std::abs(c.corto - corto) < 1.5 && std::abs(c.lungo - lungo) < 1.5)
      return QString::fromLatin1(c.nome);
  return std::nullopt;
}

std::optional<int> linerVicino(double sizeMm) {
  if (!std::isfinite(sizeMm) || sizeMm <= 0) return std::nullopt;
  std::optional<int> best;
  double nearest = 0;
  for (const int n : kLiner) {
    const double distance = std::abs(larghezzaFascioInAghi(NeedleFamily::rl, n) * kAgoMm - sizeMm) / sizeMm;
    if (!best || distance < nearest) {
      best = n;
      nearest = distance;
    }
  }
  if (best && nearest <= 0.25) return best;
  return std::nullopt;
}

BollaMisura::BollaMisura(Valori valori, QWidget* parent) : QWidget(parent), valori_(std::move(valori)) {
  setObjectName(QStringLiteral("bolla-misura"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setMinimumHeight(44);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 14, 8);
  row->setSpacing(10);
  row->addWidget(new PuntaDellaBolla(diametroPunto(), valori_.colore, this), 0, Qt::AlignVCenter);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(1);
  auto* main = new QLabel(rigaPrincipale(), this);
  main->setObjectName(QStringLiteral("bolla-mm"));
  main->setStyleSheet(QStringLiteral("color: white; font-weight: 700; font-size: 14px;"));
  lines->addWidget(main);
  if (const std::optional<QString> notes = note()) {
    auto* small = new QLabel(*notes, this);
    small->setObjectName(QStringLiteral("bolla-note"));
    small->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 184); font-size: 11px;"));
    lines->addWidget(small);
  }
  row->addLayout(lines);
}

double BollaMisura::diametroPunto() const {
  return std::clamp(std::isfinite(valori_.diametro) ? valori_.diametro : 1.0, 1.0, 96.0);
}

QString BollaMisura::rigaPrincipale() const {
  const std::shared_ptr<const S> strings = S::current();
  return scriviMm(strings ? strings->lang() : QString(), valori_.mm) + QStringLiteral(" mm");
}

std::optional<QString> BollaMisura::note() const {
  const std::shared_ptr<const S> strings = S::current();
  QStringList notes;
  if (valori_.foglio && strings)
    notes << strings->t(QStringLiteral("design.bolla_sul_foglio"))
                 .replace(QStringLiteral("{foglio}"), *valori_.foglio);
  if (const std::optional<int> n = linerVicino(valori_.mm); n && strings)
    notes << strings->t(QStringLiteral("design.bolla_come_ago"))
                 .replace(QStringLiteral("{ago}"), QStringLiteral("RL ") + QString::number(*n));
  if (notes.isEmpty()) return std::nullopt;
  return notes.join(QStringLiteral(" · "));
}

void BollaMisura::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x11, 0x14, 0x1A, 0xF0));
  p.drawRoundedRect(QRectF(rect()), 14, 14);
}

}  // namespace orv::ui

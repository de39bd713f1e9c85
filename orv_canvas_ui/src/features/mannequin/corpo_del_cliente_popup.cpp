#include "orv_canvas_ui/src/features/mannequin/corpo_del_cliente_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/haptics.h"

namespace orv::ui {
namespace {

constexpr QRgb kBluDellaScelta = 0xFF2F6FEB;

// A lightly blue-tinted rounded card: its icon, its bold title and its muted explanation.
class Piastrella : public QWidget {
 public:
  Piastrella(const QString& scelta, const QString& icona, const QString& titolo, const QString& spiega,
             std::function<void()> tocca, QWidget* parent)
      : QWidget(parent), tocca_(std::move(tocca)) {
    setObjectName(QStringLiteral("corpo-del-cliente-") + scelta);
    setCursor(Qt::PointingHandCursor);
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(14, 12, 14, 12);
    riga->setSpacing(12);
    auto* segno = new QLabel(icona, this);
    segno->setStyleSheet(QStringLiteral("color: #2F6FEB; font-size: 24px;"));
    riga->addWidget(segno, 0, Qt::AlignTop);
    auto* testi = new QVBoxLayout;
    auto* t = new QLabel(titolo, this);
    t->setStyleSheet(QStringLiteral("font-weight: 600;"));
    auto* s = new QLabel(spiega, this);
    s->setWordWrap(true);
    s->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 12px;"));
    testi->addWidget(t);
    testi->addWidget(s);
    riga->addLayout(testi, 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo = QColor::fromRgba(kBluDellaScelta);
    fondo.setAlphaF(0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tocca_();
  }

 private:
  std::function<void()> tocca_;
};

}  // namespace

CorpoDelClientePopup::CorpoDelClientePopup(std::function<void(const QString&)> sceglie, Haptics* haptics,
                                           QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("corpo-del-cliente-popup"));
  setAutoFillBackground(true);
  setMaximumWidth(360);
  const S& t = *S::current();
  auto* colonna = new QVBoxLayout(this);
  colonna->setContentsMargins(20, 18, 20, 18);
  colonna->setSpacing(10);
  auto* titolo = new QLabel(t.t(QStringLiteral("design.corpo3d_nome")), this);
  titolo->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
  colonna->addWidget(titolo);
  const struct {
    const char* scelta;
    QString icona;
    const char* titolo;
    const char* spiega;
  } voci[] = {
      {kScansiona, QStringLiteral("\u29C9"), "design.corpo3d_scansiona", "design.corpo3d_scansiona_spiega"},
      {kManuale, QStringLiteral("\u25A3"), "design.corpo3d_manuale", "design.corpo3d_manuale_spiega"}};
  for (const auto& v : voci) {
    const QString scelta = QString::fromLatin1(v.scelta);
    colonna->addWidget(new Piastrella(
        scelta, v.icona, t.t(QString::fromLatin1(v.titolo)), t.t(QString::fromLatin1(v.spiega)),
        [sceglie, haptics, scelta] {
          if (haptics) haptics->impact(HapticImpact::light);
          sceglie(scelta);
        },
        this));
  }
}

}  // namespace orv::ui

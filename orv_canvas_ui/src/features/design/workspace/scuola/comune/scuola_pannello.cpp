#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_pannello.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace orv::ui {

QString testoScuola(const QString& chiave, const StringParams& valori) {
  return S::current()->t(chiave, valori);
}

QString nomeColoreScuola(std::uint32_t argb) {
  return QColor::fromRgba(argb).name();
}

QLabel* etichettaScuola(const QString& nome, const QString& stile, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(nome);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(stile);
  return label;
}

void dipingiPannello(QWidget& widget) {
  QPainter painter(&widget);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xD6, 0xE4, 0xF0), 1));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui

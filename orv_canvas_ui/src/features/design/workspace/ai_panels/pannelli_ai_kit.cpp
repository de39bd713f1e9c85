#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pannelli_ai_kit.h"

#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_componi_side_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

std::vector<std::pair<double, double>> Tratteggio::tratti(double lunghezza) {
  std::vector<std::pair<double, double>> out;
  if (!(lunghezza > 0)) return out;
  for (double start = 0; start < lunghezza; start += 10)
    out.emplace_back(start, std::min(start + 5, lunghezza));
  return out;
}

void Tratteggio::paint(QPainter& painter, QSizeF size) const {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
  QPainterPath outline;
  outline.addRoundedRect(box, 10, 10);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (fill_) painter.fillPath(outline, *fill_);
  QPainterPath dashes;
  const double length = outline.length();
  for (const auto& [from, to] : tratti(length)) {
    const double a = outline.percentAtLength(from);
    const double b = outline.percentAtLength(to);
    dashes.moveTo(outline.pointAtPercent(a));
    for (double at = from + 1; at < to; at += 1)
      dashes.lineTo(outline.pointAtPercent(outline.percentAtLength(at)));
    dashes.lineTo(outline.pointAtPercent(b));
  }
  painter.setPen(QPen(stroke_, 1.6));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(dashes);
  painter.restore();
}

CampoNome::CampoNome(const QString& name, std::function<void(const QString&)> onChange, QWidget* parent)
    : QLineEdit(name, parent) {
  setFrame(false);
  setPlaceholderText(S::current()->t(QStringLiteral("design.componi_name_label")));
  setFixedHeight(20);
  setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
  connect(this, &QLineEdit::textChanged, this, [onChange = std::move(onChange)](const QString& text) {
    if (onChange) onChange(text);
  });
}

CampoPromptAi::CampoPromptAi(std::shared_ptr<TextEditController> controller, const QString& key,
                             const QString& hint, QWidget* parent)
    : QPlainTextEdit(parent), controller_(std::move(controller)) {
  setObjectName(key);
  setPlaceholderText(hint);
  setTabChangesFocus(true);
  setFixedHeight(64);
  if (controller_) setPlainText(controller_->text());
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (writing_ || !controller_) return;
    writing_ = true;
    controller_->setText(toPlainText());
    writing_ = false;
  });
  if (controller_) {
    sub_ = ListenerSubscription(*controller_, [this] {
      if (writing_ || toPlainText() == controller_->text()) return;
      writing_ = true;
      setPlainText(controller_->text());
      writing_ = false;
    });
  }
}

QLabel* testoAi(const QString& text, int pixelSize, bool bold, const QString& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
  return label;
}

QPushButton* pillolaAi(const QString& text, const QString& key, bool selected, QWidget* parent) {
  auto* pill = new QPushButton(text, parent);
  pill->setObjectName(key);
  pill->setCheckable(true);
  pill->setChecked(selected);
  pill->setCursor(Qt::PointingHandCursor);
  pill->setStyleSheet(
      QStringLiteral("QPushButton { border: 1px solid #D1D5DB; border-radius: 13px; padding: 4px 10px; "
                     "background: white; color: #374151; font-weight: 500; }"
                     "QPushButton:checked { border-color: #2563EB; color: #2563EB; background: #EFF6FF; "
                     "font-weight: 700; }"));
  return pill;
}

QWidget* sceltaTierAi(ImageGenTier tier, const QString& keyPrefix, std::function<void(ImageGenTier)> onTier,
                      QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  for (const ImageGenTier option : {ImageGenTier::draft, ImageGenTier::finalDrawing}) {
    const bool draft = option == ImageGenTier::draft;
    QPushButton* pill = pillolaAi(draft ? QStringLiteral("BQ") : QStringLiteral("HQ"),
                                  keyPrefix + (draft ? QStringLiteral("draft") : QStringLiteral("final")),
                                  tier == option, row);
    pill->setToolTip(S::current()->t(draft ? QStringLiteral("design.gen_tier_draft")
                                           : QStringLiteral("design.gen_tier_final")));
    QObject::connect(pill, &QPushButton::clicked, row, [onTier, option] {
      if (onTier) onTier(option);
    });
    layout->addWidget(pill, 1);
  }
  return row;
}

QLabel* messaggioErroreAi(const std::optional<QString>& kind, const std::optional<QString>& errore,
                          QWidget* parent) {
  QLabel* box = testoAi(testoErroreCompose(kind, errore), 11, false, QStringLiteral("#B91C1C"), parent);
  box->setObjectName(QStringLiteral("errore-ai"));
  box->setStyleSheet(box->styleSheet() +
                     QStringLiteral("background: #FEF2F2; border-radius: 8px; padding: 6px;"));
  return box;
}

QPushButton* bottoneAi(const QString& key, const QString& label, bool running, const QString& runningLabel,
                       std::function<void()> onPress, QWidget* parent) {
  auto* button = new QPushButton(running ? runningLabel : QStringLiteral("\u2728 ") + label, parent);
  button->setObjectName(key);
  button->setEnabled(!running);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: #2563EB; color: white; border-radius: 10px; "
                     "padding: 8px; font-weight: 700; } QPushButton:disabled { "
                     "background: #93C5FD; }"));
  QObject::connect(button, &QPushButton::clicked, button, [onPress = std::move(onPress)] {
    if (onPress) onPress();
  });
  return button;
}

QByteArray byteTrascinati(const QMimeData* mime) {
  if (!mime) return {};
  if (mime->hasFormat(QStringLiteral("application/octet-stream")))
    return mime->data(QStringLiteral("application/octet-stream"));
  if (mime->hasImage()) {
    QByteArray png;
    QBuffer out(&png);
    const QImage picture = qvariant_cast<QImage>(mime->imageData());
    if (!picture.isNull() && out.open(QIODevice::WriteOnly)) picture.save(&out, "PNG");
    return png;
  }
  const QList<QUrl> urls = mime->urls();
  const auto local = std::find_if(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
  if (local == urls.end()) return {};
  QFile file(local->toLocalFile());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace orv::ui

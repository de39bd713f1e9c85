#include "orv_canvas_ui/src/features/design/workspace/genera/style_editor_page.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/ai/style_vision_rules.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/style_accuracy_bar.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/angoli_arrotondati.h"
#include "orv_canvas_ui/src/widgets/riga_a_capo.h"

namespace orv::ui {
namespace {

QString pageText(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// The picture cropped to fill a square of `side` pixels; null when the file can't be read.
QImage squareThumb(const QString& path, int side) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize full = reader.size();
  if (full.isValid() && !full.isEmpty()) {
    const double scale = std::max(double(side) / full.width(), double(side) / full.height());
    if (scale < 1)
      reader.setScaledSize(QSize(std::max(side, int(std::ceil(full.width() * scale))),
                                 std::max(side, int(std::ceil(full.height() * scale)))));
  }
  const QImage read = reader.read();
  if (read.isNull()) return {};
  const QImage filled = read.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return filled.copy((filled.width() - side) / 2, (filled.height() - side) / 2, side, side);
}

// A vision image as a rounded 64 x 64 tile, or the broken-image mark when unreadable.
class VisionThumb : public QWidget {
 public:
  VisionThumb(const QString& path, QWidget* parent) : QWidget(parent) {
    setFixedSize(StyleEditorPage::kThumb, StyleEditorPage::kThumb);
    const int side = int(std::ceil(StyleEditorPage::kThumb * devicePixelRatioF()));
    image_ = squareThumb(path, side);
  }
  bool broken() const { return image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    ritagliaAngoliArrotondati(painter, QRectF(rect()), 8);
    if (!image_.isNull()) {
      painter.drawImage(QRectF(rect()), image_);
      return;
    }
    painter.fillRect(rect(), OrvColors::orvSurfaceVariant(this));
    painter.setPen(QPen(OrvColors::orvTextMuted(this), 1.5));
    const QRectF mark = QRectF(rect()).adjusted(20, 20, -20, -20);
    painter.drawRect(mark);
    painter.drawLine(mark.topLeft(), mark.bottomRight());
  }

 private:
  QImage image_;
};

}  // namespace

StyleEditorPage::StyleEditorPage(StyleEditorInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("stile-pagina"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 8, 16, 16);
  column->setSpacing(10);

  auto* header = new QHBoxLayout();
  auto* back = new QToolButton(this);
  back->setObjectName(QStringLiteral("stile-indietro"));
  back->setText(QStringLiteral("\u2190"));
  back->setToolTip(pageText("common.back"));
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    if (inputs_.onBack) inputs_.onBack();
  });
  header->addWidget(back);
  auto* title = new QLabel(pageText("design.edit_style") + QStringLiteral(": ") + inputs_.style, this);
  title->setObjectName(QStringLiteral("stile-titolo"));
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  title->setFont(bold);
  header->addWidget(title, 1);
  column->addLayout(header);

  column->addWidget(new QLabel(pageText("design.style_vision_label"), this));
  auto* vision = new QHBoxLayout();
  auto* import = new QPushButton(pageText("design.style_vision_import_portfolio"), this);
  import->setObjectName(QStringLiteral("stile-importa"));
  connect(import, &QPushButton::clicked, this, [this] {
    if (inputs_.onImport) inputs_.onImport();
  });
  vision->addWidget(import);
  if (!inputs_.paths.isEmpty()) {
    QString count = pageText("design.vision_count");
    auto* counted =
        new QLabel(count.replace(QStringLiteral("{{n}}"), QString::number(inputs_.paths.size())), this);
    counted->setObjectName(QStringLiteral("stile-conteggio"));
    vision->addWidget(counted);
  }
  vision->addStretch();
  column->addLayout(vision);

  if (!inputs_.paths.isEmpty()) {
    auto* accuracy = new QHBoxLayout();
    accuracy->addWidget(new QLabel(QStringLiteral("\u25CE"), this));
    auto* bar = new StyleAccuracyBar(inputs_.accuracy, 6, this);
    bar->setObjectName(QStringLiteral("stile-accuratezza-barra"));
    accuracy->addWidget(bar, 1);
    auto* percent =
        new QLabel(QString::number(std::lround(inputs_.accuracy * 100)) + QStringLiteral("%"), this);
    percent->setObjectName(QStringLiteral("stile-accuratezza"));
    accuracy->addWidget(percent);
    column->addLayout(accuracy);
  }

  column->addWidget(buildThumbs());

  if (!inputs_.paths.isEmpty()) {
    auto* ask = new QPushButton(this);
    ask->setObjectName(QStringLiteral("stile-genera-prompt"));
    ask->setEnabled(!inputs_.generating);
    ask->setText(inputs_.generating ? QStringLiteral("\u23F3 ") + pageText("design.prompt_generating")
                                    : pageText("design.generate_prompt"));
    connect(ask, &QPushButton::clicked, this, [this] {
      if (inputs_.onGenerate) inputs_.onGenerate();
    });
    column->addWidget(ask);
  }

  column->addWidget(new QLabel(pageText("design.style_prompt_label"), this));
  field_ = new QPlainTextEdit(this);
  field_->setObjectName(QStringLiteral("stile-prompt"));
  field_->setPlaceholderText(pageText("design.style_prompt_hint"));
  field_->setTabChangesFocus(true);
  field_->setAttribute(Qt::WA_InputMethodEnabled, true);
  field_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  const QFontMetrics metrics(field_->font());
  field_->setFixedHeight(metrics.lineSpacing() * 5 + 2 * int(field_->document()->documentMargin()) + 6);
  if (inputs_.prompt) {
    field_->setPlainText(inputs_.prompt->text());
    promptSub_ = ListenerSubscription(*inputs_.prompt, [this] {
      if (writingField_ || field_->toPlainText() == inputs_.prompt->text()) return;
      field_->setPlainText(inputs_.prompt->text());
    });
  }
  connect(field_, &QPlainTextEdit::textChanged, this, [this] {
    if (!inputs_.prompt) return;
    writingField_ = true;
    inputs_.prompt->setText(field_->toPlainText());
    writingField_ = false;
  });
  column->addWidget(field_);

  auto* save = new QPushButton(pageText("common.save"), this);
  save->setObjectName(QStringLiteral("stile-salva"));
  save->setStyleSheet(
      QStringLiteral("QPushButton { background: #2563EB; color: white; border: none; "
                     "border-radius: 8px; padding: 8px; font-weight: 600; }"));
  connect(save, &QPushButton::clicked, this, [this] {
    if (inputs_.onSave) inputs_.onSave(field_->toPlainText().trimmed());
  });
  column->addWidget(save);
  column->addStretch();
}

QWidget* StyleEditorPage::buildThumbs() {
  auto* box = new QWidget(this);
  box->setObjectName(QStringLiteral("stile-immagini"));
  auto* flow = new RigaACapo(8, 8, box);
  flow->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < inputs_.paths.size(); ++i) flow->addWidget(thumbOf(i, box));
  if (inputs_.paths.size() < kStyleVisionMaxAdded) {
    auto* add = new QPushButton(pageText("design.vision_add"), box);
    add->setObjectName(QStringLiteral("stile-aggiungi"));
    add->setFixedSize(kThumb, kThumb);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px dashed #9CA3AF; border-radius: 8px; font-size: 11px; }"));
    connect(add, &QPushButton::clicked, this, [this] {
      if (inputs_.onAdd) inputs_.onAdd();
    });
    flow->addWidget(add);
  }
  return box;
}

QWidget* StyleEditorPage::thumbOf(int index, QWidget* parent) {
  auto* thumb = new VisionThumb(inputs_.paths[index], parent);
  thumb->setObjectName(QStringLiteral("stile-immagine-") + QString::number(index));
  auto* remove = new QToolButton(thumb);
  remove->setObjectName(QStringLiteral("stile-rimuovi-") + QString::number(index));
  remove->setText(QStringLiteral("\u00D7"));
  remove->setFixedSize(20, 20);
  remove->move(kThumb - 22, 2);
  remove->setCursor(Qt::PointingHandCursor);
  remove->setStyleSheet(
      QStringLiteral("QToolButton { background: #DC2626; color: white; border: none; border-radius: 10px; "
                     "font-weight: 700; }"));
  connect(remove, &QToolButton::clicked, this, [this, index] {
    if (inputs_.onRemove) inputs_.onRemove(index);
  });
  return thumb;
}

}  // namespace orv::ui

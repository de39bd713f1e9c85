#include "orv_canvas_ui/src/features/design/workspace/genera/styles_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/genera/style_accuracy_bar.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {
namespace {

QString sheetText(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// A row of the list: a tap anywhere but on its edit button selects the style.
class StyleRow : public QWidget {
 public:
  StyleRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
      // The sheet rebuilds on the selection: the tap ends before this row goes.
      QPointer<StyleRow> self(this);
      onTap_();
      if (!self) return;
    }
    QWidget::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

StylesSheet::StylesSheet(StylesSheetInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("stili-foglio"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 6, 0, 0);
  column_->setSpacing(0);
  handle_ = new QWidget(this);
  handle_->setObjectName(QStringLiteral("stili-maniglia"));
  handle_->setFixedHeight(18);
  handle_->setCursor(Qt::SizeVerCursor);
  handle_->installEventFilter(this);
  auto* grip = new QHBoxLayout(handle_);
  grip->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QWidget(handle_);
  bar->setFixedSize(40, 4);
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("background: #D1D5DB; border-radius: 2px;"));
  bar->setAttribute(Qt::WA_TransparentForMouseEvents);
  grip->addWidget(bar, 0, Qt::AlignCenter);
  column_->addWidget(handle_);
  refresh();
}

int StylesSheet::windowHeight() const {
  const QWidget* top = window();
  return top && top != this ? top->height() : 800;
}

QSize StylesSheet::sizeHint() const {
  return {QWidget::sizeHint().width(), int(std::lround(windowHeight() * fraction_))};
}

void StylesSheet::dragBy(int dy) {
  const int total = std::max(1, windowHeight());
  fraction_ = std::clamp(fraction_ - double(dy) / total, kMinHeight, kMaxHeight);
  // The card around the sheet sits on the window's bottom edge: its top follows.
  QWidget* card = parentWidget();
  if (card && card->parentWidget()) {
    const int h = std::min(int(std::lround(total * fraction_)), card->parentWidget()->height());
    card->setGeometry(0, card->parentWidget()->height() - h, card->parentWidget()->width(), h);
  }
  updateGeometry();
}

bool StylesSheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched != handle_) return QWidget::eventFilter(watched, event);
  const auto globalY = [event] { return int(static_cast<QMouseEvent*>(event)->globalPosition().y()); };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      dragY_ = globalY();
      return true;
    case QEvent::MouseMove:
      if (dragY_) {
        const int y = globalY();
        dragBy(y - *dragY_);
        dragY_ = y;
      }
      return true;
    case QEvent::MouseButtonRelease:
      dragY_.reset();
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void StylesSheet::refresh() {
  if (body_) {
    column_->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  if (editing_ && inputs_.buildEditor) {
    QPointer<StylesSheet> self(this);
    const auto back = [self] {
      if (!self) return;
      self->editing_.reset();
      self->refresh();
    };
    const auto again = [self] {
      if (self) self->refresh();
    };
    body_ = inputs_.buildEditor(*editing_, back, again, this);
  } else {
    body_ = buildList(this);
  }
  if (!body_) body_ = new QWidget(this);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("stili-corpo"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body_);
  scroll->viewport()->setAutoFillBackground(false);
  body_->setAutoFillBackground(false);
  body_ = scroll;
  column_->addWidget(body_, 1);
  body_->show();
}

QWidget* StylesSheet::buildList(QWidget* parent) {
  auto* list = new QWidget(parent);
  list->setObjectName(QStringLiteral("stili-elenco"));
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(12, 4, 12, 16);
  rows->setSpacing(4);
  auto* header = new QLabel(QStringLiteral("\U0001F3A8  ") + sheetText("design.styles"), list);
  header->setObjectName(QStringLiteral("stili-titolo"));
  QFont big = header->font();
  big.setWeight(QFont::DemiBold);
  big.setPointSizeF(big.pointSizeF() * 1.2);
  header->setFont(big);
  header->setContentsMargins(4, 0, 0, 8);
  rows->addWidget(header);
  for (const StylesSheetRow& row : inputs_.rows ? inputs_.rows() : std::vector<StylesSheetRow>{})
    rows->addWidget(buildRow(row, list));
  rows->addStretch();
  return list;
}

QWidget* StylesSheet::buildRow(const StylesSheetRow& info, QWidget* parent) {
  QPointer<StylesSheet> self(this);
  const QString id = info.id;
  auto* row = new StyleRow(
      [self, id] {
        if (self && self->inputs_.onSelect) self->inputs_.onSelect(id);
        if (self) self->refresh();
      },
      parent);
  row->setObjectName(QStringLiteral("stile-riga-") + id);
  row->setProperty("selected", info.selected);
  if (info.selected) {
    QColor tint = QColor::fromRgba(0xFF2563EB);
    tint.setAlphaF(0.10);
    row->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 8px; }")
                           .arg(row->objectName(), tint.name(QColor::HexArgb)));
  }
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(10, 8, 6, 8);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(3);
  auto* title = new QLabel(id, row);
  title->setObjectName(QStringLiteral("stile-nome"));
  QFont font = title->font();
  font.setBold(info.selected);
  title->setFont(font);
  texts->addWidget(title);
  if (info.customPrompt) {
    auto* note = new QLabel(sheetText("design.custom_prompt"), row);
    note->setObjectName(QStringLiteral("stile-prompt-proprio"));
    note->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(OrvColors::orvTextSecondary(row).name()));
    texts->addWidget(note);
  }
  if (info.accuracy > 0) {
    auto* bar = new StyleAccuracyBar(info.accuracy, 3, row);
    bar->setObjectName(QStringLiteral("stile-riga-accuratezza"));
    texts->addWidget(bar);
  }
  line->addLayout(texts, 1);
  auto* edit = new QToolButton(row);
  edit->setObjectName(QStringLiteral("stile-modifica-") + id);
  edit->setText(QStringLiteral("\u270E"));
  edit->setToolTip(sheetText("common.edit"));
  edit->setAutoRaise(true);
  edit->setCursor(Qt::PointingHandCursor);
  connect(edit, &QToolButton::clicked, this, [self, id] {
    if (!self) return;
    if (self->inputs_.onEdit) self->inputs_.onEdit(id);
    self->editing_ = id;
    self->refresh();
  });
  line->addWidget(edit);
  return row;
}

}  // namespace orv::ui

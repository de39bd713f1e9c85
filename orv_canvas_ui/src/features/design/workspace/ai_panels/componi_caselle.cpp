#include "orv_canvas_ui/src/features/design/workspace/ai_panels/componi_caselle.h"

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pannelli_ai_kit.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString tr_(const QString& key) {
  return S::current()->t(key);
}

// An empty slot: the dashed frame, highlighted while an acceptable drop hovers it or while
// it waits for a tap on the sheet.
class CasellaVuota : public QWidget {
 public:
  CasellaVuota(int index, bool inAttesa, const CaselleComponiInputs& in, QWidget* parent)
      : QWidget(parent), index_(index), inAttesa_(inAttesa), in_(in) {
    setAcceptDrops(true);
    setMinimumHeight(120);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    const QString colour = acceso() ? QStringLiteral("#2563EB") : QStringLiteral("#9CA3AF");
    if (inAttesa_) {
      column->addWidget(
          testoAi(tr_(QStringLiteral("design.componi_tap_canvas_image")), 11, false, colour, this), 0,
          Qt::AlignCenter);
      return;
    }
    auto* row = new QHBoxLayout;
    const auto link = [&](const QString& text, const QString& key, std::function<void(int)> action) {
      auto* button = new QPushButton(text, this);
      button->setObjectName(key + QString::number(index_));
      button->setFlat(true);
      button->setCursor(Qt::PointingHandCursor);
      button->setStyleSheet(
          QStringLiteral("QPushButton { color: %1; border: none; text-decoration: underline; }").arg(colour));
      connect(button, &QPushButton::clicked, this, [action, i = index_] {
        if (action) action(i);
      });
      return button;
    };
    row->addWidget(testoAi(QStringLiteral("+"), 12, true, colour, this));
    row->addWidget(link(tr_(QStringLiteral("design.componi_from_canvas")),
                        QStringLiteral("componi-dal-foglio-"), in_.onDalFoglio));
    row->addWidget(testoAi(QStringLiteral("·"), 12, false, colour, this));
    row->addWidget(link(tr_(QStringLiteral("design.componi_gallery")), QStringLiteral("componi-galleria-"),
                        in_.onGalleria));
    column->addStretch();
    column->addLayout(row);
    column->addStretch();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor blue = QColor::fromRgba(kAccentoAi);
    QColor faint = blue;
    faint.setAlphaF(0.06);
    const Tratteggio frame = acceso() ? Tratteggio(blue, faint) : Tratteggio(QColor(0x9C, 0xA3, 0xAF));
    frame.paint(painter, size());
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!accettabile(event->mimeData())) return;
    hover_ = true;
    update();
    event->acceptProposedAction();
  }
  void dragLeaveEvent(QDragLeaveEvent*) override {
    hover_ = false;
    update();
  }
  void dropEvent(QDropEvent* event) override {
    hover_ = false;
    update();
    const QMimeData* mime = event->mimeData();
    if (const auto tile = tesseraTrascinata(mime->data(QString::fromLatin1(kMimeTesseraAi)))) {
      event->acceptProposedAction();
      if (in_.onRisultatoAi) in_.onRisultatoAi(index_, *tile);
      return;
    }
    const QByteArray bytes = byteTrascinati(mime);
    if (bytes.isEmpty()) return;
    event->acceptProposedAction();
    if (in_.onBytes) in_.onBytes(index_, bytes);
  }

 private:
  bool acceso() const { return hover_ || inAttesa_; }
  static bool accettabile(const QMimeData* mime) {
    if (!mime) return false;
    if (mime->hasFormat(QString::fromLatin1(kMimeTesseraAi)))
      return tesseraTrascinata(mime->data(QString::fromLatin1(kMimeTesseraAi))).has_value();
    return !byteTrascinati(mime).isEmpty();
  }

  int index_;
  bool inAttesa_;
  bool hover_ = false;
  CaselleComponiInputs in_;
};

QWidget* casellaPiena(int i, const ComponiSlot& slot, const CaselleComponiInputs& in, QWidget* parent) {
  auto* cell = new QWidget(parent);
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* picture = new QLabel(cell);
  picture->setFixedSize(114, 60);
  picture->setAlignment(Qt::AlignCenter);
  const QImage image = QImage::fromData(slot.bytes);
  if (image.isNull()) {
    picture->setText(QStringLiteral("\u26A0"));
    picture->setStyleSheet(QStringLiteral("background: #E5E7EB; border-radius: 8px;"));
  } else {
    picture->setPixmap(QPixmap::fromImage(
        image.scaled(picture->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
            .copy(QRect(QPoint(0, 0), picture->size()))));
  }
  auto* remove = new QPushButton(QStringLiteral("\u2715"), picture);
  remove->setObjectName(QStringLiteral("componi-togli-") + QString::number(i));
  remove->setToolTip(tr_(QStringLiteral("design.componi_remove")));
  remove->setFixedSize(20, 20);
  remove->move(picture->width() - 22, 2);
  remove->setStyleSheet(QStringLiteral("QPushButton { border-radius: 10px; background: white; }"));
  QObject::connect(remove, &QPushButton::clicked, cell, [on = in.onTogli, i] {
    if (on) on(i);
  });
  column->addWidget(picture);
  auto* name = new CampoNome(
      slot.name,
      [on = in.onNome, i](const QString& text) {
        if (on) on(i, text);
      },
      cell);
  name->setObjectName(QStringLiteral("componi-nome-") + QString::number(i));
  column->addWidget(name);
  auto* role = new QPushButton(tr_(aiComposeRoleLabelKey(slot.role)), cell);
  role->setObjectName(QStringLiteral("componi-ruolo-") + QString::number(i));
  role->setToolTip(tr_(QStringLiteral("design.componi_ruolo")));
  role->setStyleSheet(
      QStringLiteral("QPushButton { background: #2563EB; color: white; font-weight: 700; "
                     "border-radius: 10px; padding: 2px 8px; }"));
  QObject::connect(role, &QPushButton::clicked, role, [role, on = in.onRuolo, i, current = slot.role] {
    QMenu menu(role);
    for (const AiComposeRole r : {AiComposeRole::soggetto, AiComposeRole::stile, AiComposeRole::geometria,
                                  AiComposeRole::dettaglio}) {
      QAction* action = menu.addAction(tr_(aiComposeRoleLabelKey(r)));
      if (r == current) {
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
      }
      QObject::connect(action, &QAction::triggered, role, [on, i, r] {
        if (on) on(i, r);
      });
    }
    menu.exec(role->mapToGlobal(QPoint(0, role->height())));
  });
  column->addWidget(role, 0, Qt::AlignLeft);
  return cell;
}

}  // namespace

std::optional<AiJobBridgeItem> tesseraTrascinata(const QByteArray& data) {
  const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
  if (lines.size() < 3 || lines[2].isEmpty()) return std::nullopt;
  AiJobBridgeItem item;
  item.jobId = lines[0];
  item.label = lines[1];
  item.imageUrl = lines[2];
  return item;
}

CaselleComponi::CaselleComponi(QWidget* parent) : QWidget(parent) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(8);
}

QWidget* CaselleComponi::casella(int i, const std::optional<ComponiSlot>& slot, bool inAttesa) {
  QWidget* content =
      slot ? casellaPiena(i, *slot, inputs_, this) : new CasellaVuota(i, inAttesa, inputs_, this);
  content->setObjectName(QStringLiteral("componi-casella-") + QString::number(i));
  return content;
}

void CaselleComponi::mostra(const std::array<std::optional<ComponiSlot>, ComponiState::kSlots>& caselle,
                            const CaselleComponiInputs& inputs) {
  inputs_ = inputs;
  for (int i = 0; i < ComponiState::kSlots; ++i) {
    const std::optional<ComponiSlot>& slot = caselle[i];
    const Vista vista{slot.has_value(), slot ? slot->bytes : QByteArray(),
                      slot ? slot->role : AiComposeRole::soggetto, inputs.slotInAttesa == i};
    if (shown_[i] == vista && cells_[i]) continue;
    if (cells_[i]) cells_[i]->deleteLater();
    cells_[i] = casella(i, slot, vista.inAttesa);
    grid_->addWidget(cells_[i], i / 2, i % 2);
    shown_[i] = vista;
  }
}

}  // namespace orv::ui

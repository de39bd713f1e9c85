#include "zr_design/src/features/auth/elementi_accesso.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>

#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace zr {

namespace {

const QColor kErrorRed(0xEF, 0x44, 0x44);

}  // namespace

_TastoAccesso::_TastoAccesso(QWidget* icon, const QString& label, QWidget* parent) : QPushButton(parent) {
  using orv::ui::OrvColors;
  setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:14px;}")
                    .arg(OrvColors::orvSurface(parent).name(), OrvColors::orvBorder(parent).name()));
  setMinimumHeight(48);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 0, 12, 0);
  row->addStretch(1);
  auto* box = new QWidget(this);
  box->setFixedSize(24, 24);
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  boxLayout->addWidget(icon, 0, Qt::AlignCenter);
  row->addWidget(box);
  row->addSpacing(10);
  auto* text = new QLabel(this);
  text->setText(text->fontMetrics().elidedText(label, Qt::ElideRight, 360));
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(text);
  row->addStretch(1);
  connect(this, &QPushButton::clicked, this, [this] {
    if (onPressed_) onPressed_();
  });
}

void _TastoAccesso::setOnPressed(std::function<void()> onPressed) {
  onPressed_ = std::move(onPressed);
  setEnabled(static_cast<bool>(onPressed_));
}

_RiquadroErrore::_RiquadroErrore(const QString& message, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("accesso-errore"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  label_ = new QLabel(message, this);
  label_->setWordWrap(true);
  label_->setStyleSheet(QStringLiteral("color:%1;font-size:13px;").arg(kErrorRed.name()));
  layout->addWidget(label_);
}

void _RiquadroErrore::setMessage(const QString& message) {
  label_->setText(message);
}

QString _RiquadroErrore::message() const {
  return label_->text();
}

void _RiquadroErrore::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = kErrorRed;
  fill.setAlphaF(0.10);
  QColor outline = kErrorRed;
  outline.setAlphaF(0.30);
  painter.setPen(QPen(outline, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

TastoPieno::TastoPieno(const QString& label, QColor fill, QColor text, QWidget* parent)
    : QPushButton(label, parent), label_(label) {
  setMinimumHeight(48);
  // Switched off, the fill fades towards the page behind it: a darker shade of a near-black
  // fill would look the same as the live button.
  const QString faded =
      QStringLiteral("rgba(%1,%2,%3,90)").arg(fill.red()).arg(fill.green()).arg(fill.blue());
  setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:12px;"
                               "font-weight:600;padding:0 18px;}QPushButton:disabled{background:%3;}")
                    .arg(fill.name(), text.name(), faded));
  spinner_ = new QProgressBar(this);
  spinner_->setObjectName(QStringLiteral("accesso_spinner"));
  spinner_->setRange(0, 0);
  spinner_->setTextVisible(false);
  spinner_->setFixedSize(48, 6);
  spinner_->hide();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(spinner_, 0, Qt::AlignCenter);
}

void TastoPieno::setBusy(bool busy) {
  setText(busy ? QString() : label_);
  spinner_->setVisible(busy);
}

bool TastoPieno::busy() const {
  return spinner_->isVisibleTo(this);
}

QLineEdit* campoLegato(const std::shared_ptr<orv::TextEditController>& controller, const QString& key,
                       const QString& label, QWidget* parent) {
  auto* field = new QLineEdit(controller->text(), parent);
  field->setObjectName(key);
  field->setPlaceholderText(label);
  field->setMinimumHeight(44);
  QObject::connect(field, &QLineEdit::textEdited, field,
                   [weak = std::weak_ptr(controller)](const QString& text) {
                     if (const auto c = weak.lock()) c->setText(text);
                   });
  // Code may change the text too (a form emptying the password).
  const auto id = controller->addListener([field, weak = std::weak_ptr(controller)] {
    const auto c = weak.lock();
    if (c && field->text() != c->text()) field->setText(c->text());
  });
  QObject::connect(field, &QObject::destroyed, [weak = std::weak_ptr(controller), id] {
    if (const auto c = weak.lock()) c->removeListener(id);
  });
  return field;
}

QLineEdit* campoPassword(const std::shared_ptr<orv::TextEditController>& controller, bool obscure,
                         std::function<void()> onToggleObscure, QWidget* parent) {
  QLineEdit* field = campoLegato(controller, QStringLiteral("login_password"), QString(), parent);
  field->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
  QAction* eye = field->addAction(
      parent->style()->standardIcon(obscure ? QStyle::SP_DialogNoButton : QStyle::SP_DialogYesButton),
      QLineEdit::TrailingPosition);
  eye->setObjectName(QStringLiteral("login_password_occhio"));
  QObject::connect(eye, &QAction::triggered, field, [onToggleObscure] {
    if (onToggleObscure) onToggleObscure();
  });
  return field;
}

QLabel* titoloDialogo(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("font-weight:700;font-size:17px;color:%1;")
                           .arg(orv::ui::OrvColors::orvTextPrimary(parent).name()));
  return label;
}

QLabel* testoDialogo(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setStyleSheet(
      QStringLiteral("font-size:14px;color:%1;").arg(orv::ui::OrvColors::orvTextSecondary(parent).name()));
  return label;
}

QHBoxLayout* rigaAzioni(const QString& leave, const QString& leaveKey, const QString& go,
                        const QString& goKey, std::function<void()> onLeave, std::function<void()> onGo,
                        QWidget* parent) {
  auto* row = new QHBoxLayout;
  QPushButton* leaveButton = linkAccesso(leave, leaveKey, false, parent);
  auto* goButton = new TastoPieno(go, orv::ui::OrvColors::orvTextPrimary(parent),
                                  orv::ui::OrvColors::orvBackground(parent), parent);
  goButton->setObjectName(goKey);
  QObject::connect(leaveButton, &QPushButton::clicked, parent, std::move(onLeave));
  QObject::connect(goButton, &QPushButton::clicked, parent, std::move(onGo));
  row->addStretch(1);
  row->addWidget(leaveButton);
  row->addWidget(goButton);
  return row;
}

QPushButton* linkAccesso(const QString& text, const QString& key, bool underline, QWidget* parent) {
  auto* link = new QPushButton(text, parent);
  link->setObjectName(key);
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet(QStringLiteral("QPushButton{border:none;color:%1;%2}")
                          .arg(orv::ui::OrvColors::orvTextSecondary(parent).name(),
                               underline ? QStringLiteral("text-decoration:underline;") : QString()));
  return link;
}

void svuotaPerRicostruire(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace zr

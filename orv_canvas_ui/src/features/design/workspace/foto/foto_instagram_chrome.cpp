#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_chrome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString pillStyle() {
  return QStringLiteral("QLabel { color: white; background: %1; border-radius: 9px; padding: 2px 8px; }")
      .arg(kFotoAccento.name());
}

QToolButton* glyphButton(const QString& glyph, const QString& tip, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(glyph);
  b->setToolTip(tip);
  b->setAutoRaise(true);
  b->setStyleSheet(
      QStringLiteral("QToolButton { color: white; font-size: 18px; } QToolButton:disabled { color: #555; }"));
  return b;
}

}  // namespace

void sfondoTrasparente(QScrollArea* area) {
  area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  area->viewport()->setAutoFillBackground(false);
  if (QWidget* content = area->widget()) {
    content->setAutoFillBackground(false);
    content->setAttribute(Qt::WA_TranslucentBackground);
  }
}

QString testoFoto(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

QString testoFoto(const char* key, int n) {
  return S::current()->t(QString::fromLatin1(key), {{QStringLiteral("n"), QString::number(n)}});
}

FotoTopBar::FotoTopBar(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  setObjectName(QStringLiteral("fotoTopBar"));
  setStyleSheet(QStringLiteral("QWidget#fotoTopBar { background: #111111; }"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  back_ = glyphButton(QStringLiteral("\u2190"), testoFoto("common.back"), this);
  auto* glyph = new QLabel(QStringLiteral("\U0001F4F7"), this);
  glyph->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(kFotoAccento.name()));
  title_ = new QLabel(this);
  title_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 16px;"));
  share_ = new QLabel(this);
  final_ = new QLabel(this);
  share_->setStyleSheet(pillStyle());
  final_->setStyleSheet(pillStyle());
  camera_ = glyphButton(QStringLiteral("\u25C9"), testoFoto("workspace.foto_camera"), this);
  import_ = glyphButton(QStringLiteral("\u2295"), testoFoto("workspace.foto_import"), this);
  row->addWidget(back_);
  row->addWidget(glyph);
  row->addWidget(title_, 1);
  row->addWidget(share_);
  row->addWidget(final_);
  row->addWidget(camera_);
  row->addWidget(import_);
  connect(back_, &QToolButton::clicked, this, [this] { chiama(dati_.onClose); });
  connect(camera_, &QToolButton::clicked, this, [this] { chiama(dati_.onOpenCamera); });
  connect(import_, &QToolButton::clicked, this, [this] { chiama(dati_.onImport); });
}

void FotoTopBar::mostra(FotoTopBarDati dati) {
  dati_ = std::move(dati);
  back_->setVisible(dati_.showBack);
  title_->setText(dati_.title);
  share_->setVisible(dati_.shareCount > 0);
  share_->setText(testoFoto("workspace.foto_share_count", dati_.shareCount));
  final_->setVisible(dati_.finalCount > 0);
  final_->setText(testoFoto("workspace.foto_final_count", dati_.finalCount));
  camera_->setEnabled(!dati_.busy && bool(dati_.onOpenCamera));
  import_->setEnabled(!dati_.busy && bool(dati_.onImport));
}

FotoEmptyState::FotoEmptyState(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("background: black;"));
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  auto* glyph = new QLabel(QStringLiteral("\U0001F5BC"), this);
  glyph->setAlignment(Qt::AlignCenter);
  glyph->setStyleSheet(QStringLiteral("color: #777; font-size: 56px;"));
  text_ = new QLabel(testoFoto("workspace.foto_empty"), this);
  text_->setAlignment(Qt::AlignCenter);
  text_->setStyleSheet(QStringLiteral("color: #bbb;"));
  camera_ = new QPushButton(QStringLiteral("\u25C9  ") + testoFoto("workspace.foto_camera"), this);
  camera_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 18px; }"
                     "QPushButton:disabled { background: #444; color: #888; }")
          .arg(kFotoAccento.name()));
  import_ = new QPushButton(QStringLiteral("\u2295  ") + testoFoto("workspace.foto_import"), this);
  import_->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 8px; padding: 8px 18px; }"
                     "QPushButton:disabled { color: #666; border-color: #444; }")
          .arg(kFotoAccento.name()));
  column->addWidget(glyph);
  column->addWidget(text_);
  column->addSpacing(12);
  column->addWidget(camera_, 0, Qt::AlignHCenter);
  column->addWidget(import_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  connect(camera_, &QPushButton::clicked, this, [this] { chiama(onCamera_); });
  connect(import_, &QPushButton::clicked, this, [this] { chiama(onImport_); });
}

void FotoEmptyState::mostra(bool busy, std::function<void()> onOpenCamera, std::function<void()> onImport) {
  onCamera_ = std::move(onOpenCamera);
  onImport_ = std::move(onImport);
  camera_->setEnabled(!busy && bool(onCamera_));
  import_->setEnabled(!busy && bool(onImport_));
}

}  // namespace orv::ui

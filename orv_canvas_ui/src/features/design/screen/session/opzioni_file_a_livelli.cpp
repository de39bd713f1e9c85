#include "orv_canvas_ui/src/features/design/screen/session/opzioni_file_a_livelli.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

OpzioniFileALivelli::OpzioniFileALivelli(bool includeClientPhoto,
                                         std::function<void(bool)> onIncludeClientPhoto,
                                         std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("opzioni_file_a_livelli"));
  const std::shared_ptr<const S> strings = S::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("file_livelli_riquadro"));
  box->setStyleSheet(
      QStringLiteral("#file_livelli_riquadro { background: rgba(59, 130, 246, 0.08); "
                     "border-radius: 8px; }"));
  auto* inside = new QVBoxLayout(box);
  auto* explain = new QLabel(strings->t(QStringLiteral("design.file_livelli_spiega")));
  explain->setWordWrap(true);
  inside->addWidget(explain);
  auto* pixels = new QLabel(strings->t(QStringLiteral("design.file_livelli_pixel")));
  pixels->setWordWrap(true);
  QFont small = pixels->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  pixels->setFont(small);
  pixels->setStyleSheet(QStringLiteral("color: #6B7280;"));
  inside->addWidget(pixels);
  column->addWidget(box);
  auto* photo = new QCheckBox(strings->t(QStringLiteral("design.file_livelli_foto_cliente")));
  photo->setObjectName(QStringLiteral("file_livelli_foto_cliente"));
  photo->setChecked(includeClientPhoto);
  connect(photo, &QCheckBox::toggled, this,
          [onIncludeClientPhoto = std::move(onIncludeClientPhoto)](bool on) {
            if (onIncludeClientPhoto) onIncludeClientPhoto(on);
          });
  column->addWidget(photo);
  auto* open =
      new QPushButton(QStringLiteral("\U0001F4C2 ") + strings->t(QStringLiteral("design.file_livelli_apri")));
  open->setObjectName(QStringLiteral("file_livelli_apri"));
  open->setFlat(true);
  connect(open, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] {
    if (onOpen) onOpen();
  });
  auto* row = new QHBoxLayout;
  row->addWidget(open);
  row->addStretch();
  column->addLayout(row);
}

}  // namespace orv::ui

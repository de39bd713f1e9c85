#include "zr_design/src/features/settings/pagina_licenze.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "platform/src/licence_registry.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/features/pagina_su_finestra.h"

namespace zr {
namespace {

// Every text of a package, one after the other, paragraphs as they were registered.
QString testoDi(const std::vector<orv::LicenceEntry>& entries, const QString& package) {
  QStringList texts;
  for (const orv::LicenceEntry& entry : entries)
    if (entry.packages.contains(package)) texts << entry.paragraphs.join(QLatin1Char('\n'));
  return texts.join(QStringLiteral("\n\n"));
}

}  // namespace

QWidget* apriPaginaLicenze(QWidget* context, orv::ProviderContainer& container) {
  QWidget* window = context ? context->window() : nullptr;
  if (!window) return nullptr;
  auto* page = new PaginaSuFinestra(window, QStringLiteral("pagina_licenze"), PaginaSuFinestra::Esc::chiude);
  AppLocalizationsScope::install(page, AppLocalizationsScope::of(window));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(20, 16, 20, 16);

  auto* header = new QHBoxLayout;
  header->addWidget(
      orv::ui::settings_kit::makeLabel(CanvasI18n::instance().t(QStringLiteral("settings.licenses")), 18,
                                       QFont::DemiBold, orv::ui::settings_kit::text(), page));
  header->addStretch(1);
  auto* close = new QPushButton(CanvasI18n::instance().t(QStringLiteral("settings.licenses_close")), page);
  close->setObjectName(QStringLiteral("licenze_chiudi"));
  QObject::connect(close, &QPushButton::clicked, page, &QWidget::deleteLater);
  header->addWidget(close);
  layout->addLayout(header);

  const std::vector<orv::LicenceEntry> entries = orv::LicenceRegistry::collect();
  const QStringList packages = orv::LicenceRegistry::packages(entries);
  if (packages.isEmpty()) {
    layout->addWidget(
        orv::ui::settings_kit::makeLabel(CanvasI18n::instance().t(QStringLiteral("settings.licenses_none")),
                                         13, QFont::Normal, orv::ui::settings_kit::text(0.55), page));
    layout->addStretch(1);
  } else {
    auto* body = new QHBoxLayout;
    auto* list = new QListWidget(page);
    list->setObjectName(QStringLiteral("licenze_elenco"));
    list->addItems(packages);
    list->setMaximumWidth(260);
    auto* text = new QPlainTextEdit(page);
    text->setObjectName(QStringLiteral("licenze_testo"));
    text->setReadOnly(true);
    QObject::connect(list, &QListWidget::currentTextChanged, text, [text, entries](const QString& package) {
      text->setPlainText(testoDi(entries, package));
    });
    body->addWidget(list);
    body->addWidget(text, 1);
    layout->addLayout(body, 1);
    list->setCurrentRow(0);
  }
  QPointer<QWidget> guard(page);
  const orv::ui::CanvasBackController::Step remove =
      container.read(orv::ui::canvasBackControllerProvider)->registerOverlay([guard] {
        if (guard) guard->deleteLater();
      });
  QObject::connect(page, &QObject::destroyed, [remove] { remove(); });
  page->show();
  page->raise();
  page->setFocus();
  return page;
}

}  // namespace zr

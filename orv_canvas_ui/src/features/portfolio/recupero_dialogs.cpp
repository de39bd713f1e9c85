#include "orv_canvas_ui/src/features/portfolio/recupero_dialogs.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/canvas_i18n.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {
namespace {

QString testoRecupero(const char* key) {
  return CanvasI18n::instance().t(QString::fromLatin1(key));
}

// A card: the icon and the title on one row, then the content, then the buttons on the right.
class RecuperoCard final : public QWidget {
 public:
  RecuperoCard(const char* name, const QString& glyph, const QString& title) {
    setObjectName(QString::fromLatin1(name));
    setAutoFillBackground(true);
    setMaximumWidth(480);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 20, 24, 16);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(glyphIcon(glyph, 24).pixmap(24, 24));
    head->addWidget(icon);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("recupero_titolo"));
    heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    head->addWidget(heading, 1);
    column_->addLayout(head);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
  }
  QLabel* text(const QString& text, const char* name, bool small = false, int gapBefore = 0) {
    if (gapBefore > 0) column_->addSpacing(gapBefore);
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft);
    if (small) label->setStyleSheet(QStringLiteral("font-size: 12px;"));
    column_->addWidget(label);
    return label;
  }
  QPushButton* button(const QString& label, const char* name, bool filled) {
    auto* button = new QPushButton(label, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(!filled);
    if (filled) button->setStyleSheet(QStringLiteral("font-weight: 600;"));
    buttons_->addWidget(button);
    return button;
  }
  void finish() { column_->addLayout(buttons_); }

 private:
  QVBoxLayout* column_;
  QHBoxLayout* buttons_;
};

}  // namespace

QCoro::Task<bool> chiediRecuperoLibreria(QWidget* context, CanvasRecuperoProposta proposal) {
  CanvasDialogOptions options;
  options.barrierDismissible = false;
  auto build = [proposal](CanvasDialogClose<bool> close) -> QWidget* {
    auto* card =
        new RecuperoCard("migration_question", QStringLiteral("⇄"), testoRecupero("migration.title"));
    card->text(testoRecupero(proposal.legacy ? "migration.body_legacy" : "migration.body"), "migration_body");
    card->text(testoRecupero("migration.source") + QLatin1Char(' ') + proposal.etichettaSorgente(),
               "migration_source", true, 12);
    card->text(testoRecupero("migration.safety"), "migration_safety", true, 12);
    card->text(testoRecupero("migration.one_way"), "migration_one_way", true, 8);
    QObject::connect(card->button(testoRecupero("migration.later"), "migration_later", false),
                     &QPushButton::clicked, [close] { close(false); });
    QObject::connect(card->button(testoRecupero("migration.confirm"), "migration_confirm", true),
                     &QPushButton::clicked, [close] { close(true); });
    card->finish();
    return card;
  };
  QFuture<std::optional<bool>> answer = showCanvasDialog<bool>(context, build, options);
  const std::optional<bool> chosen = co_await answer;
  co_return chosen.value_or(false);
}

QCoro::Task<void> mostraEsitoRecupero(QWidget* context, CanvasRecuperoEsito outcome) {
  auto build = [outcome](CanvasDialogClose<bool> close) -> QWidget* {
    RecuperoCard* card = nullptr;
    if (outcome.motivo == QLatin1String("gia_reclamata_altrove")) {
      card = new RecuperoCard("migration_elsewhere", QStringLiteral("⌕"),
                              testoRecupero("migration.elsewhere_title"));
      QString body = testoRecupero("migration.elsewhere_body");
      body.replace(QStringLiteral("{principal}"), outcome.principalAltrove().value_or(QString()));
      card->text(body, "migration_elsewhere_body");
    } else {
      card = new RecuperoCard("migration_done", QStringLiteral("✓"), testoRecupero("migration.done_title"));
      card->text(testoRecupero("migration.done_body") + QLatin1Char(' ') +
                     QString::number(outcome.migrazione.cartelle),
                 "migration_done_body");
      if (outcome.migrazione.collisioni > 0) {
        card->text(testoRecupero("migration.renamed") + QLatin1Char(' ') +
                       QString::number(outcome.migrazione.collisioni),
                   "migration_renamed", true, 12);
      }
    }
    QObject::connect(card->button(testoRecupero("migration.ok"), "migration_ok", true), &QPushButton::clicked,
                     [close] { close(true); });
    card->finish();
    return card;
  };
  QFuture<std::optional<bool>> closed = showCanvasDialog<bool>(context, build);
  co_await closed;
}

QCoro::Task<void> mostraErroreRecupero(QWidget* context, QString messageKey, std::function<void()> retry) {
  const bool withRetry = static_cast<bool>(retry);
  auto build = [messageKey, withRetry](CanvasDialogClose<bool> close) -> QWidget* {
    auto* card =
        new RecuperoCard("migration_failed", QStringLiteral("⚠"), testoRecupero("migration.failed_title"));
    card->text(CanvasI18n::instance().t(messageKey), "migration_failed_body");
    QObject::connect(card->button(testoRecupero("migration.ok"), "migration_ok", false),
                     &QPushButton::clicked, [close] { close(false); });
    if (withRetry) {
      QObject::connect(card->button(testoRecupero("tenancy.retry"), "migration_retry", true),
                       &QPushButton::clicked, [close] { close(true); });
    }
    card->finish();
    return card;
  };
  QFuture<std::optional<bool>> closed = showCanvasDialog<bool>(context, build);
  const std::optional<bool> again = co_await closed;
  if (again.value_or(false) && retry) retry();
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/widgets/segnala_risultato_ai.h"

#include <qcoro/qcorofuture.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>
#include <array>
#include <string>
#include <utility>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr std::array<const char*, 5> kMotivi{"offensivo", "sessuale", "violenza", "odio", "altro"};

QString reportText(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

}  // namespace

QString jobDelServer(const QString& id) {
  const qsizetype hash = id.indexOf(QLatin1Char('#'));
  return hash < 0 ? id : id.left(hash);
}

QCoro::Task<bool> inviaSegnalazioneAi(std::shared_ptr<CanvasApi> api, QString jobId, QString motivo,
                                      QString nota, QString tipo) {
  if (!api) co_return false;
  Json body = Json::object();
  body["job_id"] = jobId.toStdString();
  body["motivo"] = motivo.toStdString();
  body["nota"] = nota.toStdString();
  body["tipo"] = tipo.toStdString();
  try {
    auto request = api->post(QStringLiteral("/ai/segnalazioni"), std::move(body));
    const Json reply = co_await std::move(request);
    const auto ok = reply.is_object() ? reply.find("ok") : reply.end();
    co_return reply.is_object() && ok != reply.end() && ok->is_boolean() && ok->get<bool>();
  } catch (...) {
    co_return false;
  }
}

FinestraSegnala::FinestraSegnala(std::function<void(std::optional<SegnalazioneAi>)> close, QWidget* parent)
    : QWidget(parent), close_(std::move(close)) {
  setObjectName(QStringLiteral("segnala_ai"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#segnala_ai { background: white; border-radius: 12px; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 14);
  auto* title = new QLabel(reportText("design.segnala_ai_titolo"), this);
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  title->setFont(bold);
  column->addWidget(title);
  auto* why = new QLabel(reportText("design.segnala_ai_spiegazione"), this);
  why->setWordWrap(true);
  column->addWidget(why);
  column->addSpacing(8);
  auto* group = new QButtonGroup(this);
  for (const char* code : kMotivi) {
    auto* row = new QRadioButton(reportText((std::string("design.segnala_ai_motivo_") + code).c_str()), this);
    row->setObjectName(QStringLiteral("segnala_ai_motivo_") + QString::fromLatin1(code));
    group->addButton(row);
    connect(row, &QRadioButton::toggled, this, [this, code](bool on) {
      if (!on) return;
      motivo_ = QString::fromLatin1(code);
      invia_->setEnabled(true);
    });
    column->addWidget(row);
  }
  column->addWidget(new QLabel(reportText("design.segnala_ai_nota"), this));
  nota_ = new QPlainTextEdit(this);
  nota_->setObjectName(QStringLiteral("segnala_ai_nota"));
  nota_->setFixedHeight(QFontMetrics(nota_->font()).lineSpacing() * 3 + 14);
  connect(nota_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = nota_->toPlainText();
    if (text.size() <= kNotaMassima) return;
    // Typed or pasted past the limit: the first 1000 characters stay, the caret at the end.
    QSignalBlocker quiet(nota_);
    nota_->setPlainText(text.left(kNotaMassima));
    nota_->moveCursor(QTextCursor::End);
  });
  column->addWidget(nota_);
  auto* actions = new QHBoxLayout();
  actions->addStretch();
  auto* cancel = new QPushButton(reportText("common.cancel"), this);
  cancel->setObjectName(QStringLiteral("segnala_ai_annulla"));
  cancel->setFlat(true);
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (close_) close_(std::nullopt);
  });
  actions->addWidget(cancel);
  invia_ = new QPushButton(reportText("design.segnala_ai_invia"), this);
  invia_->setObjectName(QStringLiteral("segnala_ai_invia"));
  invia_->setEnabled(false);
  connect(invia_, &QPushButton::clicked, this, [this] {
    if (motivo_ && close_) close_(SegnalazioneAi{*motivo_, nota_->toPlainText().trimmed()});
  });
  actions->addWidget(invia_);
  column->addLayout(actions);
  resize(420, sizeHint().height());
}

QCoro::Task<> mostraSegnalaRisultatoAi(QWidget* context, std::shared_ptr<CanvasApi> api, QString jobId,
                                       QString tipo) {
  const QPointer<QWidget> alive(context);
  QFuture<std::optional<SegnalazioneAi>> shown = showCanvasDialog<SegnalazioneAi>(
      context,
      [](CanvasDialogClose<SegnalazioneAi> close) -> QWidget* { return new FinestraSegnala(close); });
  const std::optional<SegnalazioneAi> chosen = co_await std::move(shown);
  if (!chosen || !alive) co_return;
  auto sending = inviaSegnalazioneAi(std::move(api), jobId, chosen->motivo, chosen->nota, tipo);
  const bool sent = co_await std::move(sending);
  if (!alive) co_return;
  mostraAvviso(alive, reportText(sent ? "design.segnala_ai_inviata" : "design.segnala_ai_errore"),
               AvvisoOpzioni::diErrore(!sent));
}

}  // namespace orv::ui

// The photos the text tool's AI starts from: the style reference of AI lettering, and the
// photo of lettering an AI font is made from, with the font's name asked in a dialog.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

QString testoFontAi(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// Title, the name field prefilled with "My Font", cancel and start.
QWidget* dialogoNomeFont(CanvasDialogClose<QString> close) {
  auto* card = new QWidget;
  card->setObjectName(QStringLiteral("font-ai-dialogo"));
  card->setMinimumWidth(320);
  card->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 18, 20, 14);
  auto* title = new QLabel(testoFontAi("design.canvas_ai_font"), card);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  column->addWidget(title);
  column->addWidget(new QLabel(testoFontAi("design.text_gen_font_name"), card));
  auto* field = new QLineEdit(QStringLiteral("My Font"), card);
  field->setObjectName(QStringLiteral("font-ai-nome"));
  column->addWidget(field);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* cancel = new QPushButton(testoFontAi("common.cancel"), card);
  cancel->setObjectName(QStringLiteral("font-ai-annulla"));
  auto* start = new QPushButton(testoFontAi("design.text_gen_font_start"), card);
  start->setObjectName(QStringLiteral("font-ai-avvia"));
  start->setDefault(true);
  actions->addWidget(cancel);
  actions->addWidget(start);
  column->addLayout(actions);
  QObject::connect(cancel, &QPushButton::clicked, card, [close] { close(std::nullopt); });
  const auto answer = [close, field] { close(field->text().trimmed()); };
  QObject::connect(start, &QPushButton::clicked, card, answer);
  QObject::connect(field, &QLineEdit::returnPressed, card, answer);
  field->setFocus();
  field->selectAll();
  return card;
}

// One photo from the gallery; none when none was picked or the editor went meanwhile.
QCoro::Task<std::optional<PickedFile>> fotoDellEditor(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) co_return std::nullopt;
  const AliveToken alive = s._aliveToken();
  std::optional<PickedFile> foto = co_await scegliFoto(*container);
  if (!alive.isAlive()) co_return std::nullopt;
  co_return foto;
}

}  // namespace

QCoro::Task<void> DesignScreenUtils::_pickTextAiReference() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::optional<PickedFile> foto = co_await fotoDellEditor(s);
  if (!foto || !alive.isAlive()) co_return;
  const QByteArray bytes = byteDellaFoto(*foto);
  if (bytes.isEmpty()) co_return;
  TextAiJobsRecord::of(s)->_textAiReferenceBytes = bytes;
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

QCoro::Task<void> DesignScreenUtils::_importAiFontFromGallery() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const std::optional<PickedFile> foto = co_await fotoDellEditor(s);
  if (!foto || !alive.isAlive()) co_return;
  const std::optional<QString> nome = co_await showCanvasDialog<QString>(s._screenWidget, dialogoNomeFont);
  if (!alive.isAlive() || !nome || nome->isEmpty()) co_return;
  try {
    // The group object may be gone by now: the state is held.
    co_await DesignScreenUtils(s)._submitAndPollFontJob(*nome, byteDellaFoto(*foto));
  } catch (const std::exception& error) {
    Logger::instance().print(u"ZR Design: ",
                             QStringLiteral("AI font failed: %1").arg(QString::fromUtf8(error.what())));
    if (alive.isAlive()) DesignScreenLayout(s)._snackApiError(error);
  }
}

}  // namespace orv::ui

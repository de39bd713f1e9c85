#include <QDateTime>
#include <stdexcept>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr char kLessonRoute[] = "/dev/technique-lesson";

double oneDecimal(double x) {
  return QString::number(x, 'f', 1).toDouble();
}

QCoro::Task<void> postLesson(ProviderContainer* container, Json lesson) {
  const std::shared_ptr<CanvasApi> api = container ? container->read(canvasApiProvider) : nullptr;
  if (!api) throw std::runtime_error("no back end");
  co_await api->ensureCanvasApiAuth();
  CanvasApiRawOptions options;
  options.jsonBody = std::move(lesson);
  const QByteArray method = "POST";
  const QString route = QString::fromLatin1(kLessonRoute);
  QCoro::Task<CanvasApiRawResponse> send = api->sendRaw(method, route, options);
  const CanvasApiRawResponse reply = co_await std::move(send);
  if (reply.statusCode == 0) throw std::runtime_error("connection error");
  const Json& body = *reply.json;
  if (body.is_object() && body.value("ok", Json()) == true) co_return;
  const Json error = body.is_object() ? body.value("error", Json()) : Json();
  throw std::runtime_error("technique lesson rejected: " +
                           (error.is_string() ? error.get<std::string>() : error.dump()));
}

}  // namespace

std::shared_ptr<TechniqueLessonOutbox> DesignScreenTechniqueHud::_techniqueOutbox() const {
  auto outbox = TechniqueLessonOutbox::forFolder(s_._documentsFolder() / "zr_technique_lessons");
  ProviderContainer* container = s_._container();
  outbox->setSender([container](Json lesson) { return postLesson(container, std::move(lesson)); });
  return outbox;
}

Json DesignScreenTechniqueHud::_techniqueLessonContext() const {
  const TattooMachineSettings& settings = _techniqueSettings();
  const bool machineInk = CanvasStateAccessors(s_)._useMachineInk();
  Json context = Json::object();
  context["needle"] = presetName(settings.needle).toStdString();
  context["family"] = familyDisplayCode(family(settings.needle)).toStdString();
  context["diameterMm"] = settings.needleDiameterMm;
  context["voltage"] = settings.voltage;
  context["hz"] = oneDecimal(_techniqueHzNow());
  context["simulation"] = machineInk;
  context["blowout"] = machineInk && !settings.suppressBlowout;
  context["liveEngine"] = DesignScreenStrokeTuningHud(s_)._activeLiveTuning().toJson();
  return context;
}

void DesignScreenTechniqueHud::_techAggiornaStatoLezioni(const TechniqueLessonOutbox& outbox,
                                                         const std::optional<QString>& error) {
  const int pending = static_cast<int>(outbox.pending().size());
  QString text =
      QStringLiteral("Sull'iPad: %1 da inviare · %2 arrivate al server").arg(pending).arg(outbox.sentCount());
  if (pending > 0 && error) text += QStringLiteral("\nUltimo invio non riuscito: ") + *error;
  if (s_._mounted()) s_._techniqueLessonStatus.setValue(text);
}

QCoro::Task<void> DesignScreenTechniqueHud::_saveTechniqueLesson() {
  // This group may be a temporary of the caller: past a wait only the copy is used.
  DesignScreenTechniqueHud self(s_, notice_);
  DesignScreenState& s = self.s_;
  TechniqueRecorder& recorder = s._techniqueRecorder;
  if (recorder.strokes.empty()) co_return;
  const AliveToken alive = s._aliveToken();
  const int n = static_cast<int>(recorder.strokes.size());
  const TattooTechnique technique = s._technique;
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(s._timers().nowMicros() / 1000);
  Json lesson = buildTechniqueLesson(self._techniqueLessonContext(), s._techniqueNote.text(),
                                     recorder.strokes, technique, now);
  const std::shared_ptr<TechniqueLessonOutbox> outbox = self._techniqueOutbox();
  bool saved = false;
  std::optional<TechniqueLessonSendResult> result;
  std::exception_ptr failure;
  try {
    QCoro::Task<std::filesystem::path> write =
        outbox->save(techniqueLessonFileName(technique, now), std::move(lesson));
    co_await std::move(write);
    saved = true;
    result = co_await outbox->sendPending();
    if (alive) self._techAggiornaStatoLezioni(*outbox, result->lastError);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure)
    logLine(u"", QStringLiteral("technique lesson save/send failed: ") + lessonFailureText(failure));
  if (!alive) co_return;
  const QString what = QString::number(n) + QStringLiteral(" tratti · ") + techniqueLabel(technique);
  if (!saved) {
    // The demonstration stays, so the artist can save it again.
    self.notice(QStringLiteral("Salvataggio lezione fallito — vedi log"), true);
    co_return;
  }
  recorder.resetAll();
  s._techniqueRecording = false;
  s._techniqueLastEval.reset();
  s._techniqueNote.setText({});
  self.rebuild();
  if (result && result->sent > 0 && result->failed == 0) {
    self.notice(QStringLiteral("Lezione salvata e inviata: ") + what);
  } else {
    self.notice(QStringLiteral("Lezione salvata: ") + what +
                QStringLiteral(". Non è partita: la invio appena c'è rete"));
  }
}

QCoro::Task<std::optional<TechniqueLessonSendResult>> DesignScreenTechniqueHud::_sendTechniqueLessons(
    bool quiet) {
  DesignScreenTechniqueHud self(s_, notice_);
  DesignScreenState& s = self.s_;
  const AliveToken alive = s._aliveToken();
  const std::shared_ptr<TechniqueLessonOutbox> outbox = self._techniqueOutbox();
  std::optional<TechniqueLessonSendResult> result;
  QString error;
  std::exception_ptr failure;
  try {
    result = co_await outbox->sendPending();
    if (alive) self._techAggiornaStatoLezioni(*outbox, result->lastError);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    error = lessonFailureText(failure);
    logLine(u"", QStringLiteral("technique lessons send failed: ") + error);
  }
  if (!alive) co_return result;
  if (!result) s._techniqueLessonStatus.setValue(QStringLiteral("Invio non riuscito: ") + error);
  if (quiet && !(result && (result->sent > 0 || result->failed > 0))) co_return result;
  if (!result) {
    self.notice(QStringLiteral("Invio lezioni non riuscito: restano sull'iPad, riprovo dopo"), true);
  } else if (result->sent == 0 && result->failed == 0) {
    self.notice(QStringLiteral("Nessuna lezione da inviare"));
  } else if (result->failed > 0) {
    self.notice(QStringLiteral("Inviate %1, %2 restano sull'iPad: riprovo dopo")
                    .arg(result->sent)
                    .arg(result->failed),
                true);
  } else {
    self.notice(QStringLiteral("Lezioni inviate: %1").arg(result->sent));
  }
  co_return result;
}

}  // namespace orv::ui

#pragma once

// Reporting a finished AI result as unsuitable: the dialog that asks for one reason out of
// five and an optional note, the request that sends the report, and the flow that shows
// the dialog over the editor, sends what it returns and tells how it went.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QPlainTextEdit;
class QPushButton;

namespace orv::ui {

class CanvasApi;

struct SegnalazioneAi {
  QString motivo;
  QString nota;
  friend bool operator==(const SegnalazioneAi&, const SegnalazioneAi&) = default;
};

// The back end's job id of a result: the id up to its first "#" (further images of a job
// are "<job>#<n>"), the whole id without one.
QString jobDelServer(const QString& id);

// POST "/ai/segnalazioni"; true only when the reply's "ok" is the boolean true. Never fails.
QCoro::Task<bool> inviaSegnalazioneAi(std::shared_ptr<CanvasApi> api, QString jobId, QString motivo,
                                      QString nota, QString tipo);

// The dialog, named "segnala_ai": send is enabled once a reason is chosen; it closes through
// `close` with the reason and the trimmed note, or with none on cancel.
class FinestraSegnala : public QWidget {
 public:
  static constexpr int kNotaMassima = 1000;

  explicit FinestraSegnala(std::function<void(std::optional<SegnalazioneAi>)> close,
                           QWidget* parent = nullptr);

  std::optional<QString> motivo() const { return motivo_; }

 private:
  std::function<void(std::optional<SegnalazioneAi>)> close_;
  std::optional<QString> motivo_;
  QPlainTextEdit* nota_ = nullptr;
  QPushButton* invia_ = nullptr;
};

// Shows the dialog over the context's window; when it returns a reason and the context is
// still there, sends the report and shows "design.segnala_ai_inviata", or the error
// "design.segnala_ai_errore".
QCoro::Task<> mostraSegnalaRisultatoAi(QWidget* context, std::shared_ptr<CanvasApi> api, QString jobId,
                                       QString tipo);

}  // namespace orv::ui

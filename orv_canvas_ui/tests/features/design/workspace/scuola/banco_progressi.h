#pragma once

// A progress store of the course in a temporary folder that never syncs, for the exercise
// panes' tests.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/ambiente_di_prova.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace orv::ui {

// A progress store in a temporary folder that never syncs.
struct BancoProgressi {
  QTemporaryDir dir;
  AtomicWriteQueue queue;
  ManualTimerService timers{1'700'000'000'000'000};
  std::optional<std::filesystem::path> folder = fsPath(dir.path());
  std::unique_ptr<StatoProgressi> progressi;

  BancoProgressi() {
    auto ambiente = ambienteDiProva([this] { return folder; }, queue);
    progressi = std::make_unique<StatoProgressi>(
        ArchivioTestoFile(QStringLiteral("scuola_progressi.json"), ambiente),
        [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }, timers,
        [](const QString&) -> const ContenutoPagina* { return nullptr; });
  }
  ~BancoProgressi() {
    for (QFuture<void> scrittura : progressi->scritture()) {
      while (!scrittura.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    progressi->dispose();
  }
};

}  // namespace orv::ui

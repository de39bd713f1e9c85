#pragma once

// The portfolio over the workspace: the finished works and the drafts of the storage
// namespace, newest first, each with its thumbnail (a missing one is made by the thumbnail
// backfill and shown when it lands), and "new project". Opening one asks the
// workspace to switch the mounted project in place. The lists follow every change of the
// library's index.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/project/esito_cambio_progetto.h"
#include "orv_canvas_ui/src/features/design/workspace/project/richiesta_apertura_progetto.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_mega_section.h"
#include "platform/src/change_notifier.h"
#include "platform/src/json_fwd.h"
#include "platform/src/timer_service.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace orv::ui {

class LibraryStores;
class PortfolioThumbBackfill;

class PortfolioWorkspace : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "portfolio-workspace";

  struct Comandi {
    std::function<void()> close;
    std::function<void(WorkspaceMegaSection)> goToSection;
    std::function<QCoro::Task<EsitoCambioProgetto>(RichiestaAperturaProgetto)> openProject;
  };

  // Without stores (no storage namespace yet) the list is empty; new projects still open.
  PortfolioWorkspace(std::shared_ptr<LibraryStores> stores, Comandi comandi, QWidget* parent = nullptr);
  ~PortfolioWorkspace() override;

  // Reads the rows and thumbnails again.
  void reload();
  // Opens a draft by id, or a new project with none; ignored while another open runs.
  void apri(RichiestaAperturaProgetto richiesta);
  bool aperturaInCorso() const { return opening_; }
  QListWidget& drafts() const { return *list_; }
  QListWidget& works() const { return *works_; }

  // Live draft rows, most recently changed first.
  static std::vector<Json> newestFirst(std::vector<Json> rows);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QCoro::Task<> apriInPosto(RichiestaAperturaProgetto richiesta);

  std::shared_ptr<LibraryStores> stores_;
  Comandi comandi_;
  QListWidget* list_;
  QListWidget* works_;
  ListenerSubscription revisionWatch_;
  std::unique_ptr<TimerService> timers_;
  std::unique_ptr<PortfolioThumbBackfill> backfill_;
  ListenerSubscription thumbWatch_;
  QPushButton* newProject_;
  bool opening_ = false;
};

}  // namespace orv::ui

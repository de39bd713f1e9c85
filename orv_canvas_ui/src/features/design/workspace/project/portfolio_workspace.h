#pragma once

// The portfolio screen: the drafts by week, the clients, the gallery of finished works by
// month and the references by style, over the workspace while its portfolio section is
// open. A ring shows until the first read of the library; then the page, which follows
// every change of the library's index. Projects open in place through the workspace; the
// gallery show and the reference albums open as pages over the screen.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/design/workspace/project/esito_cambio_progetto.h"
#include "orv_canvas_ui/src/features/design/workspace/project/richiesta_apertura_progetto.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json_fwd.h"

class QLabel;
class QVariantAnimation;

namespace orv {
class FileSaveDialog;
struct PickedFile;
}  // namespace orv

namespace orv::ui {

class CanvasApi;
class LibraryStores;
class _PortfolioPagina;
class _PortfolioWorkspaceState;

class PortfolioWorkspace : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "portfolio-workspace";

  struct Comandi {
    std::function<void()> close;
    std::function<void(WorkspaceMegaSection)> goToSection;
    std::function<QCoro::Task<EsitoCambioProgetto>(RichiestaAperturaProgetto)> openProject;
    std::function<QCoro::Task<std::optional<PickedFile>>()> scegliFoto{};
    // The client proposal's skin photo, from the camera or the gallery, as asked.
    std::function<QCoro::Task<std::optional<PickedFile>>(SorgenteFoto, OpzioniFoto)> scegliFotoDa{};
    // Where the proposal card is saved when the system has no share sheet.
    FileSaveDialog* salvaCome = nullptr;
    std::shared_ptr<CanvasApi> api{};
    // The draft the editor has open now, if any.
    std::function<std::optional<QString>()> bozzaMontata{};
    // Timers of the screen; the process's Qt timers when none.
    TimerService* timers = nullptr;
  };

  // Without stores (no storage namespace yet) the lists are empty; new projects still open.
  PortfolioWorkspace(std::shared_ptr<LibraryStores> stores, Comandi comandi, QWidget* parent = nullptr);
  ~PortfolioWorkspace() override;

  // Reads the rows again.
  void reload();
  // The page is made when the screen is first shown; this makes it now, shown or not.
  void preparaPagina();
  // Opens a draft or work by id, or a new project with none; ignored while another open runs.
  void apri(RichiestaAperturaProgetto richiesta);
  bool aperturaInCorso() const;
  _PortfolioWorkspaceState& state() const { return *state_; }
  // None before the first read and the first showing.
  _PortfolioPagina* pagina() const { return page_; }
  // A page over the screen (the gallery show, an album); it fills the screen until it goes.
  void mostraPagina(QWidget* page);
  // The client proposal page of a finished work, over the screen until its back arrow.
  void apriProposta(const QString& projectId, const QString& title);
  // A draft's time-lapse player over the screen, and its time-lapse settings sheet.
  void apriReplay(const QString& draftId, const QString& title);
  void apriImpostazioniReplay(const QString& draftId);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void build();

  std::unique_ptr<_PortfolioWorkspaceState> state_;
  Comandi comandi_;
  _PortfolioPagina* page_ = nullptr;
  QLabel* spinner_ = nullptr;
  QVariantAnimation* flyIn_ = nullptr;
  double flyInValue_ = 1;
  bool pageAnyway_ = false;
};

}  // namespace orv::ui

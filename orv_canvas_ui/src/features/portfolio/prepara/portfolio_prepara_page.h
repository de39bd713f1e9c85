#pragma once

// The page on which the artist prepares a finished work's client proposal and then turns the
// screen to the client. The studio face edits the terms, picks up to three versions and the
// skin photo and places each version; the client face shows the versions on the skin, signs,
// and approves or asks for changes, and does not leave by the back gesture (a long press on
// its exit key does). Either face sends the proposal as one picture. The page's copy of the
// proposal is the truth: every change is written whole into the work's index row.

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/prepara/proposta.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/timer_service.h"

class QLabel;
class QPushButton;

namespace orv {
class FileSaveDialog;
}

namespace orv::ui {

class FirmaController;
class PortfolioPreviewLoader;
class PortfolioStore;
class PreparaPelle;
class PreparaScheda;
class _TastoPremuto;

class PortfolioPreparaPage final : public QWidget {
  Q_OBJECT

 public:
  struct Servizi {
    PortfolioStore* portfolio = nullptr;
    PortfolioPreviewLoader* loader = nullptr;
    std::function<QCoro::Task<std::optional<PickedFile>>(SorgenteFoto, OpzioniFoto)> scegliFoto{};
    // Where the card is saved when the system has no share sheet.
    FileSaveDialog* salvaCome = nullptr;
    // The page's timers; the process's Qt timers when none.
    TimerService* timers = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  };

  static constexpr std::int64_t kSalvaPosizioneUs = 400'000;
  static constexpr std::int64_t kSuggerimentoUs = 2'000'000;
  static constexpr std::int64_t kPressioneLungaUs = 500'000;

  PortfolioPreparaPage(QString projectId, QString title, Servizi servizi, QWidget* parent = nullptr);
  ~PortfolioPreparaPage() override;

  std::function<void()> onClose;
  // Leaves the page on the studio face; on the client face shows the exit hint instead.
  void back();

  const Proposta& proposta() const { return proposta_; }
  bool caricata() const { return loaded_; }
  bool cliente() const { return cliente_; }
  bool suggerimento() const { return hint_; }
  std::vector<QString> _versioni() const;
  QString _corrente() const;
  QString _titolo() const;
  PreparaPelle* pelle() const { return pelle_; }
  FirmaController& firma() const { return *firma_; }

  void _gira();
  void _esciCliente();
  void _mostraSuggerimentoEsci();
  void _muovi(const PosizionePelle& where);
  QCoro::Task<> _approva();
  QCoro::Task<> _cambi();
  QCoro::Task<> _modifica(CampoProposta campo);
  QCoro::Task<> _aggiungiVersione();
  void _togliVersione(int index);
  QCoro::Task<> _sceltaFoto();
  QCoro::Task<> _manda();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _carica();
  QCoro::Task<> _caricaDisegno(QString id);
  void _caricaFoto();
  void _aggiorna(Proposta next);
  void _salva();
  void _salvaEsito(EsitoProposta esito);
  // Writes the signature (if any) as "firma_<ms>.png"; the path, none without one, or an
  // error notice and nothing when it could not be written.
  std::optional<std::optional<QString>> _scriviFirma(const QDateTime& when);
  void _costruisci();
  void _ricostruisci();
  void _disponi();
  void _avvisa(const QString& key, bool error = false);
  TimerService& timers() const;

  QString projectId_;
  QString title_;
  Servizi servizi_;
  std::unique_ptr<TimerService> ownTimers_;
  Proposta proposta_;
  std::map<QString, QImage> designs_;
  std::map<QString, QString> titles_;
  QImage photo_;
  QString clientName_;
  bool loaded_ = false;
  bool cliente_ = false;
  bool hint_ = false;
  TimerHandle saveTimer_;
  TimerHandle hintTimer_;
  std::shared_ptr<FirmaController> firma_;

  QLabel* spinner_ = nullptr;
  QWidget* topBar_ = nullptr;
  QPushButton* indietro_ = nullptr;
  QPushButton* gira_ = nullptr;
  _TastoPremuto* esci_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLabel* subtitleLabel_ = nullptr;
  QWidget* skinArea_ = nullptr;
  PreparaPelle* pelle_ = nullptr;
  QPushButton* fotoPill_ = nullptr;
  QPushButton* manichinoPill_ = nullptr;
  std::vector<_TastoPremuto*> letters_;
  QPushButton* aggiungi_ = nullptr;
  PreparaScheda* scheda_ = nullptr;
  QLabel* hintLabel_ = nullptr;
  AliveFlag alive_;
};

}  // namespace orv::ui

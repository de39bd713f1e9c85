#pragma once

// The "on the body" tab of the stencil tool: the girths of the limb along the selected
// design (typed, or from the 3D body), the design bent onto the limb's paper development
// ("spread"), and the bent stencil put on the stencil sheet. While it is open the limb
// with its girth rings is drawn over the design on the canvas.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_misure.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_su_misura.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "platform/src/haptics.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace orv::ui {

// The limb drawn across an area: its skin-coloured silhouette, as wide as the girths say,
// a dashed ring at each girth's position and a label with the girth in cm.
class StencilCorpoSulFoglio final : public QWidget {
 public:
  StencilCorpoSulFoglio(ParteDelCorpo parte, std::vector<GiroSulCorpo> giri, double pxPerCm, QSizeF size);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ParteDelCorpo parte_;
  std::vector<GiroSulCorpo> giri_;
  double pxPerCm_;
};

class StencilSulCorpoPannello final : public QWidget {
  Q_OBJECT
 public:
  struct Riga {
    QString altezza;
    // Rows made from the defaults carry a name and no editable height.
    std::optional<QString> nome;
    QString giro;
  };

  StencilSulCorpoPannello(std::shared_ptr<DesignScreenBridge> bridge, Haptics& haptics,
                          std::function<void()> onClose, QWidget* parent = nullptr);
  ~StencilSulCorpoPannello() override;

  const std::vector<Riga>& righe() const { return righe_; }
  bool dalCorpo() const { return dalCorpo_; }
  bool cercando() const { return cercando_; }
  bool occupato() const { return occupato_; }
  const std::optional<StencilPiegato>& risultato() const { return risultato_; }
  const std::optional<QString>& messaggio() const { return messaggio_; }
  ParteDelCorpo parte() const { return parte_; }
  // The measurement of the rows with a girth; none without a source or any girth.
  std::optional<StencilSuMisura> _misura() const;

  QCoro::Task<void> _cerca();
  QCoro::Task<void> _stendi();
  void _mettiNelFoglio();
  void _aggiungiGiro();
  void _togliGiro(std::size_t index);
  void scegliParte(ParteDelCorpo parte);
  // A row's field typed by the artist.
  void scriviGiro(std::size_t index, const QString& text);
  void scriviAltezza(std::size_t index, const QString& text);
  void impostaCucitura(double value);
  void impostaLembo(double value);

 private:
  QCoro::Task<void> _giriDalCorpo();
  void _cambiato();
  void _mettiSulFoglio();
  QString _campi() const;
  void ricostruisci();

  std::shared_ptr<DesignScreenBridge> bridge_;
  Haptics& haptics_;
  std::function<void()> onClose_;
  std::optional<StencilToSizeSource> sorgente_;
  bool cercando_ = true;
  std::vector<Riga> righe_;
  double cucitura_ = 0;
  double lembo_ = 1;
  std::optional<StencilPiegato> risultato_;
  std::optional<QString> messaggio_;
  bool occupato_ = false;
  ParteDelCorpo parte_ = ParteDelCorpo::avambraccio;
  // Goes up with every change: a spread of an older measurement is dropped when it ends.
  int cambi_ = 0;
  bool dalCorpo_ = false;
  QString campiDalCorpo_;
  std::shared_ptr<const DesignScreenBridge::VistaSopraSelezione> builder_;
  QWidget* corpo_ = nullptr;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace orv::ui

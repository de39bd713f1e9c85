#pragma once

// The card beside the skin preview: the proposal's terms, the client's signing area or
// answer, and the button that sends the proposal. The studio face lists every field and
// edits it on a tap; the client face lists only the filled ones and signs. It holds no
// state: every action goes back to the page.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/portfolio/prepara/proposta.h"

class QLabel;
class QVBoxLayout;

namespace orv::ui {

class FirmaController;

struct AzioniScheda {
  std::function<void(CampoProposta)> modifica{};
  std::function<void()> approva{};
  std::function<void()> cambi{};
  std::function<void()> manda{};
  std::function<void()> rifai{};
};

class PreparaScheda final : public QWidget {
  Q_OBJECT

 public:
  PreparaScheda(std::shared_ptr<FirmaController> firma, AzioniScheda azioni, QWidget* parent = nullptr);

  // Shows the proposal with the sizes of `currentId`, on the client's face or the studio's.
  void mostra(const Proposta& proposta, const QString& currentId, bool cliente);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* _riga(const Proposta& proposta, CampoProposta campo, const QString& currentId, bool cliente);
  QWidget* _ok();
  QWidget* _esito(const EsitoProposta& esito, bool cliente);

  std::shared_ptr<FirmaController> firma_;
  AzioniScheda azioni_;
  QVBoxLayout* rows_ = nullptr;
  QVBoxLayout* answer_ = nullptr;
  QWidget* signing_ = nullptr;
  QWidget* shownAnswer_ = nullptr;
};

}  // namespace orv::ui

#pragma once

// The text tool panel of the text settings popup: the settings of the text being edited, or
// of the next text when none is, each control changing them at once through the editor's
// workspace bridge. A publication that leaves the panel's rows as they were updates their
// values in place, so a slider dragged keeps its drag and the scroll stays; another one
// builds the rows anew. The content field keeps its caret while the editor republishes the
// same text, and follows what is typed on the canvas.

#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "orv_design_core/src/text/text_element.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"

class QVBoxLayout;

namespace orv::ui {

struct DesignScreenBridge;

class UnifiedTextToolPanel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr quint32 kAccent = 0xFF6B7280;
  // The object name of the popup that holds the panel, which closes once its editor ended.
  static constexpr const char* kPopupName = "popup_testo";
  // The twelve colours of the colour dialog, in their order.
  static const std::vector<quint32>& coloriDelTesto();

  // `editore`: the editor the panel was opened from; once it has ended the panel no longer
  // rebuilds (the window around it may be going away) and it closes its popup.
  explicit UnifiedTextToolPanel(ProviderContainer& container,
                                std::optional<AliveToken> editore = std::nullopt, QWidget* parent = nullptr);

  void ricostruisci();
  QPlainTextEdit* campoContenuto() const { return campo_; }

  // "1,2 mm" with a known sheet scale, else "12 px".
  static QString testoContorno(double larghezzaPx, std::optional<double> pxPerMm);
  // One decimal with a comma ("1,2").
  static QString testoInterlinea(double interlinea);
  // One decimal with a point ("2.5").
  static QString testoSpaziatura(double spaziatura);
  // "#rrggbb".
  static QString codiceColore(quint32 colore);

  void _syncContentField(const TextElementPtr& testo);

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  void aggiungiIntestazione(QVBoxLayout* rows, const DesignScreenBridge& b);
  void aggiungiModi(QVBoxLayout* rows, const DesignScreenBridge& b, const TextElementPtr& testo);
  void aggiungiAllineamento(QVBoxLayout* rows, const DesignScreenBridge& b, const TextElementPtr& testo);
  void aggiungiMisure(QVBoxLayout* rows, const DesignScreenBridge& b, const TextElementPtr& testo);
  void aggiungiColore(QVBoxLayout* rows, const DesignScreenBridge& b, const TextElementPtr& testo);
  void aggiungiFamiglie(QVBoxLayout* rows, const DesignScreenBridge& b, const TextElementPtr& testo);
  // What decides which rows the panel has; the same rows take new values in place.
  static QString formaDelleRighe(const DesignScreenBridge& b, const TextElementPtr& testo);
  void aggiornaSulPosto(const DesignScreenBridge& b, const TextElementPtr& testo);

  ProviderContainer& container_;
  std::optional<AliveToken> editore_;
  ProviderSubscription epoca_;
  ProviderSubscription digitato_;
  QPlainTextEdit* campo_ = nullptr;
  QWidget* bloccoContenuto_ = nullptr;
  QWidget* testa_ = nullptr;
  QWidget* corpo_ = nullptr;
  QVBoxLayout* colonna_ = nullptr;
  std::optional<QString> idSpecchiato_;
  std::optional<QString> forma_;
  bool scrivendo_ = false;
  bool finito_ = false;
};

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/foto_pro/foto_piu_controlli.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"

namespace orv::ui {

// The one-part section of the more controls: the zone switch, the brush, eraser and clear
// chips, and the radius of new strokes.
class FotoParte : public QWidget {
 public:
  FotoParte(FotoProSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(testoFoto("design.edita_solo_parte"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    interruttore_ = new QCheckBox(testoFoto("design.edita_solo_parte_aiuto"), this);
    interruttore_->setObjectName(QStringLiteral("edita_solo_parte"));
    column->addWidget(interruttore_);
    QObject::connect(interruttore_, &QCheckBox::toggled, this, [this](bool on) { usaZona(session_, on); });
    strumenti_ = new QWidget(this);
    auto* chips = new QHBoxLayout(strumenti_);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    pennello_ = chip("foto_zona_pennello", "design.edita_parte_dipingi", ZonaStrumento::pennello);
    gomma_ = chip("foto_zona_gomma", "design.foto_zona_gomma", ZonaStrumento::gomma);
    svuota_ = new QPushButton(testoFoto("design.foto_zona_svuota"), strumenti_);
    svuota_->setObjectName(QStringLiteral("foto_zona_svuota"));
    QObject::connect(svuota_, &QPushButton::clicked, this, [this] {
      ZonaMaschera empty;
      setZona(session_, empty);
    });
    for (QPushButton* button : {pennello_, gomma_, svuota_}) chips->addWidget(button);
    chips->addStretch(1);
    column->addWidget(strumenti_);
    raggio_ = new FotoSlider(
        {.etichetta = QStringLiteral("design.foto_zona_raggio"), .min = 0.005, .max = 0.2}, this);
    raggio_->setObjectName(QStringLiteral("foto_zona_raggio"));
    column->addWidget(raggio_);
  }

  void aggiorna() {
    const bool busy = session_.busy;
    {
      const QSignalBlocker quiet(interruttore_);
      interruttore_->setChecked(session_.zona.has_value());
    }
    interruttore_->setEnabled(!busy);
    strumenti_->setVisible(session_.zona.has_value());
    raggio_->setVisible(session_.zona.has_value());
    for (auto [button, tool] :
         {std::pair(pennello_, ZonaStrumento::pennello), std::pair(gomma_, ZonaStrumento::gomma)}) {
      const QSignalBlocker quiet(button);
      button->setChecked(session_.strumento == tool);
      button->setEnabled(!busy);
    }
    svuota_->setEnabled(!busy);
    std::function<void(double)> change;
    if (!busy) change = [this](double r) { setRaggio(session_, r); };
    raggio_->aggiorna(
        {.etichetta = QStringLiteral("design.foto_zona_raggio"),
         .valore = session_.raggio,
         .min = 0.005,
         .max = 0.2,
         .alCambio = std::move(change),
         .testoValore = QString::number(std::lround(session_.raggio * 100)) + QStringLiteral("%")});
  }

 private:
  QPushButton* chip(const char* key, const char* label, ZonaStrumento tool) {
    auto* button = new QPushButton(testoFoto(label), strumenti_);
    button->setObjectName(QString::fromLatin1(key));
    button->setCheckable(true);
    QObject::connect(button, &QPushButton::clicked, this, [this, tool] { setStrumento(session_, tool); });
    return button;
  }

  FotoProSession& session_;
  QCheckBox* interruttore_ = nullptr;
  QWidget* strumenti_ = nullptr;
  QPushButton* pennello_ = nullptr;
  QPushButton* gomma_ = nullptr;
  QPushButton* svuota_ = nullptr;
  FotoSlider* raggio_ = nullptr;
};

FotoPiuControlli::FotoPiuControlli(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)) {
  setObjectName(QStringLiteral("edita_piu_aperto"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (props_.sessione->suImmagine) {
    parte_ = new FotoParte(*props_.sessione, this);
    column->addWidget(parte_);
  }
  aggiorna();
}

void FotoPiuControlli::aggiorna() {
  if (parte_) parte_->aggiorna();
}

}  // namespace orv::ui

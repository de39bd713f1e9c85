#pragma once

// The application's one biometric lock, its proposal texts, and the confirmation the
// settings ask before a sensitive action.

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>

#include "orv_impronta/src/autenticazione_locale.h"
#include "orv_impronta/src/impronta_controller.h"
#include "platform/src/provider_container.h"

namespace zr {

class CanvasI18n;

struct TestiImpronta {
  QString motivo;
  QString propostaTitolo;
  QString propostaTesto;
  QString propostaSi;
  QString propostaNo;
};

TestiImpronta testiImprontaDesign(const CanvasI18n& s);

// The platform's local authentication. This build has none; the developer setting
// "ZR_DESIGN_IMPRONTA_DI_PROVA" ("passa" or "rifiuta") puts an in-process prompt that
// always answers so in its place.
std::shared_ptr<orv::impronta::AutenticazioneLocale> autenticazioneLocaleDesign();

// Created on first use, for the application's life.
const std::shared_ptr<orv::impronta::ImprontaController>& improntaDesign();
extern const orv::Provider<std::shared_ptr<orv::impronta::ImprontaController>>
    improntaAccessoDesignControllerProvider;

// Whether a sensitive action may go ahead, asking with "impronta.motivo_azione".
QCoro::Task<bool> chiediImprontaDesign(
    std::shared_ptr<orv::impronta::ImprontaController> controller = improntaDesign());

}  // namespace zr

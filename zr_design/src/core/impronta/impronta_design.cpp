#include "zr_design/src/core/impronta/impronta_design.h"

#include "zr_design/src/core/i18n/canvas_i18n.h"

namespace zr {

using orv::impronta::ImprontaController;

TestiImpronta testiImprontaDesign(const CanvasI18n& s) {
  return {s.t(QStringLiteral("impronta.motivo")), s.t(QStringLiteral("impronta.proposta_titolo")),
          s.t(QStringLiteral("impronta.proposta_testo")), s.t(QStringLiteral("impronta.proposta_si")),
          s.t(QStringLiteral("impronta.proposta_no"))};
}

std::shared_ptr<orv::impronta::AutenticazioneLocale> autenticazioneLocaleDesign() {
  const QString prova = qEnvironmentVariable("ZR_DESIGN_IMPRONTA_DI_PROVA");
  if (prova == QLatin1String("passa"))
    return std::make_shared<orv::impronta::AutenticazioneDiProva>(true, true);
  if (prova == QLatin1String("rifiuta"))
    return std::make_shared<orv::impronta::AutenticazioneDiProva>(true, false);
  return std::make_shared<orv::impronta::AutenticazioneAssente>();
}

const std::shared_ptr<ImprontaController>& improntaDesign() {
  static orv::QtTimerService timers;
  static orv::SystemClock clock;
  static const std::shared_ptr<ImprontaController> controller = std::make_shared<ImprontaController>(
      std::make_unique<orv::impronta::SbloccoDiSistema>(autenticazioneLocaleDesign(), timers), clock);
  return controller;
}

const orv::Provider<std::shared_ptr<ImprontaController>> improntaAccessoDesignControllerProvider(
    [](orv::ProviderRef&) { return improntaDesign(); });

QCoro::Task<bool> chiediImprontaDesign(std::shared_ptr<ImprontaController> controller) {
  co_return co_await controller->conferma(CanvasI18n::instance().t(QStringLiteral("impronta.motivo_azione")));
}

}  // namespace zr

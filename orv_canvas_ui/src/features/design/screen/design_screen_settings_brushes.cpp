#include "orv_canvas_ui/src/features/design/screen/design_screen_settings_brushes.h"

#include <exception>

#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"
#include "orv_design_core/src/design_brush_factory.h"
#include "orv_design_core/src/impostazioni_base_pennello.h"
#include "platform/src/logger.h"

namespace orv::ui {

QCoro::Task<void> DesignScreenSettingsBrushes::_loadBrushRegistryOnce() {
  if (s_._brushRegistryLoadStarted) co_return;
  s_._brushRegistryLoadStarted = true;
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  try {
    co_await DesignBrushFactory::ensureDefaultsLoaded();
  } catch (const std::exception& e) {
    Logger::instance().print(
        u"ZR Design: ", QStringLiteral("brush registry not loaded: %1").arg(QString::fromUtf8(e.what())));
  }
  if (!alive) co_return;
  s._penUsesMachineSamplerFlag = true;
}

void DesignScreenSettingsBrushes::_caricaImpostazioniBase() {
  if (!s_._tenantPrefs) return;
  ImpostazioniBasePennello& settings = ImpostazioniBasePennello::instance();
  caricaImpostazioniBasePennelli(settings, *s_._tenantPrefs);
  // The settings outlive every screen: a later screen puts its own saver in place, and
  // this one writes nothing once its screen has gone.
  settings.installaSalvataggio([state = &s_, alive = s_._aliveToken(), &settings] {
    if (alive.isAlive() && state->_tenantPrefs)
      (void)salvaImpostazioniBasePennelli(settings, *state->_tenantPrefs);
  });
}

}  // namespace orv::ui

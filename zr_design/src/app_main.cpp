#include "zr_design/src/app_main.h"

#include <QApplication>
#include <QTimer>

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/main_window.h"

namespace zr {

StartOptions parseStartOptions(const QStringList& arguments) {
  StartOptions options;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--screenshot") && i + 1 < arguments.size()) {
      options.screenshotPath = arguments[++i];
    }
  }
  return options;
}

int appMain(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList userArguments = QApplication::arguments();
  if (!userArguments.isEmpty()) userArguments.removeFirst();
  const StartOptions options = parseStartOptions(userArguments);

  // The studio runs on its own: no embedding host hands in a contract.
  orv::ProviderContainer container{
      {orv::ui::canvasHostConfigProvider.overrideWithValue(orv::ui::CanvasHostConfig{})}};
  MainWindow window(container);
  window.show();
  if (!options.screenshotPath.isEmpty()) {
    // Give the window its first frame before grabbing it.
    QTimer::singleShot(300, &window, [&window, &options] {
      const bool saved = window.grab().save(options.screenshotPath, "PNG");
      window.close();
      if (!saved) QCoreApplication::exit(3);
    });
  }
  return application.exec();
}

}  // namespace zr

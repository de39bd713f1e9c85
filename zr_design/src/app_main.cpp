#include "zr_design/src/app_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTimer>
#include <cstdio>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/strada_del_disegno.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider_registry.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/src/theme/chrome_fonts.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/deep_link_source.h"
#include "platform/src/desktop_text_scale.h"
#include "platform/src/provider_container.h"
#include "platform/src/secure_store.h"
#include "platform/src/url_scheme_registration.h"
#include "zr_design/src/avvio_design.h"
#include "zr_design/src/core/api/api_client_keys.h"
#include "zr_design/src/core/api/versione_app.h"
#include "zr_design/src/core/i18n/qt_dialog_language.h"
#include "zr_design/src/core/legal/licenza_carattere.h"
#include "zr_design/src/main_window.h"

namespace zr {
namespace {

// The editor saves its draft as its window goes; the save ends on this thread's event loop,
// and only then is the run marked as ended cleanly. A save that hangs is not waited for
// beyond 10 s: the next start then reports the run as unclean.
void waitForRunningSaves() {
  QElapsedTimer waited;
  waited.start();
  while (orv::ui::SessionSentinel::runningSaves() > 0 && waited.elapsed() < 10'000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The picture waits until the gates settled on a page that waits for the user: the
// application, the consent a first start asks for, the sign-in, or a storage error.
const char* settledPage(const MainWindow& window) {
  for (const char* page :
       {"canvas_app_host", "legal_consent_page", "canvas_login_screen", "storage_gate_errore"}) {
    if (window.findChild<QWidget*>(QLatin1String(page))) return page;
  }
  return nullptr;
}

// Says on the error channel which page the picture shows; exits with 4 when no such page
// came within 30 s (the picture is taken all the same).
void grabWhenSettled(MainWindow& window, const QString& path) {
  auto* poll = new QTimer(&window);
  auto* waited = new QElapsedTimer;
  waited->start();
  QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, waited, path] {
    const char* page = settledPage(window);
    if (!page && waited->elapsed() < 30'000) return;
    poll->stop();
    delete waited;
    // Give the last page its first frame before grabbing it.
    QTimer::singleShot(300, &window, [&window, path, page] {
      // A ".bmp" name is written as is: a timed start then counts no picture compression.
      const bool bitmap = path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
      const bool saved = window.grab().save(path, bitmap ? "BMP" : "PNG");
      std::fprintf(stderr, "ZR Design: picture of %s\n", page ? page : "no settled page");
      window.close();
      if (!saved) QCoreApplication::exit(3);
      if (!page) QCoreApplication::exit(4);
    });
  });
  // Looked for every millisecond: a timed start counts the page, not the wait for the look.
  poll->start(1);
}

}  // namespace

StartOptions parseStartOptions(const QStringList& arguments) {
  StartOptions options;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--screenshot") && i + 1 < arguments.size()) {
      options.screenshotPath = arguments[++i];
    } else if (arguments[i].startsWith(QLatin1String("zrdesign:"), Qt::CaseInsensitive)) {
      options.link = QUrl(arguments[i], QUrl::StrictMode);
    }
  }
  return options;
}

std::optional<AvvioStudio> avviaLoStudio(const QStringList& userArguments) {
  // A developer's back end brings its certificate: reading it loads the TLS library and the
  // system's trusted certificates, a few milliseconds done on a worker beside the fonts.
  QFuture<std::optional<ApiDiSviluppo>> api = QtConcurrent::run(
      [environment = QProcessEnvironment::systemEnvironment()] { return apiDallAmbiente(environment); });
  // The chrome's font files are read and parsed on a worker while the start waits for the
  // back end, and put in use before the first widget.
  QFuture<orv::ui::ChromeFontsAdded> fonts = QtConcurrent::run(orv::ui::addChromeFontFiles);
  registraLicenzaCarattere();
  // The editor starts the in-process engine when it opens.
  orv::ui::richiediAccensioneMotore();
  // The engine's view is the canvas whenever the engine starts; "0" keeps the CPU painter.
  // Tried when the first editor opens: the pages before it draw no sheet.
  orv::ui::richiediVistaMotoreAllUso([scelta = qEnvironmentVariable("ZR_DESIGN_VISTA_MOTORE")] {
    const orv::ui::StradaDelDisegno strada =
        orv::ui::scegliLaStrada(scelta, orv::ui::avviaIlContestoDelMotore);
    orv::logLine(u"ZR Design: ", strada.riga);
    return strada.motore;
  });
  AvvioStudio avvio;
  avvio.options = parseStartOptions(userArguments);

  // A link given to a second start belongs to the studio already running.
  const QString linkSocket = orv::DeepLinkSource::standardName();
  if (avvio.options.link && orv::DeepLinkSource::forward(linkSocket, *avvio.options.link))
    return std::nullopt;
  // The system's secret store opens its connection on its first question, a slow one: the
  // credentials are asked for now and taken when the client and the sign-in state read them.
  auto secrets =
      std::make_shared<orv::ReadAheadSecureStore>(orv::systemSecureStore(), api_keys::kReadAtStart);
  avvio.links = std::make_shared<orv::DeepLinkSource>(avvio.options.link);
  avvio.links->serve(linkSocket);
  // The browser brings the Google sign-in back as a "zrdesign:" link to this program.
  // Written on a worker: the files are synced to disk, and no page waits for them.
  const orv::UrlSchemeHandler handler{QStringLiteral("zrdesign"), QCoreApplication::applicationFilePath(),
                                      QStringLiteral("Velmora Design")};
  orv::startUnawaited(u"ZR Design: ", QtConcurrent::run([handler] {
                        if (const orv::Status registered = orv::registerUrlScheme(handler); !registered.ok())
                          orv::logLine(u"ZR Design: ",
                                       QStringLiteral("link zrdesign non registrato: ") + registered.error());
                      }));

  OpzioniAvvio opzioni;
  opzioni.sostituzioni.push_back(orv::deepLinkSourceProvider.overrideWithValue(avvio.links));
  opzioni.sostituzioni.push_back(orv::secureStoreProvider.overrideWithValue(std::move(secrets)));
  opzioni.apiInArrivo = [api]() mutable { return api.result(); };
  avvio.container = attendiAvvio(avviaDesign(std::move(opzioni)));
  if (const QStringList failed = orv::ui::useChromeFonts(fonts.result()); !failed.isEmpty())
    orv::logLine(u"ZR Design: ", QStringLiteral("font non caricati: ") + failed.join(QStringLiteral(", ")));
  if (avvio.container) followLanguageInQtDialogs(*avvio.container, QCoreApplication::instance());
  return avvio;
}

std::unique_ptr<orv::ProviderContainer> attendiAvvio(
    QCoro::Task<std::unique_ptr<orv::ProviderContainer>> avvio) {
  try {
    return orv::waitForTask(std::move(avvio));
  } catch (...) {
    orv::logCaught(u"ZR Design: ", QStringLiteral("start-up failed"));
  }
  return nullptr;
}

int appMain(int argc, char** argv) {
  // No OpenGL context of Qt's own: the engine's view reads its pictures back into a plain
  // raster widget, and a context shared with every window would load the driver (with a
  // software rasteriser, its whole code generator) at start-up on the CPU road too.
  QApplication application(argc, argv);
  // The first page's text size asks for the desktop's setting: read meanwhile.
  orv::startReadingDesktopTextScale();
  QApplication::setApplicationVersion(VersioneApp::delPacchetto().versione);
  QStringList userArguments = QApplication::arguments();
  if (!userArguments.isEmpty()) userArguments.removeFirst();
  std::optional<AvvioStudio> avvio = avviaLoStudio(userArguments);
  if (!avvio) return 0;
  if (!avvio->container) {
    std::fputs("ZR Design could not start; the log tells why.\n", stderr);
    return 1;
  }
  int status = 0;
  {
    MainWindow window(*avvio->container);
    window.show();
    if (!avvio->options.screenshotPath.isEmpty()) grabWhenSettled(window, avvio->options.screenshotPath);
    status = application.exec();
  }
  waitForRunningSaves();
  orv::ui::CloudProviderRegistry::instance().fermaClient();
  return status;
}

}  // namespace zr

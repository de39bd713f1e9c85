#include "orv_canvas_ui/src/storage/portfolio_namespace.h"

#include <set>

#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

constexpr int kMaxSealLinks = 8;

struct Holder {
  std::optional<CanvasTenancy> tenancy;
  std::optional<QString> cached;
  // Kept through clear(): the seals describe the data on this device, not the owner.
  std::map<QString, QString> sigilli;
};

Holder& holder() {
  static Holder instance;
  return instance;
}

}  // namespace

TenancyNotResolvedError::TenancyNotResolvedError()
    : std::logic_error(
          "Tenancy non risolta: nessun principal installato in PortfolioNamespace. Il namespace del "
          "portfolio è "
          "il principal canonico del server (F6 §1-§2) e non si deduce: chiama "
          "CanvasStorageBootstrap.resolve(api: "
          "…) prima di montare qualunque store. Chi mostra dati deve passare da CanvasStorageGate, che in "
          "questo "
          "stato disegna attesa o errore — mai una griglia vuota.") {}

NamespaceSealedError::NamespaceSealedError(const QString& sealed, const QString& destination)
    : std::logic_error(
          (QStringLiteral("Namespace sigillato: «") + sealed +
           QStringLiteral("» non esiste più su questo dispositivo — i suoi dati sono stati "
                          "migrati in «") +
           destination +
           QStringLiteral("» (F6 §7, stato SEAL). Risolverlo di nuovo scriverebbe in un contenitore che "
                          "nessuno legge più. Chi arriva qui riparte dal principal corrente "
                          "(CanvasStorageBootstrap.resolve); chi deve recuperare dei dati usa "
                          "NamespaceMigration, non questa strada."))
              .toStdString()) {}

QString PortfolioNamespace::current() {
  Holder& h = holder();
  if (!h.cached) {
    if (!h.tenancy) throw TenancyNotResolvedError();
    h.cached = h.tenancy->namespaceName();
  }
  return _controllaSigillo(*h.cached);
}

QString PortfolioNamespace::_controllaSigillo(const QString& ns) {
  if (!holder().sigilli.contains(ns)) return ns;
  const std::optional<QString> last = ultimoAnello(ns);
  if (last && *last != ns) throw NamespaceSealedError(ns, *last);
  // A chain that closes on itself names no destination; refusing would lock the library
  // with no way out.
  Logger::instance().print(QStringLiteral("[portfolio_namespace] catena di sigilli chiusa su «") + ns +
                           QStringLiteral("»: si tratta come NON sigillato. Un sigillo che rimanda a sé "
                                          "stesso non è una destinazione, e lanciare bloccherebbe la "
                                          "libreria senza via d'uscita."));
  return ns;
}

void PortfolioNamespace::registraSigillo(const QString& from, const QString& to) {
  if (from.isEmpty() || to.isEmpty() || from == to) return;
  Holder& h = holder();
  const auto it = h.sigilli.find(from);
  if (it != h.sigilli.end() && it->second == to) return;
  h.sigilli[from] = to;
  h.cached.reset();
}

std::optional<QString> PortfolioNamespace::sigilloDi(const QString& ns) {
  const std::map<QString, QString>& table = holder().sigilli;
  const auto it = table.find(ns);
  return it == table.end() ? std::nullopt : std::optional<QString>(it->second);
}

std::map<QString, QString> PortfolioNamespace::sigilli() {
  return holder().sigilli;
}

std::optional<QString> PortfolioNamespace::ultimoAnello(const QString& ns) {
  std::set<QString> visited{ns};
  QString reached = ns;
  for (int link = 0; link < kMaxSealLinks; ++link) {
    const std::optional<QString> next = sigilloDi(reached);
    if (!next) break;
    if (!visited.insert(*next).second) return std::nullopt;
    reached = *next;
  }
  return reached;
}

void PortfolioNamespace::forgetSeals() {
  holder().sigilli.clear();
  holder().cached.reset();
}

std::optional<QString> PortfolioNamespace::currentOrNone() {
  return holder().tenancy ? std::optional<QString>(current()) : std::nullopt;
}

QString PortfolioNamespace::scopedPrefKey(const QString& key) {
  return key + QStringLiteral("::") + current();
}

std::filesystem::path PortfolioNamespace::namespaceSubdir(const std::filesystem::path& dataRoot,
                                                          const QString& folder) {
  const QString ns = current();
  const std::filesystem::path dir = dataRoot / folder.toStdU16String() / "namespaces" / ns.toStdU16String();
  std::filesystem::create_directories(dir);
  return dir;
}

void PortfolioNamespace::install(const CanvasTenancy& tenancy) {
  Holder& h = holder();
  if (h.tenancy == tenancy) return;
  h.tenancy = tenancy;
  h.cached.reset();
}

void PortfolioNamespace::clear() {
  Holder& h = holder();
  h.tenancy.reset();
  h.cached.reset();
}

const std::optional<CanvasTenancy>& PortfolioNamespace::installed() {
  return holder().tenancy;
}

}  // namespace orv::ui

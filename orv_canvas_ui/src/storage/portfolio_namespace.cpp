#include "orv_canvas_ui/src/storage/portfolio_namespace.h"

namespace orv::ui {
namespace {

struct Holder {
  std::optional<CanvasTenancy> tenancy;
  std::optional<QString> cached;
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

QString PortfolioNamespace::current() {
  Holder& h = holder();
  if (!h.cached) {
    if (!h.tenancy) throw TenancyNotResolvedError();
    h.cached = h.tenancy->namespaceName();
  }
  return *h.cached;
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
  holder() = Holder{};
}

const std::optional<CanvasTenancy>& PortfolioNamespace::installed() {
  return holder().tenancy;
}

}  // namespace orv::ui

#include "zr_design/src/core/auth/pulizia_uscita.h"

#include "platform/src/base/logger.h"

namespace zr {
namespace {

QCoro::Task<bool> riuscito(const QString& name, PuliziaUscita::Passo step) {
  QString failure;
  try {
    if (step) co_await step();
    co_return true;
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("errore sconosciuto");
  }
  orv::Logger::instance().print(QStringLiteral("[uscita] ") + name + QStringLiteral(" non riuscito: ") +
                                failure);
  co_return false;
}

}  // namespace

PuliziaUscita::PuliziaUscita(Passo cloud, Passo eta) : cloud_(std::move(cloud)), eta_(std::move(eta)) {}

QCoro::Task<QStringList> PuliziaUscita::esegui() {
  QStringList failed;
  if (!co_await riuscito(QStringLiteral("cloud"), cloud_)) failed.append(QStringLiteral("cloud"));
  if (!co_await riuscito(QStringLiteral("eta"), eta_)) failed.append(QStringLiteral("eta"));
  co_return failed;
}

}  // namespace zr

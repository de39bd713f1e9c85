#include "orv_canvas_ui/src/features/portfolio/permesso_di_potare.h"

#include <exception>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

QCoro::Task<bool> PermessoDiPotare::dalPrimoPull() {
  QString failure;
  try {
    co_await Cloud::instance().pullIndexes();
    co_return true;
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QStringLiteral("errore sconosciuto");
  }
  Logger::instance().print(QStringLiteral("[portfolio] pull degli indici non completato: ") + failure);
  co_return false;
}

}  // namespace orv::ui

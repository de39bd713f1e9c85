#include "zr_design/src/core/legal/guardie_ai.h"

namespace zr {
namespace {

class PassaOltre final : public orv::HttpInterceptor {};

}  // namespace

orv::HttpSession& conAvvisoFornitori(orv::HttpSession& session) {
  session.addInterceptor(std::make_shared<PassaOltre>());
  return session;
}

orv::HttpSession& conEtaDichiarata(orv::HttpSession& session) {
  session.addInterceptor(std::make_shared<PassaOltre>());
  return session;
}

}  // namespace zr

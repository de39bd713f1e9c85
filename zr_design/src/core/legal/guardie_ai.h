#pragma once

// The AI-provider notice and the declared-age check on the covered AI routes of a
// session. Until those screens exist here every request passes through unchanged.

#include "platform/src/http_session.h"

namespace zr {

orv::HttpSession& conAvvisoFornitori(orv::HttpSession& session);
orv::HttpSession& conEtaDichiarata(orv::HttpSession& session);

}  // namespace zr

#include "zr_design/src/features/auth/reply_text.h"

#include <string>

#include "platform/src/json/json.h"

namespace zr {

QString replyTextOf(const orv::Json& reply, const char* key) {
  const auto it = reply.find(key);
  if (it == reply.end() || !it->is_string()) return {};
  return QString::fromStdString(it->get<std::string>()).trimmed();
}

}  // namespace zr

#include "zr_design/src/core/api/versione_app.h"

#include <QCoreApplication>

#include "platform/src/base/logger.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

#ifndef ZR_APP_VERSION
#define ZR_APP_VERSION ""
#endif
#ifndef ZR_APP_BUILD_NUMBER
#define ZR_APP_BUILD_NUMBER ""
#endif

namespace zr {
namespace {

const char* const kEngineTag = "cb1424c1bb";

class VersioneInterceptor final : public orv::HttpInterceptor {
 public:
  QCoro::Task<> onRequest(orv::HttpRequest& request) override {
    for (auto& header : VersioneApp::instance().intestazioni()) request.headers.push_back(std::move(header));
    co_return;
  }
  void onError(const orv::HttpRequest&, const orv::HttpFailure& failure) override {
    if (!failure.reply()) return;
    const orv::HttpReply& reply = *failure.reply();
    const std::optional<QString> minimum =
        versioneMinimaDalRifiuto(reply.statusCode, reply.body, reply.headerValues("X-App-Min-Version"));
    if (minimum) VersioneApp::instance().appTroppoVecchia().setValue(minimum);
  }
};

std::optional<QString> nonEmpty(const QString& text) {
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> jsonText(const orv::Json& map, const char* key) {
  const auto found = map.find(key);
  if (found == map.end() || found->is_null()) return std::nullopt;
  return found->is_string() ? QString::fromStdString(found->get<std::string>())
                            : QString::fromStdString(found->dump());
}

}  // namespace

VersioneApp::VersioneApp() : reader_([] { return delPacchetto(); }) {}

VersioneLetta VersioneApp::delPacchetto() {
  return VersioneLetta{QStringLiteral(ZR_APP_VERSION), QStringLiteral(ZR_APP_BUILD_NUMBER)};
}

VersioneApp& VersioneApp::instance() {
  static VersioneApp shared;
  return shared;
}

void VersioneApp::pronta() {
  if (read_) return;
  read_ = true;
  try {
    const VersioneLetta letta = reader_();
    versione_ = nonEmpty(letta.versione);
    build_ = nonEmpty(letta.build);
  } catch (const std::exception& error) {
    orv::Logger::instance().print(QStringLiteral("[versione] non letta: ") + QString::fromUtf8(error.what()));
  }
}

orv::HttpHeaders VersioneApp::intestazioni() const {
  orv::HttpHeaders headers{{"X-App-Name", "zr_design"}};
  if (versione_) headers.emplace_back("X-App-Version", versione_->toUtf8());
  if (build_) headers.emplace_back("X-App-Build", build_->toUtf8());
  return headers;
}

void VersioneApp::setReader(std::function<VersioneLetta()> reader) {
  reader_ = std::move(reader);
}

void VersioneApp::resetForTest() {
  read_ = false;
  versione_.reset();
  build_.reset();
  appTroppoVecchia_.setValue(std::nullopt);
}

std::optional<QString> versioneMinimaDalRifiuto(int status, const QByteArray& body,
                                                const std::vector<QByteArray>& minVersionHeader) {
  if (status != 426) return std::nullopt;
  std::optional<QString> code, minimum;
  const std::optional<orv::Json> decoded =
      orv::parseJsonWithin(std::string_view(body.constData(), size_t(body.size())), orv::kHttpReplyJsonDepth);
  if (decoded && decoded->is_object()) {
    code = decoded->contains("code") ? jsonText(*decoded, "code") : jsonText(*decoded, "error");
    minimum = jsonText(*decoded, "min_version");
  }
  if (code && *code != QLatin1String("app_too_old")) return std::nullopt;
  if (!minimum && !minVersionHeader.empty()) minimum = QString::fromUtf8(minVersionHeader.front());
  return minimum && !minimum->isEmpty() ? *minimum : QString();
}

QString versioneConMotore(const QString& version) {
  const QString tag = QString::fromLatin1(kEngineTag).trimmed();
  return tag.isEmpty() ? version : version + QStringLiteral(" (") + tag + QLatin1Char(')');
}

orv::HttpSession& conVersioneApp(orv::HttpSession& session) {
  session.addInterceptor(std::make_shared<VersioneInterceptor>());
  return session;
}

}  // namespace zr

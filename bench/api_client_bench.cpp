// The back-end client's own cost: GETs through ApiClient to the local stand-in beside a
// bare QNetworkAccessManager loop on the same route and connection settings, and string
// lookups through the application's table beside a flat hash of the same 2,000 keys.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <chrono>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/qt_bench_main.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/src/secure_store.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"
#include "zr_design/src/core/api/api_client.h"
#include "zr_design/src/core/i18n/app_localizations.h"

namespace {

using orv::testing::waitTask;

// One bare GET with the same credential header; answers whether the reply came whole.
bool bareGet(QNetworkAccessManager& manager, const QUrl& url, const QSslConfiguration& ssl,
             const QByteArray& authorization) {
  QNetworkRequest request(url);
  request.setSslConfiguration(ssl);
  request.setRawHeader("Authorization", authorization);
  request.setRawHeader("Content-Type", "application/json");
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  const bool ok = reply->error() == QNetworkReply::NoError && reply->readAll().contains("\"used\"");
  reply->deleteLater();
  return ok;
}

double seconds(const QElapsedTimer& timer) {
  return double(timer.nsecsElapsed()) / 1e9;
}

void BM_ApiClientGetBesideBareManager(benchmark::State& state) {
  standin::BackendStandin server;
  const QSslConfiguration ssl = standin::trusting(server);
  zr::ApiClient client(zr::ApiClientOptions{
      QString::fromStdString(server.baseUrl()), std::make_shared<orv::MemoryPreferences>(),
      std::make_shared<zr::SecureTokenStorage>(std::make_shared<orv::MemorySecureStore>(),
                                               std::make_shared<orv::MemoryPreferences>()),
      ssl, [] {}});
  waitTask(client.init());
  QNetworkAccessManager manager;
  const QUrl url(client.apiBase() + QStringLiteral("/me/usage"));
  const QByteArray authorization = "Bearer " + client.deviceToken.value_or(QString()).toUtf8();
  orv::bench::SideBySide pair;
  // Both keep their connection open; the first request of each is left out of the timing.
  (void)waitTask(client.get(QStringLiteral("/me/usage")));
  (void)bareGet(manager, url, ssl, authorization);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const orv::Json usage = waitTask(client.get(QStringLiteral("/me/usage")));
    const double subject = seconds(timer);
    timer.restart();
    const bool bareOk = bareGet(manager, url, ssl, authorization);
    const double peer = seconds(timer);
    if (!orv::bench::didWork(state, usage.contains("used") && bareOk, "a GET did not answer")) break;
    pair.add(state, subject, peer);
  }
  pair.report(state, "api_client", "bare_manager");
  state.SetItemsProcessed(state.iterations());
  orv::HttpSession::closeIdleConnections();
}
BENCHMARK(BM_ApiClientGetBesideBareManager)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// 2,000 keys in 40 sections of 50, as the string tables nest them.
orv::Json nestedTable() {
  orv::Json table = orv::Json::object();
  for (int s = 0; s < 40; ++s) {
    orv::Json section = orv::Json::object();
    for (int k = 0; k < 50; ++k)
      section["chiave_" + std::to_string(k)] = "testo " + std::to_string(s * 50 + k);
    table["sezione_" + std::to_string(s)] = std::move(section);
  }
  return table;
}

// The host's table and the editor's table (with an English fallback behind it) answer
// the same 2,000 keys beside one flat hash.
template <typename Table>
void lookupsBesideFlatHash(benchmark::State& state, const Table& strings) {
  QHash<QString, QString> flat;
  QStringList keys;
  for (int s = 0; s < 40; ++s) {
    for (int k = 0; k < 50; ++k) {
      keys.append(QStringLiteral("sezione_%1.chiave_%2").arg(s).arg(k));
      flat.insert(keys.back(), QStringLiteral("testo %1").arg(s * 50 + k));
    }
  }
  orv::bench::SideBySide pair;
  for (auto _ : state) {
    qsizetype tableChars = 0, flatChars = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString& key : keys) tableChars += strings.t(key).size();
    const double subject = seconds(timer);
    timer.restart();
    for (const QString& key : keys) flatChars += flat.value(key).size();
    const double peer = seconds(timer);
    if (!orv::bench::didWork(state, tableChars == flatChars && tableChars > 2000 * 6, "a lookup missed"))
      break;
    benchmark::DoNotOptimize(tableChars);
    pair.add(state, subject, peer);
  }
  pair.report(state, "lookup_table", "flat_hash");
  state.SetItemsProcessed(state.iterations() * keys.size());
}
void BM_StringLookupsBesideFlatHash(benchmark::State& state) {
  lookupsBesideFlatHash(state, zr::S(QStringLiteral("it"), nestedTable()));
}
void BM_EditorStringLookupsBesideFlatHash(benchmark::State& state) {
  lookupsBesideFlatHash(state, orv::ui::S(QStringLiteral("it"), nestedTable(), {nestedTable()}));
}
BENCHMARK(BM_StringLookupsBesideFlatHash)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorStringLookupsBesideFlatHash)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return runBenchmarksIn<QCoreApplication>(argc, argv);
}

// The stand-in back end as a program: serves on 127.0.0.1 until stopped, printing its
// address and, over HTTPS, the certificate a client must trust.
//
//   backend_standin [--port N] [--http] [--devices FILE] [--telemetry-log FILE]
//                   [--release VERSION+BUILD]   the release on the download site, by default
//                                               the studio's own build (no update to offer)
//                   [--library FILE]            the cloud library starts with these projects
//                                               (StandinLibrary::seed's JSON)
//                   [--request-log FILE]        "<method> <path>" of every request, appended

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_release.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
}

int main(int argc, char** argv) {
  standin::StandinOptions options;
  options.release = standin::studioRelease();
  // Each request to a telemetry route (tombstones, the design trace) is added to this
  // file as one line, "<method> <path> <body>"; none without the option.
  std::string telemetryLog;
  std::string libraryFile, requestLog;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--http") == 0) options.https = false;
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) options.port = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--devices") == 0 && i + 1 < argc) options.devicesFile = argv[++i];
    if (std::strcmp(argv[i], "--telemetry-log") == 0 && i + 1 < argc) telemetryLog = argv[++i];
    if (std::strcmp(argv[i], "--release") == 0 && i + 1 < argc) options.release = argv[++i];
    if (std::strcmp(argv[i], "--library") == 0 && i + 1 < argc) libraryFile = argv[++i];
    if (std::strcmp(argv[i], "--request-log") == 0 && i + 1 < argc) requestLog = argv[++i];
  }
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  standin::BackendStandin server(options);
  if (!libraryFile.empty()) {
    std::ifstream seed(libraryFile);
    if (!seed) {
      std::cerr << "backend_standin: cannot read " << libraryFile << std::endl;
      return 1;
    }
    server.seedLibrary(std::string(std::istreambuf_iterator<char>(seed), {}));
  }
  std::cout << server.baseUrl() << std::endl;
  if (options.https) std::cout << server.certificatePem() << std::flush;
  std::size_t seen = 0;
  while (!stopRequested) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (telemetryLog.empty() && requestLog.empty()) continue;
    const std::vector<standin::RecordedRequest> requests = server.requestsFrom(seen);
    if (requests.empty()) continue;
    seen += requests.size();
    if (!requestLog.empty()) {
      std::ofstream all(requestLog, std::ios::app);
      for (const standin::RecordedRequest& request : requests)
        all << request.method << ' ' << request.path << '\n';
    }
    if (telemetryLog.empty()) continue;
    std::ofstream log(telemetryLog, std::ios::app);
    for (const standin::RecordedRequest& request : requests) {
      if (request.path.find("/telemetry/") == std::string::npos &&
          request.path.find("/debug/design-trace") == std::string::npos)
        continue;
      std::string body = request.body;
      std::replace(body.begin(), body.end(), '\n', ' ');
      log << request.method << ' ' << request.path << ' ' << body << '\n';
    }
  }
  return 0;
}

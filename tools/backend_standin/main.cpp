// The stand-in back end as a program: serves on 127.0.0.1 until stopped, printing its
// address and, over HTTPS, the certificate a client must trust.
//
//   backend_standin [--port N] [--http] [--devices FILE]

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "tools/backend_standin/backend_standin.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
}

int main(int argc, char** argv) {
  standin::StandinOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--http") == 0) options.https = false;
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) options.port = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--devices") == 0 && i + 1 < argc) options.devicesFile = argv[++i];
  }
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  standin::BackendStandin server(options);
  std::cout << server.baseUrl() << std::endl;
  if (options.https) std::cout << server.certificatePem() << std::flush;
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}

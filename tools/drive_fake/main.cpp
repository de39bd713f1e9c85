// The local Drive and Google sign-in stand-in as a program: serves on 127.0.0.1 until
// stopped, printing its address on the first line.
//
//   drive_fake_server                serves
//   drive_fake_server --port N --dir FOLDER
//                                    serves on that port, keeping its tree and tokens in
//                                    the folder: started again on both, it answers as before
//   drive_fake_server --browse URL   plays the browser: follows the sign-in address back
//                                    to the studio's loopback (exit 0 when it answered)
//
// SIGUSR1 prints the tree of live files ("path (version)") to the standard error.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "tools/drive_fake/fake_drive.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t dumpRequested = 0;
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--browse") == 0) return drivefake::apriComeBrowser(argv[2]) ? 0 : 1;
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  std::signal(SIGUSR1, [](int) { dumpRequested = 1; });
  drivefake::Opzioni opzioni;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--port") == 0)
      opzioni.porta = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--dir") == 0)
      opzioni.cartella = argv[i + 1];
  }
  drivefake::FakeDrive drive(opzioni);
  std::cout << drive.baseUrl() << std::endl;
  while (!stopRequested) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!dumpRequested) continue;
    dumpRequested = 0;
    std::cerr << drive.elenco() << std::flush;
  }
  return 0;
}

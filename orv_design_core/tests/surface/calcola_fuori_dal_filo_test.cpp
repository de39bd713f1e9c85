#include "orv_design_core/src/surface/calcola_fuori_dal_filo.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/living_copies.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::LivingCopies;

// Pixel buffers in and out, from a plain wait and from a coroutine: each buffer and each
// copy of the job is moved across and freed once.
TEST(CalcolaFuoriDalFilo, PixelBuffersGoAndComeBackWhole) {
  {
    const auto halve = [copies = LivingCopies{}](Bytes pixels) {
      for (auto& v : pixels) v = std::uint8_t(v / 2);
      return pixels;
    };
    EXPECT_EQ(QCoro::waitFor(calcolaFuoriDalFilo(Bytes(1024, 200), halve)), Bytes(1024, 100));

    auto twice = [halve](Bytes pixels) -> QCoro::Task<Bytes> {
      Bytes once = co_await calcolaFuoriDalFilo(std::move(pixels), halve);
      co_return co_await calcolaFuoriDalFilo(std::move(once), halve);
    };
    EXPECT_EQ(QCoro::waitFor(twice(Bytes(64, 80))), Bytes(64, 20));
  }
  // The pool drops each finished job on its own thread, just after the wait ends.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(LivingCopies::living, 0);
}

TEST(CalcolaFuoriDalFilo, TheFunctionsExceptionFailsTheWait) {
  auto failing = []() -> QCoro::Task<std::string> {
    try {
      co_await calcolaFuoriDalFilo(Bytes(3, 1), [](Bytes pixels) -> Bytes {
        if (pixels.size() % 4 != 0) throw std::invalid_argument("not RGBA");
        return pixels;
      });
    } catch (const std::invalid_argument& e) {
      co_return e.what();
    }
    co_return "no error";
  };
  EXPECT_EQ(QCoro::waitFor(failing()), "not RGBA");
}

}  // namespace
}  // namespace orv

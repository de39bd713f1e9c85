#include "orv_canvas_ui/src/features/design/gpu/strada_del_disegno.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"

namespace orv::ui {
namespace {

TEST(ScegliLaStrada, TheEngineDrawsWheneverItStartsAndTheLogSaysWhichRoadAndWhy) {
  struct Caso {
    const char* scelta;
    AvvioDelMotore avvio;
    bool motore;
    const char* riga;
  };
  const AvvioDelMotore acceso{true, QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)")};
  const AvvioDelMotore spento{false, QStringLiteral("the system gave OpenGL 2.1, not 3.3 core")};
  for (const Caso& c : {
           Caso{"", acceso, true, "the editor draws with the GPU engine (llvmpipe (LLVM 15.0.6, 256 bits))"},
           Caso{"1", acceso, true, "the editor draws with the GPU engine (llvmpipe (LLVM 15.0.6, 256 bits))"},
           Caso{"", spento, false,
                "the GPU engine could not start (the system gave OpenGL 2.1, not 3.3 core): the editor draws "
                "with the CPU painter"},
           Caso{"", AvvioDelMotore{}, false,
                "the GPU engine could not start (no reason given): the editor draws with the CPU painter"},
           Caso{"0", acceso, false, "the editor draws with the CPU painter (ZR_DESIGN_VISTA_MOTORE=0)"},
       }) {
    SCOPED_TRACE(c.scelta);
    int avvii = 0;
    const StradaDelDisegno strada = scegliLaStrada(QString::fromLatin1(c.scelta), [&] {
      ++avvii;
      return c.avvio;
    });
    EXPECT_EQ(strada.motore, c.motore);
    EXPECT_EQ(strada.riga, QString::fromLatin1(c.riga));
    // Told to keep the CPU painter, the studio does not even try the engine's context.
    EXPECT_EQ(avvii, QLatin1String(c.scelta) == QLatin1String("0") ? 0 : 1);
  }
}

// The start-up leaves the road to the first editor: the choice (and with it the engine's
// context) is made at the first question and never again; a road set outright replaces it.
TEST(ScegliLaStrada, TheRoadLeftForLaterIsChosenAtTheFirstQuestionOnly) {
  int scelte = 0;
  richiediVistaMotoreAllUso([&] {
    ++scelte;
    return true;
  });
  EXPECT_EQ(scelte, 0);
  EXPECT_TRUE(vistaMotoreRichiesta());
  EXPECT_TRUE(vistaMotoreRichiesta());
  EXPECT_EQ(scelte, 1);
  richiediVistaMotoreAllUso([&] {
    ++scelte;
    return true;
  });
  richiediVistaMotore(false);
  EXPECT_FALSE(vistaMotoreRichiesta());
  EXPECT_EQ(scelte, 1);
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"

namespace orv::ui {
namespace {

TEST(RegistroTempiFoglio, NothingIsMeasuredWithoutTheGrant) {
  RecordingTimer r(false);
  RegistroTempiFoglio::vistaInizia(100);
  RegistroTempiFoglio::vistaCambia(1);
  RegistroTempiFoglio::vistaFinisce(200);
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
  EXPECT_TRUE(r.recorded.empty());
}

TEST(RegistroTempiFoglio, CountsDistinctViewsAndKeepsAnOpenMeasurement) {
  RecordingTimer r;
  RegistroTempiDisegno::aperta() = MisuraDiTempi{QStringLiteral("misura.immagine"), Json{{"byte_kb", 3}}};
  // Another measurement is open: the view neither opens nor counts nor closes it.
  RegistroTempiFoglio::vistaInizia(100);
  RegistroTempiFoglio::vistaCambia(1);
  RegistroTempiFoglio::vistaFinisce(100);
  ASSERT_TRUE(RegistroTempiDisegno::aperta());
  EXPECT_EQ(RegistroTempiDisegno::aperta()->nome, "misura.immagine");
  RegistroTempiDisegno::lascia();

  RegistroTempiFoglio::vistaInizia(80);
  RegistroTempiFoglio::vistaInizia(90);  // already open
  for (double f : {5.0, 5.0, 6.0, 6.0, 5.0}) RegistroTempiFoglio::vistaCambia(f);
  RegistroTempiFoglio::vistaFinisce(120);
  ASSERT_EQ(r.recorded.size(), 1u);
  EXPECT_EQ(r.recorded[0].valori, (Json{{"zoom_inizio_x100", 80}, {"cambi", 3}, {"zoom_fine_x100", 120}}));
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
}

TEST(RegistroDelRipiego, TheFirstFallbackIsReportedAtOnceAndLaterOnesEveryTenSecondsWithTheirCount) {
  {
    RecordingTimer off(false);
    RegistroDelRipiego::segna(5);
    EXPECT_TRUE(off.recorded.empty());
  }
  RecordingTimer r;
  std::int64_t now = 1'000'000;
  RegistroDelRipiego::setOrologio([&now] { return now; });
  RegistroDelRipiego::segna(5);
  RegistroDelRipiego::segna(1);
  now += 9'999'999;
  RegistroDelRipiego::segna(5);
  RegistroDelRipiego::segna(5);
  now += 1;
  RegistroDelRipiego::segna(5);
  ASSERT_EQ(r.recorded.size(), 3u);
  EXPECT_EQ(r.recorded[0].nome, "misura.ripiego");
  EXPECT_EQ(r.recorded[0].valori, (Json{{"posto", 5}, {"volte", 1}}));
  EXPECT_EQ(r.recorded[1].valori, (Json{{"posto", 1}, {"volte", 1}}));
  EXPECT_EQ(r.recorded[2].valori, (Json{{"posto", 5}, {"volte", 3}}));
}

}  // namespace
}  // namespace orv::ui

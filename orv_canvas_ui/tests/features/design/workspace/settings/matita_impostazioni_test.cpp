#include "orv_canvas_ui/src/features/design/workspace/settings/matita_impostazioni.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_switch_row.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

using V = VoceMenuMatita;

struct MatitaCard {
  MemoryPreferences store;
  TenantPrefs prefs{store, [] { return std::optional<QString>("ns"); }};
  MatitaPreferenze matita{prefs};
  MatitaImpostazioni card{matita};

  MatitaCard() { card.show(); }
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SettingsChip* chip(const char* name) {
    return card.findChild<SettingsChip*>(QStringLiteral("matita-voce-") + QString::fromLatin1(name));
  }
};

TEST(MatitaImpostazioni, TheMenuItemsKeepBetweenOneAndSixAndHideWithTheSqueezeMenu) {
  MatitaCard f;
  f.matita.voci.setValue({V::pennello});
  f.settle();
  ASSERT_NE(f.chip("pennello"), nullptr);
  EXPECT_TRUE(f.chip("pennello")->selected());
  QTest::mouseClick(f.chip("pennello"), Qt::LeftButton);
  EXPECT_EQ(f.matita.voci.value(), MatitaPreferenze::Voci{V::pennello});

  f.matita.voci.setValue({V::pennello, V::gomma, V::colore, V::annulla, V::rifai, V::selezione});
  f.settle();
  QTest::mouseClick(f.chip("astuccio"), Qt::LeftButton);
  EXPECT_EQ(f.matita.voci.value().size(), 6u);
  QTest::mouseClick(f.chip("rifai"), Qt::LeftButton);
  EXPECT_EQ(f.matita.voci.value().size(), 5u);

  f.matita.impostaStringi(false);
  f.settle();
  EXPECT_EQ(f.chip("pennello"), nullptr);
  EXPECT_FALSE(f.card.findChild<SettingsSwitchRow*>(QStringLiteral("matita-stringi"))->value());
}

}  // namespace
}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/layer_panel/riquadro_maschera.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"

namespace orv::ui {
namespace {

QStringList pills(const QWidget& box) {
  QStringList names;
  // The chip has no meta-object of its own: every child widget would match its type.
  for (const auto* child : box.findChildren<QWidget*>())
    if (child->objectName().startsWith(QLatin1String("maschera-"))) names << child->objectName();
  return names;
}

TEST(RiquadroMaschera, OffersAddingWithoutAMaskAndItsActionsWithOne) {
  RecordingHaptics haptics;
  std::vector<AzioneMaschera> asked;
  const auto record = [&](AzioneMaschera a) { asked.push_back(a); };
  RiquadroMaschera none(QStringLiteral("Linee"), std::nullopt, record, haptics);
  EXPECT_EQ(pills(none), QStringList{"maschera-aggiungi"});
  none.show();
  QTest::mouseClick(none.findChild<QWidget*>(QStringLiteral("maschera-aggiungi")), Qt::LeftButton);
  EXPECT_EQ(asked, std::vector<AzioneMaschera>{AzioneMaschera::aggiungi});
  EXPECT_EQ(haptics.impacts.size(), 1u);

  MascheraInfo erasing;
  erasing.inModifica = true;
  erasing.inCancellazione = true;
  RiquadroMaschera editing(QStringLiteral("Linee"), erasing, record, haptics);
  EXPECT_EQ(pills(editing),
            (QStringList{"maschera-nascondi", "maschera-rimetti", "maschera-inverti", "maschera-spegni",
                         "maschera-applica", "maschera-togli", "maschera-fine"}));
  EXPECT_TRUE(editing.findChild<SettingsChip*>(QStringLiteral("maschera-nascondi"))->selected());
  MascheraInfo off;
  off.accesa = false;
  RiquadroMaschera resting(QStringLiteral("Linee"), off, record, haptics);
  EXPECT_FALSE(pills(resting).contains(QStringLiteral("maschera-fine")));
  EXPECT_TRUE(resting.findChild<SettingsChip*>(QStringLiteral("maschera-spegni"))->selected());
}

}  // namespace
}  // namespace orv::ui

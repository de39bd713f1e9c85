#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_genera_chrome.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

struct GeneraChromeTest : ::testing::Test {
  GeneraChromeTest() {
    DesignScreenServices services;
    services.container = &container;
    services.timers = &timers;
    editor = std::make_unique<DesignScreenState>(std::move(services));
  }
  void setGen(const std::function<void(EditorImageGenState&)>& change) {
    EditorImageGenState gen = container.notifier(editorImageGenProvider)->state();
    change(gen);
    container.notifier(editorImageGenProvider)->setState(gen);
  }
  QStringList chipsOf(QWidget& block, const QString& prefix) {
    QStringList keys;
    for (QPushButton* b : block.findChildren<QPushButton*>())
      if (b->objectName().startsWith(prefix) && !b->isHidden())
        keys.push_back(b->objectName().mid(prefix.size()));
    return keys;
  }

  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  ManualTimerService timers;
  std::unique_ptr<DesignScreenState> editor;
};

TEST_F(GeneraChromeTest, ProportionsAreOfferedToAFinalDrawingOnlyAndOnlyForNamedSizes) {
  EXPECT_EQ(nomeProporzione(QStringLiteral("1024x1024")),
            S::current()->t(QStringLiteral("genera_pannello.quadrato")));
  EXPECT_EQ(nomeProporzione(QStringLiteral("1792x1024")),
            S::current()->t(QStringLiteral("genera_pannello.orizzontale")));
  EXPECT_EQ(nomeProporzione(QStringLiteral("1024x1792")),
            S::current()->t(QStringLiteral("genera_pannello.verticale")));
  for (const char* size : {"auto", "1024", "1024x1024x2", "axb"})
    EXPECT_FALSE(nomeProporzione(QString::fromLatin1(size))) << size;

  DesignScreenGeneraChrome chrome(*editor);
  std::unique_ptr<QWidget> draft(chrome._generaQualitaEProporzioni(nullptr));
  EXPECT_EQ(chipsOf(*draft, QStringLiteral("genera-qualita-")),
            (QStringList{QStringLiteral("draft"), QStringLiteral("finalDrawing")}));
  EXPECT_TRUE(chipsOf(*draft, QStringLiteral("genera-proporzione-")).isEmpty()) << "a draft's size is fixed";

  setGen([](EditorImageGenState& g) { g.imageGen.tier = ImageGenTier::finalDrawing; });
  std::unique_ptr<QWidget> final(chrome._generaQualitaEProporzioni(nullptr));
  EXPECT_EQ(
      chipsOf(*final, QStringLiteral("genera-proporzione-")),
      (QStringList{QStringLiteral("1024x1024"), QStringLiteral("1792x1024"), QStringLiteral("1024x1792")}));

  setGen([](EditorImageGenState& g) {
    g.toolSettings.sizesByModel[g.imageGen.model] = {QStringLiteral("1024x1024"), QStringLiteral("auto")};
  });
  std::unique_ptr<QWidget> one(chrome._generaQualitaEProporzioni(nullptr));
  EXPECT_TRUE(chipsOf(*one, QStringLiteral("genera-proporzione-")).isEmpty()) << "one nameable size: no row";
}

TEST_F(GeneraChromeTest, AStyleTheBackEndDoesNotOfferShowsAsItsFirstUnlessItIsAMainStyle) {
  setGen([](EditorImageGenState& g) {
    g.toolSettings.styles = {QStringLiteral("blackwork"), QStringLiteral("dotwork")};
  });
  DesignScreenGeneraChrome chrome(*editor);
  container.notifier(designSelectedStyleProvider)->setState(QStringLiteral("geometric"));
  EXPECT_EQ(chrome._shownStyle(), QStringLiteral("blackwork"));
  EXPECT_EQ(container.notifier(designSelectedStyleProvider)->state(), QStringLiteral("geometric"))
      << "the selection itself is kept";
  container.notifier(designSelectedStyleProvider)->setState(QStringLiteral("oldschool"));
  EXPECT_EQ(chrome._shownStyle(), QStringLiteral("oldschool"));
}

}  // namespace
}  // namespace orv::ui

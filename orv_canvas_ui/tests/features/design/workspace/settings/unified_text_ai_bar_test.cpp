#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_ai_bar.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

QByteArray pngBytes() {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// The bar over a bridge the test fills and republishes, its reference kept as the editor
// keeps it.
struct Bar {
  Bar() {
    b->setTextAiReferenceBytes = [this](const QByteArray& bytes) {
      b->textAiReferenceBytes = bytes;
      b->textAiHasReference = true;
      republish();
    };
    b->clearTextAiReference = [this] {
      b->textAiReferenceBytes.reset();
      b->textAiHasReference = false;
      republish();
    };
    b->generateTextAiLettering = [this](const QString& text, ImageGenTier tier) {
      asked.emplace_back(text, tier);
    };
    bar = std::make_unique<UnifiedTextAiBar>(app.container);
    bar->resize(340, 400);
    bar->show();
  }
  void republish() {
    auto epoch = app.container.notifier(unifiedSelectionEpochProvider);
    epoch->setState(epoch->state() + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <typename W = QWidget>
  W* find(const QString& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return bar->findChild<W*>(name);
  }
  QString zoneText() { return find<QLabel>(QStringLiteral("testo-ai-riferimento-testo"))->text(); }
  void drop(const QByteArray& png) {
    QWidget* zone = find(QStringLiteral("testo-ai-riferimento"));
    auto* mime = new QMimeData;
    mime->setImageData(QImage::fromData(png));
    const QPointF at = zone->geometry().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(bar.get(), &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(bar.get(), &move);
    hoverSeen = bar->trascinando();
    QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(bar.get(), &dropped);
    delete mime;
  }

  AppContainer app;
  std::shared_ptr<DesignScreenBridge> b = app.container.read(designScreenBridgeProvider);
  std::unique_ptr<UnifiedTextAiBar> bar;
  std::vector<std::pair<QString, ImageGenTier>> asked;
  bool hoverSeen = false;
};

TEST(UnifiedTextAiBar, WithoutAReferenceNothingGeneratesAndADroppedImageBecomesTheReferenceUntilRemoved) {
  Bar bar;
  auto* field = bar.find<QLineEdit>(QStringLiteral("testo-ai-richiesta"));
  auto* generate = bar.find<QPushButton>(QStringLiteral("testo-ai-genera"));
  ASSERT_TRUE(field && generate);
  EXPECT_FALSE(generate->isEnabled());
  EXPECT_EQ(bar.zoneText(), S::current()->t(QStringLiteral("design.text_ai_drop_ref")));
  QTest::keyClicks(field, QStringLiteral("Amore"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(bar.asked.empty()) << "submitting without a reference does nothing";

  const QByteArray png = pngBytes();
  bar.drop(png);
  EXPECT_TRUE(bar.hoverSeen) << "the zone lights while an image hovers over it";
  EXPECT_FALSE(bar.bar->trascinando());
  EXPECT_EQ(bar.b->textAiReferenceBytes, png);
  EXPECT_EQ(bar.zoneText(), S::current()->t(QStringLiteral("design.text_ai_ref_ready")));
  EXPECT_FALSE(bar.find<QLabel>(QStringLiteral("testo-ai-miniatura"))->pixmap().isNull());
  EXPECT_TRUE(generate->isEnabled());

  field->setText(QStringLiteral("  Amore  "));
  QTest::mouseClick(bar.find(QStringLiteral("testo-ai-tier-finale")), Qt::LeftButton);
  QTest::mouseClick(generate, Qt::LeftButton);
  ASSERT_EQ(bar.asked.size(), 1u);
  EXPECT_EQ(bar.asked[0].first, QStringLiteral("Amore"));
  EXPECT_EQ(bar.asked[0].second, ImageGenTier::finalDrawing);
  EXPECT_EQ(field->text(), QStringLiteral("  Amore  ")) << "the text stays in the field";
  field->setText(QStringLiteral("   "));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(bar.asked.size(), 1u) << "an empty text does nothing";

  QTest::mouseClick(bar.find(QStringLiteral("testo-ai-togli-riferimento")), Qt::LeftButton);
  EXPECT_EQ(bar.zoneText(), S::current()->t(QStringLiteral("design.text_ai_drop_ref")));
  EXPECT_FALSE(generate->isEnabled());
}

TEST(UnifiedTextAiBar, FontJobsShowTheirProgressClampedAndTheImportButtonOnlyWhenRegistered) {
  Bar bar;
  bar.b->textFontJobs = {{QStringLiteral("a"), QStringLiteral("Gotico"), 0},
                         {QStringLiteral("b"), QStringLiteral("Corsivo"), 150}};
  bar.republish();
  const auto card = [&](const char* id) {
    return bar.find(QStringLiteral("font-ai-lavoro-") + QString::fromLatin1(id));
  };
  ASSERT_TRUE(card("a") && card("b"));
  const auto percent = [&](const char* id) {
    return card(id)->findChild<QLabel*>(QStringLiteral("font-ai-percento"))->text();
  };
  const auto bar_ = [&](const char* id) {
    return card(id)->findChild<QProgressBar*>(QStringLiteral("font-ai-barra"));
  };
  const auto spinner = [&](const char* id) {
    return card(id)->findChild<QProgressBar*>(QStringLiteral("font-ai-indicatore"));
  };
  EXPECT_EQ(percent("a"), QStringLiteral("0%"));
  EXPECT_EQ(spinner("a")->maximum(), 0) << "indeterminate below 1 %";
  EXPECT_EQ(bar_("a")->value(), 2);
  EXPECT_EQ(percent("b"), QStringLiteral("100%"));
  EXPECT_EQ(spinner("b")->value(), 100);
  EXPECT_EQ(bar_("b")->value(), 100);
  EXPECT_EQ(bar.find(QStringLiteral("testo-ai-font-da-foto")), nullptr);

  int imports = 0;
  bar.b->importAiFontFromGallery = [&] { ++imports; };
  bar.republish();
  auto* start = bar.find<QPushButton>(QStringLiteral("testo-ai-font-da-foto"));
  ASSERT_NE(start, nullptr);
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_EQ(imports, 1);
}

TEST(UnifiedTextAiBar, ReadyFontsApplyOrGoAndAReadyLetteringIsPlacedOnTheCanvasNotAsAStencil) {
  Bar bar;
  QStringList calls;
  bar.b->applyTextFontFamily = [&](const QString& f) { calls << QStringLiteral("apply:") + f; };
  bar.b->dismissTextFontReady = [&](const QString& id) { calls << QStringLiteral("dismiss:") + id; };
  bar.b->dismissTextAiResult = [&](const QString& id) { calls << QStringLiteral("dismissResult:") + id; };
  bar.b->placeAiResultAtScreen = [&](const QString& url, const QString& label, QPointF, bool stencil) {
    calls << QStringLiteral("place:%1:%2:%3").arg(url, label).arg(stencil);
  };
  bar.b->textFontReady = {{QStringLiteral("ready_1"), QStringLiteral("My_Font"), QStringLiteral("My Font")}};
  AiJobBridgeItem result;
  result.jobId = QStringLiteral("txtai_1");
  result.label = QStringLiteral("Amore");
  result.progress = 100;
  result.imageUrl = QStringLiteral("https://example.test/a.png");
  bar.b->textAiResults = {result};
  bar.republish();
  QTest::mouseClick(bar.find(QStringLiteral("font-pronto-ready_1")), Qt::LeftButton);
  QTest::mouseClick(bar.find(QStringLiteral("font-pronto-togli-ready_1")), Qt::LeftButton);
  // Let go away from where it was pressed: dragged to the canvas.
  QWidget* tile = bar.find(QStringLiteral("ai-pronto-txtai_1"));
  ASSERT_NE(tile, nullptr);
  QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(4, 4));
  QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), tile->mapToGlobal(QPointF(60, 40)), Qt::NoButton,
                   Qt::LeftButton, {});
  QCoreApplication::sendEvent(tile, &move);
  QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(60, 40));
  QTest::mouseClick(bar.find(QStringLiteral("ai-pronto-togli-txtai_1")), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{"apply:My_Font", "dismiss:ready_1",
                                "place:https://example.test/a.png:Amore:0", "dismissResult:txtai_1"}));
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

TEST(UnifiedTextAiBar, APointerPressedAnywhereOnTheBarIsTheChromesUntilItIsLetGo) {
  Bar t;
  t.b->textFontJobs = {TextFontJobBridgeItem{QStringLiteral("f1"), QStringLiteral("Gotico"), 40}};
  t.republish();
  for (const char* key : {"testo-ai-riferimento", "font-ai-barra"}) {
    QWidget* target = t.find(QString::fromLatin1(key));
    ASSERT_TRUE(target) << key;
    QTest::mousePress(target, Qt::LeftButton, {}, target->rect().center());
    EXPECT_EQ(t.b->chromePointers.size(), 1u) << key;
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
    EXPECT_TRUE(t.b->chromePointers.empty()) << key;
  }
}

}  // namespace
}  // namespace orv::ui

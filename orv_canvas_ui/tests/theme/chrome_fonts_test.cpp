#include "orv_canvas_ui/src/theme/chrome_fonts.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QWidget>
#include <QtConcurrent>
#include <map>

#include "orv_canvas_ui/src/theme/app_theme.h"
#include "platform/src/asset_store.h"
#include "platform/src/files/path_text.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// Every printable character outside ASCII that the packages' sources (tests aside) and the
// string tables hold, written out or as a \u escape, with one file that uses it.
std::map<char32_t, QString> charactersOfTheChrome() {
  std::map<char32_t, QString> found;
  const QString root = qPath(orv::testing::sourceDir());
  const QRegularExpression escape(QStringLiteral(R"(\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8}))"));
  const auto note = [&found](char32_t c, const QString& file) {
    const QChar::Category category = QChar::category(c);
    if (c < 0x80 || category == QChar::Other_Control || category == QChar::Other_Format) return;
    found.emplace(c, file);
  };
  const auto scan = [&](const QString& folder, const QStringList& patterns) {
    QDirIterator it(root + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.contains(QStringLiteral("/tests/")) || path.contains(QStringLiteral("/testing/"))) continue;
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(file.readAll());
      const QString name = path.mid(root.size() + 1);
      for (const char32_t c : text.toUcs4()) note(c, name);
      for (auto m = escape.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch hit = m.next();
        const QString digits = hit.captured(1).isEmpty() ? hit.captured(2) : hit.captured(1);
        note(char32_t(digits.toUInt(nullptr, 16)), name);
      }
    }
  };
  for (const char* package : {"/platform", "/orv_design_core", "/orv_metal_canvas", "/orv_impronta",
                              "/orv_canvas_ui", "/zr_design"})
    scan(QString::fromLatin1(package), {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
  scan(QStringLiteral("/assets"), {QStringLiteral("*.json")});
  return found;
}

QString hex(char32_t c) {
  return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

class ChromeFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    applicationFont_ = QGuiApplication::font();
  }
  // The other tests of the run keep the font they started with.
  void TearDown() override { QGuiApplication::setFont(applicationFont_); }

 private:
  QFont applicationFont_;
};

TEST_F(ChromeFontsTest, TheShippedFontsHoldEveryCharacterTheChromeDraws) {
  std::vector<QRawFont> shipped;
  for (const QString& key : chromeFontFiles()) {
    const std::optional<QByteArray> bytes = AssetStore::instance().load(key);
    ASSERT_TRUE(bytes) << key.toStdString() << " is not among the assets";
    shipped.emplace_back(*bytes, 16);
    ASSERT_TRUE(shipped.back().isValid()) << key.toStdString() << " is no font";
  }
  const std::map<char32_t, QString> characters = charactersOfTheChrome();
  // The icons drawn as text are among them.
  ASSERT_TRUE(characters.contains(U'\u232B'));
  for (const auto& [c, file] : characters) {
    const bool held = std::any_of(shipped.begin(), shipped.end(),
                                  [c = c](const QRawFont& f) { return f.supportsCharacter(c); });
    EXPECT_TRUE(held) << hex(c).toStdString() << " (used in " << file.toStdString()
                      << ") is in no shipped font";
  }
}

// The files added on a worker, as a start adds them, then put in use on this thread.
TEST_F(ChromeFontsTest, ATextOfTheChromeFindsAGlyphForEveryCharacter) {
  EXPECT_TRUE(useChromeFonts(QtConcurrent::run(addChromeFontFiles).result()).isEmpty());
  // A widget themed as the studio themes its pages, then drawing every character.
  QWidget page;
  AppTheme::apply(&page, AppTheme::lightTheme());
  ASSERT_GT(page.font().families().size(), 1) << "the theme's family has no shipped fallbacks";
  for (const QString& family : chromeFamilies(QString()).mid(1))
    EXPECT_TRUE(QGuiApplication::font().families().contains(family)) << family.toStdString();

  const std::map<char32_t, QString> characters = charactersOfTheChrome();
  for (const auto& [c, file] : characters) {
    QTextLayout layout(QString::fromUcs4(&c, 1), page.font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const bool drawn = !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
      return !run.glyphIndexes().isEmpty() && !run.glyphIndexes().contains(0u);
    });
    EXPECT_TRUE(drawn) << hex(c).toStdString() << " (used in " << file.toStdString() << ") draws as a box";
  }
}

TEST_F(ChromeFontsTest, TheThemesFamilyIsTheShippedInterInEveryWeightTheChromeUses) {
  EXPECT_TRUE(loadChromeFonts().isEmpty());
  for (const QFont::Weight weight :
       {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black}) {
    QFont font(AppTheme::lightTheme().fontFamily);
    font.setWeight(weight);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("Inter")) << int(weight);
    EXPECT_EQ(info.weight(), int(weight)) << "drawn in another weight than asked";
  }
}

}  // namespace
}  // namespace orv::ui

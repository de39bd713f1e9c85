#include "platform/src/url_scheme_registration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/src/files/atomic_file.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

struct Homes {
  testing::TempDir dir;
  QString data() const { return QString::fromStdString((dir.path() / "data").string()); }
  QString config() const { return QString::fromStdString((dir.path() / "config").string()); }
  QString entry() const { return data() + "/applications/zrdesign-link-handler.desktop"; }
  QString list() const { return config() + "/mimeapps.list"; }
  static QString read(const QString& path) {
    return QString::fromUtf8(readWholeFile(path.toStdString()).value_or(QByteArray()));
  }
};

const UrlSchemeHandler kStudio{QStringLiteral("zrdesign"), QStringLiteral("/opt/studio/zr_design"),
                               QStringLiteral("Velmora Design")};

TEST(UrlSchemeRegistration, WritesAHiddenEntryAndTheSchemesDefault) {
  Homes homes;
  ASSERT_TRUE(registerUrlSchemeIn(kStudio, homes.data(), homes.config()).ok());
  EXPECT_EQ(Homes::read(homes.entry()),
            "[Desktop Entry]\nType=Application\nName=Velmora Design\nExec=\"/opt/studio/zr_design\" %u\n"
            "NoDisplay=true\nMimeType=x-scheme-handler/zrdesign;\n");
  EXPECT_EQ(Homes::read(homes.list()),
            "[Default Applications]\nx-scheme-handler/zrdesign=zrdesign-link-handler.desktop;\n");

  // Registering again leaves both files as they are.
  const QDateTime written = QFileInfo(homes.entry()).lastModified();
  ASSERT_TRUE(registerUrlSchemeIn(kStudio, homes.data(), homes.config()).ok());
  EXPECT_EQ(QFileInfo(homes.entry()).lastModified(), written);
  EXPECT_EQ(Homes::read(homes.list()),
            "[Default Applications]\nx-scheme-handler/zrdesign=zrdesign-link-handler.desktop;\n");
}

// The user's other defaults and groups stay; an older default of the scheme is replaced.
TEST(UrlSchemeRegistration, KeepsTheRestOfTheListAndReplacesAnOlderDefault) {
  Homes homes;
  ASSERT_TRUE(QDir().mkpath(homes.config()));
  ASSERT_TRUE(writeFileAtomic(homes.list().toStdString(),
                              "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
                              "x-scheme-handler/zrdesign=old.desktop;\ntext/html=browser.desktop;\n")
                  .ok());
  ASSERT_TRUE(registerUrlSchemeIn(kStudio, homes.data(), homes.config()).ok());
  EXPECT_EQ(Homes::read(homes.list()),
            "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
            "x-scheme-handler/zrdesign=zrdesign-link-handler.desktop;\ntext/html=browser.desktop;\n");

  Homes other;
  ASSERT_TRUE(QDir().mkpath(other.config()));
  ASSERT_TRUE(
      writeFileAtomic(other.list().toStdString(), "[Added Associations]\ntext/plain=editor.desktop;\n").ok());
  ASSERT_TRUE(registerUrlSchemeIn(kStudio, other.data(), other.config()).ok());
  EXPECT_EQ(Homes::read(other.list()),
            "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
            "x-scheme-handler/zrdesign=zrdesign-link-handler.desktop;\n");
}

// A program path with spaces, quotes, a dollar, a backslash or a percent sign stays one
// quoted argument; a name with a line break stays on its line.
TEST(UrlSchemeRegistration, AnOddProgramPathStaysOneQuotedArgument) {
  Homes homes;
  const UrlSchemeHandler odd{QStringLiteral("zrdesign"), QStringLiteral("/home/a b/\"q\"/$HOME/x\\y/100%/zr"),
                             QStringLiteral("Velmora\nExec=evil")};
  ASSERT_TRUE(registerUrlSchemeIn(odd, homes.data(), homes.config()).ok());
  const QString entry = Homes::read(homes.entry());
  EXPECT_TRUE(entry.contains("\nExec=\"/home/a b/\\\\\"q\\\\\"/\\\\$HOME/x\\\\\\\\y/100%%/zr\" %u\n"))
      << entry.toStdString();
  EXPECT_TRUE(entry.contains("\nName=Velmora Exec=evil\n")) << entry.toStdString();
  EXPECT_EQ(entry.count("Exec="), 2);  // the name's text and the key, on one line each
  EXPECT_EQ(entry.count('\n'), 6);
}

TEST(UrlSchemeRegistration, RefusesAnEmptySchemeOrProgram) {
  Homes homes;
  EXPECT_FALSE(registerUrlSchemeIn({{}, QStringLiteral("/x"), {}}, homes.data(), homes.config()).ok());
  EXPECT_FALSE(registerUrlSchemeIn({QStringLiteral("zrdesign"), {}, {}}, homes.data(), homes.config()).ok());
  EXPECT_FALSE(QFileInfo::exists(homes.entry()));
}

}  // namespace
}  // namespace orv

#include "orv_canvas_ui/src/storage/portfolio_namespace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/log_capture.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

class PortfolioNamespaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PortfolioNamespace::clear();
    PortfolioNamespace::forgetSeals();
  }
  void TearDown() override {
    PortfolioNamespace::clear();
    PortfolioNamespace::forgetSeals();
  }
  static void installPrincipal(const QString& principal) {
    PortfolioNamespace::install({principal, CanvasPrincipalKind::studioUser});
  }
  // The message `question` fails with.
  template <typename Error, typename Question>
  static std::string failure(Question question) {
    try {
      question();
    } catch (const Error& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(PortfolioNamespaceTest, UnresolvedEveryQuestionFailsAndNoFolderIsMade) {
  testing::TempDir root;
  const std::string expected = TenancyNotResolvedError().what();
  EXPECT_TRUE(
      expected.starts_with("Tenancy non risolta: nessun principal installato in PortfolioNamespace."));
  EXPECT_EQ(failure<TenancyNotResolvedError>([] { PortfolioNamespace::current(); }), expected);
  EXPECT_EQ(failure<TenancyNotResolvedError>([] { PortfolioNamespace::scopedPrefKey("k"); }), expected);
  EXPECT_EQ(failure<TenancyNotResolvedError>(
                [&] { PortfolioNamespace::namespaceSubdir(root.path(), "orv_canvas_drafts"); }),
            expected);
  EXPECT_FALSE(std::filesystem::exists(root / "orv_canvas_drafts"));
  EXPECT_EQ(PortfolioNamespace::currentOrNone(), std::nullopt);
}

TEST_F(PortfolioNamespaceTest, ThePrincipalNamesKeysAndFolders) {
  testing::TempDir root;
  installPrincipal("a:b:c");
  EXPECT_EQ(PortfolioNamespace::current(), "a.b.c");
  EXPECT_EQ(PortfolioNamespace::scopedPrefKey("orv_canvas_drafts_entries_v1"),
            "orv_canvas_drafts_entries_v1::a.b.c");
  const std::filesystem::path dir = PortfolioNamespace::namespaceSubdir(root.path(), "orv_canvas_drafts");
  EXPECT_EQ(dir, root / "orv_canvas_drafts" / "namespaces" / "a.b.c");
  EXPECT_TRUE(std::filesystem::is_directory(dir));

  // An equal tenancy keeps the namespace; another one is asked for at the next question.
  installPrincipal("a:b:c");
  EXPECT_EQ(PortfolioNamespace::current(), "a.b.c");
  installPrincipal("a:b:d");
  EXPECT_EQ(PortfolioNamespace::current(), "a.b.d");
}

TEST_F(PortfolioNamespaceTest, ASealedNamespaceFailsNamingWhereItsDataWent) {
  installPrincipal("A");
  EXPECT_EQ(PortfolioNamespace::current(), "A");
  const std::map<QString, QString> before = PortfolioNamespace::sigilli();
  PortfolioNamespace::registraSigillo("A", "B");
  EXPECT_TRUE(before.empty()) << "a copy taken earlier does not see the new seal";
  EXPECT_EQ(PortfolioNamespace::sigilloDi("A"), "B");
  EXPECT_EQ(PortfolioNamespace::sigilloDi("B"), std::nullopt);
  EXPECT_EQ(PortfolioNamespace::ultimoAnello("A"), "B");
  const std::string message = failure<NamespaceSealedError>([] { PortfolioNamespace::current(); });
  EXPECT_TRUE(
      message.starts_with("Namespace sigillato: «A» non esiste più su questo dispositivo — i suoi dati "
                          "sono stati migrati in «B» (F6 §7, stato SEAL)."))
      << message;
  EXPECT_FALSE(failure<NamespaceSealedError>([] { PortfolioNamespace::scopedPrefKey("k"); }).empty());
  EXPECT_THROW(PortfolioNamespace::currentOrNone(), NamespaceSealedError);

  // The destination itself is not sealed.
  installPrincipal("B");
  EXPECT_EQ(PortfolioNamespace::current(), "B");
}

TEST_F(PortfolioNamespaceTest, AChainThatClosesOnItselfIsNoSeal) {
  installPrincipal("A");
  PortfolioNamespace::registraSigillo("A", "B");
  PortfolioNamespace::registraSigillo("B", "A");
  EXPECT_EQ(PortfolioNamespace::ultimoAnello("A"), std::nullopt);
  testing::LogCapture log;
  EXPECT_EQ(PortfolioNamespace::current(), "A");
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines.front().startsWith(
      QStringLiteral("[portfolio_namespace] catena di sigilli chiusa su «A»: si tratta come NON sigillato.")))
      << log.lines.front().toStdString();
}

TEST_F(PortfolioNamespaceTest, ALongChainIsCutAfterEightLinks) {
  for (int i = 1; i < 10; ++i)
    PortfolioNamespace::registraSigillo(QStringLiteral("A%1").arg(i), QStringLiteral("A%1").arg(i + 1));
  EXPECT_EQ(PortfolioNamespace::ultimoAnello("A1"), "A9");
  EXPECT_EQ(PortfolioNamespace::ultimoAnello("A5"), "A10");
  EXPECT_EQ(PortfolioNamespace::ultimoAnello("Z"), "Z") << "an unsealed namespace ends on itself";
}

TEST_F(PortfolioNamespaceTest, EmptyOrSelfSealsAreIgnored) {
  PortfolioNamespace::registraSigillo("", "B");
  PortfolioNamespace::registraSigillo("A", "");
  PortfolioNamespace::registraSigillo("A", "A");
  EXPECT_TRUE(PortfolioNamespace::sigilli().empty());
  // A seal registered after the namespace was asked for takes effect at once.
  installPrincipal("A");
  EXPECT_EQ(PortfolioNamespace::current(), "A");
  PortfolioNamespace::registraSigillo("A", "C");
  EXPECT_THROW(PortfolioNamespace::current(), NamespaceSealedError);
  // The seals outlive a reset of the owner.
  PortfolioNamespace::clear();
  EXPECT_EQ(PortfolioNamespace::sigilloDi("A"), "C");
}

}  // namespace
}  // namespace orv::ui

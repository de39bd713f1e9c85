#include "orv_canvas_ui/src/features/design/widgets/scheda_foglio.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

struct Applied {
  double larghezzaMm;
  double altezzaMm;
  int dpi;
  bool operator==(const Applied&) const = default;
};

// The card's two filled texts, restored afterwards.
struct CardTexts {
  std::shared_ptr<const S> before = S::current();
  CardTexts() {
    S::makeCurrent(std::make_shared<S>(
        QStringLiteral("it"),
        Json{{"design", {{"foglio_pixel", "{l} x {a} px"}, {"foglio_livelli_possibili", "Livelli: {n}"}}}},
        std::vector<Json>{}));
  }
  ~CardTexts() { S::makeCurrent(before); }
};

struct CardFixture {
  CardTexts texts;
  std::vector<Applied> applied;
  std::vector<SheetSizeRequest> asked;
  int closed = 0;
  SchedaFoglio card;

  explicit CardFixture(SheetSizeRequest start)
      : card(
            start,
            [this](double w, double h, int dpi) {
              asked.push_back({h, dpi, w});
              return dpi / 10;
            },
            [this](double w, double h, int dpi) {
              applied.push_back({w, h, dpi});
            },
            [this] { ++closed; }) {
    card.show();
  }
  template <typename W>
  W* find(const char* name) {
    return card.findChild<W*>(QString::fromLatin1(name));
  }
  void click(const char* name) {
    auto* button = find<QAbstractButton>(name);
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  bool shows(const char* name) {
    auto* w = find<QWidget>(name);
    return w && w->isVisibleTo(&card);
  }
  std::vector<QString> selected() {
    std::vector<QString> out;
    for (auto* b : card.findChildren<QPushButton*>())
      if (b->isChecked()) out.push_back(b->objectName());
    std::sort(out.begin(), out.end());
    return out;
  }
  void type(const char* field, const QString& text) {
    QLineEdit* edit = find<QLineEdit>(field);
    ASSERT_TRUE(edit) << field;
    edit->setText(text);
  }
};

TEST(SchedaFoglio, PapersMatchWithinAMillimetreWidthAgainstWidth) {
  struct Case {
    double w, h;
    MisuraFoglio paper;
  };
  for (const Case& c : std::vector<Case>{{210, 297, MisuraFoglio::a4},
                                         {210.6, 296.5, MisuraFoglio::a4},
                                         {211, 297, MisuraFoglio::suMisura},
                                         {297, 210, MisuraFoglio::suMisura},
                                         {297, 420, MisuraFoglio::a3},
                                         {210, 210, MisuraFoglio::quadrato},
                                         {0, 0, MisuraFoglio::suMisura}}) {
    EXPECT_EQ(misuraFoglioDi(c.w, c.h), c.paper) << c.w << "x" << c.h;
  }
  EXPECT_EQ(centimetriDi(210), "21");
  EXPECT_EQ(centimetriDi(297), "29,7");
  EXPECT_EQ(centimetriDi(2000), "200");
  EXPECT_EQ(centimetriDi(215.04), "21,5");
}

TEST(SchedaFoglio, AnA4SheetShowsItsPillItsSizeLinePixelsAndLayers) {
  CardFixture f({297, 300, 210});
  EXPECT_EQ(f.card.objectName(), "scheda_foglio");
  EXPECT_EQ(f.card.width(), 380);
  EXPECT_EQ(f.selected(), (std::vector<QString>{"foglio_a4", "foglio_dpi_300"}));
  EXPECT_TRUE(f.shows("foglio_misura"));
  EXPECT_EQ(f.find<QLabel>("foglio_misura")->text(), QStringLiteral("21 \u00D7 29,7 cm"));
  EXPECT_FALSE(f.shows("foglio_larghezza"));
  EXPECT_FALSE(f.shows("foglio_altezza"));
  EXPECT_EQ(f.find<QLabel>("foglio_pixel")->text(), "2480 x 3508 px");
  ASSERT_FALSE(f.asked.empty());
  EXPECT_EQ(f.asked.back(), (SheetSizeRequest{297, 300, 210}));
  EXPECT_EQ(f.find<QWidget>("foglio_livelli")->findChild<QLabel*>()->text(), "Livelli: <b>30</b>");
}

TEST(SchedaFoglio, ALandscapeA4IsASizeOfItsOwnWithBothFieldsFilled) {
  CardFixture f({210, 300, 297});
  EXPECT_EQ(f.selected(), (std::vector<QString>{"foglio_dpi_300", "foglio_suMisura"}));
  EXPECT_TRUE(f.shows("foglio_larghezza"));
  EXPECT_FALSE(f.shows("foglio_misura"));
  EXPECT_EQ(f.find<QLineEdit>("foglio_larghezza")->text(), "29,7");
  EXPECT_EQ(f.find<QLineEdit>("foglio_altezza")->text(), "21");
}

TEST(SchedaFoglio, TypedSizesAreReadAsCentimetresAndKeptInRange) {
  CardFixture f({297, 300, 211});
  struct Case {
    QString width;
    double expectedMm;
  };
  for (const Case& c : std::vector<Case>{{"21,5", 215}, {" 3 ", 40}, {"250", 2000}, {"1e9", 2000}}) {
    f.type("foglio_larghezza", c.width);
    EXPECT_DOUBLE_EQ(f.card.scelta().larghezzaMm, c.expectedMm) << c.width.toStdString();
    EXPECT_EQ(f.find<QLineEdit>("foglio_larghezza")->text(), c.width) << "the field is not rewritten";
    EXPECT_DOUBLE_EQ(f.card.scelta().altezzaMm, 297);
  }
  // Text that is no number, or not a finite one, leaves the working size as it was.
  for (const QString& bad : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("nan")}) {
    f.type("foglio_larghezza", bad);
    EXPECT_DOUBLE_EQ(f.card.scelta().larghezzaMm, 2000) << bad.toStdString();
  }
  f.type("foglio_altezza", "x");
  f.type("foglio_larghezza", "30");
  EXPECT_DOUBLE_EQ(f.card.scelta().larghezzaMm, 2000) << "both fields must read";
  EXPECT_TRUE(f.applied.empty()) << "nothing reaches the sheet before apply";
}

TEST(SchedaFoglio, PillsChangeTheWorkingSizeAndDpiAndOnlyApplyHandsThemOn) {
  CardFixture f({297, 300, 210});
  f.click("foglio_suMisura");
  EXPECT_TRUE(f.card.suMisura());
  EXPECT_TRUE(f.shows("foglio_larghezza"));
  EXPECT_EQ(f.find<QLineEdit>("foglio_larghezza")->text(), "21");
  EXPECT_EQ(f.find<QLineEdit>("foglio_altezza")->text(), "29,7");
  EXPECT_EQ(f.card.scelta(), (SheetSizeRequest{297, 300, 210})) << "the size is kept";

  f.click("foglio_a3");
  EXPECT_FALSE(f.shows("foglio_larghezza"));
  EXPECT_EQ(f.card.scelta(), (SheetSizeRequest{420, 300, 297}));
  EXPECT_EQ(f.find<QLineEdit>("foglio_larghezza")->text(), "29,7");
  EXPECT_EQ(f.selected(), (std::vector<QString>{"foglio_a3", "foglio_dpi_300"}));

  f.click("foglio_a3");  // tapping the chosen pill again keeps it chosen
  EXPECT_EQ(f.selected(), (std::vector<QString>{"foglio_a3", "foglio_dpi_300"}));

  f.click("foglio_dpi_600");
  EXPECT_EQ(f.card.scelta(), (SheetSizeRequest{420, 600, 297}));
  EXPECT_EQ(f.asked.back(), (SheetSizeRequest{420, 600, 297})) << "the layer count follows at once";
  EXPECT_EQ(f.find<QLabel>("foglio_pixel")->text(), "5793 x 8192 px");
  EXPECT_TRUE(f.applied.empty());

  f.click("foglio_chiudi");
  EXPECT_EQ(f.closed, 1);
  EXPECT_TRUE(f.applied.empty()) << "closing never applies";
  f.click("foglio_applica");
  EXPECT_EQ(f.applied, (std::vector<Applied>{{297, 420, 600}}));
}

}  // namespace
}  // namespace orv::ui

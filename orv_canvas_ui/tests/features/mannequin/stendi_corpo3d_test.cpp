#include "orv_canvas_ui/src/features/mannequin/stendi_corpo3d.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPromise>
#include <stdexcept>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "orv_design_core/tests/corpo/tubi_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

const QString kBraccio = QStringLiteral("memoria:/stendi_test/braccio.glb");
const QString kPiatto = QStringLiteral("memoria:/stendi_test/piatto.glb");

TEST(StendiCorpo3d, ACentimetreValueIsWrittenWithAtMostOneDecimal) {
  const struct {
    double cm;
    const char* testo;
  } casi[] = {{31.04, "31"},      {12, "12"},  {31.25, "31.3"},
              {12.5, "12.5"},     {0.04, "0"}, {std::numeric_limits<double>::infinity(), "0"},
              {std::nan(""), "0"}};
  for (const auto& c : casi) EXPECT_EQ(_numero(c.cm), c.testo) << c.cm;
}

TEST(StendiCorpo3d, TheSkinIsUsedOnlyWithOneTexturePositionPerVertex) {
  const auto lista = [](std::size_t n) { return std::make_shared<const std::vector<float>>(n, 0.f); };
  StencilMeshData m;
  m.positions = lista(9);
  EXPECT_FALSE(laPelleServe(m));
  m.uvs = lista(6);
  EXPECT_TRUE(laPelleServe(m));
  m.uvs = lista(4);
  EXPECT_FALSE(laPelleServe(m));
}

// A string table whose success notice shows its two numbers; the delivery recorded.
struct Stesura {
  std::shared_ptr<const S> prima = S::current();
  PortaAvvisi porta;
  QWidget* schermo = new QWidget;
  struct Consegna {
    QByteArray png;
    std::optional<QString> nome;
    double w = 0, h = 0;
    bool steso = false;
    bool cono = false;
  };
  std::vector<Consegna> consegne;
  // How the delivery answers: true, false or a thrown error.
  enum class Esito { aggiunto, rifiutato, errore } esito = Esito::aggiunto;

  Stesura() {
    S::makeCurrent(std::make_shared<S>(
        QStringLiteral("it"),
        Json{{"workspace",
              {{"arto_steso_fatto", "steso {largo} x {alto}"}, {"arto_steso_layer", "Arto steso"}}}},
        std::vector<Json>{}));
    porta.setChild(schermo);
    porta.show();
    waitTask(FileDellaMaglia::scrivi(
        kBraccio, glbDiProva(MagliaGlb::crea(tubo().positions, {}, tubo().uvs, tubo().indices, std::nullopt,
                                             std::nullopt, true),
                             pngDiProva(64, 64, 0xFFC08060))));
    waitTask(FileDellaMaglia::scrivi(kPiatto, glbDiProva(magliaDiQuadri({{-1, -1, 1, 1, 0}}))));
  }
  ~Stesura() {
    FileDellaMaglia::dimentica(kBraccio);
    FileDellaMaglia::dimentica(kPiatto);
    S::makeCurrent(prima);
  }
  static const TuboDiProva& tubo() {
    static const TuboDiProva t = tuboDiProva({0, 1, 0}, {0, 0, 0}, 10, 1, 1.3);
    return t;
  }
  ConsegnaArtoSteso consegna() {
    return [this](const QByteArray& png, const std::optional<QString>& nome, double w, double h, bool steso,
                  const std::optional<ArtoConoCm>& cono) {
      consegne.push_back({png, nome, w, h, steso, cono.has_value()});
      QPromise<bool> p;
      p.start();
      if (esito == Esito::errore) {
        p.setException(std::make_exception_ptr(std::runtime_error("consegna fallita")));
      } else {
        p.addResult(esito == Esito::aggiunto);
      }
      p.finish();
      return p.future();
    };
  }
  bool stendi(const QString& file, double cmPerUnita) {
    return waitTask(stendiCorpo3d(consegna(), Corpo3d{.file = file, .cmPerUnita = cmPerUnita}, schermo));
  }
};

TEST(StendiCorpo3d, AMeasuredLimbBecomesALayerOfItsRealSize) {
  Stesura s;
  ASSERT_TRUE(s.stendi(kBraccio, 2));
  ASSERT_EQ(s.consegne.size(), 1u);
  const auto& c = s.consegne.front();
  const QImage png = QImage::fromData(c.png, "PNG");
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(c.nome, "Arto steso");
  EXPECT_TRUE(c.steso);
  EXPECT_FALSE(c.cono);
  // 40 px per cm: the picture's size in mm is its pixels / 4; the limb is about 2π × 1.15 × 2
  // cm round and a little under 20 cm long.
  EXPECT_NEAR(c.w, png.width() / 4.0, 0.5);
  EXPECT_NEAR(c.h, png.height() / 4.0, 0.5);
  EXPECT_NEAR(c.w, 2 * std::numbers::pi * 1.15 * 2 * 10, 20);
  EXPECT_GT(c.h, 150);
  EXPECT_LT(c.h, 200);
  EXPECT_EQ(s.porta.testo(), "steso " + _numero(c.w / 10) + " x " + _numero(c.h / 10));
  EXPECT_FALSE(s.porta.errore());
  // Painted with the skin, not the bare tone.
  EXPECT_EQ(png.pixelColor(png.width() / 2, png.height() / 2).rgb() & 0xFFFFFF, 0xC08060u);
}

TEST(StendiCorpo3d, EveryFailureEndsWithOneNoticeAndNoLayer) {
  const struct {
    QString file;
    double cmPerUnita;
    Stesura::Esito esito;
    const char* avviso;
    bool errore;
    std::size_t consegne;
  } casi[] = {
      {kBraccio, 0, Stesura::Esito::aggiunto, "design.corpo3d_serve_misura", false, 0},
      {QStringLiteral("memoria:/stendi_test/manca.glb"), 2, Stesura::Esito::aggiunto,
       "design.layer_flatten_failed", true, 0},
      {QStringLiteral("/etc/fuori.glb"), 2, Stesura::Esito::aggiunto, "design.layer_flatten_failed", true, 0},
      {kPiatto, 2, Stesura::Esito::aggiunto, "design.layer_flatten_failed", true, 0},  // no limb in it
      {kBraccio, 2, Stesura::Esito::errore, "design.layer_flatten_failed", true, 1},
      {kBraccio, 2, Stesura::Esito::rifiutato, "design.layer_flatten_failed", true, 1},
  };
  for (const auto& c : casi) {
    Stesura s;
    s.esito = c.esito;
    EXPECT_FALSE(s.stendi(c.file, c.cmPerUnita)) << c.file.toStdString();
    EXPECT_EQ(s.porta.testo(), c.avviso) << c.file.toStdString() << " " << int(c.esito);
    EXPECT_EQ(s.porta.errore(), c.errore) << c.file.toStdString();
    EXPECT_EQ(s.consegne.size(), c.consegne) << c.file.toStdString();
  }
}

// The unrolling needs two rings of the analysed limb to interpolate between: one is
// refused with the failure notice, two are enough.
TEST(StendiCorpo3d, TwoRingsAreEnoughToLayALimbFlatAndOneIsNot) {
  const TuboDiProva& t = Stesura::tubo();
  StencilMeshData maglia;
  maglia.positions = listaMaglia(t.positions);
  maglia.uvs = listaMaglia(t.uvs);
  maglia.indices = listaMaglia(t.indices);
  maglia.texWidth = 64;
  maglia.texHeight = 64;
  const AsseArto asse{{0, 0, 0}, {0, 1, 0}};
  const std::vector<AnelloArto> due{{-5, 2 * std::numbers::pi}, {5, 2 * std::numbers::pi * 1.3}};
  for (const std::size_t anelli : {std::size_t(1), std::size_t(2)}) {
    Stesura s;
    waitTask(stendiEConsegna(s.consegna(), std::vector<AnelloArto>(due.begin(), due.begin() + anelli), asse,
                             maglia, s.schermo, std::nullopt, 5, 2, -5));
    if (anelli == 1) {
      EXPECT_TRUE(s.consegne.empty());
      EXPECT_EQ(s.porta.testo(), "design.layer_flatten_failed");
      EXPECT_TRUE(s.porta.errore());
      continue;
    }
    ASSERT_EQ(s.consegne.size(), 1u);
    EXPECT_FALSE(s.porta.errore());
    // 10 units at 2 cm a unit, a little longer along the cone's slant; round by the wider ring.
    EXPECT_NEAR(s.consegne.front().h, 200 * std::sqrt(0.03 * 0.03 + 1), 2);
    EXPECT_NEAR(s.consegne.front().w, 2 * std::numbers::pi * 1.3 * 20, 4);
  }
}

}  // namespace
}  // namespace orv::ui

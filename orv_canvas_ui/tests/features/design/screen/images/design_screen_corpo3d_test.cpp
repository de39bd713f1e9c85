#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/src/model/corpo3d_json.h"
#include "orv_design_core/src/model/corpo3d_regole_livello.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

const QString kCorpo = QStringLiteral("memoria:/corpo3d_test/corpo.glb");

// An editor whose first layer is a body layer holding a 300 x 400 picture of the built-in
// body, measured at 2 cm a unit, at (100, 50); a second, ordinary layer above it.
struct EditorConCorpo : testing::StrokeEditor {
  EditorConCorpo() {
    state._docWidthMm = 210;
    (*a._canvasSheets())[0]->frameSize = QSizeF(840, 1188);
    waitTask(FileDellaMaglia::scrivi(kCorpo, glbDelCorpoDelBundle()));
    foto = std::make_shared<ImageElement>();
    QImage pixels(300, 400, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::gray);
    foto->image = pixels;
    foto->position = QPointF(100, 50);
    foto->size = QSizeF(300, 400);
    foto->corpo3d =
        std::make_shared<const Corpo3d>(Corpo3d{.file = kCorpo, .cmPerUnita = 2, .pxPerUnita = 500});
    layer()->images.push_back(foto);
    faiLivelloCorpo3d(*layer());
    a._docLayers()->add(std::make_shared<DesignLayer>());
    a._docActiveLayerIdx(0);
  }
  ~EditorConCorpo() { FileDellaMaglia::dimentica(kCorpo); }
  std::vector<QString> pillole() {
    std::vector<QString> chiavi;
    std::unique_ptr<QWidget> w(DesignScreenCorpo3d(state)._corpo3dSulFoglio(&host, QSize(800, 600)));
    if (!w) return chiavi;
    EXPECT_EQ(w->y(), 12);
    for (QObject* c : w->children())
      if (auto* p = qobject_cast<QWidget*>(c)) chiavi.push_back(p->objectName());
    return chiavi;
  }
  QWidget host;
  ImageElementPtr foto;
};

TEST(DesignScreenCorpo3d, PillsShowOnlyOverTheActiveBodyLayer) {
  EditorConCorpo e;
  EXPECT_EQ(e.pillole(),
            (std::vector<QString>{"corpo3d-gira", "corpo3d-misure", "corpo3d-blocca", "corpo3d-stendi"}));
  DesignScreenCorpo3d(e.state)._bloccaVistaCorpo3d(true);
  EXPECT_EQ(e.pillole(), (std::vector<QString>{"corpo3d-sblocca", "corpo3d-stendi"}));
  e.a._docActiveLayerIdx(1);
  EXPECT_TRUE(e.pillole().empty());
  EXPECT_FALSE(DesignScreenCorpo3d(e.state)._corpo3dInUso());
  e.a._docActiveLayerIdx(7);
  EXPECT_FALSE(DesignScreenCorpo3d(e.state)._corpo3dInUso());
}

// The canvas chrome of an editor on the application's container, whose first layer is a
// body layer and whose second an ordinary one.
TEST(DesignScreenCorpo3d, TheCanvasPillsComeAndGoWithTheActiveLayer) {
  AppContainer app;
  ManualTimerService timers{1'000'000'000};
  DesignScreenState state{[&] {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    return services;
  }()};
  CanvasStateAccessors a{state};
  state._docWidthMm = 210;
  (*a._canvasSheets())[0]->frameSize = QSizeF(840, 1188);
  auto foto = std::make_shared<ImageElement>();
  foto->image = QImage(300, 400, QImage::Format_ARGB32_Premultiplied);
  foto->size = QSizeF(300, 400);
  foto->corpo3d =
      std::make_shared<const Corpo3d>(Corpo3d{.file = kCorpo, .cmPerUnita = 2, .pxPerUnita = 500});
  const DesignLayerPtr corpo = (*a._docLayers())[0];
  corpo->images.push_back(foto);
  faiLivelloCorpo3d(*corpo);
  a._docLayers()->add(std::make_shared<DesignLayer>());
  a._docActiveLayerIdx(0);
  QWidget host;
  host.resize(900, 700);
  CanvasStackChrome chrome(state, &host);
  chrome.place(host.size(), 100);
  host.show();
  const auto pillola = [&] {
    app.frames.pumpUntilIdle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return host.findChild<QWidget*>(QStringLiteral("corpo3d-gira")) != nullptr;
  };
  EXPECT_TRUE(pillola());
  a._docActiveLayerIdx(1);
  EXPECT_FALSE(pillola()) << "another layer is active";
  a._docActiveLayerIdx(0);
  EXPECT_TRUE(pillola());
}

TEST(DesignScreenCorpo3d, ANarrowPageCountsAsA4Wide) {
  EditorConCorpo e;
  const auto larga = DesignScreenCorpo3d(e.state)._foglioPerCorpo3d();
  ASSERT_TRUE(larga);
  EXPECT_EQ(larga->misura, QSizeF(840, 1188));
  EXPECT_DOUBLE_EQ(larga->pxPerCm, 40);
  for (double mm : {0.0, 5.0}) {
    e.state._docWidthMm = mm;
    const auto f = DesignScreenCorpo3d(e.state)._foglioPerCorpo3d();
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->pxPerCm, 40) << mm;
  }
}

TEST(DesignScreenCorpo3d, AConfirmedTurnIsOneUndoableStep) {
  EditorConCorpo e;
  const QImage prima = *e.foto->image;
  const Corpo3d record = *e.foto->corpo3d;
  waitTask(DesignScreenCorpo3d(e.state)._apriGiroCorpo3d());
  const auto giro = Corpo3dRecord::of(e.state)->giro;
  ASSERT_TRUE(giro);
  EXPECT_FALSE(giro->metro);
  EXPECT_EQ(giro->vista->camera(), cameraDi(record));
  // While a turn is open the pills give way to the panel, and a second turn is refused.
  std::unique_ptr<QWidget> pannello(DesignScreenCorpo3d(e.state)._corpo3dSulFoglio(&e.host, QSize(800, 600)));
  EXPECT_EQ(pannello->objectName(), "corpo3d-giro");
  waitTask(DesignScreenCorpo3d(e.state)._apriGiroCorpo3d(true));
  EXPECT_EQ(Corpo3dRecord::of(e.state)->giro, giro);
  giro->vista->impostaCamera({1.0, -0.2, 1.5});
  waitTask(DesignScreenCorpo3d(e.state)._chiudiGiroCorpo3d(true));
  EXPECT_FALSE(Corpo3dRecord::of(e.state)->giro);
  const Corpo3d dopo = *e.foto->corpo3d;
  EXPECT_EQ(dopo.imbardata, 1.0);
  EXPECT_EQ(dopo.inclinazione, -0.2);
  EXPECT_EQ(dopo.zoom, 1.5);
  EXPECT_EQ(dopo.cmPerUnita, 2);  // no tape: kept
  EXPECT_GT(dopo.pxPerUnita, 0);
  EXPECT_NE(e.foto->image->size(), prima.size());
  const auto foglio = DesignScreenCorpo3d(e.state)._foglioPerCorpo3d();
  EXPECT_EQ(e.foto->size,
            misuraSulFoglio(dopo, QSizeF(e.foto->image->size()), foglio->misura, foglio->pxPerCm));
  EXPECT_NEAR(e.foto->rect().center().x(), 250, 1e-6);
  EXPECT_NEAR(e.foto->rect().center().y(), 250, 1e-6);
  const QImage girata = *e.foto->image;
  const QSizeF misura = e.foto->size;
  e.state._history.undo();
  EXPECT_EQ(*e.foto->corpo3d, record);
  EXPECT_EQ(e.foto->image->size(), prima.size());
  EXPECT_EQ(e.foto->position, QPointF(100, 50));
  EXPECT_EQ(e.foto->size, QSizeF(300, 400));
  e.state._history.redo();
  EXPECT_EQ(*e.foto->corpo3d, dopo);
  EXPECT_EQ(e.foto->image->size(), girata.size());
  EXPECT_EQ(e.foto->size, misura);
  // Cancelling changes nothing.
  waitTask(DesignScreenCorpo3d(e.state)._apriGiroCorpo3d());
  Corpo3dRecord::of(e.state)->giro->vista->impostaCamera({2.0, 0, 1});
  waitTask(DesignScreenCorpo3d(e.state)._chiudiGiroCorpo3d(false));
  EXPECT_EQ(*e.foto->corpo3d, dopo);
}

TEST(DesignScreenCorpo3d, ALockIsSavedAndUndone) {
  EditorConCorpo e;
  DesignScreenCorpo3d(e.state)._bloccaVistaCorpo3d(true);
  EXPECT_TRUE(e.foto->corpo3d->bloccata);
  EXPECT_NE(e.layersJson().find("\"bloccata\":true"), std::string::npos);
  waitTask(DesignScreenCorpo3d(e.state)._apriGiroCorpo3d());
  EXPECT_FALSE(Corpo3dRecord::of(e.state)->giro);  // locked: no turn
  e.state._history.undo();
  EXPECT_FALSE(e.foto->corpo3d->bloccata);
  EXPECT_EQ(e.layersJson().find("\"bloccata\""), std::string::npos);
}

TEST(DesignScreenCorpo3d, ABodyThatCannotBeOpenedSaysSo) {
  // A real body outside the studio's scan and mesh folders is never read either.
  orv::testing::TempDir dir;
  const QString fuori = qPath(dir / "fuori.glb");
  waitTask(FileDellaMaglia::scrivi(fuori, glbDelCorpoDelBundle()));
  const struct {
    QString file;
  } casi[] = {{"memoria:/corpo3d_test/manca.glb"}, {fuori}, {"../../segreto.glb"}};
  for (const auto& c : casi) {
    EditorConCorpo e;
    PortaAvvisi porta;
    auto* schermo = new QWidget;
    porta.setChild(schermo);
    porta.show();
    e.state._screenWidget = schermo;
    Corpo3d corpo = *e.foto->corpo3d;
    corpo.file = c.file;
    e.foto->corpo3d = std::make_shared<const Corpo3d>(corpo);
    waitTask(DesignScreenCorpo3d(e.state)._apriGiroCorpo3d());
    EXPECT_FALSE(Corpo3dRecord::of(e.state)->giro) << c.file.toStdString();
    EXPECT_EQ(porta.testo(), "design.corpo3d_non_si_apre") << c.file.toStdString();
  }
}

}  // namespace
}  // namespace orv::ui

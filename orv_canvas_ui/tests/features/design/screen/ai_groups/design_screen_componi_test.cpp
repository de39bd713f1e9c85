#include <gtest/gtest.h>

#include <QBuffer>

#include "orv_canvas_ui/src/features/design/ai/attesa_immagine.h"
#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_modifica.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_riempi_buco.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_job_service.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/ai_editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/ai_groups/png_data_url.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using testing::waitUntil;

QByteArray png(int w, int h, QColor colour) {
  return testing::pngOf(testing::filled(w, h, colour));
}

QImage decoded(const Json& base64) {
  return QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(base64.get<std::string>())));
}

// Compose turns, edit turns and the fill of a spot against the stand-in, on hand-driven timers.
class ComponiTest : public testing::AiEditorTest {
 protected:
  ComponiTest()
      : AiEditorTest(kNowUs, [](standin::BackendStandin& backend) {
          return std::make_shared<testing::StandinDeviceApi>(backend);
        }) {}

  std::unique_ptr<DesignScreenState> editor() {
    auto s = draftEditor(services(), kDraft);
    current = s.get();
    return s;
  }
  std::size_t polls(const std::string& id) const {
    return backend.requestsTo("GET", "/canvas/v1/jobs/" + id).size();
  }
  // Polls the job until its loop ends.
  void finish(const std::string& id) {
    const auto loopTimers = [&] {
      return timers.pendingCount() - (current && current->_autosaveTimer.isActive() ? 1 : 0);
    };
    ASSERT_TRUE(
        waitUntil([&] { return AiJobService::maniglieInCorso().contiene(QString::fromStdString(id)); }));
    while (AiJobService::maniglieInCorso().contiene(QString::fromStdString(id))) {
      const std::size_t before = polls(id);
      timers.advance(2'000'000);
      waitUntil([&] { return polls(id) > before; });
      waitUntil([&] {
        return loopTimers() > 0 || !AiJobService::maniglieInCorso().contiene(QString::fromStdString(id));
      });
    }
  }
  Json posted(std::size_t i) {
    EXPECT_TRUE(waitUntil([&] { return backend.requestsTo("POST", "/canvas/v1/jobs").size() > i; }));
    return Json::parse(backend.requestsTo("POST", "/canvas/v1/jobs").at(i).body)["payload"];
  }
  // An image of these pixels on the active layer in a box, selected.
  static ImageElementPtr place(DesignScreenState& s, const QImage& pixels, QRectF box) {
    CanvasStateAccessors a(s);
    auto image = std::make_shared<ImageElement>();
    image->position = box.topLeft();
    image->size = box.size();
    image->image = pixels;
    a._activeLayer()->images.push_back(image);
    a._selectedImageId(image->id);
    return image;
  }
  std::shared_ptr<ComponiNotifier> componi() { return container->notifier(componiProvider); }
  std::shared_ptr<ModificaNotifier> modifica() { return container->notifier(modificaProvider); }

  DesignScreenState* current = nullptr;
  static inline const QString kDraft = QStringLiteral("1766200000000000");
  static constexpr std::int64_t kNowUs = 1'766'200'000'000'000;
};

TEST_F(ComponiTest, ATurnSendsItsSlotsInOrderAndSucceedsIntoANewSessionWithTheTypedPromptAsOrigin) {
  auto s = editor();
  DesignScreenComponi c(*s);
  componi()->riempiSlot(0, png(8, 8, Qt::red));
  componi()->riempiSlot(2, png(8, 8, Qt::blue));
  componi()->alternaRef(QStringLiteral("ticked-before-any-session"));
  componi()->scegliArto(QStringLiteral("limb"), 10, 30);
  c._componiPrompt()->setText(QStringLiteral("  a rose  "));
  orv::testing::waitTask(c._applyComponi());
  const Json first = posted(0);
  EXPECT_EQ(first["mode"], "compose");
  ASSERT_EQ(first["images"].size(), 2u);
  EXPECT_EQ(first["images"][0]["role"], "subject");
  EXPECT_EQ(first["images"][0]["name"], "Ref 1");
  EXPECT_EQ(first["images"][1]["role"], "style");
  EXPECT_EQ(first["images"][1]["name"], "Ref 3");
  EXPECT_FALSE(first.contains("use_refs")) << "no session yet";
  EXPECT_FALSE(first.contains("session_id"));
  EXPECT_EQ(first["prompt"], (QStringLiteral("a rose\n\n") +
                              S::current()->t(QStringLiteral("design.motivo_istruzione"),
                                              segnapostoMotivo(componi()->state().arto->motivo)))
                                 .toStdString())
      << "the limb's instruction follows the typed prompt";
  EXPECT_TRUE(componi()->state().inCorso);
  orv::testing::waitTask(c._applyComponi());
  EXPECT_EQ(backend.requestsTo("POST", "/canvas/v1/jobs").size(), 1u) << "one turn at a time";

  finish("job-1");
  ASSERT_TRUE(waitUntil([&] { return !componi()->state().inCorso; }));
  const ComponiState after = componi()->state();
  EXPECT_TRUE(after.slotPieni().empty());
  ASSERT_TRUE(after.sessionId);
  EXPECT_EQ(after.refs.size(), 2u);
  EXPECT_EQ(after.refsSpuntati, QStringList{"ticked-before-any-session"});
  EXPECT_TRUE(after.arto) << "the target stays for the next turn";
  const AiJobState done = AiJobsRecord::of(*s)->_aiJobs.front();
  ASSERT_TRUE(done.imageUrl);
  EXPECT_EQ(c._origineAi(done.imageUrl)->prompt, "a rose") << "the origin keeps the typed prompt";

  // The next turn needs no slot: it continues the session with its references.
  componi()->togliArto();
  orv::testing::waitTask(c._applyComponi());
  const Json second = posted(1);
  EXPECT_EQ(second["session_id"], after.sessionId->toStdString());
  EXPECT_FALSE(second.contains("images"));
  EXPECT_EQ(second["use_refs"], Json::array({"ticked-before-any-session"}));
  finish("job-2");
}

TEST_F(ComponiTest, NothingIsSentWithoutAPromptOrAnyImage) {
  auto s = editor();
  DesignScreenComponi c(*s);
  c._componiPrompt()->setText(QStringLiteral("x"));
  orv::testing::waitTask(c._applyComponi());
  componi()->riempiSlot(0, png(4, 4, Qt::red));
  c._componiPrompt()->setText(QStringLiteral("   "));
  orv::testing::waitTask(c._applyComponi());
  EXPECT_TRUE(backend.requestsTo("POST", "/canvas/v1/jobs").empty());
  EXPECT_FALSE(componi()->state().inCorso);
}

// A job that fails tells the state its code and kind once: the error call the job flow
// makes after the failed one does not overwrite them.
TEST_F(ComponiTest, AFailedTurnKeepsItsKindAndEndsTheTurn) {
  auto s = editor();
  backend.queueReply(
      "GET", "/canvas/v1/jobs/job-1",
      standin::CannedReply{200, R"({"ok":true,"status":"failed","error":"bad_image","error_kind":"input"})"});
  DesignScreenComponi c(*s);
  componi()->riempiSlot(0, png(4, 4, Qt::red));
  c._componiPrompt()->setText(QStringLiteral("x"));
  orv::testing::waitTask(c._applyComponi());
  finish("job-1");
  ASSERT_TRUE(waitUntil([&] { return !componi()->state().inCorso; }));
  EXPECT_EQ(componi()->state().errore, "bad_image");
  EXPECT_EQ(componi()->state().erroreKind, "input");
  EXPECT_TRUE(componi()->state().caselle[0]) << "the slots stay for another try";
}

TEST_F(ComponiTest, ATappedImageGoesToTheArmedRequestOnly) {
  auto s = editor();
  DesignScreenComponi c(*s);
  QImage pixels(20, 10, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::green);
  const ImageElementPtr edited = place(*s, pixels, QRectF(0, 0, 100, 50));
  const ImageElementPtr other = place(*s, pixels, QRectF(300, 300, 100, 50));
  auto request = container->notifier(attesaImmagineProvider);
  // Taps are in the coordinates of the sheets' layout.
  const QPointF origin = DesignScreenFloatingSheets(*s)._activeSheetCraftOrigin();
  const QPointF onOther = origin + QPointF(350, 320);

  c._armaAttesaImmagine(DestinatarioImmagine::componi, 1);
  c._armaAttesaImmagine(DestinatarioImmagine::componi, 2);
  EXPECT_EQ(request->state(), (AttesaImmagine{DestinatarioImmagine::componi, 2}))
      << "the second replaces the first";
  EXPECT_TRUE(c._toccoPerAttesa(origin + QPointF(-500, -500)));
  EXPECT_EQ(request->state().destinatario, DestinatarioImmagine::componi) << "beside every image it waits on";
  const int sheet = s->_doc().activeSheetIndex();
  c._consegnaAlTocco(ImageHit{other, 0, sheet});
  EXPECT_EQ(request->state().destinatario, DestinatarioImmagine::nessuno);
  EXPECT_EQ(s->_doc().selectedImageId(), other->id) << "the tapped image becomes the selection";
  ASSERT_TRUE(waitUntil([&] { return componi()->state().caselle[2].has_value(); }));
  EXPECT_FALSE(componi()->state().caselle[1]);
  EXPECT_EQ(QImage::fromData(componi()->state().caselle[2]->bytes).size(), QSize(20, 10));

  // The edit panel's extra slot keeps the edited image selected.
  CanvasStateAccessors(*s)._selectedImageId(edited->id);
  c._armaAttesaImmagine(DestinatarioImmagine::modifica);
  EXPECT_EQ(s->_doc().selectedImageId(), edited->id);
  c._consegnaAlTocco(ImageHit{other, 0, sheet});
  ASSERT_TRUE(waitUntil([&] { return modifica()->state().slotNuovo.has_value(); }));
  EXPECT_EQ(s->_doc().selectedImageId(), edited->id);
  EXPECT_EQ(modifica()->state().slotNuovo->role, AiComposeRole::dettaglio);
  EXPECT_FALSE(c._toccoPerAttesa(onOther)) << "nothing armed: the press is the select tool's";
  EXPECT_FALSE(c._toccoPerAttesa(origin + QPointF(10, 10)));
}

TEST_F(ComponiTest, AFirstEditSendsTheImageAndAZoneOnlyAndPastesTheResultInsideItWithUndo) {
  auto s = editor();
  QImage pixels(200, 100, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::white);
  const ImageElementPtr image = place(*s, pixels, QRectF(100, 100, 400, 200));
  image->url = QStringLiteral("https://example.invalid/own.png");
  DesignScreenModifica m(*s);
  m._apriPannelloModifica();
  ASSERT_TRUE(modifica()->state().aperto);
  EXPECT_FALSE(modifica()->state().caricamentoSessione);
  EXPECT_TRUE(modifica()->state().sessioneScaduta);
  // A zone on the left half, and marks beside it: only the zone is sent.
  ZonaTratto left;
  left.punti = {QPointF(0.25, 0.5)};
  left.raggio = 0.2;
  ZonaMaschera zona;
  zona.tratti = {left};
  zona.morbidezza = 0;
  container->notifier(zonaModificaProvider)->setState(zona);
  container->notifier(segniModificaProvider)->setState({{QPointF(0.9, 0.9)}});
  m._modificaPrompt()->setText(QStringLiteral("make it red"));
  orv::testing::waitTask(m._applyModifica());
  const Json sent = posted(0);
  ASSERT_EQ(sent["images"].size(), 1u);
  EXPECT_EQ(sent["images"][0]["role"], "subject");
  EXPECT_FALSE(sent.contains("session_id"));
  EXPECT_FALSE(sent.contains("base_result"));
  EXPECT_FALSE(sent.contains("markup_base64"));
  ASSERT_TRUE(sent.contains("mask_base64"));
  EXPECT_EQ(decoded(sent["mask_base64"]).size(), QSize(200, 100));

  finish("job-1");
  ASSERT_TRUE(waitUntil([&] { return image->url != QStringLiteral("https://example.invalid/own.png"); }));
  EXPECT_FALSE(modifica()->state().aperto) << "a done turn closes the panel";
  // Pasted into the zone, the result keeps the image's pixels and box; a result of its own
  // shape is fitted into the old box about its centre.
  EXPECT_EQ(image->size, QSizeF(400, 200));
  EXPECT_EQ(image->position, QPointF(100, 100));
  EXPECT_EQ(image->image->size(), QSize(200, 100));
  EXPECT_EQ(
      DesignScreenModifica::_dimensioneAdattata(QSizeF(400, 200), QImage(100, 100, QImage::Format_RGB32)),
      QSizeF(200, 200));
  EXPECT_EQ(DesignScreenModifica::_dimensioneAdattata(QSizeF(400, 200), QImage()), QSizeF(400, 200));
  EXPECT_EQ(image->aiJobId, QStringLiteral("job-1"));
  EXPECT_TRUE(image->aiSessionId);
  // Inside the zone the result, outside it the old white.
  EXPECT_NE(image->image->pixel(50, 50), qRgb(255, 255, 255));
  EXPECT_EQ(image->image->pixel(190, 10), qRgb(255, 255, 255));

  DesignScreenLayersMgmt(*s)._undoLast();
  EXPECT_EQ(image->size, QSizeF(400, 200));
  EXPECT_EQ(image->position, QPointF(100, 100));
  EXPECT_EQ(image->url, QStringLiteral("https://example.invalid/own.png"));
  EXPECT_FALSE(image->aiJobId);
  EXPECT_FALSE(image->aiSessionId);
  EXPECT_EQ(image->image->pixel(50, 50), qRgb(255, 255, 255));
}

TEST_F(ComponiTest, AnEditOfAnEarlierResultContinuesItsSessionAndCanGoBeside) {
  auto s = editor();
  QImage pixels(64, 64, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::white);
  // A first compose turn makes the session and its result.
  DesignScreenComponi c(*s);
  componi()->riempiSlot(0, png(4, 4, Qt::red));
  c._componiPrompt()->setText(QStringLiteral("a rose"));
  orv::testing::waitTask(c._applyComponi());
  finish("job-1");
  ASSERT_TRUE(waitUntil([&] { return !componi()->state().inCorso; }));
  const AiJobState made = AiJobsRecord::of(*s)->_aiJobs.front();
  const ImageElementPtr image = place(*s, pixels, QRectF(0, 0, 100, 100));
  image->url = made.imageUrl;
  const std::size_t layers = CanvasStateAccessors(*s)._docLayers()->length();

  DesignScreenModifica m(*s);
  m._apriPannelloModifica();
  EXPECT_TRUE(modifica()->state().caricamentoSessione);
  EXPECT_EQ(modifica()->state().promptOriginale, "a rose");
  ASSERT_TRUE(waitUntil([&] { return !modifica()->state().caricamentoSessione; }));
  ASSERT_TRUE(modifica()->state().puoContinuareLaSessione());
  modifica()->alternaRef(modifica()->state().refs.front().id);
  modifica()->impostaEsito(EsitoModifica::accanto);
  m._modificaPrompt()->setText(QStringLiteral("thinner"));
  orv::testing::waitTask(m._applyModifica());
  const Json sent = posted(1);
  EXPECT_EQ(sent["session_id"], made.sessionId->toStdString());
  EXPECT_EQ(sent["base_result"], made.imageUrl->toStdString());
  EXPECT_EQ(sent["use_refs"].size(), 1u);
  EXPECT_FALSE(sent.contains("images")) << "no subject: the back end has its last result";
  finish("job-2");
  ASSERT_TRUE(waitUntil([&] { return CanvasStateAccessors(*s)._docLayers()->length() == layers + 1; }));
  EXPECT_EQ(image->url, made.imageUrl) << "beside: the image stays as it was";
}

TEST_F(ComponiTest, AFillSendsThePhotoScaledToTwoThousandAndPastesBackAtFullSizeInTheZone) {
  auto s = editor();
  QImage pixels(4000, 3000, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(QColor(200, 160, 140));
  const ImageElementPtr photo = place(*s, pixels, QRectF(0, 0, 400, 300));
  orv::testing::waitTask(DesignScreenFotoPro(*s)._fotoProApri(photo->id));
  ASSERT_EQ(DesignScreenFotoPro(*s)._fotoProImmagineId(), photo->id);
  ZonaTratto spot;
  spot.punti = {QPointF(0.5, 0.5)};
  spot.raggio = 0.05;
  ZonaMaschera zona;
  zona.tratti = {spot};
  zona.morbidezza = 0;
  s->_fotoProSession.zona = zona;
  orv::testing::waitTask(DesignScreenRiempiBuco(*s)._riempiBuco());
  const Json sent = posted(0);
  EXPECT_EQ(decoded(sent["images"][0]["image_base64"]).size(), QSize(2048, 1536));
  EXPECT_EQ(decoded(sent["mask_base64"]).size(), QSize(2048, 1536));
  EXPECT_EQ(sent["prompt"], promptRiempiBuco().toStdString());
  finish("job-1");
  ASSERT_TRUE(waitUntil([&] { return photo->image->pixel(2000, 1500) != pixels.pixel(2000, 1500); }));
  EXPECT_EQ(photo->image->size(), QSize(4000, 3000));
  EXPECT_EQ(photo->image->pixel(10, 10), pixels.pixel(10, 10)) << "outside the zone the photo stays";
  DesignScreenLayersMgmt(*s)._undoLast();
  EXPECT_EQ(photo->image->pixel(2000, 1500), pixels.pixel(2000, 1500));
}

}  // namespace
}  // namespace orv::ui

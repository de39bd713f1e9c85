#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/ambiente_di_prova.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/scritture_in_attesa.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"
#include "platform/testing/log_capture.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

struct Documents {
  QTemporaryDir dir;
  AtomicWriteQueue queue;
  std::shared_ptr<Preferences> prefs = std::make_shared<MemoryPreferences>();
  std::optional<fs::path> folder = fsPath(dir.path()) / "Documenti";

  std::shared_ptr<const AmbienteArchivioScuola> ambiente() {
    auto a = ambienteDiProva([this] { return folder; }, queue, prefs);
    return a;
  }
  fs::path file() const { return *folder / "scuola_quaderno.json"; }
  QString text() const {
    const std::optional<QByteArray> bytes = readWholeFile(file());
    return bytes ? QString::fromUtf8(*bytes) : QString();
  }
  std::vector<fs::path> entries() const {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(*folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(ArchivioTestoFile, EverySaveWritesTheWholeTextInTurnAndTheLastOneStaysWithoutABackup) {
  Documents docs;
  const ArchivioTestoFile file(QStringLiteral("scuola_quaderno.json"), docs.ambiente());
  EXPECT_FALSE(file.leggi()) << "no file yet";
  // Both saves are under way at once.
  waitAll({file.scrivi(QStringLiteral("{\"uno\":1}")), file.scrivi(QStringLiteral("{\"due\":2}"))});
  EXPECT_EQ(docs.text(), QStringLiteral("{\"due\":2}"));
  EXPECT_EQ(file.leggi(), QStringLiteral("{\"due\":2}"));
  EXPECT_EQ(docs.entries(), std::vector<fs::path>{"scuola_quaderno.json"}) << "no .bak, no temporary left";
}

TEST(ArchivioTestoFile, WithoutADocumentsFolderThePlainPreferenceHoldsTheText) {
  Documents docs;
  docs.folder.reset();
  const QString ini = docs.dir.filePath(QStringLiteral("prefs.ini"));
  docs.prefs = std::make_shared<SettingsPreferences>(ini);
  const ArchivioTestoFile file(QStringLiteral("scuola_quaderno.json"), docs.ambiente());
  testing::LogCapture log;
  waitAll({file.scrivi(QStringLiteral("{\"v\":1,\"fogli\":[]}"))});
  EXPECT_EQ(SettingsPreferences(ini).getString(QStringLiteral("scuola_archivio.scuola_quaderno.json")),
            QStringLiteral("{\"v\":1,\"fogli\":[]}"));
  EXPECT_EQ(file.leggi(), QStringLiteral("{\"v\":1,\"fogli\":[]}"));
  ASSERT_FALSE(log.lines.isEmpty());
  EXPECT_TRUE(log.lines.front().startsWith(
      QStringLiteral("[scuola] niente cartella documenti, uso le preferenze: ")));
}

TEST(ArchivioTestoFile, AFailedWriteIsLoggedAndSwallowed) {
  Documents docs;
  // The documents folder's place holds a file: nothing can be written under it.
  QFile blocker(qPath(*docs.folder));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const ArchivioTestoFile file(QStringLiteral("scuola_quaderno.json"), docs.ambiente());
  testing::LogCapture log;
  waitAll({file.scrivi(QStringLiteral("{}"))});
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines.front().startsWith(QStringLiteral("[scuola] scuola_quaderno.json non scritto: ")))
      << log.lines.front().toStdString();
}

TEST(ArchivioQuadernoFile, TheNotebookIsWrittenInTheWritesTurnFromTheSheetsAsTheyWereAtTheCall) {
  Documents docs;
  const ArchivioQuadernoFile archivio(docs.ambiente());
  std::vector<FoglioQuaderno> fogli{{.id = "f1", .creato = 1, .tratti = {{{0.25, -0.00004}}}}};
  const QString atteso = quadernoInJson(fogli);
  QFuture<void> scritto = archivio.scrivi(fogli);
  fogli[0].tratti.push_back({{0.5, 0.5}});
  waitAll({scritto});
  EXPECT_EQ(docs.text(), atteso) << "the same bytes as the encoder, of the sheets given to the call";

  // A coordinate that cannot be written is left out, logged, and the rest is still saved:
  // one such point must not keep every later stroke from reaching the file.
  testing::LogCapture log;
  std::vector<FoglioQuaderno> guasti{{.id = "f2", .tratti = {{{std::nan(""), 0.5}}, {{0.5, 0.25}}}}};
  waitAll({archivio.scrivi(guasti)});
  EXPECT_EQ(docs.text(), quadernoInJson({{.id = "f2", .tratti = {{{0.5, 0.25}}}}}));
  ASSERT_EQ(log.lines.size(), 1);
  EXPECT_TRUE(log.lines.front().startsWith(
      QStringLiteral("[scuola] scuola_quaderno.json scritto senza i punti che non sono numeri: ")))
      << log.lines.front().toStdString();
}

TEST(StatoQuaderno, ANotebookThatDoesNotReadIsMovedAsideOnceBeforeTheFirstStrokeIsSaved) {
  for (const char* unreadable : {"{\"v\":2,\"fogli\":[{\"id\":\"x\",\"creato\":1}]}", "{non json"}) {
    Documents docs;
    fs::create_directories(*docs.folder);
    ASSERT_TRUE(writeFileAtomic(docs.file(), QByteArray(unreadable)));
    StatoQuaderno stato(ArchivioQuadernoFile(docs.ambiente()), [] { return qint64(1700000000000); });
    stato.carica(QStringLiteral("1.1"));
    ASSERT_EQ(stato.fogli().size(), 1u) << "read as an empty notebook, with a first sheet";
    EXPECT_EQ(stato.fogli()[0].id, QStringLiteral("f1700000000000-0"));
    stato.inizia({0.1, 0.1});
    stato.aggiungi({0.5, 0.5});
    stato.finisci();
    stato.inizia({0.2, 0.2});
    stato.finisci();
    waitAll(stato.scritture());
    const std::vector<fs::path> names = docs.entries();
    ASSERT_EQ(names.size(), 2u) << "the notebook and the one copy aside";
    EXPECT_TRUE(names[1].string().starts_with("scuola_quaderno.json.illeggibile-")) << names[1];
    EXPECT_EQ(readWholeFile(*docs.folder / names[1]), QByteArray(unreadable))
        << "the old text is kept as it was";
    const std::vector<FoglioQuaderno> saved = quadernoDaJson(docs.text());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].tratti.size(), 2u);
    EXPECT_EQ(saved[0].tratti[1], (TrattoFoglio{{0.2, 0.2}})) << "a tap saves one pair";
  }
}

TEST(StatoQuaderno, SheetsAreAddedReusedUndoneAndClearedAndEachChangeSavesTheWholeNotebook) {
  Documents docs;
  qint64 now = 1000;
  StatoQuaderno stato(ArchivioQuadernoFile(docs.ambiente()), [&] { return now; });
  int notices = 0;
  stato.addListener([&] { ++notices; });
  stato.carica(QStringLiteral("1.1"));
  ASSERT_EQ(stato.fogli().size(), 1u) << "no file: one fresh sheet";
  EXPECT_EQ(stato.fogli()[0].id, QStringLiteral("f1000-0"));
  EXPECT_EQ(stato.fogli()[0].pagina, QStringLiteral("1.1")) << "on the page the notebook opened from";
  EXPECT_TRUE(stato.scritture().empty()) << "the first sheet is written only at the next save";
  stato.nuovo(QStringLiteral("1.2"));
  EXPECT_EQ(stato.fogli().size(), 1u) << "an empty last sheet is reused";
  stato.inizia({0.5, 0.5});
  stato.aggiungi({0.5005, 0.5});
  EXPECT_EQ(stato.vivo()->size(), 1u) << "a move under 0.002 adds nothing";
  stato.finisci();
  now = 2000;
  stato.nuovo(QStringLiteral("1.2"));
  ASSERT_EQ(stato.fogli().size(), 2u);
  EXPECT_EQ(stato.fogli()[1].id, QStringLiteral("f2000-1"));
  EXPECT_EQ(stato.indice(), 1);
  stato.vai(0);
  stato.annulla();
  EXPECT_TRUE(stato.foglio()->vuoto());
  stato.annulla();
  EXPECT_TRUE(stato.foglio()->vuoto()) << "nothing to undo on an empty sheet";
  for (const double y : {0.1, 0.2, 0.3}) {
    stato.inizia({0.1, y});
    stato.aggiungi({0.9, y});
    stato.finisci();
  }
  stato.annulla();
  ASSERT_EQ(stato.foglio()->tratti.size(), 2u) << "undo takes the last of three strokes";
  EXPECT_EQ(stato.foglio()->tratti[0].front(), QPointF(0.1, 0.1));
  EXPECT_EQ(stato.foglio()->tratti[1].front(), QPointF(0.1, 0.2));
  stato.pulisci();
  EXPECT_TRUE(stato.foglio()->vuoto());
  const int primaDiFuori = notices;
  for (const int fuori : {-1, 2, 5}) {
    stato.vai(fuori);
    EXPECT_EQ(stato.indice(), 0) << fuori << ": an index outside the sheets changes nothing";
  }
  EXPECT_EQ(notices, primaDiFuori) << "and tells nobody";
  waitAll(stato.scritture());
  const std::vector<FoglioQuaderno> saved = quadernoDaJson(docs.text());
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_TRUE(saved[0].vuoto());
  EXPECT_EQ(saved[1].pagina, QStringLiteral("1.2"));
  EXPECT_GT(notices, 5);
  const int before = notices;
  stato.dispose();
  stato.inizia({0.1, 0.1});
  EXPECT_EQ(notices, before) << "a disposed store tells nobody";
}

}  // namespace
}  // namespace orv::ui

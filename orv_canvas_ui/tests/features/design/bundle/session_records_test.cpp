#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/bundle/session_records_policy.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/records/project_session_record.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;

using testing::parse;

TEST(ProjectSessionRecord, EmptyObjectsAndViewports) {
  const Json empty = parse("{}");
  EXPECT_FALSE(ProjectSessionRecord::fromJson(&empty));
  const Json angle = parse(R"({"symmetryAngle":0})");
  const std::optional<ProjectSessionRecord> read = ProjectSessionRecord::fromJson(&angle);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->isEmpty());
  EXPECT_EQ(dumpJson(read->toJson()), R"({"symmetryAngle":0.0})");
  std::string sixteen = "[";
  for (int i = 0; i < 16; ++i) sixteen += std::to_string(i) + (i < 15 ? "," : "]");
  const Json good = parse(R"({"viewport":)" + sixteen + "}");
  EXPECT_EQ((*ProjectSessionRecord::fromJson(&good)->viewport)[15], 15);
  for (const char* shortOrLong : {R"({"viewport":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15],"activeTool":"pen"})",
                                  R"({"viewport":"x","activeTool":"pen"})"}) {
    const Json value = parse(shortOrLong);
    EXPECT_FALSE(ProjectSessionRecord::fromJson(&value)->viewport) << shortOrLong;
  }
  std::string withText = sixteen;
  withText.replace(1, 1, "\"a\"");
  const Json bad = parse(R"({"viewport":)" + withText + "}");
  EXPECT_THROW(ProjectSessionRecord::fromJson(&bad), ProjectDecodeError);
}

TEST(SessionRecords, ListReadersSkipRefusedRecordsAndKeepOrder) {
  const Json ai = parse(R"([{"id":"a","file":""},{"id":"b","file":"ai/b.png","createdAt":1.5e12},3,
                           {"id":"c","file":"ai/c.png","refs":[{"id":"r1","thumb_url":"t"},{"id":""}]}])");
  const std::vector<AiResultRecord> results = Codec::_decodeAiResults(&ai);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].createdAt, 1500000000000);
  EXPECT_EQ(results[0].tag, QStringLiteral("genera"));
  ASSERT_EQ(results[1].refs.size(), 1u);
  EXPECT_EQ(results[1].refs[0].role, QStringLiteral("free"));
  EXPECT_EQ(results[1].refs[0].name, QStringLiteral("r1"));
  EXPECT_EQ(results[1].refs[0].thumb, QStringLiteral("t"));
  EXPECT_EQ(results[1].refs[0].toString(), QStringLiteral("AiComposeRef(r1, free, r1)"));
  EXPECT_EQ(
      dumpJson(results[0].toJson()),
      R"({"id":"b","tag":"genera","kind":"image","label":"AI","createdAt":1500000000000,"file":"ai/b.png"})");

  const Json jobs = parse(R"([{"taskId":"t9"},{"label":"x"}])");
  const std::vector<PendingJobRecord> pending = Codec::_decodePendingJobs(&jobs);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(dumpJson(pending[0].toJson()), R"({"jobId":"t9","label":"AI","kind":"image","taskId":"t9"})");

  const Json captures =
      parse(R"([{"id":"c","file":"captures/c.jpg","shots":["captures/c.jpg",4,""],"bokeh":0}])");
  const std::vector<CaptureRecord> read = Codec::_decodeCaptures(&captures);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].shots, QStringList{"captures/c.jpg"});
  EXPECT_FALSE(read[0].toJson().contains("bokeh"));

  const Json notList = parse("{}");
  EXPECT_TRUE(Codec::_decodeCaptures(&notList).empty());
  const Json wrongKind = parse(R"([{"id":"x","file":"ai/x.png","label":7}])");
  EXPECT_THROW(Codec::_decodeAiResults(&wrongKind), ProjectDecodeError);
}

TEST(SessionRecords, ClientReferencesMoveThroughTheBlobWriterAndBack) {
  const ClientReferenceRecord both{"r1",
                                   "Ref",
                                   std::nullopt,
                                   true,
                                   QString::fromLatin1(QByteArray("PNG").toBase64()),
                                   QStringLiteral("refs/old.png")};
  QString written;
  const BlobWriter writer = [&](const QString& ref, const QByteArray& bytes) {
    written = ref;
    EXPECT_EQ(bytes, QByteArray("PNG"));
    return BlobWrite{Status::success(), ref};
  };
  const Json out = Codec::_encodeClientReference(both, &writer);
  EXPECT_EQ(written, "refs/r1-" + Codec::contentHash12("PNG") + ".png");
  EXPECT_EQ(dumpJson(out),
            R"({"id":"r1","label":"Ref","visibleOnCanvas":true,"file":")" + written.toStdString() + R"("})");
  const BlobWriter failing = [](const QString&, const QByteArray&) {
    return BlobWrite{Status::failure("disk"), {}};
  };
  testing::LogCapture log;
  EXPECT_TRUE(Codec::_encodeClientReference(both, &failing).contains("pngBase64"));
  EXPECT_TRUE(log.has("[project_codec] preview referenza inline (writeBlob fallita): disk"));

  const Json list = Json::array({out, Json{{"id", "r2"}, {"file", "refs/gone.png"}}});
  const BlobReader reader = [&](const QString& ref) -> std::optional<QByteArray> {
    if (ref == written) return QByteArray("PNG");
    return std::nullopt;
  };
  ProjectCodecStats stats;
  const std::vector<ClientReferenceRecord> read = Codec::_decodeClientReferences(&list, &reader, &stats);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].pngBase64, QString::fromLatin1(QByteArray("PNG").toBase64()));
  EXPECT_EQ(read[0].file, written);
  EXPECT_FALSE(read[1].pngBase64);
  EXPECT_EQ(stats.skippedImages, 1);
  EXPECT_TRUE(log.has("[project_codec] preview referenza mancante: refs/gone.png"));
  ProjectCodecStats noReader;
  Codec::_decodeClientReferences(&list, nullptr, &noReader);
  EXPECT_EQ(noReader.skippedImages, 2);
}

CaptureRecord capture(const char* id, const char* file, const char* kind = "guides") {
  CaptureRecord r;
  r.id = id;
  r.file = file;
  r.kind = kind;
  return r;
}

AiResultRecord aiResult(const char* id, const char* file) {
  AiResultRecord r;
  r.id = id;
  r.file = file;
  return r;
}

TEST(SessionRecordsPolicy, CapturesInGalleryOrderThenTheRest) {
  InsertionOrderedMap<CaptureRecord> registry;
  for (const char* id : {"a", "b", "c"}) registry.put(id, capture(id, "captures/x.jpg"));
  const auto ids = [](const std::vector<CaptureRecord>& records) {
    QStringList out;
    for (const auto& r : records) out.append(r.id);
    return out;
  };
  EXPECT_EQ(ids(SessionRecordsPolicy::encodeCaptureRecords(registry)), QStringList({"a", "b", "c"}));
  EXPECT_EQ(ids(SessionRecordsPolicy::encodeCaptureRecords(registry, std::vector<QString>{"c", "zz", "a"})),
            QStringList({"c", "a", "b"}));

  InsertionOrderedMap<CaptureRecord> loaded;
  const auto registered = SessionRecordsPolicy::registerCaptureRecords(
      loaded, {capture("v", "captures/v.jpg", "videoClip"), capture("s", "/captures/s.jpg"),
               capture("d", "captures/../d.jpg"), capture("ok", "captures/ok.jpg")});
  EXPECT_EQ(ids(registered), QStringList({"ok"}));
}

TEST(SessionRecordsPolicy, AiResultsSavedOncePerIdFromTheOrderAndKeptKeys) {
  InsertionOrderedMap<AiResultRecord> registry;
  registry.put("k1", aiResult("same", "ai/1.png"));
  registry.put("k2", aiResult("same", "ai/2.png"));
  registry.put("k3", aiResult("other", "ai/3.png"));
  registry.put("k4", aiResult("dropped", "ai/4.png"));
  InsertionOrderedSet kept;
  kept.add("k3");
  const std::vector<AiResultRecord> saved =
      SessionRecordsPolicy::encodeAiRecords(registry, kept, {"k2", "k1"});
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].file, QStringLiteral("ai/2.png"));
  EXPECT_EQ(saved[1].id, QStringLiteral("other"));

  InsertionOrderedMap<AiResultRecord> reg;
  InsertionOrderedSet keys;
  const auto pairs =
      SessionRecordsPolicy::registerAiRecords(reg, keys, [](const QString& ref) { return "/local/" + ref; },
                                              {aiResult("a", "ai/a.png"), aiResult("b", "../b.png")});
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, QStringLiteral("/local/ai/a.png"));
  EXPECT_TRUE(keys.contains("/local/ai/a.png"));
}

}  // namespace
}  // namespace orv::ui

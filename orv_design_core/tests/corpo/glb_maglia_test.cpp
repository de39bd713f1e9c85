#include "orv_design_core/src/corpo/glb_maglia.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "orv_design_core/tests/corpo/glb_di_prova.h"

namespace orv {
namespace {

const std::vector<float> kTriangolo = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// The little-endian word at a byte offset; 0 past the end.
std::uint32_t parolaA(const QByteArray& f, qsizetype at) {
  std::uint32_t v = 0;
  if (at >= 0 && at + 4 <= f.size()) std::memcpy(&v, f.constData() + at, 4);
  return v;
}

QString erroreDi(const QByteArray& bytes) {
  try {
    leggiMagliaGlb(bytes);
  } catch (const MagliaGlbErrore& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), "MagliaGlbErrore: " + e.messaggio());
    return e.messaggio();
  } catch (const std::exception& e) {
    return QStringLiteral("altro: ") + QString::fromUtf8(e.what());
  }
  return QStringLiteral("nessun errore");
}

// One triangle, indexed, in one mesh of one node.
GlbDiProva triangolo() {
  GlbDiProva g;
  const int pos = g.float3(kTriangolo);
  const int idx = g.u32({0, 1, 2});
  g.unaMaglia({Json{{"attributes", {{"POSITION", pos}}}, {"indices", idx}}});
  return g;
}

TEST(LeggiMagliaGlb, EachOfItsOwnFailures) {
  GlbDiProva senzaMaglie = triangolo();
  senzaMaglie.root["meshes"] = Json::array();
  GlbDiProva dueVertici;
  dueVertici.unaMaglia({Json{{"attributes", {{"POSITION", dueVertici.float3({0, 0, 0, 1, 0, 0})}}}}});
  QByteArray altraMagia = triangolo().bytes();
  altraMagia[0] = 'x';
  QByteArray soloTestata(20, '\0');
  std::memcpy(soloTestata.data(), "glTF", 4);
  const struct {
    const char* nome;
    QByteArray bytes;
    const char* messaggio;
  } casi[] = {
      {"19 bytes", QByteArray(19, 'g'), "file troppo corto"},
      {"20 bytes of header", soloTestata, "manca il pezzo JSON"},
      {"another magic", altraMagia, "non è un GLB"},
      {"no meshes", senzaMaglie.bytes(), "nessuna maglia nel file"},
      {"two vertices", dueVertici.bytes(), "nessun triangolo"},
  };
  for (const auto& c : casi) EXPECT_EQ(erroreDi(c.bytes), QString::fromUtf8(c.messaggio)) << c.nome;
  EXPECT_TRUE(erroreDi(GlbDiProva::file("{not json", {})).startsWith("altro"));
  EXPECT_TRUE(erroreDi(GlbDiProva::file("[1,2]", {})).startsWith("altro"));
}

TEST(LeggiMagliaGlb, ChunkWalk) {
  GlbDiProva g = triangolo();
  // The BIN chunk's length passes the end of the file: the walk stops before it.
  QByteArray troppo = g.bytes();
  const std::uint32_t lungo = std::uint32_t(g.bin.size() + 1);
  std::memcpy(troppo.data() + troppo.size() - g.bin.size() - 8, &lungo, 4);
  EXPECT_EQ(erroreDi(troppo), "nessun triangolo");
  // A JSON chunk whose length is no multiple of 4: the next chunk starts rounded up.
  std::string json = dumpJson(g.root);
  if (json.size() % 4 == 0) json += "\n";
  ASSERT_NE(json.size() % 4, 0u);
  EXPECT_EQ(leggiMagliaGlb(GlbDiProva::file(json, g.bin, false))->triangleCount(), 1u);
}

TEST(LeggiMagliaGlb, ScenesNodesAndPrimitivesCompose) {
  // A lone node without a mesh: the first mesh, untransformed.
  GlbDiProva solo = triangolo();
  solo.root["nodes"] = Json::array({Json{{"translation", {5, 0, 0}}}});
  EXPECT_EQ(*leggiMagliaGlb(solo.bytes())->positions, kTriangolo);

  // A matrix of 15 entries is no matrix: the translation is used.
  GlbDiProva mossa = triangolo();
  mossa.root["nodes"][0]["matrix"] = std::vector<double>(15, 2.0);
  mossa.root["nodes"][0]["translation"] = {1, 2, 3};
  EXPECT_EQ(*leggiMagliaGlb(mossa.bytes())->positions, (std::vector<float>{1, 2, 3, 2, 2, 3, 1, 3, 3}));

  // Nodes in pre-order, each once, by the first path that reaches it: 0, its children 2
  // then 1 (whose child 2 is already walked).
  GlbDiProva ordine = triangolo();
  ordine.root["nodes"] = Json::array({Json{{"children", {2, 1}}},
                                      Json{{"mesh", 0}, {"translation", {10, 0, 0}}, {"children", {2}}},
                                      Json{{"mesh", 0}, {"translation", {20, 0, 0}}}});
  const MagliaGlbPtr inOrdine = leggiMagliaGlb(ordine.bytes());
  ASSERT_EQ(inOrdine->vertexCount(), 6u);
  EXPECT_EQ((*inOrdine->positions)[0], 20);
  EXPECT_EQ((*inOrdine->positions)[9], 10);

  // Two primitives: the second's indices follow the first's vertices; only one has UVs.
  GlbDiProva due;
  const int p0 = due.float3(kTriangolo), i0 = due.u32({0, 1, 2}), uv = due.float2({0.5f, 0.25f, 1, 1, 0, 1});
  const int p1 = due.float3({0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1});
  const int i1 = due.u32({0, 1, 2, 0, 2, 3});
  due.unaMaglia({Json{{"attributes", {{"POSITION", p0}, {"TEXCOORD_0", uv}}}, {"indices", i0}},
                 Json{{"attributes", {{"POSITION", p1}}}, {"indices", i1}}});
  const MagliaGlbPtr m = leggiMagliaGlb(due.bytes());
  EXPECT_EQ(*m->indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
  EXPECT_TRUE(m->haTessitura());
  EXPECT_EQ(std::vector<float>(m->uvs->begin() + 6, m->uvs->end()), std::vector<float>(8, 0.0f));
  EXPECT_EQ((*m->uvs)[0], 0.5f);

  // Without indices every three vertices are a triangle.
  GlbDiProva sei;
  std::vector<float> p(kTriangolo);
  p.insert(p.end(), kTriangolo.begin(), kTriangolo.end());
  sei.unaMaglia({Json{{"attributes", {{"POSITION", sei.float3(p)}}}}});
  EXPECT_EQ(leggiMagliaGlb(sei.bytes())->triangleCount(), 2u);

  // Normalised 16-bit texture coordinates arrive as raw integers.
  GlbDiProva corti = triangolo();
  corti.root["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] =
      corti.accessore(std::vector<std::uint16_t>{0, 65535, 65535, 0, 1, 2}, 2, 5123);
  corti.root["accessors"].back()["normalized"] = true;
  EXPECT_EQ(*leggiMagliaGlb(corti.bytes())->uvs, (std::vector<float>{0, 65535, 65535, 0, 1, 2}));
}

// A skin: bones with parents and heads from the walked nodes, or none at all.
TEST(LeggiMagliaGlb, Skeleton) {
  const auto conPelle = [](std::vector<float> pesi, bool fuoriScena) {
    GlbDiProva g = triangolo();
    g.root["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] =
        g.accessore(std::vector<std::uint8_t>{0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4, 5121);
    g.root["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"] = g.float4(pesi);
    g.root["nodes"].push_back({{"name", "hips"}, {"translation", {0, 1, 0}}, {"children", {2}}});
    g.root["nodes"].push_back({{"translation", {0, 0.5, 0}}});
    g.root["scenes"][0]["nodes"] = fuoriScena ? Json::array({0}) : Json::array({0, 1});
    g.root["skins"] = Json::array({Json{{"joints", {1, 2}}}});
    return g.bytes();
  };
  std::vector<float> pesi = {0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const MagliaGlbPtr m = leggiMagliaGlb(conPelle(pesi, false));
  ASSERT_TRUE(m->haOssa());
  ASSERT_EQ(m->ossa->size(), 2u);
  EXPECT_EQ((*m->ossa)[0].nome, "hips");
  EXPECT_EQ((*m->ossa)[0].genitore, -1);
  EXPECT_EQ((*m->ossa)[1].nome, "osso_1");
  EXPECT_EQ((*m->ossa)[1].genitore, 0);
  EXPECT_EQ((*m->ossa)[1].testa, (std::array<double, 3>{0, 1.5, 0}));
  EXPECT_EQ(*m->ossaIndici, (std::vector<std::int32_t>{0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_FALSE(leggiMagliaGlb(conPelle(std::vector<float>(12, 0), false))->haOssa());
  EXPECT_FALSE(leggiMagliaGlb(conPelle(pesi, true))->haOssa());
  EXPECT_TRUE(leggiMagliaGlb(conPelle(pesi, true))->ossa->empty());
}

// Counts, offsets and strides from the file cannot make the reader allocate or read past
// the BIN: an accessor asking for more elements than the BIN holds tightly is unreadable.
TEST(LeggiMagliaGlb, AccessorsThatAskTooMuchAreUnreadable) {
  for (const double count : {1e10, 1e300, 4e9, 13.0}) {
    GlbDiProva g = triangolo();
    g.root["bufferViews"][0]["byteStride"] = 0;
    g.root["accessors"][0]["count"] = count;
    EXPECT_EQ(erroreDi(g.bytes()), "nessun triangolo") << count;
  }
  for (const double offset : {-4.0, 1e19, 40.0}) {
    GlbDiProva g = triangolo();
    g.root["accessors"][0]["byteOffset"] = offset;
    EXPECT_EQ(erroreDi(g.bytes()), "nessun triangolo") << offset;
  }
  // A stride of 0 is read as stated: every element is the first.
  GlbDiProva zero;
  const int pos = zero.float3(std::vector<float>{1, 2, 3, 0, 0, 0, 0, 0, 0});
  zero.root["bufferViews"][0]["byteStride"] = 0;
  zero.unaMaglia({Json{{"attributes", {{"POSITION", pos}}}}});
  EXPECT_EQ(*leggiMagliaGlb(zero.bytes())->positions, (std::vector<float>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

// A small file can name one accessor from thousands of primitives, or one mesh from
// thousands of nodes: what they would expand to is refused before it is read.
TEST(LeggiMagliaGlb, ExpansionPastAnyBodyScanIsRefused) {
  constexpr int kVertici = 10000;
  const auto unaMagliaRipetuta = [](int primitive, int nodi, bool conIndici) {
    GlbDiProva g;
    const int pos = g.float3(std::vector<float>(3 * kVertici, 0.5f));
    Json p = {{"attributes", {{"POSITION", pos}}}};
    if (conIndici) p["indices"] = g.accessore(std::vector<std::uint8_t>(100000, 0), 1, 5121);
    g.unaMaglia(std::vector<Json>(std::size_t(primitive), p));
    g.root["nodes"] = Json::array();
    for (int i = 0; i < nodi; ++i) g.root["nodes"].push_back({{"mesh", 0}});
    g.root["scenes"][0]["nodes"] = Json::array();
    for (int i = 0; i < nodi; ++i) g.root["scenes"][0]["nodes"].push_back(i);
    return g.bytes();
  };
  // 2,000 primitives of 10,000 vertices; 2,000 nodes of one such primitive; and few vertices
  // but 252 primitives of 33,333 triangles each.
  const QByteArray primitive = unaMagliaRipetuta(2000, 1, false);
  const QByteArray nodi = unaMagliaRipetuta(1, 2000, false);
  const QByteArray triangoli = unaMagliaRipetuta(252, 1, true);
  EXPECT_LT(primitive.size(), 200000);
  EXPECT_GT(2000 * kVertici, kGlbVerticiMassimi);
  EXPECT_GT(252 * (100000 / 3), kGlbTriangoliMassimi);
  EXPECT_LE(252 * kVertici, kGlbVerticiMassimi);
  for (const QByteArray& f : {primitive, nodi, triangoli}) EXPECT_EQ(erroreDi(f), "maglia troppo grande");
  // Below the bounds the same shapes read: every primitive's vertices once.
  EXPECT_EQ(leggiMagliaGlb(unaMagliaRipetuta(40, 1, false))->vertexCount(), 40u * kVertici);
  EXPECT_EQ(leggiMagliaGlb(unaMagliaRipetuta(1, 40, false))->vertexCount(), 40u * kVertici);
}

// Triangles are whole within each primitive: a remainder is dropped, so it cannot shift the
// next primitive's triangles, and the writer never writes one.
TEST(LeggiMagliaGlb, IndexCountsThatAreNoMultipleOfThree) {
  GlbDiProva g;
  const int p0 = g.float3(kTriangolo), i0 = g.u32({0, 1, 2, 1});
  const int p1 = g.float3({0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1});
  g.unaMaglia({Json{{"attributes", {{"POSITION", p0}}}, {"indices", i0}},
               Json{{"attributes", {{"POSITION", p1}}}},
               Json{{"attributes", {{"POSITION", p0}}}, {"indices", g.u32({0, 2, 1})}}});
  const MagliaGlbPtr m = leggiMagliaGlb(g.bytes());
  EXPECT_EQ(*m->indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 7, 9, 8}));

  const QByteArray f = scriviMagliaGlb(*MagliaGlb::crea(kTriangolo, {}, {}, {0, 1, 2, 2, 1}));
  const Json root = Json::parse(f.mid(20, parolaA(f, 12)).toStdString());
  EXPECT_EQ(root["accessors"].back()["count"], 3);
  EXPECT_EQ(*leggiMagliaGlb(f)->indices, (std::vector<std::int32_t>{0, 1, 2}));
}

// A chain of nodes as long as a file can hold is walked without exhausting the stack, in
// the same order and with the same transforms as a walk down the chain.
TEST(LeggiMagliaGlb, ALongChainOfNodes) {
  GlbDiProva g = triangolo();
  constexpr int kNodi = 200000;
  Json nodi = Json::array();
  for (int i = 0; i < kNodi; ++i) {
    Json n = {{"translation", {1, 0, 0}}};
    if (i + 1 < kNodi) n["children"] = {i + 1};
    if (i + 1 == kNodi) n["mesh"] = 0;
    nodi.push_back(std::move(n));
  }
  g.root["nodes"] = std::move(nodi);
  const MagliaGlbPtr m = leggiMagliaGlb(g.bytes());
  EXPECT_EQ((*m->positions)[0], float(kNodi));
}

TEST(ScriviMagliaGlb, LayoutKeysAndReadingBack) {
  const QByteArray png("\x89PNG fake", 9);
  const MagliaGlbPtr m = MagliaGlb::crea(kTriangolo, {0, 0, 1, 0, 0, 1, 0.6f, 0, 0.8f}, {0, 0, 1, 0, 0, 1},
                                         {0, 1, 2}, png, std::nullopt, true);
  const QByteArray f = scriviMagliaGlb(*m);
  const std::uint32_t totale = parolaA(f, 8), lunghezzaJson = parolaA(f, 12);
  const std::uint32_t lunghezzaBin = parolaA(f, 20 + lunghezzaJson);
  EXPECT_EQ(totale, std::uint32_t(f.size()));
  EXPECT_EQ(lunghezzaJson % 4, 0u);
  EXPECT_EQ(lunghezzaBin % 4, 0u);
  EXPECT_EQ(28 + lunghezzaJson + lunghezzaBin, totale);
  const std::string json = f.mid(20, lunghezzaJson).toStdString();
  EXPECT_EQ(json.back(), ' ');
  EXPECT_EQ(f.back(), '\0');  // 9 image bytes padded to 12
  const Json root = Json::parse(json);
  std::vector<std::string> chiavi;
  for (auto it = root.begin(); it != root.end(); ++it) chiavi.push_back(it.key());
  EXPECT_EQ(chiavi, (std::vector<std::string>{"asset", "scene", "scenes", "nodes", "meshes", "materials",
                                              "textures", "images", "bufferViews", "accessors", "buffers"}));
  EXPECT_EQ(root["asset"]["generator"], "orv_canvas_ui maglia_taglio");
  EXPECT_EQ(root["images"][0]["mimeType"], "image/png");
  EXPECT_EQ(root["accessors"][0]["min"], Json::array({0.0, 0.0, 0.0}));

  const MagliaGlbPtr letta = leggiMagliaGlb(f);
  EXPECT_EQ(*letta->positions, *m->positions);
  EXPECT_EQ(*letta->normals, *m->normals);
  EXPECT_EQ(*letta->uvs, *m->uvs);
  EXPECT_EQ(*letta->indices, *m->indices);
  EXPECT_EQ(letta->textureBytes, png);
  EXPECT_FALSE(letta->haOssa());

  // Without texture bytes no material; without normals a NORMAL of count 0, which the
  // reader fills from the faces.
  const MagliaGlbPtr nuda = MagliaGlb::crea(kTriangolo, {}, {}, {0, 1, 2});
  const QByteArray g = scriviMagliaGlb(*nuda);
  const Json r = Json::parse(g.mid(20, parolaA(g, 12)).toStdString());
  EXPECT_FALSE(r.contains("materials"));
  EXPECT_EQ(r["accessors"][1]["count"], 0);
  EXPECT_EQ(*leggiMagliaGlb(g)->normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
}

}  // namespace
}  // namespace orv

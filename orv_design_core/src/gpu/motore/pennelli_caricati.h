#pragma once

// The brush programs of one engine: one fragment program per brush kind (and the lay-down
// program of the watercolour), the brush textures, the paper-grain reference and the paper
// colour; and the drawing of a stamp list, one whole-pixel quad per stamp.

#include <QByteArray>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/records/riferimento_grana.h"
#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"
#include "platform/src/asset_store.h"

class QOpenGLShaderProgram;

namespace orv {

// The constant description of one kind's program.
struct PennelloShader {
  bool alMassimo = false;
  bool additivo = false;
  std::optional<QString> nomePosa;
  QString nome;

  QString file() const { return QStringLiteral("shaders/pennello_") + nome + QStringLiteral(".frag"); }
  std::optional<QString> filePosa() const;
  // The 32 uniforms of one stamp; extra ones by kind.
  std::array<float, 32> imposta(const ConfigPennello& config, const Timbro& timbro, const GeometriaTimbro& g,
                                const RiferimentoGrana& grana) const;
};

// The brush alpha a stamp is drawn with: the technical pen with speed opacity lays a stamp of
// a long sample segment (a fast hand) lighter, by the rule the CPU pen follows per segment.
double alfaDelTimbro(const ConfigPennello& config, const Timbro& timbro);
// The same before the grain.
double alfaDellaVelocita(const ConfigPennello& config, const Timbro& timbro);

// Whether the config's stamps build a coverage composed at maximum and coloured once: the
// kinds that always do, and a technical pen that is translucent or that the hand's speed
// lightens, so that its overlapping stamps do not add up. An opaque pen lays its stamps
// straight, which looks the same.
bool inCopertura(const ConfigPennello& config);

// Where a stamp leaves its mark: its square, or a pen's whole piece for the stamp carrying it.
QRectF doveCade(const Timbro& timbro, const ConfigPennello& config);

// A stamp list made ready for its kind's program, on any thread: each drawn quad's
// rectangle and values, and from which quad on each operator holds.
struct TimbriPronti {
  std::vector<float> istanze;
  std::vector<std::pair<std::size_t, OpGpu>> operatori;

  std::size_t quadi() const;
  // The rectangle the quads lie in, and the pixels they draw counted once a quad.
  QRectF dove() const;
  double frammenti() const;
  // The quads that draw inside `parte`, in their order, each operator from where it held.
  TimbriPronti dentro(const QRectF& parte) const;
};

// Empty for a kind without a stamp program (the smudge, the fill). `celle` is the shape's
// cell count for the programs that sample it.
TimbriPronti preparaTimbri(const std::vector<Timbro>& timbri, const ConfigPennello& config,
                           const RiferimentoGrana& grana, float celle);

// The description of a kind, or none (the fill kind draws no stamps).
const PennelloShader* descrizioneDi(GpuBrushKind kind);

// Pieces of at most 2^30 stamps.
std::vector<std::vector<Timbro>> aPezziPerImmagine(const std::vector<Timbro>& timbri);
inline constexpr std::size_t kTimbriPerPezzo = std::size_t(1) << 30;

class PennelliCaricati {
 public:
  // Readies the engine's brushes: every kind's program links on its first use, so the
  // driver holds the code of the kinds drawn with only; the CPU painter takes the smudge
  // program's twin now. Gives how many kinds are linked.
  int carica();
  bool haProgramma(GpuBrushKind kind) const { return programma(kind) != nullptr; }
  // A kind's programs, linked on the first request; none while no engine runs, or for a kind
  // whose program does not link.
  QOpenGLShaderProgram* posa(GpuBrushKind kind) const;
  QOpenGLShaderProgram* programma(GpuBrushKind kind) const;

  // Slot "shape" sets the shape image and its cells (at least 1); "grain" the grain image.
  void usaTexture(const QString& slot, const GpuImage& image, int celle);
  RiferimentoGrana grana;
  std::optional<std::array<double, 4>> carta;

  // False when the kind has no program; draws the stamps moved by the config's lay-down offset,
  // many to an instanced draw. The smudge is refused (false): it reads its source and draws
  // with uniforms, as the watercolour lay-down and the filtered view do, each a quad at a time.
  // `spartito`: the draw is all its frame draws, as a live stroke's is, so a software
  // rasteriser may share it among its threads by strips (TelaGpu::disegnaSpartito); a draw
  // among many others (a replay) is left whole: the rasteriser shares them all at once.
  bool disegna(TelaGpu& tela, const std::vector<Timbro>& timbri, const ConfigPennello& config,
               bool spartito = false);
  bool disegna(TelaGpu& tela, const TimbriPronti& pronti, const ConfigPennello& config,
               bool spartito = false);
  // The cell count the stamps of a shape-sampling program are drawn with.
  float celleDellaForma() const { return forma_ ? float(celle_) : 1.f; }
  void libera() {}

 private:
  void legaTexture(const PennelloShader& d, QOpenGLShaderProgram& p, std::array<float, 32>& uniformi);
  GpuImage bianca();

  QOpenGLShaderProgram* collegato(std::map<GpuBrushKind, QOpenGLShaderProgram*>& programmi, GpuBrushKind kind,
                                  bool posa) const;

  bool pronti_ = false;
  // Linked programs by kind; a kind whose program did not link holds none.
  mutable std::map<GpuBrushKind, QOpenGLShaderProgram*> programmi_;
  mutable std::map<GpuBrushKind, QOpenGLShaderProgram*> programmiPosa_;
  GpuImage bianca_;
  GpuImage forma_;
  int celle_ = 1;
  GpuImage grana_;
};

}  // namespace orv

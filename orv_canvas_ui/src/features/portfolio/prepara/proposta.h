#pragma once

// The client proposal of a finished work: the terms of the tattoo, up to three design
// versions placed on the client's skin, the background of that preview and the client's
// answer. It lives as the "proposta" value of the work's portfolio index row; only the skin
// photos and signatures are files, in the work's own folder under "orv_canvas_proposte".

#include <QDateTime>
#include <QString>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/src/base/status.h"
#include "platform/src/json/json_fwd.h"

class QByteArray;

namespace orv::ui {

struct LibraryPlace;
class PortfolioStore;

enum class SfondoPelle { manichino, foto };
enum class TipoEsito { approvato, cambi };
// The six editable fields, in the order every list shows them; misura is width and height.
enum class CampoProposta { zona, misura, sedute, tempo, prezzo, acconto };
inline constexpr CampoProposta kCampiProposta[] = {CampoProposta::zona,   CampoProposta::misura,
                                                   CampoProposta::sedute, CampoProposta::tempo,
                                                   CampoProposta::prezzo, CampoProposta::acconto};
QString nomeCampo(CampoProposta campo);

// Where one version sits on the preview: its centre as fractions of the view, its size
// factor and its clockwise rotation in radians.
struct PosizionePelle {
  static constexpr double kScalaMin = 0.2;
  static constexpr double kScalaMax = 5;

  double dx = 0.5;
  double dy = 0.45;
  double scala = 1;
  double rotazione = 0;

  struct Modifica {
    std::optional<double> dx{}, dy{}, scala{}, rotazione{};
  };
  PosizionePelle copia(const Modifica& m) const;
  Json toJson() const;
  // Total: a non-object is the default placement; values are clamped to their ranges.
  static PosizionePelle fromJson(const Json& value);
  friend bool operator==(const PosizionePelle&, const PosizionePelle&) = default;
};

struct EsitoProposta {
  TipoEsito tipo = TipoEsito::approvato;
  // Local time.
  QDateTime data;
  QString nota;
  std::optional<QString> firma;

  Json toJson() const;
  // None unless "tipo" names a kind and "data" is an ISO 8601 instant.
  static std::optional<EsitoProposta> fromJson(const Json& value);
  friend bool operator==(const EsitoProposta&, const EsitoProposta&) = default;
};

// A size quoted in whole centimetres.
struct MisuraCm {
  int larghezza = 0;
  int altezza = 0;
  friend bool operator==(const MisuraCm&, const MisuraCm&) = default;
};

// A file written into a proposal's folder, or why it could not be.
struct FileProposta {
  Status status = Status::success();
  std::filesystem::path path;
};

struct Proposta {
  static constexpr int kMaxVersioni = 3;
  static constexpr const char* kCartelle = "orv_canvas_proposte";

  QString zona;
  std::optional<double> larghezzaCm;
  std::optional<double> altezzaCm;
  QString sedute;
  QString tempo;
  QString prezzo;
  QString acconto;
  // Further versions: ids of other works; the work itself is always the first version.
  std::vector<QString> versioni;
  int scelta = 0;
  std::map<QString, PosizionePelle> posizioni;
  SfondoPelle sfondo = SfondoPelle::manichino;
  std::optional<QString> foto;
  std::optional<EsitoProposta> esito;

  struct Modifica {
    std::optional<QString> zona{};
    std::optional<double> larghezzaCm{}, altezzaCm{};
    std::optional<QString> sedute{}, tempo{}, prezzo{}, acconto{};
    std::optional<std::vector<QString>> versioni{};
    std::optional<int> scelta{};
    std::optional<std::map<QString, PosizionePelle>> posizioni{};
    std::optional<SfondoPelle> sfondo{};
    std::optional<QString> foto{};
    std::optional<EsitoProposta> esito{};
    // Clear both sizes (the size arguments are then ignored), or the answer.
    bool togliMisura = false;
    bool togliEsito = false;
  };
  Proposta copia(const Modifica& m) const;

  // The versions shown: the work's own id, then the other listed ids, at most three.
  std::vector<QString> idVersioni(const QString& ownId) const;
  PosizionePelle posizione(const QString& versionId) const;
  // Both sizes times the version's scale, rounded; none unless both sizes are set.
  std::optional<MisuraCm> misuraAdesso(const QString& versionId) const;

  Json toJson() const;
  // Total: anything but an object is the empty proposal.
  static Proposta fromJson(const Json& value);
  friend bool operator==(const Proposta&, const Proposta&) = default;

  // The work's proposal from its live row; the empty proposal without one.
  static Proposta carica(const PortfolioStore& store, const QString& projectId);
  // Replaces the row's whole proposal and stamps the row; a work without a live row
  // stores nothing and succeeds.
  Status salva(PortfolioStore& store, const QString& projectId) const;
  // The work's proposal folder, made when missing; ids that could lead out of the
  // proposals' folder name one folder kept for all of them.
  static FileProposta cartella(const LibraryPlace& place, const QString& projectId);
  static FileProposta scriviFile(const LibraryPlace& place, const QString& projectId, const QString& name,
                                 const QByteArray& bytes);
};

// The label of a field's row.
QString etichettaCampo(CampoProposta campo);
// The field as shown: the stored text, or for misura the quoted size of the version
// ("" without one).
QString valoreCampo(const Proposta& proposta, CampoProposta campo, const QString& versionId);
// "3 marzo": day and month name, lower case in the languages that write months so.
QString dataProposta(const QDateTime& when);

}  // namespace orv::ui

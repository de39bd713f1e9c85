#pragma once

// The notebook's sheets and their file "scuola_quaderno.json": {"v":1,"fogli":[…]}, each
// sheet with its strokes in unit coordinates of a square sheet (0..1 on both axes), every
// coordinate stored to four decimals.

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

using TrattoFoglio = std::vector<QPointF>;

struct FoglioQuaderno {
  QString id{};
  qint64 creato = 0;
  std::optional<QString> pagina{};
  std::optional<QString> tecnica{};
  std::vector<TrattoFoglio> tratti{};
  std::optional<QString> coach{};

  FoglioQuaderno conTratti(std::vector<TrattoFoglio> nuovi) const;
  bool vuoto() const { return tratti.empty(); }
  Json toJson() const;
  // None for an entry that is no object, or whose "id" is no text or "creato" no integer.
  static std::optional<FoglioQuaderno> fromJson(const Json& json);
  friend bool operator==(const FoglioQuaderno&, const FoglioQuaderno&) = default;
};

// Inner points closer than 0.003 to the last one kept are dropped; the ends always stay.
TrattoFoglio semplificaTratto(const TrattoFoglio& tratto);
// The value rounded half away from zero to four decimals.
double quattroDecimali(double valore);

// The notebook's text, written straight from the sheets; throws JsonEncodeError on a
// coordinate that is a NaN or an infinity.
QString quadernoInJson(const std::vector<FoglioQuaderno>& fogli);
// None when the text does not read as a notebook (no JSON, no object, "v" other than 1,
// "fogli" no list); sheets that do not read are skipped.
std::optional<std::vector<FoglioQuaderno>> quadernoLeggibile(const QString& testo);
// An empty notebook for no text and for text that does not read.
std::vector<FoglioQuaderno> quadernoDaJson(const std::optional<QString>& testo);

struct LetturaQuaderno {
  std::vector<FoglioQuaderno> fogli;
  // A text was there that did not read: it goes aside before it is first written over.
  bool daSpostare = false;
};

// The notebook's text made again from the texts of the sheets it last made that are still
// there unchanged, so that a save after a stroke writes only that sheet anew; the bytes
// are the same as quadernoInJson's. It keeps a copy of the sheets it made the text of.
// Throws JsonEncodeError as quadernoInJson does.
class TestiFogli {
 public:
  QByteArray testo(const std::vector<FoglioQuaderno>& fogli);

 private:
  struct Voce {
    FoglioQuaderno foglio;
    std::optional<QByteArray> testo;  // none once taken by the next text
  };
  std::vector<Voce> voci_;
};

// The notebook's own archive on "scuola_quaderno.json".
class ArchivioQuadernoFile {
 public:
  static constexpr const char* kNomeFile = "scuola_quaderno.json";

  explicit ArchivioQuadernoFile(std::shared_ptr<const AmbienteArchivioScuola> ambiente);
  const ArchivioTestoFile& file() const { return file_; }

  LetturaQuaderno leggi() const;
  QFuture<void> scrivi(const std::vector<FoglioQuaderno>& fogli, bool spostaPrima = false) const;

 private:
  ArchivioTestoFile file_;
  // Shared by the copies of the archive, all on the user-interface thread.
  std::shared_ptr<TestiFogli> testi_;
};

}  // namespace orv::ui

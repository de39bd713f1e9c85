#pragma once

// The fonts the artist adds to the text tool beyond the three built-in families: TrueType
// and OpenType files registered with the text engine under a family name, and bitmap fonts
// (one image per character, made by an AI font job) held decoded in memory per family. The
// list of families lives in the namespaced preference "orv_canvas_custom_fonts_v1" with a
// copy in the cloud settings folder; the files live in the namespace's
// "orv_canvas_custom_fonts" folder under the cloud provider's data root. One store per
// process; every editor shares it.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {
class FilePicker;
class HttpSession;
class Preferences;
}  // namespace orv

namespace orv::ui {

class Cloud;

struct CustomFontEntry {
  QString family;
  // The font file of a vector family, the chars folder of a bitmap one.
  QString path;
  bool bitmap = false;
  friend bool operator==(const CustomFontEntry&, const CustomFontEntry&) = default;
};

// UTF-16 code unit to the glyph's image.
using BitmapGlyphs = std::map<char16_t, QImage>;

// A failure of the store that the notice names by its message ("no_glyphs_downloaded").
class CustomFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CustomFontStore {
 public:
  static constexpr const char* kFontsFolder = "orv_canvas_custom_fonts";
  static constexpr const char* kBitmapPrefix = "bitmap:";

  // Where the store keeps its list, its files and asks for them; each part may be left out
  // for the process's own (the application's preferences are given by the editor).
  struct Servizi {
    std::shared_ptr<Preferences> preferences;
    std::function<std::filesystem::path()> dataRoot;
    Cloud* cloud = nullptr;
    FilePicker* picker = nullptr;
    // Where the fonts were kept before they followed the provider's data root: a listed font
    // found only there is copied into the fonts folder when the store starts.
    std::function<std::filesystem::path()> dataRootPrecedente = {};
  };

  static CustomFontStore& instance();
  CustomFontStore();
  explicit CustomFontStore(Servizi servizi);

  // The parts given replace the store's; the editor gives its preferences and picker.
  void collega(const Servizi& servizi);

  // Loads the list and the fonts once per store; a second call returns at once, also while
  // the first is still loading.
  QCoro::Task<void> init();
  // The family of the picked TrueType or OpenType file, none when nothing was picked.
  // Failures of copying, reading or loading reach the caller.
  QCoro::Task<std::optional<QString>> pickAndImport();
  // Downloads and stores the glyphs of the characters ({"char", "image_url"} objects) as a
  // bitmap family named after `rawName` (the first free name when that is a built-in or a
  // vector family); fails with "no_glyphs_downloaded" when no glyph could be fetched.
  QCoro::Task<QString> saveBitmapFont(HttpSession& http, Json characters, QString rawName);
  QCoro::Task<void> ensureBitmapGlyphsLoaded(QString family);

  bool isBitmapFamily(const QString& family) const;
  // None while the family has no glyph.
  const BitmapGlyphs* glyphsFor(const QString& family) const;
  std::vector<CustomFontEntry> fonts() const { return entries_; }
  // "Inter", "Serif", "Monospace", then every stored family in the order it came.
  QStringList allFamilies() const;

  // Letters, digits, '_', '-' and spaces kept, trimmed, spaces as '_'.
  static QString _sanitizeName(const QString& raw);
  // Made when missing.
  std::filesystem::path _fontsDir();

 private:
  QCoro::Task<void> _registerVectorFont(QString family, std::filesystem::path file);
  QCoro::Task<void> _loadBitmapGlyphsFromDisk(QString family, std::filesystem::path chars);
  QCoro::Task<QByteArray> _downloadUrlBytes(QString url, HttpSession& http);
  // Adds the item to the list once, then writes the cloud copy.
  QCoro::Task<void> _aggiungiAllIndice(QString item);
  QStringList _leggiIndice();
  // The fonts folder under a data root, neither made nor checked.
  static std::filesystem::path _cartellaSotto(const std::filesystem::path& root);
  std::filesystem::path _radice() const;
  // Copies the listed fonts the fonts folder lacks from the folder they were kept in before.
  QCoro::Task<void> _recuperaDallaCartellaPrecedente(QStringList index, std::filesystem::path fonts);
  // The family name a new bitmap font takes: the raw one unless a built-in or a vector
  // family has it, else the first of "<name>_2", "<name>_3", ... that none has.
  QString _nomeLiberoBitmap(const QString& family) const;
  bool _haFamiglia(const QString& family) const;
  Cloud& cloud() const;
  Preferences& preferences() const;

  Servizi servizi_;
  std::vector<CustomFontEntry> entries_;
  std::map<QString, BitmapGlyphs> glyphs_;
  bool inizializzato_ = false;
};

}  // namespace orv::ui

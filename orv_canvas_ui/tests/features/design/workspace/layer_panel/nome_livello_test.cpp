#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// A German table for the four words, restored afterwards.
struct German {
  std::shared_ptr<const S> before = S::current();
  German() {
    S::makeCurrent(std::make_shared<S>(
        QStringLiteral("de"),
        Json{{"design", {{"layer_word", "Ebene"}, {"layer_copy_word", "Kopie"}, {"image", "Bild"}}},
             {"workspace", {{"unified_cat_text", "Text"}}}},
        std::vector<Json>{}));
  }
  ~German() { S::makeCurrent(before); }
};

TEST(NomeLivelloMostrato, GeneratedNamesAreLocalisedOthersShownAsWritten) {
  const German german;
  const std::pair<const char*, const char*> cases[] = {
      {"Layer 007", "Ebene 007"}, {"layer 7", "layer 7"},
      {"Layer 7b", "Layer 7b"},   {"Layer 3 copy copy", "Ebene 3 Kopie Kopie"},
      {" copy", " copy"},         {"Testo", "Text"},
      {"Testo 2", "Testo 2"},     {"Rose copy", "Rose Kopie"},
  };
  for (const auto& [name, shown] : cases)
    EXPECT_EQ(nomeLivelloMostrato(name), QString::fromUtf8(shown)) << name;
}

TEST(NomeLivelloDaFoto, CameraAndMachineNamesBecomeTheImageWord) {
  const German german;
  const std::pair<const char*, const char*> cases[] = {
      {"IMG_20240131_101010.jpg", "Bild"},
      {"PXL_20230101_120000123.heic", "Bild"},
      {"Screenshot 2024-01-02 at 10.11.12.png", "Bild"},
      {"2024-01-02 10-11.png", "Bild"},
      {"3f2a9c0d-11aa-44bb-9c0d3f2a9c0d.jpeg", "Bild"},
      {"photo.png", "photo"},
      {"  rosa dei venti.png ", "rosa dei venti"},
      {"archivio.tar.gz", "archivio.tar"},
      {"disegno.toolong", "disegno.toolong"},
      {"   ", "Bild"},
      {".png", "Bild"},
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(nomeLivelloDaFoto(file), QString::fromUtf8(name)) << file;
}

}  // namespace
}  // namespace orv::ui

#pragma once

// The compose panel's four slots in a 2 x 2 grid: an empty slot takes a dropped picture or
// AI result and offers the sheet and the gallery; a filled one shows its picture, its name
// and its role.

#include <QByteArray>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"

class QGridLayout;

namespace orv::ui {

// The drag kind of an AI bar tile: its job id, label and result URL, one a line.
constexpr const char* kMimeTesseraAi = "application/x-orv-ai-tile";
// The tile a drop of that kind carries; none without a result URL.
std::optional<AiJobBridgeItem> tesseraTrascinata(const QByteArray& data);

struct CaselleComponiInputs {
  std::optional<int> slotInAttesa;
  std::function<void(int)> onDalFoglio;
  std::function<void(int)> onGalleria;
  std::function<void(int, const QByteArray&)> onBytes;
  std::function<void(int, const AiJobBridgeItem&)> onRisultatoAi;
  std::function<void(int, AiComposeRole)> onRuolo;
  std::function<void(int, const QString&)> onNome;
  std::function<void(int)> onTogli;
};

class CaselleComponi : public QWidget {
  Q_OBJECT
 public:
  explicit CaselleComponi(QWidget* parent = nullptr);
  // Rebuilds only the cells whose picture, role or waiting changed, so a name being typed
  // keeps its field.
  void mostra(const std::array<std::optional<ComponiSlot>, ComponiState::kSlots>& caselle,
              const CaselleComponiInputs& inputs);

 private:
  struct Vista {
    bool piena = false;
    QByteArray bytes;
    AiComposeRole role = AiComposeRole::soggetto;
    bool inAttesa = false;
    bool operator==(const Vista&) const = default;
  };
  QWidget* casella(int i, const std::optional<ComponiSlot>& slot, bool inAttesa);

  QGridLayout* grid_ = nullptr;
  std::array<QWidget*, ComponiState::kSlots> cells_{};
  std::array<std::optional<Vista>, ComponiState::kSlots> shown_{};
  CaselleComponiInputs inputs_;
};

}  // namespace orv::ui

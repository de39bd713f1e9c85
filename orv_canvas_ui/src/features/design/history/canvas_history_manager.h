#pragma once

// The editor's undo and redo stacks. A step is either typed (it carries a command that
// the command log keeps across restarts, and the editor applies or reverts it itself) or
// callback-only (an undo and a redo callback that live only in memory, run here).

#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"

namespace orv::ui {

struct CanvasHistEntry {
  std::function<void()> undo{};
  std::function<void()> redo{};
  // Absent exactly for a callback-only entry.
  CanvasCommandPtr command{};
  // The layer the step touched; absent when it touched the whole document.
  std::optional<QString> layerId{};

  bool isCallbackOnly() const { return !command; }
};

class CanvasHistoryManager {
 public:
  // While it lives, the manager tells the bundle's blob collector which blobs its undo
  // and redo steps still name, so no save deletes pixels a step would bring back.
  CanvasHistoryManager();
  ~CanvasHistoryManager();
  CanvasHistoryManager(const CanvasHistoryManager&) = delete;
  CanvasHistoryManager& operator=(const CanvasHistoryManager&) = delete;

  static constexpr int kMinLimit = 48;
  static constexpr int kMaxLimit = 400;
  // Callback-only steps hold layer copies and pixels, so their number has a fixed cap.
  static constexpr int kMaxCallbackOnly = 48;

  int limite() const { return limite_; }
  int callbackOnlyCount() const { return callbackOnlyCount_; }

  void commit(std::function<void()> undo, std::function<void()> redo,
              std::optional<QString> layerId = std::nullopt);
  // Without a layer id the entry takes the command's own.
  void commitCommand(CanvasCommandPtr command, std::optional<QString> layerId = std::nullopt);
  // Clamped to 48..400; trims at once.
  void impostaLimite(int limite);

  // Runs the entry's undo callback (callback-only entries) and moves it to the redo stack.
  std::optional<CanvasHistEntry> undo();
  // Runs the entry's redo callback and moves it back; never trims.
  std::optional<CanvasHistEntry> redo();
  // Both stacks; the limit stays.
  void clear();

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // Oldest first.
  std::vector<CanvasHistEntry> undoEntriesForAudit() const { return undo_; }
  // In stack order: the next step to redo is last.
  std::vector<CanvasHistEntry> redoEntries() const { return redo_; }
  // While true, the editor keeps image pixels that a step might still need.
  bool hasClosureEntries() const;

  // The blob refs named anywhere in the payloads of both stacks' typed steps. The
  // command log keeps only part of them: never the redo stack, nor what lies behind a
  // callback-only step or a failed log write.
  QSet<QString> blobRefsInUse() const;

  // The commands of the undo stack newer than its newest callback-only entry, oldest
  // first: what the command log can bring back.
  std::vector<CanvasCommandPtr> typedTailForPersistence() const;
  // Once, after a command log was read: only when both stacks are empty; keeps the newest
  // `limite` commands. Nothing is applied: the document already shows their effect.
  void hydrateTypedTail(const std::vector<CanvasCommandPtr>& commands);

 private:
  void aggiungiUndo(CanvasHistEntry entry);
  CanvasHistEntry togliUndo();
  void taglia();

  int liveRefSource_ = 0;
  int limite_ = kMinLimit;
  int callbackOnlyCount_ = 0;
  std::vector<CanvasHistEntry> undo_;
  std::vector<CanvasHistEntry> redo_;
};

// Which raster caches an undone or redone entry touches: the whole document, or one layer.
void applyHistoryCacheScope(const CanvasHistEntry& entry, const std::function<void()>& wholeDocument,
                            const std::function<void(const QString& layerId)>& perLayer);

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"

namespace orv::ui {

CanvasHistoryManager::CanvasHistoryManager()
    : liveRefSource_(ProjectBundleGc::addLiveRefSource([this] { return blobRefsInUse(); })) {}

CanvasHistoryManager::~CanvasHistoryManager() {
  ProjectBundleGc::removeLiveRefSource(liveRefSource_);
}

QSet<QString> CanvasHistoryManager::blobRefsInUse() const {
  QSet<QString> refs;
  const auto gather = [&refs](const std::vector<CanvasHistEntry>& stack) {
    for (const CanvasHistEntry& entry : stack) {
      // Strokes are the bulk of the history and never name a blob.
      if (!entry.command || entry.command->kind() == CanvasCommandKind::strokeAdd) continue;
      ProjectBundleGc::_walkRefs(entry.command->p(), refs);
    }
  };
  gather(undo_);
  gather(redo_);
  return refs;
}

void CanvasHistoryManager::commit(std::function<void()> undo, std::function<void()> redo,
                                  std::optional<QString> layerId) {
  redo_.clear();
  aggiungiUndo(CanvasHistEntry{std::move(undo), std::move(redo), nullptr, std::move(layerId)});
  taglia();
}

void CanvasHistoryManager::commitCommand(CanvasCommandPtr command, std::optional<QString> layerId) {
  redo_.clear();
  if (!layerId && command) layerId = command->layerId();
  aggiungiUndo(CanvasHistEntry{{}, {}, std::move(command), std::move(layerId)});
  taglia();
}

void CanvasHistoryManager::impostaLimite(int limite) {
  limite_ = std::clamp(limite, kMinLimit, kMaxLimit);
  taglia();
}

std::optional<CanvasHistEntry> CanvasHistoryManager::undo() {
  if (undo_.empty()) return std::nullopt;
  CanvasHistEntry entry = togliUndo();
  if (entry.undo) entry.undo();
  redo_.push_back(entry);
  return entry;
}

std::optional<CanvasHistEntry> CanvasHistoryManager::redo() {
  if (redo_.empty()) return std::nullopt;
  CanvasHistEntry entry = std::move(redo_.back());
  redo_.pop_back();
  if (entry.redo) entry.redo();
  aggiungiUndo(entry);
  return entry;
}

void CanvasHistoryManager::clear() {
  undo_.clear();
  redo_.clear();
  callbackOnlyCount_ = 0;
}

bool CanvasHistoryManager::hasClosureEntries() const {
  return callbackOnlyCount_ > 0 ||
         std::any_of(redo_.begin(), redo_.end(), [](const CanvasHistEntry& e) { return e.isCallbackOnly(); });
}

std::vector<CanvasCommandPtr> CanvasHistoryManager::typedTailForPersistence() const {
  auto first = undo_.end();
  while (first != undo_.begin() && !std::prev(first)->isCallbackOnly()) --first;
  std::vector<CanvasCommandPtr> out;
  out.reserve(size_t(undo_.end() - first));
  for (auto it = first; it != undo_.end(); ++it) out.push_back(it->command);
  return out;
}

void CanvasHistoryManager::hydrateTypedTail(const std::vector<CanvasCommandPtr>& commands) {
  if (!undo_.empty() || !redo_.empty()) return;
  const size_t skip = commands.size() > size_t(limite_) ? commands.size() - size_t(limite_) : 0;
  for (size_t i = skip; i < commands.size(); ++i) {
    if (!commands[i]) continue;
    undo_.push_back(CanvasHistEntry{{}, {}, commands[i], commands[i]->layerId()});
  }
}

void CanvasHistoryManager::aggiungiUndo(CanvasHistEntry entry) {
  if (entry.isCallbackOnly()) ++callbackOnlyCount_;
  undo_.push_back(std::move(entry));
}

CanvasHistEntry CanvasHistoryManager::togliUndo() {
  CanvasHistEntry entry = std::move(undo_.back());
  undo_.pop_back();
  if (entry.isCallbackOnly()) --callbackOnlyCount_;
  return entry;
}

void CanvasHistoryManager::taglia() {
  // One erase instead of shifting the stack once per dropped entry.
  size_t drop = 0;
  int callbackOnly = callbackOnlyCount_;
  while (undo_.size() - drop > size_t(limite_) || callbackOnly > kMaxCallbackOnly) {
    if (undo_[drop].isCallbackOnly()) --callbackOnly;
    ++drop;
  }
  if (drop == 0) return;
  undo_.erase(undo_.begin(), undo_.begin() + std::ptrdiff_t(drop));
  callbackOnlyCount_ = callbackOnly;
}

void applyHistoryCacheScope(const CanvasHistEntry& entry, const std::function<void()>& wholeDocument,
                            const std::function<void(const QString& layerId)>& perLayer) {
  if (entry.layerId) {
    perLayer(*entry.layerId);
  } else {
    wholeDocument();
  }
}

}  // namespace orv::ui

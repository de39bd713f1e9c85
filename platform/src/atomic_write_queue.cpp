#include "platform/src/atomic_write_queue.h"

#include <QTimer>

namespace orv {

AtomicWriteQueue::AtomicWriteQueue(QThreadPool* pool, QObject* parent) : QObject(parent), pool_(pool) {}

AtomicWriteQueue::~AtomicWriteQueue() = default;

QString AtomicWriteQueue::keyFor(const std::filesystem::path& path) {
  std::filesystem::path normal = path.lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
    normal = normal.parent_path();
  }
  return QString::fromStdU16String(normal.u16string());
}

QFuture<Status> AtomicWriteQueue::writeFile(const std::filesystem::path& path, QByteArray bytes,
                                            AtomicWriteOptions options) {
  return runInTurn<Status>(keyFor(path), [path, bytes = std::move(bytes), options] {
    return writeFileAtomic(path, bytes, options);
  });
}

void AtomicWriteQueue::enqueue(const QString& key, Turn turn) {
  const auto [it, idle] = chains_.try_emplace(key);
  if (idle) {
    turn();
  } else {
    it->second.waiting.push_back(std::move(turn));
  }
}

void AtomicWriteQueue::finishTurn(const QString& key) {
  const auto it = chains_.find(key);
  if (it == chains_.end()) return;
  if (it->second.waiting.empty()) {
    chains_.erase(it);
    return;
  }
  Turn next = std::move(it->second.waiting.front());
  it->second.waiting.pop_front();
  // From the event loop, so a long chain of quick actions cannot grow the stack.
  QTimer::singleShot(0, this, std::move(next));
}

}  // namespace orv

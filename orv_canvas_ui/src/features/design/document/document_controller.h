#pragma once

// The owner of the open document: counts every revision report by kind and publishes the
// counters through documentRevisionProvider, at once or, while a frame is being built,
// once right after that frame.

#include <cstdint>
#include <memory>

#include "orv_canvas_ui/src/features/design/document/design_document_model.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/provider_container.h"
#include "platform/src/publish_after_frame.h"

namespace orv::ui {

// Counts of the reports of each kind; an immutable value, replaced on every report.
struct DocumentRevision {
  int content = 0;
  int selection = 0;
  int structure = 0;
  friend bool operator==(const DocumentRevision&, const DocumentRevision&) = default;
};

class DocumentController : public StateNotifier<DocumentRevision> {
 public:
  // Without a scheduler every publish happens at once.
  explicit DocumentController(FrameScheduler* scheduler);

  // Clears the disposed and publish-scheduled flags, creates the document when there is
  // none and answers the current counters (they are not reset).
  DocumentRevision build();
  // After this, reports are still counted but never published.
  void markDisposed() { disposed_ = true; }

  // Created on first use.
  const std::shared_ptr<DesignDocumentModel>& document();
  // A screen other than the attached one attaches; when another was attached before, the
  // document is replaced. Screens compare by identity; the controller keeps only a weak
  // reference, so a new screen is never mistaken for a gone one.
  std::shared_ptr<DesignDocumentModel> attach(const std::shared_ptr<const void>& screen);
  // A new document; reports structure. The old one's changes count no more.
  void resetDocument();

  // The counters as counted; state() is what was last published.
  const DocumentRevision& current() const { return current_; }
  bool isPublishScheduled() const { return publisher_.isDeferred(); }

 private:
  std::shared_ptr<DesignDocumentModel> _newDocument();
  void _bumpFrom(std::uint64_t generation, DocumentRevisionKind kind);
  void _bump(DocumentRevisionKind kind);
  void _publish();
  void _scheduledPublish();

  std::shared_ptr<DesignDocumentModel> document_;
  std::uint64_t generation_ = 0;
  DocumentRevision current_;
  std::weak_ptr<const void> screen_;
  bool attached_ = false;
  bool disposed_ = false;
  AliveFlag alive_;
  PublishAfterFrame publisher_;
};

// Lives in the provider scope of the host configuration (its one dependency).
extern const NotifierProvider<DocumentController> documentRevisionProvider;

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/document/document_controller.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/frame_scheduler_provider.h"

namespace orv::ui {

namespace {

bool stessoSchermo(const std::weak_ptr<const void>& a, const std::shared_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

const NotifierProvider<DocumentController> documentRevisionProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  auto controller = std::make_shared<DocumentController>(ref.read(frameSchedulerProvider));
  controller->build();
  ref.onDispose([weak = std::weak_ptr<DocumentController>(controller)] {
    if (auto c = weak.lock()) c->markDisposed();
  });
  return controller;
});

DocumentController::DocumentController(FrameScheduler* scheduler)
    : StateNotifier<DocumentRevision>(DocumentRevision{}),
      publisher_(
          scheduler, QStringLiteral("[document_controller] "), [this] { setState(current_); },
          [this] { _scheduledPublish(); }) {}

DocumentRevision DocumentController::build() {
  disposed_ = false;
  publisher_.clearDeferred();
  document();
  return current_;
}

const std::shared_ptr<DesignDocumentModel>& DocumentController::document() {
  if (!document_) document_ = _newDocument();
  return document_;
}

std::shared_ptr<DesignDocumentModel> DocumentController::attach(const std::shared_ptr<const void>& screen) {
  if (!attached_ || !stessoSchermo(screen_, screen)) {
    const bool altroPrima = attached_;
    screen_ = screen;
    attached_ = true;
    if (altroPrima) resetDocument();
  }
  return document();
}

void DocumentController::resetDocument() {
  document_ = _newDocument();
  _bump(DocumentRevisionKind::structure);
}

std::shared_ptr<DesignDocumentModel> DocumentController::_newDocument() {
  const std::uint64_t generation = ++generation_;
  return std::make_shared<DesignDocumentModel>(
      [this, alive = alive_.token(), generation](DocumentRevisionKind kind) {
        if (alive) _bumpFrom(generation, kind);
      });
}

void DocumentController::_bumpFrom(std::uint64_t generation, DocumentRevisionKind kind) {
  // A document left behind by resetDocument changes nothing any more.
  if (generation == generation_) _bump(kind);
}

void DocumentController::_bump(DocumentRevisionKind kind) {
  DocumentRevision next = current_;
  switch (kind) {
    case DocumentRevisionKind::content:
      ++next.content;
      break;
    case DocumentRevisionKind::selection:
      ++next.selection;
      break;
    case DocumentRevisionKind::structure:
      ++next.structure;
      break;
  }
  current_ = next;
  _publish();
}

void DocumentController::_publish() {
  if (disposed_ || publisher_.isDeferred()) return;
  publisher_.publish();
}

void DocumentController::_scheduledPublish() {
  if (!disposed_) setState(current_);
}

}  // namespace orv::ui

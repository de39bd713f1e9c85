#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_portfolio.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <memory>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/screen_ready_future.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/portfolio_save_dialog.h"
#include "orv_canvas_ui/src/features/portfolio/downscale_png_bytes.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_categories_store.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// A failed write, told to the user like a failed back-end call, if the editor is still there.
void tellFailure(DesignScreenState& s, const Status& status) {
  if (s._mounted()) DesignScreenLayout(s)._snackApiError(std::runtime_error(status.error().toStdString()));
}

}  // namespace

QFuture<DesignScreenSettingsPortfolio::Preview> DesignScreenSettingsPortfolio::_preview() {
  if (!s_._exportThumbnail) return QtFuture::makeReadyFuture(Preview{});
  return s_._exportThumbnail(2048).then(QThreadPool::globalInstance(), [](const QByteArray& png) {
    Preview preview;
    preview.png = png;
    if (!png.isEmpty()) preview.thumb = downscalePngBytes(png, 512);
    return preview;
  });
}

QFuture<void> DesignScreenSettingsPortfolio::_saveToPortfolioDialog() {
  if (!DesignScreenDrafts(s_)._documentHasContent()) {
    DesignScreenLayout(s_)._snack(t("design.portfolio_save_empty"));
    return done();
  }
  if (s_.portfolioProjectId) return _quickSavePortfolio();
  PortfolioStore* store = s_._portfolioStore;
  if (!store) return done();
  if (s_._draftId) {
    if (const std::optional<QString> row = store->galleriaDellaBozza(*s_._draftId)) {
      return _aggiornaVoceDiGalleria(*row);
    }
  }
  const QString defaultTitle = t("design.portfolio_default_title");
  const std::vector<QString> ids = PortfolioCategoriesStore::loadCategoryIds(store->place());
  const QMap<QString, QString> labels = PortfolioCategoriesStore::loadCategoryLabels(store->place());
  QFuture<std::optional<PortfolioSaveChoice>> answer = showCanvasDialog<PortfolioSaveChoice>(
      s_._screenWidget, [&](CanvasDialogClose<PortfolioSaveChoice> close) -> QWidget* {
        return new PortfolioSaveDialog(defaultTitle, ids, labels, QStringLiteral("general"),
                                       std::move(close));
      });
  DesignScreenState* state = &s_;
  return answer
      .then(
          QCoreApplication::instance(),
          [state, alive = s_._aliveToken(), defaultTitle](const std::optional<PortfolioSaveChoice>& choice) {
            if (!choice || !alive.isAlive()) return done();
            const QString title = choice->title.trimmed();
            return DesignScreenSettingsPortfolio(*state)._publish(title.isEmpty() ? defaultTitle : title,
                                                                  choice->category);
          })
      .unwrap();
}

QFuture<void> DesignScreenSettingsPortfolio::_publish(const QString& title, const QString& category) {
  const QString id = QString::number(s_._timers().nowMicros());
  PortfolioStore* store = s_._portfolioStore;
  DesignScreenState* state = &s_;
  ProjectEncoder encode = _encoderConLeMaglie();
  return _preview()
      .then(QCoreApplication::instance(),
            [store, id, draft = s_._draftId, title,
             encode = std::move(encode)](const Preview& preview) mutable {
              return store->addProjectEntryEncoded(std::move(encode), id, draft, preview.png, preview.thumb,
                                                   title);
            })
      .unwrap()
      .then(QCoreApplication::instance(), [state, store, id, category](Status written) {
        if (written.ok()) written = store->updateGalleryCategory(category, id);
        if (!written.ok()) return tellFailure(*state, written);
        if (state->_mounted()) DesignScreenLayout(*state)._snack(t("design.portfolio_saved"), 3, true);
      });
}

ProjectEncoder DesignScreenSettingsPortfolio::_encoderConLeMaglie() {
  // The draft's body meshes are copied into the work's folder with its document, so the
  // work never names a mesh it lacks; a copy that fails fails the save.
  return [encode = DesignScreenDrafts(s_)._encoderOfNow(std::make_shared<ProjectCodecStats>()),
          maglie = DesignScreenCorpo3d(s_)._maglieDelProgetto()](const BlobWriter* writeBlob) {
    EncodedProject encoded = encode(writeBlob);
    encoded.copies.insert(encoded.copies.end(), maglie.begin(), maglie.end());
    return encoded;
  };
}

QFuture<void> DesignScreenSettingsPortfolio::_aggiornaVoceDiGalleria(const QString& rowId) {
  PortfolioStore* store = s_._portfolioStore;
  if (!store) return done();
  DesignScreenState* state = &s_;
  ProjectEncoder encode = _encoderConLeMaglie();
  return _preview()
      .then(QCoreApplication::instance(),
            [store, rowId, encode = std::move(encode)](const Preview& preview) mutable {
              return store->saveExistingProjectEncoded(std::move(encode), rowId, preview.thumb, preview.png);
            })
      .unwrap()
      .then(QCoreApplication::instance(), [state](const Status& written) {
        if (!written.ok()) return tellFailure(*state, written);
        if (state->_mounted()) DesignScreenLayout(*state)._snack(t("design.portfolio_updated"), 3, true);
      });
}

QFuture<void> DesignScreenSettingsPortfolio::_quickSavePortfolio() {
  if (!s_.portfolioProjectId || !s_._portfolioStore) return done();
  // The autosave's guards hold here too: while a load is running or has failed the document
  // is not the project's, and writing it would replace the work on disk with a blank one.
  if (s_._autosaveSuspended || s_._loadPending) {
    Logger::instance().print(QStringLiteral("[portfolio_save] rifiutato: progetto non caricato"));
    return done();
  }
  if (!DesignScreenDrafts(s_)._documentHasContent()) {
    DesignScreenLayout(s_)._snack(t("design.portfolio_save_empty"));
    return done();
  }
  const QString id = *s_.portfolioProjectId;
  SessionSentinel::breadcrumb(QStringLiteral("save.portfolio.start"), id);
  auto stats = std::make_shared<ProjectCodecStats>();
  DesignScreenState* state = &s_;
  PortfolioStore* store = s_._portfolioStore;
  return _preview()
      .then(
          QCoreApplication::instance(),
          [store, id, encode = DesignScreenDrafts(s_)._encoderOfNow(stats)](const Preview& preview) mutable {
            return store->saveExistingProjectEncoded(std::move(encode), id, preview.thumb, preview.png);
          })
      .unwrap()
      .then(QCoreApplication::instance(), [state, id, stats](const Status& written) {
        if (!written.ok()) {
          SessionSentinel::breadcrumb(QStringLiteral("save.portfolio.error"), written.error());
          return tellFailure(*state, written);
        }
        SessionSentinel::breadcrumb(QStringLiteral("save.portfolio.end"), id);
        if (!state->_mounted()) return;
        if (stats->skippedImages == 0) {
          DesignScreenLayout(*state)._snack(t("design.portfolio_disk_saved"), 3, true);
        } else {
          DesignScreenLayout(*state)._snack(
              QStringLiteral("Salvato, ma %1 immagini non incluse (riprova o esporta un PNG).")
                  .arg(stats->skippedImages));
        }
      });
}

}  // namespace orv::ui

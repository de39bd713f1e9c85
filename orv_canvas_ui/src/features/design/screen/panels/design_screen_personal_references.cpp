#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_personal_references.h"

#include <algorithm>
#include <exception>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_client_references.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/widgets/pannello_riferimenti.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"
#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

QString selectedStyle(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return {};
  return container->notifier(designSelectedStyleProvider)->state();
}

const ReferencePanelKind kPersonalPanel{
    .popup = EditorPopup::personalReferences,
    .button = &DesignScreenBridge::personalRefButtonKey,
    .heightFactor = 0.62,
    .minHeight = 300,
    .maxHeight = 500,
    .fallbackTop = 120,
    .position = &CanvasChromeController::_personalRefPanelPos,
    .zoom = &CanvasChromeController::_personalRefZoomIndex,
    .name = "pannello_riferimenti_personali",
    .badge = "P",
    .titleKey = "design.personal_reference_gallery",
    .emptyKey = "design.personal_reference_empty",
    .addKey = "design.personal_reference_add",
    .pictures = [](const DesignScreenState& s) { return referencePicturesOf(s._personalReferences); },
    .props = [](DesignScreenState& s) { return DesignScreenPersonalReferences(s)._personalRefPanelProps(); },
    .add =
        [](DesignScreenState& s) {
          startUnawaited(u"ZR Design: ", DesignScreenPersonalReferences(s)._importPersonalReference());
        },
    .hide = [](DesignScreenState& s) { DesignScreenPersonalReferences(s)._hidePersonalRefPopup(); },
    .place =
        [](DesignScreenState& s, int index, QPointF global) {
          DesignScreenPersonalReferences(s)._placePersonalRefAtScreenPos(index, global);
        }};

}  // namespace

std::vector<QString> personalRefChips(const QStringList& known, const std::vector<QString>& library,
                                      const QString& active) {
  std::vector<QString> chips(known.begin(), known.end());
  chips.insert(chips.end(), library.begin(), library.end());
  chips.push_back(active);
  std::erase_if(chips, [](const QString& style) { return style.isEmpty(); });
  // By character codes, case included.
  std::sort(chips.begin(), chips.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  chips.erase(std::unique(chips.begin(), chips.end()), chips.end());
  return chips;
}

bool DesignScreenPersonalReferences::_personalRefPopupOpen() const {
  return referencePanelOf(s_, EditorPopup::personalReferences) != nullptr;
}

QString DesignScreenPersonalReferences::_personalRefActiveStyle() const {
  if (s_._personalRefStyle && !s_._personalRefStyle->trimmed().isEmpty())
    return s_._personalRefStyle->trimmed();
  const QString selected = selectedStyle(s_).trimmed();
  return selected.isEmpty() ? QStringLiteral("fineline") : selected;
}

void DesignScreenPersonalReferences::_togglePersonalRefPopup() {
  if (!toggleReferencePanel(s_, kPersonalPanel)) return;
  // The first opening takes the style chosen elsewhere in the editor; later ones the last chip.
  if (!s_._personalRefStyle) s_._personalRefStyle = selectedStyle(s_);
  _rebuildPersonalRefPanel();
  _reloadPersonalReferences();
}

void DesignScreenPersonalReferences::_hidePersonalRefPopup() {
  DesignScreenLayout(s_)._chiudiPopup(EditorPopup::personalReferences);
  s_._personalRefZoomIndex.reset();
}

QRectF DesignScreenPersonalReferences::_personalRefPanelRect() const {
  return referencePanelRect(s_, kPersonalPanel);
}

void DesignScreenPersonalReferences::_rebuildPersonalRefPanel() {
  rebuildReferencePanel(s_, kPersonalPanel);
}

PannelloRiferimentiProps DesignScreenPersonalReferences::_personalRefPanelProps() {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  PannelloRiferimentiProps props = referencePanelProps(s_, kPersonalPanel);
  props.loading = s_._personalReferencesLoading;
  const QString active = _personalRefActiveStyle();
  QStringList known;
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed())
    known = container->notifier(editorImageGenProvider)->state().toolSettings.styles;
  props.chips = personalRefChips(known, s_._personalRefStyles, active);
  props.activeChip = active;
  props.onChip = [state, alive](const QString& style) {
    if (!alive.isAlive()) return;
    state->_personalRefStyle = style;
    DesignScreenPersonalReferences(*state)._reloadPersonalReferences();
  };
  return props;
}

void DesignScreenPersonalReferences::_reloadPersonalReferences() {
  ReferenceLibraryStore* store = s_._referenceStore;
  s_._personalReferencesLoading = true;
  _rebuildPersonalRefPanel();
  if (!store) return;
  std::vector<Json> rows;
  try {
    rows = store->loadEntries();
  } catch (const std::exception& error) {
    // The spinner stays and the last list with it, until a later reload reads the rows.
    Logger::instance().print(QStringLiteral("[ZRDesign] riferimenti personali non letti: ") +
                             QString::fromUtf8(error.what()));
    return;
  }
  s_._personalRefStyles = ReferenceLibraryStore::stylesFromEntries(rows);
  const QString active = _personalRefActiveStyle();
  std::vector<PersonalReferenceItem> items;
  std::vector<QString> ids;
  for (const Json& row : rows) {
    if (rowText(row, "style") != active) continue;
    const QString id = rowText(row, "id");
    if (id.isEmpty()) continue;
    PersonalReferenceItem item;
    const QString title = rowText(row, "title").trimmed();
    const QString style = rowText(row, "style");
    item.title = !title.isEmpty() ? title : !style.isEmpty() ? style : active;
    try {
      if (const std::optional<QByteArray> bytes = store->imageBytesForEntry(row); bytes && !bytes->isEmpty())
        item.image = referencePictureOf(*bytes);
    } catch (const std::exception&) {
      item.image.reset();
    }
    items.push_back(std::move(item));
    ids.push_back(id);
  }
  s_._personalReferences = std::move(items);
  s_._personalReferenceIds = std::move(ids);
  s_._personalReferencesLoading = false;
  _rebuildPersonalRefPanel();
}

QCoro::Task<void> DesignScreenPersonalReferences::_importPersonalReference() {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) co_return;
  const std::optional<PickedFile> picked = co_await scegliFoto(*container);
  if (!picked || !alive.isAlive()) co_return;
  DesignScreenPersonalReferences refs(*state);
  ReferenceLibraryStore* store = state->_referenceStore;
  if (!store) co_return;
  const QString style = refs._personalRefActiveStyle();
  const QByteArray bytes = byteDellaFoto(*picked);
  if (!eUnaFoto(bytes)) {
    DesignScreenLayout(*state)._snack(S::current()->t(QStringLiteral("portfolio.rif_non_una_foto")), 3,
                                      false);
    co_return;
  }
  try {
    if (!store->addReference(bytes, style, style).ok()) co_return;
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("[ZRDesign] riferimento personale non aggiunto: ") +
                             QString::fromUtf8(error.what()));
    co_return;
  }
  refs._reloadPersonalReferences();
}

void DesignScreenPersonalReferences::_placePersonalRefAtScreenPos(int index, QPointF global) {
  if (index < 0 || index >= int(s_._personalReferences.size())) return;
  const PersonalReferenceItem item = s_._personalReferences[std::size_t(index)];
  if (!item.image || item.image->isNull()) return;
  if (!placeReferencePictureAtScreen(s_, *item.image, item.title, std::nullopt, global)) {
    DesignScreenLayersTyped(s_)._addDraftLayerWithImage(*item.image, ImagePlacement{.name = item.title});
    return;
  }
  _rebuildPersonalRefPanel();
}

}  // namespace orv::ui

#pragma once

// Where every sheet of the canvas scene lies and how large it is: mother sheets of the
// zones, floating sheets and the free canvas; hit tests and the millimetres of a mother
// sheet. Every answer is computed from the document and the layout sizes of the moment.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

// The mother sheet's zone origin in the canvas scene.
inline constexpr QPointF kMotherZoneOrigin{3200, 3200};

// The largest size of aspect w : h inside the base; the millimetres as units (1..9999)
// when a base side is not positive.
QSizeF fitMmIntoBase(QSizeF base, double widthMm, double heightMm);
// Editor and stencil zones keep the A4 portrait canvas grown by the square root of their
// area over A4's, at most four times per side; other zones fit their millimetres.
QSizeF zoneCanvasSizeForMm(WorkspaceMegaSection section, QSizeF base, double widthMm, double heightMm);
// The millimetres of a paper tier name: "A3", "A2" (any case), else A4.
QSizeF paperTierMm(const QString& tier);

class DesignScreenFloatingSheets {
 public:
  explicit DesignScreenFloatingSheets(DesignScreenState& state) : s_(state) {}

  double _sheetDocWidthMm(int index) const;
  double _sheetDocHeightMm(int index) const;
  double _zoneDocWidthMm(WorkspaceMegaSection section) const;
  double _zoneDocHeightMm(WorkspaceMegaSection section) const;
  double _activeDocWidthMm() const { return _sheetDocWidthMm(s_._doc().activeSheetIndex()); }
  double _activeDocHeightMm() const { return _sheetDocHeightMm(s_._doc().activeSheetIndex()); }
  QSizeF _zoneCanvasSizeForBounds(WorkspaceMegaSection section, QSizeF base) const;
  std::optional<int> _stencilMotherSheetIdx() const;
  QSizeF _stencilSheetCanvasSize() const;
  QSizeF _motherZonePaintSize(WorkspaceMegaSection section) const;
  // The frame when both sides are at least 8, else the fallback.
  QSizeF _sheetPaintSize(int index, QSizeF fallback) const;
  QSizeF _sheetContentPaintSize(int index) const;
  bool _activeSheetIsFloating() const;

  std::optional<WorkspaceMegaSection> _motherZoneForSheetIdx(int index) const;
  static QPointF _motherZoneCraftOrigin(WorkspaceMegaSection section);
  QPointF _sheetCraftOrigin(int index) const;
  QPointF _activeSheetCraftOrigin(QSizeF ignored = {}) const;
  QPointF _motherZoneOrigin(QSizeF ignored = {}) const;
  // Topmost floating sheet containing the point (right and bottom edges outside).
  std::optional<int> _floatingSheetIndexAtCraftPoint(QPointF p) const;
  std::optional<WorkspaceMegaSection> _motherZoneAtCraftPoint(QPointF p);
  bool _sheetToccabile(int index) const;
  std::optional<QRectF> _sheetCraftRectToccabile(int index) const;
  static QPointF _sheetLocalFromCraft(QPointF p, WorkspaceMegaSection section) {
    return p - _motherZoneCraftOrigin(section);
  }

  // Makes the sheet under a drawing gesture's scene point the active one.
  void _unifiedFocusZoneForDrawDown(QPointF scenePoint);
  void _applyMotherSheetMm(WorkspaceMegaSection section, double widthMm, double heightMm);
  void _applyMotherPaperTier(WorkspaceMegaSection section, const QString& tier);

 private:
  DesignCanvasSheetPtr sheetAt(int index) const;
  DesignScreenState& s_;
};

}  // namespace orv::ui

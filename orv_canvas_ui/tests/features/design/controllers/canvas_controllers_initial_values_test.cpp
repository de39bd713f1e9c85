#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/mannequin/mannequin_rig.h"
#include "orv_design_core/src/painter_rules/tratto_vivo_fuori.h"
#include "orv_design_core/src/painter_rules/wet_stroke_flow_buffer.h"

namespace orv::ui {
namespace {

struct InitialValue {
  std::string field;
  std::function<bool(DesignScreenState&)> holds;
};

void expectAll(const std::vector<InitialValue>& table) {
  DesignScreenState state({});
  for (const auto& row : table) EXPECT_TRUE(row.holds(state)) << row.field;
}

TEST(CanvasControllersInitialValues, Workspace) {
  expectAll({
      {"editor focus", [](auto& s) { return !s._editorFocus.isDisposed() && !s._editorFocus.widget(); }},
      {"ageing", [](auto& s) { return s._ageingYearsAfter == 1.0 && !s._lastAgingResultUrl; }},
      {"skin age", [](auto& s) { return s._anniPelleNotifier.value() == 0.0; }},
      {"ageing body part", [](auto& s) { return !s._agingBodyPart; }},
      {"mannequin display mode",
       [](auto& s) { return s._mannequinDisplayMode == MannequinDisplayMode::human; }},
      {"mannequin body shape",
       [](auto& s) {
         const auto& b = s._mannequinBodyShape;
         return b.heightScale == 1.0 && b.shoulderScale == 1.0 && b.hipScale == 1.0 &&
                b.limbThickness == 1.0 && b.torsoLength == 1.0;
       }},
      {"mannequin camera",
       [](auto& s) {
         const auto& c = s._mannequinCamera;
         return c.azimuth == 0.42 && c.elevation == 0.18 && c.distance == 2.6;
       }},
      {"mannequin pose", [](auto& s) { return s._mannequinPose == MannequinRig::defaultHumanPose(); }},
      {"mannequin body and design",
       [](auto& s) {
         return s._mannequinBodyId == QStringLiteral("neutral") && !s._mannequinShowsProjectDesign;
       }},
      {"mannequin view mode", [](auto& s) { return s._mannequinViewMode == MannequinViewMode::rig; }},
      {"mannequin scans and preview",
       [](auto& s) { return s._mannequinScan3dResults.empty() && !s._mannequinProjectPreview; }},
      {"ruler mode", [](auto& s) { return !s._rulerMode; }},
      {"measure drag points", [](auto& s) { return s._measureDragPoints.empty(); }},
      {"measure line width", [](auto& s) { return s._measureLineWidth == 1.2; }},
      {"measure shape mode", [](auto& s) { return s._measureShapeMode == MeasureShapeMode::line; }},
      {"contour piece", [](auto& s) { return !s._contourPieceId && !s._contourPieceBaseId; }},
      {"image drag anchor", [](auto& s) { return s._imageDragStart == QPointF(0, 0); }},
      {"image transform start", [](auto& s) { return s._imageStartPosition == QPointF(0, 0); }},
      {"start size", [](auto& s) { return s._imageStartSize == QSizeF(0, 0); }},
      {"start rotation", [](auto& s) { return s._imageStartRotation == 0.0; }},
      {"rotation grab", [](auto& s) { return s._imageStartPointerAngle == 0.0; }},
      {"machine dot lists",
       [](auto& s) {
         return s._liveMachineDots.empty() && s._liveSamplerDots.empty() && s._releaseBlowoutDots.empty();
       }},
      {"machine settings",
       [](auto& s) {
         const auto& m = *s._machineSettings;
         return m.needle == TattooNeedlePreset::rl7 && m.voltage == 7 && m.strokeMm == 3.2 &&
                m.color == 0xFF000000u && m.inkDensity == 0.9 && m.skinResistance == 0.5 &&
                m.needleDiameterMm == 0.35 && !m.suppressBlowout;
       }},
      {"simulation flags", [](auto& s) { return !s._advancedSimulation && !s._machineSimulationOn; }},
      {"pen needle preset", [](auto& s) { return s._penNeedlePreset == TattooNeedlePreset::rl3; }},
      {"pen needle diameter", [](auto& s) { return s._penNeedleDiameterMm == 0.35; }},
      {"pen needle settings",
       [](auto& s) {
         const auto& m = *s._penNeedleSettings;
         return m.color == 0xFF12121Au && m.needle == TattooNeedlePreset::rl7 && m.needleDiameterMm == 0.35 &&
                m.strokeMm == 3.2 && m.voltage == 11.5;
       }},
      {"line-correction preview", [](auto& s) { return !s._lineCorrectionPreview.value().has_value(); }},
      {"last blowout ratio", [](auto& s) { return s._lastBlowoutRatio == 0.0; }},
      {"analysis recording",
       [](auto& s) { return !s._analysisSessionRecording && s._sessionRecords.empty(); }},
      {"fields that start as none",
       [](auto& s) {
         return !s._liveStroke && !s._measureDragPointerId && !s._lastMachineAnalysis && !s._imageHandle &&
                !s._liveStrokeTimeUs;
       }},
  });
}

TEST(CanvasControllersInitialValues, Tool) {
  expectAll({
      {"debug entries", [](auto& s) { return s._debugSamplesPen.empty() && s._debugSamplesSim.empty(); }},
      {"live inputs", [](auto& s) { return s._hudPressure == 0 && s._hudSpeed == 0 && s._hudTilt == 0; }},
      {"HUD last input", [](auto& s) { return !s._hudLastPosition && !s._hudLastTimeUs; }},
      {"tip calibration offsets",
       [](auto& s) { return s._stylusTipOffset == QPointF(0, 0) && s._inkTipOffset == QPointF(0, 0); }},
      {"technique HUD",
       [](auto& s) {
         return s._technique == TattooTechnique::linea && !s._techniqueRecording && !s._techniqueLegacyHud &&
                s._techniqueNote.text().isEmpty() && !s._techniqueLessonStatus.value();
       }},
      {"technique last evaluation and repaint",
       [](auto& s) { return !s._techniqueLastEval && !s._techniqueLastRepaint; }},
      {"technique recorder",
       [](auto& s) {
         const TechniqueRecorder& r = s._techniqueRecorder;
         return !r.recording && r.strokes.empty() && r.samples.empty() && !r.startedAt && !r.lastAt &&
                r.speedSum == 0 && r.speedSqSum == 0 && r.speedMax == 0 && r.pressureSum == 0 &&
                r.pressureMin == 1 && r.pressureMax == 0 && r.spacingSum == 0 && r.speedCount == 0 &&
                r.pressureCount == 0 && r.spacingCount == 0;
       }},
      {"resolved tunings", [](auto& s) { return s._resolvedLiveTunings.isEmpty(); }},
      {"pen geometry",
       [](auto& s) { return s._penMinDistancePx == 1.6 && s._exportPixelScale == 1 && !s._penSpeedOpacity; }},
      {"GPU canvas geometry",
       [](auto& s) {
         const auto& g = s._metalGeometry;
         return g && g->logicalWidth() == 1.0 && g->logicalHeight() == 1.0 && g->devicePixelRatio() == 1.0;
       }},
      {"GPU mirror",
       [](auto& s) {
         // The first sync rebuilds every layer.
         return s._gpuLayerSlots.isEmpty() && !s._metalDocSyncQueued && s._metalDocDirtyIds.isEmpty() &&
                s._metalDocAllDirty && !s._metalDocSentSignature && s._metalDocRejectedRuns == 0 &&
                s._metalCheckpoints.baselines().empty() && s._gpuWindowGeneration == 0 &&
                !s._gpuWindowNeeded && s._gpuWindowSheetIdx == -1;
       }},
      {"passive sheets",
       [](auto& s) {
         return s._inchiostroDeiFogli.isEmpty() && s._passiveSheetRepaintTick.value() == 0 &&
                !s._passiveBakeQueued && !s._passiveBakeRunning && !s._passiveBakeAgain;
       }},
      {"GPU sync",
       [](auto& s) {
         return !s._gpuSyncRunning && !s._gpuSyncAgain && !s._gpuSyncFull && s._gpuSyncCounter == 0 &&
                s._gpuReplayedStrokes.empty() && s._gpuImageIds.isEmpty() && s._gpuImageIdSet.isEmpty() &&
                s._gpuImageRevisions.isEmpty() && !s._gpuStrokeCommitPending && !s._gpuStrokeCommitRunning &&
                s._pendingMetalSamples.empty() && !s._gpuCommitAgain && !s._gpuReplayScheduled &&
                !s._gpuReplayAgain && !s._gpuReplaying;
       }},
      {"eraser on images",
       [](auto& s) {
         return !s._eraserImageErase.hasPads() && s._eraserImageErase.dirty().empty() &&
                s._eraserImageErase.lastProcessed() == -1 && !s._eraserLiveFlush && !s._eraserPadsLoading &&
                !s._eraserStampMask && s._eraserStampMaskKey.isEmpty();
       }},
      {"needle tuning table", [](auto& s) { return !s._needleTuningTable; }},
  });
}

TEST(CanvasControllersInitialValues, EditorLiveTuning) {
  const NeedleStrokeLiveTuning t = DesignScreenState({})._needleLiveTuning;
  const std::vector<std::pair<const char*, double>> numbers = {
      {"hzScale", 2.9},           {"spacingScale", 1},      {"spacingMinPx", 0.12},
      {"spacingMaxPxPen", 11},    {"spacingMaxPxSim", 12},  {"jitterScale", 1},
      {"radiusScale", 1},         {"opacityScale", 1},      {"spreadScale", 1},
      {"stampWidthScale", 0.45},  {"speedFadeStrength", 0}, {"slowBoostStrength", 1},
      {"pressureRadiusBlend", 1}, {"inkSatDecayScale", 1},  {"pressureOpacityBlend", 0.85},
      {"stampAngleJitter", 0},    {"edgeAccumFade", 0.5},   {"skinBleed", 0},
  };
  for (const auto& [key, value] : numbers) {
    bool found = false;
    for (const auto& field : NeedleStrokeLiveTuning::numericFields()) {
      if (std::string(field.key) != key) continue;
      found = true;
      EXPECT_EQ(t.*field.member, value) << key;
    }
    EXPECT_TRUE(found) << key;
  }
  EXPECT_TRUE(t.jitterEnabled);
  EXPECT_FALSE(t.speedFadeEnabled);
  EXPECT_FALSE(t.slowBoostEnabled);
}

TEST(CanvasControllersInitialValues, Pointer) {
  expectAll({
      {"pointers",
       [](auto& s) {
         return !s._drawingPointerId && s._activePointerIds.empty() && s._penPointerIds.empty() &&
                s._pointerViewportPositions.empty() && s._clusterStartPositions.empty();
       }},
      {"cluster",
       [](auto& s) {
         return !s._clusterStartedAt && !s._clusterStartView && s._clusterViewScale == 1.0 &&
                s._clusterMaxFingers == 0 && s._clusterMaxTravel == 0.0 && !s._clusterMovedView &&
                !s._clusterPinchedObject && !s._threeFingerStartCentroid && !s._threeFingerStartView &&
                s._threeFingerDy == 0.0 && s._threeFingerMaxDy == 0.0 && !s._threeFingerEndedNav &&
                !s._fourFingerStartSpread && !s._fourFingerFired && !s._fingerStrokeStartedAt &&
                !s._twoFingerStartView;
       }},
      {"line correction",
       [](auto& s) {
         const auto& c = s._lineCorrection;
         return c.penna == QPointF() && c.primoStadio == QPointF() && c.punta == QPointF() &&
                c.filoOra == 0.0 && s._machineLineCorrection == 0.0;
       }},
      {"pen rest",
       [](auto& s) {
         return !s._penRestTimer.isActive() && !s._penRestEvent && s._penRestAdvancedMs == 0.0 &&
                !s._lastStabilizerTime && !s._lastSamplerTime && !s._lastMoveTraceAt;
       }},
      {"pencil menu", [](auto& s) { return !s._menuMatita; }},
  });
}

TEST(CanvasControllersInitialValues, Raster) {
  expectAll({
      {"layer caches",
       [](auto& s) {
         return s._layerCache.isEmpty() && s._layerRasterBakeScale.isEmpty() && s._layerCacheRect.isEmpty() &&
                s._layerRasterBakeCursor.isEmpty() && s._layerRasterTextsFingerprint.isEmpty();
       }},
      {"thumbnails",
       [](auto& s) {
         return s._layerThumbs.isEmpty() && s._layerThumbRevision.isEmpty() &&
                s._layerThumbsPending.isEmpty() && s._layerThumbRefreshQueue.isEmpty();
       }},
      {"rasterisation",
       [](auto& s) {
         return s._paintGeneration == 0 && !s._rasterHud && !s._rasterizeScheduled &&
                s._layerRasterDirtyIds.isEmpty();
       }},
      {"groups and selection",
       [](auto& s) {
         return s._selectedGroupIds.isEmpty() && s._selectedLayerIds.isEmpty() &&
                s._selectedLayerIdsByKey.isEmpty();
       }},
      {"fine scale",
       [](auto& s) {
         return !s._scalaFineValore.value() && !s._scalaGestoAttivo && !s._scalaTimer.isActive() &&
                !s._scalaLimitiIniziali;
       }},
      {"plane detector",
       [](auto& s) {
         const RilevatorePiano& r = s._rilevatorePiano;
         return !r.ultimoTempo && r.ultimoAngolo == 0 && r.ultimaPosizione == QPointF(0, 0) &&
                r.tempoGiro == 0 && r.tempoSposta == 0 && !r.tipo && r.totaleAngolo == 0 && r.totaleX == 0 &&
                r.totaleY == 0;
       }},
      {"bake back-off",
       [](auto& s) {
         return s._bakeRejectStreak == 0 && !s._bakeBackoffUntilUs && !s._bakeBackoffTimer.isActive();
       }},
      {"wet flow buffer", [](auto& s) { return s._wetFlowBuffer && s._wetFlowBuffer->entries().empty(); }},
      {"machine strokes", [](auto& s) { return s._pendingMachineStrokes.empty() && !s._liveMachineStroke; }},
      {"rotation HUD", [](auto& s) { return !s._rotationHudShown; }},
      {"history",
       [](auto& s) {
         return !s._typedHistoryOn && !s._historyLogWritePending && !s._historyLogFlushing &&
                s._historyLogCommands.empty() && s._historyLogCount == 0 && !s._commandExecutor;
       }},
      {"sheet paint size",
       [](auto& s) { return s._sheetPaintSize == QSizeF(400, 560) && s._sheetPaintSizeBySection.empty(); }},
      {"active canvas size", [](auto& s) { return !s._activeCanvasSize; }},
      {"dependencies seen", [](auto& s) { return !s._didDependencies; }},
      {"pen settings",
       [](auto& s) {
         return s._storedPenStabilization == 0.35 && s._penPresetFlag && !s._penUsesMachineSamplerFlag &&
                s._penWetMix == 0.0;
       }},
      {"grid", [](auto& s) { return !s._showGrid && s._gridPainterValue == 0.0; }},
      {"document size", [](auto& s) { return s._docWidthMm == 210.0 && s._docHeightMm == 297.0; }},
      {"essential interface", [](auto& s) { return !s._essentialInterface; }},
      {"symmetry editing",
       [](auto& s) {
         return s._symmetryDragStartAngle == 0.0 && s._symmetryDragStartSymmetryAngle == 0.0 &&
                !s._symmetryCenter && !s._symmetryDragHandle && !s._symmetryDragStartCenter &&
                !s._symmetryDragOrigin;
       }},
      {"quick-shape preview",
       [](auto& s) {
         return s._quickShapePoints.empty() && !s._quickShapeLastPen && !s._quickShapeHoldTimer.isActive() &&
                !s._quickShapeAnchor && s._quickShapeChoices.empty() && s._quickShapePreviewScale == 1.0 &&
                !s._quickShapeArmed && !s._quickShapeTrial && !s._quickShapeHandStroke &&
                !s._quickShapeDrawnStroke && !s._quickShapeMatch && s._quickShapeFluidity == 1.0;
       }},
  });
}

TEST(CanvasControllersInitialValues, Chrome) {
  expectAll({
      {"quick-shape hold tracker",
       [](auto& s) {
         const QuickShapeHoldTracker& t = s._quickShapeHold;
         return t.holdMs == 1500 && t.windowPx == 8.0 && t.cancelPx == 16.0 && t.minStrokePx == 18.0 &&
                t.strokeBox == HoldBox{} && t.windowBox == HoldBox{} && !t.windowStart &&
                t.pointsBeforePause == 0 && t.viewScale == 1.0 && !t.anchor && !t.held && !t.started;
       }},
      {"perspective guides",
       [](auto& s) {
         return !s._guideProspettiva.value() && !s._prospettivaPuntatore && !s._prospettivaIndice &&
                !s._prospettivaBloccata;
       }},
      {"chrome fields that start as none",
       [](auto& s) {
         return !s._quickShapeGestureUs && !s._memoryBudget && !s._toolBeforeInvertedStylus &&
                !s._imageWarpQuad && !s._imageWarpImageId && !s._rotationHudValue && !s._rotationHudPosition;
       }},
      {"stylus seen", [](auto& s) { return !s._stylusSeen; }},
      {"pucks",
       [](auto& s) {
         return s._colorPucks.empty() && s._nextColorPuckId == 0 && s._brushPucks.empty() &&
                s._nextBrushPuckId == 0;
       }},
      {"stylus preferences",
       [](auto& s) {
         return s._pressureOn && s._stylusPressureGain == 2.0 && s._palmRejection && s._pencilOnly;
       }},
      {"quick-shape preferences",
       [](auto& s) { return s._quickShapeHoldMs == 1500 && s._quickShapeStrength == 50; }},
      {"gesture strokes",
       [](auto& s) { return s._gestureStrokeSegments.empty() && !s._gestureLayerCreated; }},
      {"hover cursor", [](auto& s) { return !s._hoverCursor.value(); }},
      {"select modes", [](auto& s) { return s._selectUniform && !s._freeSelect; }},
      {"deformation grid", [](auto& s) { return !s._imageWarpGrigliaNotifier.value(); }},
      {"selection zone",
       [](auto& s) {
         const ZonaDellaSelezione& z = s._zonaDellaSelezione;
         return z.zona() == ZonaScelta() && z.modo() == ModoZona::nuova &&
                z.forma() == FormaSelezione::rettangolo && !z.restaDentro() && !z.pannelloAperto() &&
                !z.haZona() && !z.value();
       }},
      {"modelling",
       [](auto& s) {
         return s._modellingSize == 60.0 && s._modellingStrength == 0.3 && !s._modellingBrushCircle.value();
       }},
      {"two-finger navigation",
       [](auto& s) {
         return s._twoFingerPanEnabled && !s._twoFingerNavActive && s._overlayRepaintTick.value() == 0;
       }},
      {"sharp ink", [](auto& s) { return !s._sharpInkShown.value(); }},
      {"sheets", [](auto& s) { return !s._sheetsFittedToScreen && s._layerRepaintTick.value() == 0; }},
      {"personal references",
       [](auto& s) {
         return s._personalReferences.empty() && s._personalReferenceIds.empty() &&
                !s._personalReferencesLoading;
       }},
      {"text in canvas",
       [](auto& s) {
         return !s._textEditActive && !s._textEditMoved && !s._textEditResizing && !s._textAddArmed &&
                !s._quadernoTransazioniTesto.aperta() && !s._testoNuovo && !s._indiceTestoInModifica &&
                !s._layerTestoInModifica && !s._scattoTestoInModifica && !s._testoAlloSmontaggio &&
                !s._chiaveRafficaTesto && !s._textCaretClosedPointer;
       }},
      {"text handle gesture",
       [](auto& s) {
         return !s._textGestureHandle && !s._textGestureBox && !s._textGestureStartScene &&
                !s._textGestureStartFontSize && !s._textGestureStartPosition &&
                !s._textGestureStartRotation && !s._textGestureStartWrapWidth && !s._textGestureStartAngle;
       }},
      {"widget keys attach nothing yet",
       [](auto& s) {
         for (const WidgetKey* key :
              {&s._canvasStackKey, &s._canvasAreaKey, &s._layerStackKey, &s._personalRefButtonKey,
               &s._textSettingsKey, &s._brushButtonKey, &s._eraserButtonKey, &s._colorPopupKey,
               &s._clientRefButtonKey, &s._popupKeyA, &s._popupKeyB}) {
           if (key->widget()) return false;
         }
         return true;
       }},
      {"select body drag", [](auto& s) { return !s._selectBodyDragArmed; }},
      {"pending image, layer and text presses",
       [](auto& s) {
         return !s._pendingImagePressPointer && !s._pendingImagePressPoint && !s._pendingLayerPressPointer &&
                !s._pendingLayerPressPoint && !s._pendingLayerPressBounds && !s._pendingTextPressPoint &&
                !s._pendingTextPressId && !s._pendingTextPressPointer && !s._imageCornerResizePointer;
       }},
  });
}

TEST(CanvasControllersInitialValues, Export) {
  expectAll({
      {"photo session",
       [](auto& s) {
         const FotoProSession& f = s._fotoProSession;
         return f.attiva && f.pila.empty() && f.pilaIniziale.empty() && f.indice == 0 && !f.aperta &&
                f.suImmagine && !f.etichetta && !f.busy && !f.piuControlli && f.raggio == 0.04 &&
                !f.mappaColori;
       }},
      {"photo session adjustments and choices",
       [](auto& s) {
         const FotoProSession& f = s._fotoProSession;
         return f.adjustments == PhotoAdjustments::identity() && !f.zona && !f.istogramma &&
                f.preset.empty() && f.canale == ToneChannel::master &&
                f.selettivo == ColoreSelettivo::rossi && f.strumento == ZonaStrumento::nessuno;
       }},
      {"retouch session",
       [](auto& s) {
         const RitoccoSession& r = s._ritoccoSession;
         return !r.immagineId && r.strumento == RitoccoStrumento::schiarisci && r.gamma == ToneRange::medi &&
                r.raggio == 0.04 && r.forza == 0.35 && r.morbido == 0.6 && !r.busy;
       }},
      {"hand stencil session",
       [](auto& s) {
         const StencilManoSession& m = s._stencilManoSession;
         return !m.aperta && m.fotoSotto && !m.separa && !m.busy && !m.immagineId &&
                m.modo == StencilModo::base;
       }},
      {"hand stencil starts on the base parameters",
       [](auto& s) {
         const StencilManualeParams& p = s._stencilManoSession.params;
         return p.mix == MonoMix{0.3, 0.59, 0.11} && p.nero == 0 && p.bianco == 1 && p.medi == 1 &&
                p.contrasto == 0 && p.pulizia == 1 && p.linee && p.soglia == 0.5 && p.dettagli == 0.4 &&
                p.raggioDettagli == 4 && !p.ombre && p.zone == 3 && !p.neriPieni && p.spessore == 0;
       }},
      {"pixel preview",
       [](auto& s) {
         return s._pixelPreview && !s._pixelPreview->showingOriginal() && !s._pixelPreview->targetId();
       }},
      {"photo editing",
       [](auto& s) {
         return !s._photoZoneDragging && s._photoZonePoint.value() == QPointF(0, 0) && !s._retouchDragging &&
                !s._retouchShowBrush && !s._retouchShowMask && s._handStencilScale == 1.0;
       }},
      {"pinch gestures",
       [](auto& s) {
         return !s._objectPinchActive && !s._selectPinchActive && s._pinchStartSelectionAngle == 0.0 &&
                s._pinchStartFingerDistance == 1.0 && s._pinchStartFocal == QPointF(0, 0) &&
                s._pinchStartObjectCenter == QPointF(0, 0) && s._pinchStartObjectSize == QSizeF(0, 0) &&
                s._pinchStartFingerAngle == 0.0;
       }},
      {"contour selection",
       [](auto& s) { return s._contourPoints.empty() && !s._contourClosed && !s._contourDrawing; }},
      {"contour finger and pending tap",
       [](auto& s) {
         return !s._contourPointer && !s._contourLeftStart && !s._contourLastMoveUs &&
                !s._contourTapPointer && !s._contourTapDown && !s._contourTapScene;
       }},
      {"contour blink made on first use only", [](auto& s) { return !s._hasContourBlinkCtrl(); }},
      {"object transform",
       [](auto& s) {
         return s._rotateHandleGrabAngle == 0.0 && s._rotateStartSelectionAngle == 0.0 &&
                s._layerGestureRotation == 0.0 && !s._blockMultiFingerTap && !s._blockMultiFingerSwipe &&
                s._objectClusterTravel == 0.0 && s._objectClusterStart.isEmpty() && !s._objectGestureActive &&
                !s._objectTransformChanged;
       }},
      {"text defaults",
       [](auto& s) {
         return s._textDefaultFontFamily == QStringLiteral("Inter") && s._textDefaultFontSize == 24.0 &&
                s._textDefaultLetterSpacing == 0.0 && s._textDefaultMode == TextElementMode::normal &&
                s._textDefaultCircularRadius == 120.0 && s._textBoxWidth == 120.0;
       }},
      {"rectangle selection", [](auto& s) { return !s._rectSelectionPending && !s._selectionAlreadyLifted; }},
      {"layer frame gesture",
       [](auto& s) {
         return !s._layerDragHandle && !s._layerDragStart && !s._layerGestureStartBounds &&
                !s._layerGestureLastBounds;
       }},
      {"raster tap",
       [](auto& s) { return !s._rasterTapPointer && !s._rasterTapPoint && !s._rasterTapImageId; }},
      {"marquee",
       [](auto& s) {
         return !s._marqueePointer && !s._marqueeStart && !s._marqueeCurrent && !s._marqueeTap;
       }},
      {"panel states",
       [](auto& s) {
         return s._statoRiferimento.valore() == 0 && s._statoFiltri.valore() == 0 &&
                s._statoCronologia.valore() == 0 && s._statoSfumature.valore() == 0;
       }},
      {"sheet size request", [](auto& s) { return !s._sheetSizeRequest.value(); }},
  });
}

TEST(CanvasControllersInitialValues, ContourBlinkRunsOnTheScreensTimersUntilDisposed) {
  ManualTimerService timers;
  DesignScreenServices services;
  services.timers = &timers;
  DesignScreenState state(services);

  AnimationController& blink = state._contourBlinkCtrl();
  EXPECT_TRUE(state._hasContourBlinkCtrl());
  EXPECT_EQ(&blink, &state._contourBlinkCtrl());
  EXPECT_EQ(blink.durationMicros(), 800'000);
  EXPECT_EQ(blink.value(), 0.0);
  EXPECT_FALSE(blink.isAnimating());

  blink.repeat(true);
  timers.advance(1'200'000);
  EXPECT_NEAR(blink.value(), 0.5, 0.03);

  state.CanvasExportController::_disposeFields();
  EXPECT_FALSE(blink.isAnimating());
  EXPECT_EQ(timers.pendingCount(), 0);
}

TEST(CanvasControllersInitialValues, LiveStrokeWatcherReadsTheLiveStrokeWhenAsked) {
  auto state = std::make_unique<DesignScreenState>(DesignScreenServices{});
  const std::shared_ptr<TrattoVivoFuori> shared = state->_trattoVivoFuori();
  EXPECT_EQ(shared, state->_trattoVivoFuori());
  TrattoVivoFuori& watcher = *shared;

  // Made before any stroke: it must follow the field, not remember its value.
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint(QPointF(5, 5)), StrokePoint(QPointF(50, 5))};
  state->_liveStroke = stroke;
  watcher.dopoLaMossa(QRectF(0, 0, 20, 20));
  EXPECT_EQ(watcher.value(), stroke);

  state->_liveStroke = nullptr;
  EXPECT_EQ(watcher.value(), nullptr);

  // A painter may still hold the watcher after the screen is gone: it then sees no stroke.
  state->_liveStroke = stroke;
  state.reset();
  EXPECT_EQ(watcher.value(), nullptr);
  watcher.dopoLaMossa(QRectF(0, 0, 20, 20));
  EXPECT_EQ(watcher.value(), nullptr);
}

}  // namespace
}  // namespace orv::ui

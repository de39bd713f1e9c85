#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_file_a_livelli.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/features/design/screen/session/export_switches.h"
#include "orv_canvas_ui/src/features/design/screen/session/opzioni_file_a_livelli.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_sheet_doc_fit.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/tool_panel_widget.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

std::optional<QImage> decodePng(const QByteArray& png) {
  QImage image;
  if (png.isEmpty() || !image.loadFromData(png, "PNG") || image.isNull()) return std::nullopt;
  return image;
}

// One page an image, of the size in millimetres `pageMm` gives it, the image centred and
// contained; nothing when an image cannot be read or the writer fails.
std::optional<QByteArray> pdfOf(const std::vector<QByteArray>& pngs,
                                const std::function<QSizeF(const QImage&)>& pageMm) {
  try {
    std::vector<QImage> images;
    for (const QByteArray& png : pngs) {
      std::optional<QImage> image = decodePng(png);
      if (!image) return std::nullopt;
      images.push_back(std::move(*image));
    }
    if (images.empty()) return std::nullopt;
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    {
      QPdfWriter writer(&buffer);
      writer.setResolution(300);
      const auto layoutOf = [](QSizeF mm) {
        return QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                           QPageLayout::Millimeter);
      };
      if (!writer.setPageLayout(layoutOf(pageMm(images.front())))) return std::nullopt;
      QPainter painter;
      if (!painter.begin(&writer)) return std::nullopt;
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      for (std::size_t i = 0; i < images.size(); ++i) {
        if (i > 0) {
          writer.setPageLayout(layoutOf(pageMm(images[i])));
          if (!writer.newPage()) return std::nullopt;
        }
        const QImage& image = images[i];
        const QRectF page(0, 0, writer.width(), writer.height());
        const double scale = std::min(page.width() / image.width(), page.height() / image.height());
        const QSizeF drawn(image.width() * scale, image.height() * scale);
        const QRectF target(page.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        painter.drawImage(target, image);
      }
      if (!painter.end()) return std::nullopt;
    }
    if (out.isEmpty()) return std::nullopt;
    return out;
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("ZR Design: PDF export failed: ") +
                             QString::fromUtf8(error.what()));
  }
  return std::nullopt;
}

// The file name of a section's exports.
QString sectionFileName(WorkspaceMegaSection section) {
  switch (section) {
    case WorkspaceMegaSection::editor:
      return QStringLiteral("editor");
    case WorkspaceMegaSection::stencil:
      return QStringLiteral("stencil");
    case WorkspaceMegaSection::genera:
      return QStringLiteral("genera");
    case WorkspaceMegaSection::testo:
      return QStringLiteral("testo");
    case WorkspaceMegaSection::simulazione:
      return QStringLiteral("simulazione");
    case WorkspaceMegaSection::scuola:
      return QStringLiteral("scuola");
    case WorkspaceMegaSection::portfolio:
      return QStringLiteral("portfolio");
    case WorkspaceMegaSection::manichino:
      return QStringLiteral("manichino");
    case WorkspaceMegaSection::fotoInstagram:
      return QStringLiteral("fotoInstagram");
    case WorkspaceMegaSection::stima:
      return QStringLiteral("stima");
    case WorkspaceMegaSection::clientPhotos:
      return QStringLiteral("clientPhotos");
  }
  return QStringLiteral("design");
}

// What the dialog closed with.
constexpr int kCancel = 0;
constexpr int kShare = 1;
constexpr int kOpenLayeredFile = 2;

}  // namespace

std::vector<DesignShareFormat> DesignScreenShare::_formatiCondividi(bool fogliA4) {
  std::vector<DesignShareFormat> formats = {{QStringLiteral("png"), QStringLiteral("PNG")},
                                            {QStringLiteral("jpg"), QStringLiteral("JPG")},
                                            {QStringLiteral("pdf"), QStringLiteral("PDF")}};
  if (!fogliA4)
    formats.push_back({QStringLiteral("livelli"), S::current()->t(QStringLiteral("design.share_a_livelli"))});
  return formats;
}

int DesignScreenShare::_fogliA4DellaSezione(std::optional<WorkspaceMegaSection> section) const {
  DesignScreenState& state = *s_;
  const auto& mothers = CanvasStateAccessors(state)._motherZoneSheetIndices();
  const auto mother = mothers.find(section.value_or(WorkspaceMegaSection::stencil));
  if (mother == mothers.end() || mother->second < 0 ||
      mother->second >= static_cast<int>(state._doc().sheets()->length()))
    return 1;
  const DesignScreenFloatingSheets floating(state);
  const StencilSheetDocFit fit = stencilPaperFitForDocMm(floating._sheetDocWidthMm(mother->second),
                                                         floating._sheetDocHeightMm(mother->second));
  return fit.columns * fit.rows;
}

void DesignScreenShare::_openShareDialog(std::optional<WorkspaceMegaSection> section, bool fogliA4) {
  DesignScreenState* state = s_;
  if (!state->_screenWidget) return;
  const int sheets = _fogliA4DellaSezione(section);
  bool flagged = false;
  if (ProviderContainer* container = state->_container(); container && !container->isDisposed()) {
    const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
    flagged =
        section == WorkspaceMegaSection::editor ? bridge->esportaInA4Editor : bridge->esportaInA4Stencil;
  }
  const bool a4Mode = fogliA4 || (flagged && sheets > 1);
  const std::shared_ptr<const S> strings = S::current();
  const std::shared_ptr<ExportSwitches> switches = editorSideRecord<ExportSwitches>(*state);
  struct Choice {
    QString format = QStringLiteral("png");
    bool includeClientPhoto = false;
  };
  auto choice = std::make_shared<Choice>();
  const QString titleText = a4Mode ? sheetTilesLabel(sheets) : strings->t(QStringLiteral("design.share"));
  const std::vector<DesignShareFormat> offered = _formatiCondividi(a4Mode);
  QFuture<std::optional<int>> answer = showCanvasDialog<int>(
      state->_screenWidget,
      [strings, choice, switches, titleText, offered, a4Mode](CanvasDialogClose<int> close) -> QWidget* {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("condividi_dialogo"));
        card->setAutoFillBackground(true);
        card->setMinimumWidth(360);
        auto* column = new QVBoxLayout(card);
        auto* title = new QLabel(titleText);
        title->setObjectName(QStringLiteral("condividi_titolo"));
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        title->setFont(bold);
        column->addWidget(title);
        auto* description = new QLabel(strings->t(a4Mode ? QStringLiteral("design.fogli_a4_desc")
                                                         : QStringLiteral("design.share_desc")));
        description->setWordWrap(true);
        column->addWidget(description);
        column->addWidget(new QLabel(strings->t(QStringLiteral("design.share_file_format")).toUpper()));
        auto* layered = new OpzioniFileALivelli(
            choice->includeClientPhoto, [choice](bool on) { choice->includeClientPhoto = on; },
            [close] { close(kOpenLayeredFile); });
        layered->setVisible(false);
        auto* formats = new QButtonGroup(card);
        for (const DesignShareFormat& format : offered) {
          auto* option = new QRadioButton(format.label);
          option->setObjectName(QStringLiteral("condividi_formato_") + format.key);
          option->setChecked(format.key == choice->format);
          formats->addButton(option);
          QObject::connect(
              option, &QRadioButton::toggled, option, [card, choice, layered, key = format.key](bool on) {
                if (!on) return;
                choice->format = key;
                layered->setVisible(key == QLatin1String("livelli"));
                // The card grows or shrinks with the options, centred over the barrier.
                card->adjustSize();
                if (const QWidget* over = card->parentWidget())
                  card->move((over->width() - card->width()) / 2, (over->height() - card->height()) / 2);
              });
          column->addWidget(option);
        }
        auto* mirror = new QCheckBox(strings->t(QStringLiteral("design.share_mirror_option")));
        mirror->setObjectName(QStringLiteral("condividi_specchia"));
        mirror->setToolTip(strings->t(QStringLiteral("design.share_mirror_tooltip")));
        mirror->setChecked(switches->mirror);
        QObject::connect(mirror, &QCheckBox::toggled, mirror, [switches](bool on) { switches->mirror = on; });
        column->addWidget(mirror);
        auto* hint = new QLabel(strings->t(QStringLiteral("design.share_mirror_tooltip")));
        hint->setWordWrap(true);
        column->addWidget(hint);
        column->addWidget(layered);
        auto* actions = new QHBoxLayout;
        actions->addStretch();
        auto* cancel = new QPushButton(strings->t(QStringLiteral("common.cancel")));
        cancel->setObjectName(QStringLiteral("condividi_annulla"));
        QObject::connect(cancel, &QPushButton::clicked, cancel, [close] { close(kCancel); });
        auto* share = new QPushButton(strings->t(QStringLiteral("design.share_mobile")));
        share->setObjectName(QStringLiteral("condividi_invia"));
        share->setDefault(true);
        QObject::connect(share, &QPushButton::clicked, share, [close] { close(kShare); });
        actions->addWidget(cancel);
        actions->addWidget(share);
        column->addLayout(actions);
        return card;
      });
  answer.then(QCoreApplication::instance(), [state, alive = state->_aliveToken(), choice, switches, section,
                                             a4Mode](const std::optional<int>& go) {
    if (!alive.isAlive() || !go) return;
    if (*go == kOpenLayeredFile) {
      DesignScreenFileALivelli(*state)._apriFileALivelli(std::nullopt);
    } else if (*go != kShare) {
      return;
    } else if (choice->format == QLatin1String("livelli")) {
      DesignScreenFileALivelli(*state)._condividiALivelli(choice->includeClientPhoto, section);
    } else if (a4Mode) {
      DesignScreenSettingsStencil(*state)._exportStencilTilesZip(
          choice->format, section.value_or(WorkspaceMegaSection::stencil), switches->mirror);
    } else {
      DesignScreenShare(*state)._downloadHD(choice->format, section, switches->mirror);
    }
  });
}

QCoro::Task<void> DesignScreenShare::_shareFloatingSheet(int sheetIndex) {
  DesignScreenState& state = *s_;
  const AliveToken alive = state._aliveToken();
  ExportCanvasOptions options;
  options.sheetIdx = sheetIndex;
  options.includeReferenceContent = true;
  auto exported = DesignScreenExport(state)._exportCanvas(options);
  std::optional<QByteArray> png = co_await std::move(exported);
  if (!alive.isAlive()) co_return;
  if (!png || png->isEmpty()) {
    DesignScreenLayout(state)._snack(S::current()->t(QStringLiteral("design.export_error")));
    co_return;
  }
  std::vector<QByteArray> files;
  files.push_back(std::move(*png));
  // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
  auto share = DesignScreenUtils(state)._sharePngFiles(std::move(files));
  co_await std::move(share);
}

int DesignScreenShare::hdLongSide(double widthMm, double heightMm) {
  const double growth = std::sqrt(std::clamp(widthMm * heightMm / 62370.0, 1.0, 4.0));
  return std::clamp(static_cast<int>(std::lround(growth * 3508)), 1600, 5040);
}

QCoro::Task<void> DesignScreenShare::_downloadHD(QString format, std::optional<WorkspaceMegaSection> section,
                                                 bool mirrored) {
  DesignScreenState& state = *s_;
  std::optional<QRectF> origin;
  if (ProviderContainer* container = state._container()) {
    const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
    origin = std::exchange(bridge->shareAnchorRect, std::nullopt);
  }
  DesignScreenExport exporter(state);
  const int index = exporter._exportTargetSheetIdx(!section, section);
  const auto& sheets = state._doc().sheets();
  const DesignCanvasSheetPtr sheet = index >= 0 && index < static_cast<int>(sheets->length())
                                         ? (*sheets)[static_cast<std::size_t>(index)]
                                         : nullptr;
  const bool paper =
      !CanvasStateAccessors(state)._onMannequinCanvas() && sheet && !sheet->freeCanvas && !sheet->sceneOrigin;
  const DesignScreenFloatingSheets floating(state);
  const double w = paper ? floating._sheetDocWidthMm(index) : 210;
  const double h = paper ? floating._sheetDocHeightMm(index) : 297;
  ExportCanvasOptions options;
  options.section = section;
  if (!section) options.sheetIdx = index;
  options.includeReferenceContent = true;
  options.maxSide = paper ? hdLongSide(w, h) : 3508;
  if (paper) {
    options.exportFormatWidthMm = w;
    options.exportFormatHeightMm = h;
  }
  options.forceA4Frame = !paper;
  const AliveToken alive = state._aliveToken();
  auto exported = exporter._exportCanvas(options);
  std::optional<QByteArray> png = co_await std::move(exported);
  if (!alive.isAlive()) co_return;
  const auto failed = [&state] {
    DesignScreenLayout(state)._snack(S::current()->t(QStringLiteral("design.export_error")));
  };
  if (!png || png->isEmpty()) {
    failed();
    co_return;
  }
  if (mirrored) {
    std::optional<QByteArray> turned = co_await _mirrorPngHorizontally(*png);
    if (!alive.isAlive()) co_return;
    if (turned) png = std::move(turned);
  }
  const QString kind = format.toLower();
  QByteArray bytes = *png;
  QString extension = QStringLiteral("png");
  QString mime = QStringLiteral("image/png");
  if (kind == QStringLiteral("jpg") || kind == QStringLiteral("jpeg")) {
    const std::optional<QByteArray> jpeg = _pngBytesToJpeg(*png);
    if (!jpeg || jpeg->isEmpty()) {
      failed();
      co_return;
    }
    bytes = *jpeg;
    extension = QStringLiteral("jpg");
    mime = QStringLiteral("image/jpeg");
  } else if (kind == QStringLiteral("pdf")) {
    std::optional<QByteArray> pdf = co_await _pngToSinglePagePdf(*png, h, w);
    if (!alive.isAlive()) co_return;
    if (!pdf || pdf->isEmpty()) {
      failed();
      co_return;
    }
    bytes = std::move(*pdf);
    extension = QStringLiteral("pdf");
    mime = QStringLiteral("application/pdf");
  }
  const QString base = section ? sectionFileName(*section) : QString::fromLatin1("design");
  const QString subject = QString::fromLatin1("Velmora Design");
  std::vector<QByteArray> files;
  files.push_back(std::move(bytes));
  // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
  auto share =
      DesignScreenUtils(state)._shareExportFiles(std::move(files), extension, base, mime, subject, origin);
  co_await std::move(share);
}

std::optional<QByteArray> DesignScreenShare::_pngBytesToJpeg(const QByteArray& png) {
  const std::optional<QImage> image = decodePng(png);
  if (!image) return std::nullopt;
  // JPEG has no alpha: transparent parts become white, as on paper.
  QImage flat(image->size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  // The picture's print size goes with it, as the JFIF density in dots per inch.
  flat.setDotsPerMeterX(image->dotsPerMeterX());
  flat.setDotsPerMeterY(image->dotsPerMeterY());
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, *image);
  }
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly) || !flat.save(&buffer, "JPG", 92) || out.isEmpty())
    return std::nullopt;
  return out;
}

QCoro::Task<std::optional<QByteArray>> DesignScreenShare::_mirrorPngHorizontally(QByteArray png) {
  const std::optional<QImage> image = decodePng(png);
  if (!image) co_return std::nullopt;
  co_return uiImageToPngBytes(image->mirrored(true, false));
}

QCoro::Task<std::optional<QByteArray>> DesignScreenShare::_pngToSinglePagePdf(QByteArray png, double heightMm,
                                                                              double widthMm) {
  if (!(widthMm > 0) || !(heightMm > 0)) co_return std::nullopt;
  co_return pdfOf({png}, [page = QSizeF(widthMm, heightMm)](const QImage&) { return page; });
}

QCoro::Task<std::optional<QByteArray>> DesignScreenShare::_pngsToA4Pdf(std::vector<QByteArray> pngs) {
  // A tile wider than high goes on a landscape page, printed at full size rather than shrunk
  // to a portrait page's width.
  co_return pdfOf(pngs, [](const QImage& image) {
    return image.width() > image.height() ? QSizeF(297, 210) : QSizeF(210, 297);
  });
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/portfolio/prepara/immagine_proposta.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <filesystem>

#include "orv_canvas_ui/src/features/portfolio/condividi_o_salva.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/base/logger.h"
#include "platform/src/file_save_dialog.h"
#include "platform/src/files/atomic_file.h"

namespace orv::ui {
namespace {

constexpr QRectF kRiquadroFoto(48, 48, 936, 1004);
constexpr QRectF kPannello(1032, 48, 720, 1004);
constexpr double kTestoX = 1076;
constexpr double kValoriFine = 1708;
constexpr double kLarghezzaValori = 396;
constexpr uint32_t kScuro = 0xFF141414;
constexpr uint32_t kGrigio = 0xFF5F5F5B;
constexpr uint32_t kVerde = 0xFF1F7A3E;

struct StileTesto {
  double size;
  bool bold = false;
  uint32_t color = kScuro;
  double maxWidth = kPannello.width() - 88;
  bool rightAligned = false;
};

QFont fontDi(const StileTesto& style) {
  QFont font;
  font.setPixelSize(static_cast<int>(style.size));
  font.setBold(style.bold);
  return font;
}

// Draws a text of at most two lines starting (or, right-aligned, ending) at x with its top
// at y; answers the height it took.
double _testo(Canvas& canvas, const QString& text, double x, double y, const StileTesto& style) {
  const QFont font = fontDi(style);
  const QFontMetricsF metrics(font);
  QPainterPath glyphs;
  double top = y;
  for (const QString& line : righeTesto(text, font, style.maxWidth)) {
    const double width = metrics.horizontalAdvance(line);
    glyphs.addText(QPointF(style.rightAligned ? x - width : x, top + metrics.ascent()), font, line);
    top += metrics.height();
  }
  canvas.drawPath(glyphs, CanvasPaint::fill(style.color));
  return top - y;
}

}  // namespace

QStringList righeTesto(const QString& text, const QFont& font, double maxWidth, int maxLines) {
  QStringList lines;
  if (text.isEmpty() || maxLines < 1) return lines;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (static_cast<int>(lines.size()) < maxLines) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(maxWidth);
    const bool last = static_cast<int>(lines.size()) == maxLines - 1;
    const int end = line.textStart() + line.textLength();
    if (last && end < text.length()) {
      const QString rest = text.mid(line.textStart()).simplified();
      lines.push_back(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, maxWidth));
      break;
    }
    lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

void _dipingiScheda(Canvas& canvas, const QString& currentId, const QImage& preview, const Proposta& proposta,
                    const QString& title) {
  canvas.drawRect(QRectF(QPointF(0, 0), QSizeF(kSchedaProposta)), CanvasPaint::fill(0xFFF6F6F4));
  if (!preview.isNull()) {
    const double s =
        std::min(kRiquadroFoto.width() / preview.width(), kRiquadroFoto.height() / preview.height());
    const QSizeF fitted(preview.width() * s, preview.height() * s);
    const QRectF box(QPointF(kRiquadroFoto.left() + (kRiquadroFoto.width() - fitted.width()) / 2,
                             kRiquadroFoto.top() + (kRiquadroFoto.height() - fitted.height()) / 2),
                     fitted);
    CanvasAutoRestore restore(canvas);
    canvas.save();
    QPainterPath rounded;
    rounded.addRoundedRect(box, 24, 24);
    canvas.clipPath(rounded, true);
    CanvasPaint paint = CanvasPaint::layer(1);
    paint.filterQuality = CanvasFilterQuality::high;
    canvas.drawImageRect(preview, QRectF(preview.rect()), box, paint);
  }
  QPainterPath panel;
  panel.addRoundedRect(kPannello, 24, 24);
  canvas.drawPath(panel, CanvasPaint::fill(0xFFFFFFFF));

  double y = 92;
  y += _testo(canvas, title, kTestoX, y, {.size = 40, .bold = true}) + 8;
  y += _testo(canvas, S::current()->t(QStringLiteral("portfolio.prepara_tatuaggio")), kTestoX, y,
              {.size = 26, .color = kGrigio}) +
       26;
  for (const CampoProposta campo : kCampiProposta) {
    const QString value = valoreCampo(proposta, campo, currentId);
    if (value.isEmpty()) continue;
    _testo(canvas, etichettaCampo(campo), kTestoX, y, {.size = 28, .color = kGrigio});
    const double height =
        _testo(canvas, value, kValoriFine, y,
               {.size = 28, .bold = true, .maxWidth = kLarghezzaValori, .rightAligned = true});
    y += std::max(height, 34.0) + 20;
    canvas.drawRect(QRectF(QPointF(kTestoX, y - 10), QPointF(kValoriFine, y - 8.5)),
                    CanvasPaint::fill(0xFFE2E2DE));
    y += 10;
  }
  if (proposta.esito) {
    const bool approved = proposta.esito->tipo == TipoEsito::approvato;
    const QString text = S::current()->t(approved ? QStringLiteral("portfolio.prepara_approvato_il")
                                                  : QStringLiteral("portfolio.prepara_cambi_il"),
                                         {{QStringLiteral("data"), dataProposta(proposta.esito->data)}});
    _testo(canvas, text, kTestoX, y + 16, {.size = 28, .bold = true, .color = approved ? kVerde : kScuro});
  }
}

std::optional<QByteArray> immagineProposta(const QString& currentId, const QImage& preview,
                                           const Proposta& proposta, const QString& title) {
  QImage card(kSchedaProposta, QImage::Format_ARGB32_Premultiplied);
  card.fill(Qt::transparent);
  {
    QPainterCanvas canvas(card);
    _dipingiScheda(canvas, currentId, preview, proposta, title);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!card.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
  return bytes;
}

QCoro::Task<bool> condividiProposta(QByteArray png, QString subject, std::optional<QRectF> origin,
                                    FileSaveDialog* saveAs) {
  const QString name = QStringLiteral("proposta_%1.png").arg(QDateTime::currentMSecsSinceEpoch());
  std::error_code ignored;
  const std::filesystem::path file = std::filesystem::temp_directory_path(ignored) / name.toStdU16String();
  if (const Status written = writeFileAtomic(file, png); !written.ok()) {
    Logger::instance().print(QStringLiteral("[proposta] scheda non scritta: ") + written.error());
    co_return false;
  }
  // Named first: a braced temporary inside co_await is destroyed twice by this compiler.
  CondivisioneFile what{.file = file,
                        .mime = QStringLiteral("image/png"),
                        .subject = subject,
                        .origin = origin.value_or(QRectF()),
                        .saveTitle = subject,
                        .extension = QStringLiteral("png")};
  const EsitoCondivisione esito = co_await condividiOSalva(std::move(what), saveAs);
  co_return esito == EsitoCondivisione::condiviso || esito == EsitoCondivisione::salvato;
}

}  // namespace orv::ui

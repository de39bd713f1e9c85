#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_bar_kinds.h"

#include <QPainter>
#include <algorithm>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

struct KindRow {
  const char* kind;
  const char* label;
  const char* letter;
  quint32 colour;
};

constexpr KindRow kKinds[] = {
    {"reference", "design.canvas_ai_reference", "R", 0xFF3B82F6},
    {"variante", "design.variante", "V", 0xFF10B981},
    {"stencil", "design.stencil", "S", 0xFFF59E0B},
    {"testo", "design.text_ai_generate", "T", 0xFFEC4899},
    {"font", "design.canvas_ai_font", "F", 0xFF8B5CF6},
    {"componi", "design.componi_title", "C", 0xFF6366F1},
    {"modifica", "design.modifica_title", "M", 0xFF0EA5E9},
};
constexpr KindRow kGenera{"", "design.canvas_ai_generate", "G", 0xFF8B5CF6};

const KindRow& rowOf(const QString& kind) {
  for (const KindRow& row : kKinds)
    if (kind == QLatin1String(row.kind)) return row;
  return kGenera;
}

QString tradotto(const QString& key, const StringParams& params = {}) {
  return S::current()->t(key, params);
}

}  // namespace

QString aiBarKindLabelKey(const QString& kind) {
  return QString::fromLatin1(rowOf(kind).label);
}

std::pair<quint32, QString> aiBarBadgeFor(const QString& kind) {
  const KindRow& row = rowOf(kind);
  return {row.colour, QString::fromLatin1(row.letter)};
}

_KindBadge::_KindBadge(const QString& kind, QWidget* parent) : QWidget(parent), badge_(aiBarBadgeFor(kind)) {
  setObjectName(QStringLiteral("ai-badge"));
  setFixedSize(15, 15);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void disegnaBadgeAi(QPainter& painter, const QRectF& box, const std::pair<quint32, QString>& badge) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(badge.first));
  painter.drawRoundedRect(box, 4, 4);
  QFont font = painter.font();
  font.setPixelSize(9);
  font.setWeight(QFont::ExtraBold);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignCenter, badge.second);
  painter.restore();
}

void _KindBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  disegnaBadgeAi(painter, QRectF(rect()), badge_);
}

TesseraInCorsoTesti testiTesseraInCorso(const AiJobBridgeItem& item) {
  TesseraInCorsoTesti out;
  const bool failed = item.tile == AiBarStatoTessera::fallito;
  const bool paused = item.tile == AiBarStatoTessera::sospeso;
  out.accento = failed ? kAiTesseraFallita : aiBarBadgeFor(item.kind).first;
  out.titolo = tradotto(aiBarKindLabelKey(item.kind));
  if (failed && item.error && !item.error->isEmpty()) {
    const CanvasTranslate translate = [](const QString& key) { return tradotto(key); };
    out.sottotitolo = tradotto(QStringLiteral("design.ai_job_fallito_motivo"),
                               {{QStringLiteral("reason"), formatCanvasApiError(*item.error, translate)}});
  } else if (failed) {
    out.sottotitolo = tradotto(QStringLiteral("design.ai_job_fallito"));
  } else if (paused) {
    out.sottotitolo = tradotto(QStringLiteral("design.ai_job_sospeso"));
  } else if (!item.label.isEmpty()) {
    out.sottotitolo = item.label;
  }
  if (failed || paused) {
    out.barra = std::clamp(item.progress, 0, 100) / 100.0;
    out.stato = tradotto(failed ? QStringLiteral("design.ai_job_fallito_breve")
                                : QStringLiteral("design.ai_job_sospeso_breve"));
  } else if (item.progress < 1) {
    out.stato = tradotto(QStringLiteral("common.loading"));
  } else {
    out.barra = std::min(item.progress, 100) / 100.0;
    out.stato = QString::number(item.progress) + QLatin1Char('%');
  }
  return out;
}

}  // namespace orv::ui

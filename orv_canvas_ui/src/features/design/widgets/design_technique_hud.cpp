#include "orv_canvas_ui/src/features/design/widgets/design_technique_hud.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "orv_canvas_ui/src/features/design/widgets/hud_panel_kit.h"

namespace orv::ui {
namespace {

using namespace hud_kit;

const QColor kGreen(0x64, 0xE8, 0x9E);
const QColor kCyan(0x56, 0xC8, 0xE8);
const QColor kOrange(0xFF, 0xB3, 0x47);
const QColor kSalmon(0xFF, 0x8A, 0x65);
const QColor kRed(0xEF, 0x53, 0x50);

struct TechniqueText {
  TattooTechnique technique;
  const char* chip;
  const char* description;
};

constexpr std::array<TechniqueText, kTattooTechniqueCount> kTechniques{{
    {TattooTechnique::linea, "Linea",
     "Velocità costante e moderata, pressione uniforme, niente fermate (7.5–9V)."},
    {TattooTechnique::grattato, "Grattato",
     "Colpetti rapidi e leggeri a 4–5V: i colpi si staccano (spacing/dot > 1.15)."},
    {TattooTechnique::wipeShading, "Wipe shading",
     "Entra scuro e frusta via alleggerendo — coda che sfuma (6–8V)."},
    {TattooTechnique::sfumato, "Sfumato",
     "Oscillazione a pendolo continua, transizioni morbidissime (6–8V)."},
    {TattooTechnique::riempimento, "Riempimento",
     "Cerchietti sovrapposti a velocità costante, saturazione piena (7–9V)."},
}};

// A titled dark card; its body column is returned.
QVBoxLayout* card(const QString& title, QWidget* parent, QVBoxLayout* into) {
  return hud_kit::card(title, kGrey, QStringLiteral("technique_card"), parent, into);
}

// A full-width box that calls its action on a tap.
class TapBox final : public QLabel {
 public:
  TapBox(const QString& label, std::function<void()> onTap, QWidget* parent)
      : QLabel(label, parent), onTap_(std::move(onTap)) {
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// The note field, two-way bound to the editor's controller.
class NoteField final : public QPlainTextEdit {
 public:
  NoteField(TextEditController* controller, QWidget* parent)
      : QPlainTextEdit(parent), controller_(controller) {
    setObjectName(QStringLiteral("technique-note"));
    setPlaceholderText(QStringLiteral("Nota (es. \"grattato 4.5V, frustata corta\")"));
    setFixedHeight(fontMetrics().lineSpacing() * 2 + 14);
    if (controller_) setPlainText(controller_->value());
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
      if (controller_) controller_->setValue(toPlainText());
    });
  }

 private:
  TextEditController* controller_;
};

}  // namespace

std::pair<QString, QColor> DesignTechniqueHud::_statusBanner(const TechniqueEval& e) {
  if (!e.hasSamples) return {QStringLiteral("PRONTO — fai un tratto"), kGrey};
  if (e.tooLight) return {QStringLiteral("TROPPO LEGGERO"), kSalmon};
  if (e.inEnvelope) return {QStringLiteral("✓ DENTRO ENVELOPE"), kGreen};
  return {QStringLiteral("FUORI ENVELOPE"), kOrange};
}

QColor DesignTechniqueHud::dotColour(const TechniqueEval& e, TechStatus status) {
  if (!e.hasSamples) return kGrey;
  // Inside, low and high, in that order, are green, cyan and orange.
  switch (status) {
    case TechStatus::inside:
      return kGreen;
    case TechStatus::low:
      return kCyan;
    case TechStatus::high:
      return kOrange;
    case TechStatus::na:
      break;
  }
  return kGrey;
}

DesignTechniqueHud::DesignTechniqueHud(DesignTechniqueHudParams params, int screenHeight, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
  setObjectName(QStringLiteral("technique-hud"));
  setFixedWidth(kWidth);
  setMaximumHeight(static_cast<int>(screenHeight * 0.88));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(12, 10, 6, 4);
  header->addWidget(text(QStringLiteral("\U0001F393"), 14, QFont::Normal, Qt::white, this));
  header->addWidget(text(QStringLiteral("TECNICHE · insegna e registra"), 12, QFont::Bold, Qt::white, this),
                    1);
  QToolButton* close = hud_kit::closeButton(
      QStringLiteral("technique-close"),
      [this] {
        if (params_.onClose) params_.onClose();
      },
      this);
  header->addWidget(close);
  outer->addLayout(header);

  QWidget* body = nullptr;
  QVBoxLayout* column = hud_kit::scrollingBody(this, outer, &body);

  QVBoxLayout* memory = card(QStringLiteral("MEMORIA DEL PROGETTO"), body, column);
  if (params_.memoryLine) {
    params_.memoryLine->setParent(body);
    memory->addWidget(params_.memoryLine);
  }

  auto* picker = new QHBoxLayout;
  picker->setSpacing(5);
  for (const TechniqueText& t : kTechniques) {
    const bool chosen = t.technique == params_.technique;
    auto* chip = new TapBox(
        QString::fromUtf8(t.chip),
        [this, technique = t.technique] {
          if (params_.onTechnique) params_.onTechnique(technique);
        },
        body);
    chip->setObjectName(QStringLiteral("technique-chip-%1").arg(static_cast<int>(t.technique)));
    chip->setProperty("selected", chosen);
    chip->setContentsMargins(6, 3, 6, 3);
    chip->setStyleSheet(
        chosen ? QStringLiteral("QLabel{border:1.5px solid %1;background:%2;color:white;"
                                "font-weight:bold;border-radius:10px;font-size:11px;}")
                     .arg(cssOf(kCyan), cssOf(faded(kCyan, 0.22)))
               : QStringLiteral("QLabel{background:%1;color:%2;border-radius:10px;font-size:11px;}")
                     .arg(cssOf(kCard), cssOf(kGrey)));
    picker->addWidget(chip);
  }
  column->addLayout(picker);
  for (const TechniqueText& t : kTechniques) {
    if (t.technique != params_.technique) continue;
    QLabel* description = text(QString::fromUtf8(t.description), 10, QFont::Normal, kGrey, body);
    description->setObjectName(QStringLiteral("technique-description"));
    column->addWidget(description);
  }

  const auto [bannerText, bannerColour] = _statusBanner(params_.evaluation);
  QLabel* banner = text(bannerText, 11, QFont::Bold, bannerColour, body);
  banner->setObjectName(QStringLiteral("technique-banner"));
  banner->setAlignment(Qt::AlignCenter);
  banner->setContentsMargins(8, 6, 8, 6);
  banner->setStyleSheet(QStringLiteral("QLabel{background:%1;border:1px solid %2;border-radius:8px;}")
                            .arg(cssOf(faded(bannerColour, 0.12)), cssOf(faded(bannerColour, 0.5))));
  column->addWidget(banner);

  QVBoxLayout* metrics = card(QStringLiteral("METRICHE GESTO vs ENVELOPE"), body, column);
  int index = 0;
  for (const TechMetric& m : params_.evaluation.metrics) {
    const QColor colour = dotColour(params_.evaluation, m.status);
    auto* row = new QWidget(body);
    row->setObjectName(QStringLiteral("technique-metric-%1").arg(index++));
    row->setProperty("dotColour", colour);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(text(QStringLiteral("\u25CF"), 7, QFont::Normal, colour, row));
    line->addWidget(text(m.label + QLatin1Char('\n') + QStringLiteral("target ") + m.target, 10,
                         QFont::Normal, Qt::white, row),
                    1);
    QLabel* value = text(m.value, 11, QFont::Bold, colour, row);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(value);
    metrics->addWidget(row);
  }

  QVBoxLayout* record = card(QStringLiteral("REGISTRA LEZIONE"), body, column);
  auto* toggle = new TapBox(
      params_.recording ? QStringLiteral("■ REC · %1 tratti").arg(params_.recordedStrokes)
                        : QStringLiteral("● Registra dimostrazione"),
      [this] {
        if (params_.onToggleRecord) params_.onToggleRecord();
      },
      body);
  toggle->setObjectName(QStringLiteral("technique-record"));
  toggle->setContentsMargins(8, 8, 8, 8);
  toggle->setStyleSheet(
      params_.recording
          ? QStringLiteral("QLabel{background:%1;color:white;border-radius:8px;font-weight:bold;}")
                .arg(cssOf(faded(kRed, 0.9)))
          : QStringLiteral("QLabel{background:%1;color:%2;border-radius:8px;font-weight:bold;}")
                .arg(cssOf(kPanel), cssOf(kSalmon)));
  record->addWidget(toggle);
  record->addWidget(new NoteField(params_.noteController, body));
  auto* save = new QPushButton(body);
  save->setObjectName(QStringLiteral("technique-save"));
  if (params_.onSaveLesson) {
    save->setText(QStringLiteral("\U0001F4BE Salva lezione (%1 tratti)").arg(params_.recordedStrokes));
    connect(save, &QPushButton::clicked, this, [this] { params_.onSaveLesson(); });
  } else {
    save->setText(QStringLiteral("Nessun tratto registrato"));
    save->setEnabled(false);
  }
  save->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:black;border-radius:8px;padding:6px;}"
                                     "QPushButton:disabled{background:%2;color:%3;}")
                          .arg(cssOf(kGreen), cssOf(kCard), cssOf(kGrey)));
  record->addWidget(save);
  auto* send = new QPushButton(QStringLiteral("\u2B06 Invia lezioni salvate"), body);
  send->setObjectName(QStringLiteral("technique-send-lessons"));
  send->setFlat(true);
  connect(send, &QPushButton::clicked, this, [this] {
    if (params_.onSendLessons) params_.onSendLessons();
  });
  record->addWidget(send);
  if (params_.lessonsState) {
    QLabel* state = text(*params_.lessonsState, 10, QFont::Normal, kGrey, body);
    state->setObjectName(QStringLiteral("technique-lessons-state"));
    record->addWidget(state);
  }

  auto* tuning = new QPushButton(QStringLiteral("\u2699 Avanzate · tuning motore"), body);
  tuning->setObjectName(QStringLiteral("technique-engine-tuning"));
  connect(tuning, &QPushButton::clicked, this, [this] {
    if (params_.onOpenEngineTuning) params_.onOpenEngineTuning();
  });
  column->addWidget(tuning);
  column->addStretch(1);
}

void DesignTechniqueHud::paintEvent(QPaintEvent*) {
  hud_kit::paintPanel(this);
}

}  // namespace orv::ui

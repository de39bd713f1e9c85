#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_tavole_corpo.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>

#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

using V = VistaCorpo;
using Z = ZonaCorpo;
using Kind = CanvasOp::Kind;

constexpr std::uint32_t kAccento = 0xFF2563EB;

std::vector<CanvasOp> record(const CorpoPainter& painter, QSizeF size = {800, 600}) {
  RecordingCanvas canvas;
  painter.paint(canvas, size);
  return canvas.commands();
}

int count(const std::vector<CanvasOp>& ops, Kind kind) {
  return int(std::count_if(ops.begin(), ops.end(), [kind](const CanvasOp& op) { return op.kind == kind; }));
}

QImage render(const CorpoPainter& painter, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainterCanvas canvas(image);
    painter.paint(canvas, QSizeF(size));
  }
  return image;
}

// The pixel of a figure point on a plate of this size.
QPoint pixelOf(V vista, QPointF q, QSize size) {
  const QPointF p = origineFigura(vista, size.width(), size.height()) + q * scalaFigura(size.height());
  return p.toPoint();
}

TEST(CorpoPainter, TheQuizModeWithNothingSetDrawsTheSilhouettesDetailsAndLabelsOnly) {
  auto lit = std::make_shared<OsservaZona>();
  const std::vector<CanvasOp> labelled =
      record(CorpoPainter(kAccento, "Davanti", "Dietro", ModoCorpo::prova, lit));
  EXPECT_EQ(count(labelled, Kind::saveLayer), 0) << "no zone operation";
  EXPECT_EQ(count(labelled, Kind::drawCircle) + count(labelled, Kind::drawOval), 0) << "no piece";
  // Per figure: the outline and the fill (each filled in a few bands, in its own tone), the
  // anatomical details and the label.
  const auto inTone = [](const std::vector<CanvasOp>& ops, std::uint32_t tone) {
    return int(std::count_if(ops.begin(), ops.end(), [tone](const CanvasOp& op) {
      return op.kind == Kind::drawPath && op.paint.style == CanvasPaintStyle::fill && op.paint.color == tone;
    }));
  };
  const auto body = [&](const std::vector<CanvasOp>& ops) {
    return inTone(ops, valore(0.55)) + inTone(ops, valore(0.05));
  };
  EXPECT_GE(inTone(labelled, valore(0.55)), 2);
  EXPECT_GE(inTone(labelled, valore(0.05)), 2);
  EXPECT_EQ(count(labelled, Kind::drawPath) - body(labelled), 4);
  const std::vector<CanvasOp> bare = record(CorpoPainter(kAccento, "", "", ModoCorpo::prova, lit));
  EXPECT_EQ(count(bare, Kind::drawPath) - body(bare), 2) << "empty labels draw no text";
}

TEST(CorpoPainter, TheBodysFillIsOneToneFromTheChestToTheKneeWithNoSeam) {
  // The fill and the outline are filled in bands of rows: down a column of the torso and
  // thigh that no detail line crosses, every pixel is the fill's own tone, across the bands'
  // edges and where the leg's parts meet the torso.
  auto lit = std::make_shared<OsservaZona>();
  for (const QSize size : {QSize(400, 300), QSize(800, 600), QSize(1200, 900)}) {
    const QImage image = render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, lit), size);
    for (const double x : {0.05, 0.06, -0.055}) {
      const QPoint top = pixelOf(V::davanti, {x, 0.3}, size);
      const QPoint bottom = pixelOf(V::davanti, {x, 0.7}, size);
      int other = 0;
      for (int y = top.y(); y <= bottom.y(); ++y) other += image.pixel(top.x(), y) != valore(0.05);
      EXPECT_EQ(other, 0) << size.width() << " px, column at " << x;
    }
  }
}

TEST(CorpoPainter, OnTheZoneMapTheBellysOutlineStaysOutOfTheRibsAndTheHipSides) {
  auto lit = std::make_shared<OsservaZona>();
  for (const QSize size : {QSize(400, 300), QSize(1200, 900)}) {
    const QImage mappa = render(CorpoPainter(kAccento, "", "", ModoCorpo::mappa, lit), size);
    const QImage prova = render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, lit), size);
    // The belly's right edge runs through the ribs (0.29..0.39) and the hip side (0.39..0.5).
    for (const double y : {0.33, 0.36, 0.42, 0.46}) {
      const QPoint p = pixelOf(V::davanti, {0.075, y}, size);
      // The outline's tone (valore 0.3) would be far darker than the fill's.
      EXPECT_LT(std::abs(qGray(mappa.pixel(p)) - qGray(prova.pixel(p))), 12)
          << size.width() << " px, y " << y;
    }
    // Where nothing earlier covers it, its bottom edge is drawn.
    const QPoint fondo = pixelOf(V::davanti, {0, 0.5}, size);
    EXPECT_GT(std::abs(qGray(mappa.pixel(fondo)) - qGray(prova.pixel(fondo))), 12) << size.width() << " px";
  }
}

TEST(CorpoPainter, ALitOrWrongZoneOfTheBackPaintsOnlyTheBackFigure) {
  const QSize size(800, 600);
  auto none = std::make_shared<OsservaZona>();
  const QImage plain = render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, none), size);
  auto lit = std::make_shared<OsservaZona>(ZonaDellaVista(std::pair(V::dietro, Z::colonna)));
  auto wrong = std::make_shared<OsservaZona>(ZonaDellaVista(std::pair(V::dietro, Z::glutei)));
  const QImage marked = render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, lit, wrong), size);
  int changedLeft = 0;
  int changedRight = 0;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      if (plain.pixel(x, y) == marked.pixel(x, y)) continue;
      ++(x < size.width() / 2 ? changedLeft : changedRight);
    }
  }
  EXPECT_EQ(changedLeft, 0);
  EXPECT_GT(changedRight, 100);
  EXPECT_NE(marked.pixel(pixelOf(V::dietro, {0, 0.3}, size)),
            plain.pixel(pixelOf(V::dietro, {0, 0.3}, size)));

  auto chest = std::make_shared<OsservaZona>(ZonaDellaVista(std::pair(V::dietro, Z::petto)));
  EXPECT_EQ(render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, chest), size), plain)
      << "the back has no chest: nothing is lit";
}

// The zone the lookup gives at a pixel of a plate of this size and at every pixel up to
// three away (an edge blends into its neighbours); none where they differ.
std::optional<std::optional<Z>> zonaCerta(V vista, QSize size, int x, int y) {
  const QPointF origine = origineFigura(vista, size.width(), size.height());
  const double scala = scalaFigura(size.height());
  const auto at = [&](double px, double py) {
    return zonaInFigura(vista, (QPointF(px, py) - origine) / scala);
  };
  const std::optional<Z> qui = at(x, y);
  for (int dy = -3; dy <= 3; dy += 3) {
    for (int dx = -3; dx <= 3; dx += 3) {
      if (at(x + dx, y + dy) != qui) return std::nullopt;
    }
  }
  return qui;
}

TEST(CorpoPainter, AMarkedZoneChangesNoPixelWhereTheLookupFindsAnotherZone) {
  const QSize size(400, 300);
  auto none = std::make_shared<OsservaZona>();
  const QImage plain = render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, none), size);
  for (const V vista : {V::davanti, V::dietro}) {
    for (const auto& [zona, poligoni] : zoneDi(vista)) {
      auto wrong = std::make_shared<OsservaZona>(ZonaDellaVista(std::pair(vista, zona)));
      const QImage marked = render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, none, wrong), size);
      int elsewhere = 0;
      int inside = 0;
      for (int y = 3; y < size.height() - 3; ++y) {
        for (int x = 3; x < size.width() - 3; ++x) {
          const auto found = zonaCerta(vista, size, x, y);
          if (!found) continue;
          const bool changed = marked.pixel(x, y) != plain.pixel(x, y);
          if (*found == zona)
            inside += changed;
          else
            elsewhere += changed;
        }
      }
      EXPECT_EQ(elsewhere, 0) << chiaveZona(zona).toStdString() << (vista == V::davanti ? " front" : " back");
      EXPECT_GT(inside, 0) << chiaveZona(zona).toStdString() << (vista == V::davanti ? " front" : " back");
    }
  }
}

// The folds plate hatches the elbow crease, the back of the knee, the wrist and the neck:
// its lines stay inside those zones (less the zones drawn before them), away from the rings
// it draws round the elbow point, the kneecap and the shoulder.
TEST(CorpoPainter, TheFoldHatchingStaysInsideItsZones) {
  const QSize size(800, 600);
  auto none = std::make_shared<OsservaZona>();
  const QImage plain = render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, none), size);
  const QImage folds = render(CorpoPainter(kAccento, "", "", ModoCorpo::pieghe, none), size);
  const double scala = scalaFigura(size.height());
  const std::vector<Z> hatched = {Z::pieGomito, Z::incavoGinocchio, Z::polso, Z::collo};
  for (const V vista : {V::davanti, V::dietro}) {
    const QPointF origine = origineFigura(vista, size.width(), size.height());
    std::vector<QPointF> rings;
    for (const Z zona : {Z::puntaGomito, Z::ginocchio, Z::spalla}) {
      if (const std::vector<Poligono>* poligoni = poligoniDi(vista, zona)) {
        for (const Poligono& poligono : *poligoni) {
          QPointF media;
          for (const QPointF& q : poligono) media += q;
          rings.push_back(origine + media / double(poligono.size()) * scala);
        }
      }
    }
    const auto nearARing = [&](int x, int y) {
      return std::any_of(rings.begin(), rings.end(),
                         [&](QPointF c) { return std::hypot(x - c.x(), y - c.y()) < 0.035 * scala + 3; });
    };
    std::map<Z, int> inside;
    int elsewhere = 0;
    for (int y = 3; y < size.height() - 3; ++y) {
      for (int x = 3; x < size.width() - 3; ++x) {
        const auto found = zonaCerta(vista, size, x, y);
        // Pixels of no zone of this view (the other figure among them) are not judged.
        if (!found || !*found || nearARing(x, y) || folds.pixel(x, y) == plain.pixel(x, y)) continue;
        if (std::find(hatched.begin(), hatched.end(), **found) != hatched.end())
          ++inside[**found];
        else
          ++elsewhere;
      }
    }
    EXPECT_EQ(elsewhere, 0) << (vista == V::davanti ? "front" : "back");
    for (const Z zona : hatched) {
      if (poligoniDi(vista, zona)) {
        EXPECT_GT(inside[zona], 0) << chiaveZona(zona).toStdString();
      }
    }
  }
}

TEST(CorpoPainter, APieceIsADiscUnlessItHasADirectionOfAtLeastTwoHundredths) {
  auto lit = std::make_shared<OsservaZona>();
  const double scala = scalaFigura(600);
  struct Case {
    std::optional<QPointF> direzione;
    bool leaf;
  };
  for (const Case c :
       {Case{std::nullopt, false}, Case{QPointF(0.019, 0), false}, Case{QPointF(0, -0.03), true}}) {
    auto pezzo = std::make_shared<OsservaPezzo>(PezzoMesso{V::davanti, {0.1, 0.4}, c.direzione});
    const std::vector<CanvasOp> ops =
        record(CorpoPainter(kAccento, "", "", ModoCorpo::prova, lit, nullptr, pezzo));
    std::vector<double> radii;
    for (const CanvasOp& op : ops) {
      if (op.kind == Kind::drawCircle) radii.push_back(op.radius / scala);
    }
    if (c.leaf) {
      ASSERT_EQ(radii.size(), 1u) << "the ink dot";
      EXPECT_NEAR(radii[0], 0.008, 1e-9);
      const QPointF head =
          origineFigura(V::davanti, 800, 600) + (QPointF(0.1, 0.4) + QPointF(0, -0.05)) * scala;
      const auto dot = std::find_if(ops.begin(), ops.end(),
                                    [](const CanvasOp& op) { return op.kind == Kind::drawCircle; });
      EXPECT_NEAR(dot->p0.x(), head.x(), 1e-6);
      EXPECT_NEAR(dot->p0.y(), head.y(), 1e-6) << "the dot marks the head";
    } else {
      ASSERT_EQ(radii.size(), 2u) << "a disc filled and outlined";
      EXPECT_NEAR(radii[0], 0.018, 1e-9);
    }
  }
}

TEST(CorpoPainter, RepaintsOnlyForAnotherConfigurationAndOnEveryObservedChange) {
  auto lit = std::make_shared<OsservaZona>();
  auto wrong = std::make_shared<OsservaZona>();
  const CorpoPainter old(kAccento, "A", "B", ModoCorpo::mappa, lit, wrong);
  EXPECT_FALSE(CorpoPainter(kAccento, "A", "B", ModoCorpo::mappa, lit, wrong).shouldRepaint(old));
  EXPECT_TRUE(CorpoPainter(kAccento, "A", "C", ModoCorpo::mappa, lit, wrong).shouldRepaint(old));
  EXPECT_TRUE(CorpoPainter(kAccento, "A", "B", ModoCorpo::lato, lit, wrong).shouldRepaint(old));
  EXPECT_TRUE(CorpoPainter(kAccento, "A", "B", ModoCorpo::mappa, std::make_shared<OsservaZona>(), wrong)
                  .shouldRepaint(old));
  int repaints = 0;
  old.ridisegno()->addListener([&] { ++repaints; });
  lit->setValue(std::pair(V::davanti, Z::mano));
  wrong->setValue(std::pair(V::dietro, Z::mano));
  EXPECT_EQ(repaints, 2);
}

TEST(CorpoPainter, EveryModePaintsBothFiguresWithinThePlate) {
  auto lit = std::make_shared<OsservaZona>();
  for (const ModoCorpo modo : {ModoCorpo::mappa, ModoCorpo::flusso, ModoCorpo::lato, ModoCorpo::pieghe,
                               ModoCorpo::invecchia, ModoCorpo::manica}) {
    RecordingCanvas canvas;
    CorpoPainter(kAccento, "", "", modo, lit).paint(canvas, {800, 600});
    EXPECT_EQ(canvas.saveCount(), 1) << "every save restored, mode " << int(modo);
    const QImage image = render(CorpoPainter(kAccento, "", "", modo, lit), {400, 300});
    const QImage prova = render(CorpoPainter(kAccento, "", "", ModoCorpo::prova, lit), {400, 300});
    EXPECT_NE(image, prova) << "mode " << int(modo) << " adds its overlay";
  }
}

TEST(PlateTone, RunsFromThePaperToTheInkClampedAtBothEnds) {
  EXPECT_EQ(valore(0), 0xFFFAFCFFu);
  EXPECT_EQ(valore(-0.5), 0xFFFAFCFFu);
  EXPECT_EQ(valore(1), 0xFF0D1117u);
  EXPECT_EQ(valore(3), 0xFF0D1117u);
  EXPECT_EQ(valore(0.5), 0xFF84878Bu);
}

TEST(DimensionePainter, LinesThickenAndBlurWithTheYears) {
  auto anni = std::make_shared<ValueNotifier<double>>(0.0);
  auto labels = std::make_shared<const std::vector<QString>>(std::vector<QString>{"3 cm", "6 cm", "10 cm"});
  const DimensionePainter painter(anni, kAccento, labels);
  const double h = 270;
  const double k = DimensionePainter::pixelPerMm(h);
  struct Case {
    double years;
    double widthMm;
    double sigma;
  };
  for (const Case c : {Case{0, 0.35, 0}, Case{20, 1.55, 0.24 * k + 0.2}}) {
    anni->setValue(c.years);
    RecordingCanvas canvas;
    painter.paint(canvas, {h * 16 / 9, h});
    int lines = 0;
    for (const CanvasOp& op : canvas.commands()) {
      if (op.kind != Kind::drawPath || op.paint.style != CanvasPaintStyle::stroke) continue;
      ++lines;
      EXPECT_NEAR(op.paint.strokeWidth, c.widthMm * k, 1e-9) << c.years << " years";
      EXPECT_NEAR(op.paint.maskBlurSigma, c.sigma, 1e-9) << c.years << " years";
    }
    EXPECT_EQ(lines, 6) << "a spiral and the petals for each of the three roses";
  }
  EXPECT_FALSE(DimensionePainter(anni, kAccento, labels).shouldRepaint(painter));
  EXPECT_TRUE(DimensionePainter(anni, 0xFF000000, labels).shouldRepaint(painter));
}

}  // namespace
}  // namespace orv::ui

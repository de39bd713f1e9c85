#include "orv_canvas_ui/src/features/design/ai/ai_image_prompts.h"

#include <QStringList>

namespace orv::ui {

QString AiImagePrompts::variant(const QString& prompt, const QString& style) {
  QStringList parts;
  if (const QString words = prompt.trimmed(); !words.isEmpty()) parts << words;
  if (const QString kept = style.trimmed(); !kept.isEmpty())
    parts << QStringLiteral("Keep the ") + kept + QStringLiteral(" style.");
  return parts.join(QLatin1Char(' '));
}

QString AiImagePrompts::fotoFinaleSulCorpo(const std::optional<QString>& notes) {
  QStringList parts{
      QStringLiteral("exactly as shown in this image, same pose, same camera angle and framing."),
      QStringLiteral(
          "This image is a grey 3D body model with the tattoo drawn on it: turn the model into a real "
          "photo of human skin under natural light."),
      QStringLiteral(
          "Keep the tattoo identical, with the same lines, shading, size and position on the body.")};
  if (const QString words = notes.value_or(QString()).trimmed(); !words.isEmpty())
    parts << QStringLiteral("Notes from the artist: ") + words;
  return parts.join(QLatin1Char(' '));
}

QString AiImagePrompts::stencilAlignmentCheck() {
  const QStringList sentences{
      QString::fromUtf8(
          "CRITICAL: Do NOT use 2D edge detection on the photo. Dark pixels from old tattoos, stencil "
          "transfers, carbon paper, hair, scars, freckles, or high-contrast skin texture are NOT anatomy."),
      QString::fromUtf8(
          "Reason ONLY with implicit 3D depth mapping and musculoskeletal topology — long bones, joint axes, "
          "muscle belly volumes, bony landmarks — as if the skin were a clean neutral surface."),
      QString::fromUtf8("Overlay semi-transparent guide lines on the body volume underneath; never trace, "
                        "redraw, align to, or enhance any tattoo or stencil artwork."),
      QString::fromUtf8("UNIVERSAL RULES: (1) Main axis — bold semi-transparent GREEN — follows the true "
                        "anatomical center from bone length and muscle mass, not visual symmetry of ink."),
      QString::fromUtf8("(2) Cross-contours — thin semi-transparent CYAN — wrap the 3D volume like elastic "
                        "bands around a cylinder; perpendicular to the main axis at joints, muscle peaks, "
                        "and bony landmarks; 3–5 bands as needed."),
      QString::fromUtf8("ARMS (front / ventral): Ventral Axial Line — center of biceps belly, through elbow "
                        "crease, down forearm center using radius/ulna as internal rails."),
      QString::fromUtf8("ARMS (back / dorsal): Posterior Median Line — bisects triceps volume, passes over "
                        "the olecranon at the elbow, continues along dorsal forearm center."),
      QString::fromUtf8("LEGS (front): Anterior Median Line — center of quadriceps, through patella center, "
                        "straight down tibial crest to ankle."),
      QString::fromUtf8("LEGS (back): Posterior Median Line — bisects hamstrings (ischocrural group), "
                        "crosses popliteal fossa, splits gastrocnemius heads at the calf."),
      QString::fromUtf8(
          "TRUNK (chest/abdomen): Median Sagittal Line — absolute symmetry axis through sternum center, "
          "linea alba, and navel; cross-contours follow thoracic cage curvature."),
      QString::fromUtf8("BACK: Spinal Axis — rigid vertebral midline following natural spinal groove; "
                        "cross-contours map scapular bony prominences and latissimus dorsi volumes."),
      QString::fromUtf8("Pick the rules that match the body part visible in frame; ignore every dark line "
                        "that belongs to existing ink or stencil transfer."),
      QString::fromUtf8("Keep the original photo, skin tone, lighting, blur, and all existing skin markings "
                        "pixel-identical — add guide overlays only."),
      QString::fromUtf8(
          "The photo sits centered inside black borders: keep the exact same framing, size and position — "
          "never crop, zoom, rotate, shift or mirror the image, and draw guides only inside the photo area. "
          "Use only GREEN and CYAN for the guides; no other colors, labels or text.")};
  return sentences.join(QLatin1Char(' '));
}

}  // namespace orv::ui

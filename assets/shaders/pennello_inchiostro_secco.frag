#version 330 core
// dry ink: the CPU painter's dry-ink stamps as they pile up across the line
// Uniforms by index: 0-1 centre, 2 radius, 3 angle, 4-7 colour, 8 pressure, 9 tilt,
// 10 azimuth, 11 random value, 12 1/radius, 13 flow, 14-15 path point, 16-18 grain
// reference, 19 distance, 20 the stroke's seed. vLocal is the fragment in the drawing's coordinates.
// The fragment in the drawing's own coordinates: its pixel centre mapped back through the
// canvas transform, exact for whole-pixel moves, so tiles and whole layers agree.
uniform mat3 uLocale;
#define vLocal ((uLocale * vec3(gl_FragCoord.xy, 1.0)).xy)
// The stamp's values arrive per instance from the stamp vertex stage (four to a vector) and
// are copied into uF before the program's own main, renamed below, runs.
flat in vec4 vF[8];
float uF[32];
void corpoDelTimbro();
void main() {
  for (int i = 0; i < 8; ++i) {
    uF[4 * i] = vF[i].x;
    uF[4 * i + 1] = vF[i].y;
    uF[4 * i + 2] = vF[i].z;
    uF[4 * i + 3] = vF[i].w;
  }
  corpoDelTimbro();
}
#define main corpoDelTimbro
uniform sampler2D uTex0;
uniform sampler2D uTex1;
out vec4 fragColor;

// Dry ink as the CPU painter lays it: its grain tip stamped source-over along the line at
// the brush's spacing, pressure to size and to opacity. Composed at the maximum, each stamp
// writes the alpha that piles up at its distance from the line of stamps.

// Pressure as the pens answer it: a smoothstep lifted to 0.22..1.
float curvaDellaPressione(float p) {
  float s = clamp(p, 0.0, 1.0);
  return 0.22 + 0.78 * s * s * (3.0 - 2.0 * s);
}

// A radial fall through (0, a0), (t1, a1) and (1, 0).
float caduta(float t, float a0, float t1, float a1) {
  if (t >= 1.0) return 0.0;
  return t < t1 ? mix(a0, a1, t / t1) : mix(a1, 0.0, (t - t1) / (1.0 - t1));
}

float punta(float rho);

// The alpha piled up at distance d from a line of stamps of radius r laid every `passo`
// pixels at alpha a: one minus the product of what each stamp that crosses lets through.
float lungoLaLinea(float d, float r, float passo, float a) {
  if (d >= r || a <= 0.0) return 0.0;
  float meta = sqrt(r * r - d * d);
  const int K = 4;
  float somma = 0.0;
  for (int i = 0; i < K; ++i) {
    float s = (float(i) + 0.5) / float(K) * meta;
    somma += log(max(1.0 - a * punta(sqrt(d * d + s * s) / r), 1e-6));
  }
  return 1.0 - exp(somma * 2.0 * meta / float(K) / passo);
}

// The brush's flow over the one the kind is sent with, so that a flow the user moved away
// from the factory's moves the stamps too.
float flussoRelativo(float diFabbrica) { return uF[13] / diFabbrica; }

// One stamp of the brush as the CPU painter lays it, `dimensione` and `opacita` its
// pressure to size and to opacity, `spaziatura` its spacing over the stroke's width and
// `intensita` its flow times the paper grain's, `scarto` how far
// its stamps' alpha strays from it.
float timbroDellaCpu(float dimensione, float opacita, float spaziatura, float intensita, float scarto) {
  float R = 1.0 / uF[12];
  float q = curvaDellaPressione(uF[8]);
  float r = max(max((1.0 - dimensione + dimensione * q) * R, 0.32 * R), 0.45);
  // A stamp every `spaziatura` of the width, at least 0.35 of a sheet unit (0.7 px).
  float passo = max(2.0 * spaziatura * R, 0.7);
  float a = clamp(uF[7], 0.0, 1.0) * intensita * (1.0 - opacita + opacita * q);
  // Each stamp a little lighter or denser than the next, by its random value.
  a *= 1.0 + scarto * (2.0 * uF[11] - 1.0);
  return lungoLaLinea(length(vLocal - vec2(uF[14], uF[15])), r, passo, a);
}

// Mean alpha of the grain tip at a radius (0..1 of its half side): a radial fall of 0.85,
// 0.25 at 0.55, 0 at the rim, under 126 soft specks thinning to the rim.
float punta(float rho) {
  float t = rho * 32.0 / 31.0;
  if (t >= 1.0) return 0.0;
  float specks = 0.1215 / max(t, 0.02) * 0.575 * (1.0 - t) * (1.0 - t);
  return 1.0 - (1.0 - caduta(t, 0.85, 0.55, 0.25)) * exp(-specks);
}

// The paper's grain as the CPU painter lays its grainy brushes through it: how much of a
// stamp the paper lets through, 0.08..1. The grain lies on the sheet (the grain reference
// maps the canvas's pixels to the sheet's, so it stays where it is whatever part of the
// sheet a canvas holds, or its zoom), the CPU's cell of 4.15 sheet units at the canvas's two
// pixels to a unit (GRANA); the stroke's seed lays specks of its own over it at half the
// cell, so a replay of a stroke lays the same pixels and another stroke over the same place
// its own.
#define GRANA 8.3
uint mescola(uint h) {
  h ^= h >> 16u;
  h *= 0x7feb352du;
  h ^= h >> 15u;
  h *= 0x846ca68bu;
  h ^= h >> 16u;
  return h;
}
float casoDellaCella(ivec2 c, uint seme) {
  return float(mescola(uint(c.x) * 0x9e3779b1u ^ mescola(uint(c.y) ^ seme)) >> 8u) / 16777216.0;
}
float rumore(vec2 p, uint seme) {
  vec2 i = floor(p);
  vec2 f = p - i;
  vec2 u = f * f * (3.0 - 2.0 * f);
  ivec2 c = ivec2(i);
  return mix(mix(casoDellaCella(c, seme), casoDellaCella(c + ivec2(1, 0), seme), u.x),
             mix(casoDellaCella(c + ivec2(0, 1), seme), casoDellaCella(c + ivec2(1, 1), seme), u.x), u.y);
}
float granaDellaCarta(float cella, float profondita, float luce, float contrasto) {
  vec2 carta = vLocal * uF[16] + vec2(uF[17], uF[18]);
  uint seme = mescola(uint(uF[20] * 16777216.0) + 0x2545u);
  float n = 0.5 + 3.5 * (0.6 * rumore(carta / cella, 0x51u) + 0.4 * rumore(carta / (0.5 * cella), seme) - 0.5);
  float c = clamp(luce + (n - 0.5) * 2.0 * contrasto, 0.0, 1.0);
  return clamp(1.0 - profondita + profondita * (c * 0.72 + 0.28), 0.08, 1.0);
}

// Where the CPU painter scatters its dry-ink stamps across the line, they crowd here and
// thin there, so the line's core goes dense and light in blotches about half its width
// across. The stamps here keep to the line; the blotches are laid over what they pile up: a
// value noise of the stroke's seed on the sheet, in cells of `cella` of the brush's radius,
// that raises or lowers the ink's density (how much of the paper it hides, taken as a power)
// by up to e^`ampiezza` each way, so a light rim stays light and the mean stays where it was.
float chiazze(float cella, float ampiezza) {
  vec2 carta = vLocal * uF[16] + vec2(uF[17], uF[18]);
  float lato = max(cella * uF[16] / uF[12], 1.0);
  uint seme = mescola(uint(uF[20] * 16777216.0) + 0x9d2cu);
  return exp(ampiezza * (2.0 * rumore(carta / lato, seme) - 1.0));
}

void main() {
  // Flow 0.75 (sent as 0.9), the paper grain of depth 0.42, brightness 0.48 and contrast
  // 0.62 in cells of 1.05 of the CPU's, its stamps' alpha straying by 0.22.
  float g = granaDellaCarta(GRANA * 1.05, 0.42, 0.48, 0.62);
  float c = timbroDellaCpu(0.85, 0.5, 0.08, 0.75 * g * flussoRelativo(0.9), 0.22);
  // Blotches of half the radius, the density up to e^0.5 denser or lighter.
  c = 1.0 - pow(max(1.0 - c, 0.0), chiazze(0.5, 0.5));
  fragColor = vec4(c, c, c, c);
}

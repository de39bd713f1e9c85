#version 330 core
// eraser: the amount of ink to remove, composed destination-out
// Uniforms by index: 0-1 centre, 2 radius, 3 angle, 4-7 colour, 8 pressure, 9 tilt,
// 10 azimuth, 11 random value, 12 1/radius, 13 flow, 14-15 path point, 16-18 grain
// reference, 19 shape mask, 20 cells, 21 edge fade, 22-23 the previous stamp's centre, 24 its
// radius (0 for none). vLocal is the fragment in the drawing's coordinates.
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

vec2 stampSpace() {
  vec2 d = vLocal - vec2(uF[0], uF[1]);
  float c = cos(uF[3]);
  float s = sin(uF[3]);
  return vec2(c * d.x + s * d.y, -s * d.x + c * d.y) / max(uF[2], 1e-4);
}
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
// Coverage of a disc of unit radius, anti-aliased over about one pixel.
float disc(vec2 q, float edge) { return clamp((1.0 - length(q)) * max(uF[2], 0.5) / edge + 0.5, 0.0, 1.0); }
float strength() { return uF[7] * uF[13]; }

// The plain eraser takes one pass of its strength, as the CPU painter's one path does:
// where the pass covers a pixel by m, it leaves 1 - strength * m of the ink, however many of
// the stroke's stamps reach the pixel. Each stamp takes what its own cover adds to the cover
// of the stamp before it: the two leave (1 - s max(m, m0)) over the (1 - s m0) the one
// before left, so along the stroke the shares multiply to the pass's, a lone stamp (a tap)
// takes the whole strength, and a stamp inside the one before takes nothing.

struct Gomma {
  float raggio;  // the stamp's, in pixels
  float pieno;   // the stroke's, without the pressure
  float forza;   // what one pass takes
};

Gomma gomma() {
  Gomma g;
  g.raggio = max(uF[2], 0.25);
  // The stroke's radius and step: the stamp's radius grows with the pressure by
  // 0.55 + 0.45 p, and the step follows the stroke's radius. The flow the stamps are sent
  // is the share that as many stamps as overlap in a diameter take together.
  g.pieno = g.raggio / (0.55 + 0.45 * clamp(uF[8], 0.05, 1.0));
  float passo = max(0.08 * g.pieno, 0.35);
  float quanti = max(2.0 * g.pieno / passo, 1.0);
  float flusso = clamp(strength(), 0.0, 1.0);
  g.forza = flusso >= 0.999 ? 1.0 : 1.0 - pow(1.0 - flusso, quanti);
  return g;
}

// The soft eraser's pass is the CPU's blurred by a sigma of 0.35 of the stroke's radius:
// the band m(y) = Phi((R - y) / sigma) - Phi((-R - y) / sigma) at the distance y from the
// path, faded to nothing over the last sigma inside the radius, where the stamp ends.
float fi(float x) {
  // Phi by the error function's rational form (within 1.5e-7).
  float z = abs(x) * 0.70710678;
  float t = 1.0 / (1.0 + 0.3275911 * z);
  float e = t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
  float c = 0.5 * e * exp(-z * z);
  return x >= 0.0 ? 1.0 - c : c;
}

// The pass's cover at the distance r from the centre of a stamp of radius `raggio`: a hard
// eraser's edge across a pixel, a soft one's blurred band.
float copre(float r, float raggio, bool morbida, float sigma) {
  float fine = raggio + 0.5;
  if (r >= fine) return 0.0;
  if (!morbida) return clamp(fine - r, 0.0, 1.0);
  float dissolve = sigma + 0.5;
  float banda = fi((raggio - r) / sigma) - fi((-raggio - r) / sigma);
  return banda * clamp((fine - r) / dissolve, 0.0, 1.0);
}

float plainShare(bool morbida) {
  Gomma g = gomma();
  if (g.forza <= 0.0) return 0.0;
  float sigma = max(0.35 * g.pieno, 0.25);
  float m = copre(length(vLocal - vec2(uF[0], uF[1])), g.raggio, morbida, sigma);
  float m0 = uF[24] > 0.0 ? copre(length(vLocal - vec2(uF[22], uF[23])), uF[24], morbida, sigma) : 0.0;
  if (m <= m0) return 0.0;
  float lasciato = 1.0 - g.forza * m0;
  if (lasciato <= 1e-6) return 1.0;
  return 1.0 - (1.0 - g.forza * m) / lasciato;
}

void main() {
  vec2 q = stampSpace();
  float a;
  if (uF[19] >= 0.5) {
    // A borrowed shape: its mask inside the radius, at the stamp's flow.
    a = disc(q, 1.0 + 4.0 * uF[21]) * strength();
    if (length(q) < 1.0) {
      float cells = max(uF[20], 1.0);
      float cell = floor(uF[11] * cells);
      vec2 uv = (q * 0.5 + 0.5);
      a = texture(uTex0, vec2((cell + uv.x) / cells, uv.y)).a * strength();
    }
  } else {
    a = plainShare(uF[21] > 0.0);
  }
  // A share is written in 255ths: each stamp rounds it at a threshold of its own at each
  // pixel, so the many small shares of a partial eraser keep their sum where plain rounding
  // would lose or double them.
  float soglia = hash(floor(vLocal) + vec2(37.0, 17.0) * fract(uF[11] * 64.0));
  fragColor = vec4(0.0, 0.0, 0.0, clamp(floor(clamp(a, 0.0, 1.0) * 255.0 + soglia) / 255.0, 0.0, 1.0));
}

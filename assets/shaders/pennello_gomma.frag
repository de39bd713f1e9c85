#version 330 core
// eraser: the amount of ink to remove, composed destination-out
// Uniforms by index: 0-1 centre, 2 radius, 3 angle, 4-7 colour, 8 pressure, 9 tilt,
// 10 azimuth, 11 random value, 12 1/radius, 13 flow, 14-15 path point, 16-18 grain
// reference, 19 shape mask, 20 cells, 21 edge fade. vLocal is the fragment in the drawing's coordinates.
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

// The plain eraser. The stamps of a stroke lie a step apart along its path, and each
// takes away its share of what the ones before it left, so along a straight path their
// shares multiply. Each pixel of a stamp takes the share that makes the whole row of
// stamps take, at every distance from the path, what one pass of the eraser takes: the
// strength inside the radius and its part of it across the edge. The row leaves exp(-D)
// of the ink, D(y) = -ln(1 - strength * edge(y)) at the distance y from the path; a
// stamp's depth at the distance r from its centre is D's inverse Abel transform times the
// step, step / pi * integral over v = D(y) of dv / sqrt(y^2 - r^2).
const float kNodo8[4] = float[4](0.1834346425, 0.5255324099, 0.7966664774, 0.9602898565);
const float kPeso8[4] = float[4](0.3626837834, 0.3137066459, 0.2223810345, 0.1012285363);
const float kNodo4[2] = float[2](0.3399810436, 0.8611363116);
const float kPeso4[2] = float[2](0.6521451549, 0.3478548451);
const float kPi = 3.14159265;

struct Gomma {
  float raggio;  // the stamp's, in pixels
  float passo;   // the step between stamps
  float forza;   // what the row of stamps takes where as many overlap as fit in a diameter
  float bordo;   // the width of the edge across which the row goes from the strength to nothing
};

Gomma gomma() {
  Gomma g;
  g.raggio = max(uF[2], 0.25);
  // The stroke's radius and step: the stamp's radius grows with the pressure by
  // 0.55 + 0.45 p, and the step follows the stroke's radius.
  float pieno = g.raggio / (0.55 + 0.45 * clamp(uF[8], 0.05, 1.0));
  g.passo = max(0.08 * pieno, 0.35);
  float quanti = max(2.0 * pieno / g.passo, 1.0);
  float flusso = clamp(strength(), 0.0, 1.0);
  g.forza = flusso >= 0.999 ? 1.0 : 1.0 - pow(1.0 - flusso, quanti);
  g.bordo = 1.0;
  return g;
}
// D at y, and the y at which D is v.
float profondita(Gomma g, float y) {
  float m = clamp((g.raggio + 0.5 * g.bordo - y) / g.bordo, 0.0, 1.0);
  return -log(max(1.0 - g.forza * m, 1e-7));
}
float distanzaA(Gomma g, float v) { return g.raggio + 0.5 * g.bordo - g.bordo * (1.0 - exp(-v)) / g.forza; }

// A full-strength eraser: inside the radius's edge every stamp clears; across the edge's
// pixel the depth by v = D (1 - t^2), which takes the root at the integral's end away.
float pienaShare(Gomma g, float r) {
  float m = min(1.0, g.raggio + 0.5 - r);
  if (m <= 0.0) return 0.0;
  if (m >= 1.0) return 1.0;
  float profondo = -log(1.0 - m);
  float somma = 0.0;
  for (int i = 0; i < 8; ++i) {
    float t = 0.5 + (i < 4 ? -0.5 : 0.5) * kNodo8[i < 4 ? 3 - i : i - 4];
    float w = 0.5 * kPeso8[i < 4 ? 3 - i : i - 4];
    float v = profondo * (1.0 - t * t);
    float y = distanzaA(g, v);
    somma += w * 2.0 * profondo * t / sqrt(max(y * y - r * r, 1e-12));
  }
  return 1.0 - exp(-g.passo / kPi * somma);
}

// A partial eraser. The stamps sample the depth a step apart along the path, and the
// depth rises steeply towards the radius, so each pixel takes the mean depth over a step
// of distances around its own, which the stamps of a row add up to D without their step
// showing; the edge is drawn the narrower for that mean.
float parzialeShare(Gomma g, float r) {
  float h = 0.5 * g.passo;
  g.bordo = max(sqrt(max(1.0 - g.passo * g.passo, 0.0)), 0.05);
  float lo = r - h, hi = r + h;
  if (lo >= g.raggio + 0.5 * g.bordo) return 0.0;
  float tutto = profondita(g, max(lo, g.raggio - 0.5 * g.bordo));
  float fino = min(profondita(g, hi), tutto);
  float somma = 0.0;
  for (int i = 0; i < 8; ++i) {
    float t = 0.5 + ((i & 1) == 0 ? -0.5 : 0.5) * kNodo4[(i >> 1) & 1];
    float w = 0.5 * kPeso4[(i >> 1) & 1];
    float da = i < 4 ? 0.0 : fino;
    float lungo = i < 4 ? fino : tutto - fino;
    float y = distanzaA(g, da + t * lungo);
    somma += w * lungo * (asin(clamp(hi, -y, y) / y) - asin(clamp(lo, -y, y) / y));
  }
  return 1.0 - exp(-somma / kPi);
}

// The soft eraser takes what one pass of the eraser blurred by a sigma of 0.35 of the
// stroke's radius takes, as far as its own radius reaches: the strength times the blurred
// band, m(y) = Phi((R - y) / sigma) - Phi((-R - y) / sigma), faded to nothing over the last
// sigma inside the radius. The blur is smooth over many steps, so the depth is integrated
// as it is, over u with y = sqrt(r^2 + u^2): step / pi * integral of -D'(y) / y du.
float fi(float x) {
  // Phi by the error function's rational form (within 1.5e-7).
  float z = abs(x) * 0.70710678;
  float t = 1.0 / (1.0 + 0.3275911 * z);
  float e = t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
  float c = 0.5 * e * exp(-z * z);
  return x >= 0.0 ? 1.0 - c : c;
}
float campana(float x) { return 0.39894228 * exp(-0.5 * x * x); }

float morbidaShare(Gomma g, float r, float sigma) {
  float fine = g.raggio + 0.5;
  if (r >= fine) return 0.0;
  float dissolve = sigma + 0.5;
  float inizio = fine - dissolve;
  float tutto = sqrt(fine * fine - r * r);
  float meta = inizio > r ? sqrt(inizio * inizio - r * r) : 0.0;
  float somma = 0.0;
  for (int i = 0; i < 16; ++i) {
    int k = i & 7;
    float t = 0.5 + (k < 4 ? -0.5 : 0.5) * kNodo8[k < 4 ? 3 - k : k - 4];
    float w = 0.5 * kPeso8[k < 4 ? 3 - k : k - 4];
    float da = i < 8 ? 0.0 : meta;
    float lungo = i < 8 ? meta : tutto - meta;
    float u = da + t * lungo;
    float y = max(sqrt(r * r + u * u), 1e-4);
    float a = (g.raggio - y) / sigma, b = (g.raggio + y) / sigma;
    float banda = fi(a) - fi(-b);
    float pendio = -(campana(a) - campana(b)) / sigma;
    float finestra = clamp((fine - y) / dissolve, 0.0, 1.0);
    float m = banda * finestra;
    float dm = pendio * finestra - (y > inizio ? banda / dissolve : 0.0);
    float dD = -g.forza * dm / max(1.0 - g.forza * m, 1e-6);
    somma += w * lungo * dD / y;
  }
  return 1.0 - exp(-g.passo / kPi * somma);
}

float plainShare(float r, bool morbida) {
  Gomma g = gomma();
  if (g.forza <= 0.0) return 0.0;
  if (morbida) {
    float pieno = g.raggio / (0.55 + 0.45 * clamp(uF[8], 0.05, 1.0));
    return morbidaShare(g, r, max(0.35 * pieno, 0.25));
  }
  return g.forza >= 0.9999 ? pienaShare(g, r) : parzialeShare(g, r);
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
    a = plainShare(length(q) * max(uF[2], 1e-4), uF[21] > 0.0);
  }
  // A share is written in 255ths: each stamp rounds it at a threshold of its own at each
  // pixel, so the many small shares of a partial eraser keep their sum where plain rounding
  // would lose or double them.
  float soglia = hash(floor(vLocal) + vec2(37.0, 17.0) * fract(uF[11] * 64.0));
  fragColor = vec4(0.0, 0.0, 0.0, clamp(floor(clamp(a, 0.0, 1.0) * 255.0 + soglia) / 255.0, 0.0, 1.0));
}

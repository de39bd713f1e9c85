#version 330 core
// inker: the CPU painter's inker stamps as they pile up across the line
// Uniforms by index: 0-1 centre, 2 radius, 3 angle, 4-7 colour, 8 pressure, 9 tilt,
// 10 azimuth, 11 random value, 12 1/radius, 13 flow, 14-15 path point, 16-18 grain
// reference, 19 the stamp's distance along the stroke, 20 the whole stroke's length (0 while
// it is drawn). vLocal is the fragment in the drawing's coordinates.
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

// The inker as the CPU painter lays it: its solid round tip stamped source-over along the
// line at the brush's spacing, pressure to size and to opacity. Composed at the maximum,
// each stamp writes the alpha that piles up at its distance from the line of stamps.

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
// `intensita` its flow times the paper grain's mean, `assottigliato` its ends' taper there
// (1 in the body); the whole ink's alpha, before the stroke's ceiling.
float timbroDellaCpu(float dimensione, float opacita, float spaziatura, float intensita, float assottigliato) {
  float R = 1.0 / uF[12];
  float q = curvaDellaPressione(uF[8]);
  float r = max(max((1.0 - dimensione + dimensione * q) * R * (0.5 + 0.5 * assottigliato), 0.32 * R), 0.45);
  // A stamp every `spaziatura` of the width, at least 0.35 of a sheet unit (0.7 px).
  float passo = max(2.0 * spaziatura * R, 0.7);
  float a = intensita * (1.0 - opacita + opacita * q) * assottigliato;
  return lungoLaLinea(length(vLocal - vec2(uF[14], uF[15])), r, passo, a);
}

// The solid round tip: 1 in the middle, 0.92 at 0.92, 0 at the rim.
float punta(float rho) { return caduta(rho * 32.0 / 31.0, 1.0, 0.92, 0.92); }

// The taper of the brush's ends at the share t of the stroke's length: a smoothstep up over
// the first `entrata` of it and down over the last `uscita`.
float assottigliatura(float t, float entrata, float uscita) {
  float f = 1.0;
  if (t < entrata) f = smoothstep(0.0, 1.0, t / entrata);
  if (t > 1.0 - uscita) f = min(f, smoothstep(0.0, 1.0, (1.0 - t) / uscita));
  return f;
}

void main() {
  // A stroke's length is known once it has ended: until then its ends are laid whole.
  float lunghezza = uF[20];
  float assottigliato = lunghezza > 0.0 ? assottigliatura(clamp(uF[19] / lunghezza, 0.0, 1.0), 0.08, 0.12) : 1.0;
  // Flow 1, the paper grain's mean 0.96.
  // Its stamps pile up to the whole ink wherever they overlap: a translucent ink is the
  // ceiling of the stroke, as the CPU painter lays it in one layer at the ink's alpha.
  float c = clamp(uF[7], 0.0, 1.0) * timbroDellaCpu(0.9, 0.15, 0.06, 0.96 * flussoRelativo(1.0), assottigliato);
  fragColor = vec4(c, c, c, c);
}

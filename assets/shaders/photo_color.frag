#version 330 core
// The colour filters in the order of their CPU twin: global hue rotation or colourising,
// neutrals, the eight hue ranges, colour balance, posterize, threshold. Uniforms: 0-1 size;
// 2-25 the hue-range shifts (hue, sat, lum each); 26-28 shadows balance, 29 keep luminance,
// 30-32 midtones balance, 33 balance on, 34-36 highlights balance; 38 posterize levels;
// 39 threshold on, 40 threshold; 41 hue ranges on; 42 hue (degrees), 43 colourise,
// 44 colourise saturation, 45 global on; 46-47 neutrals hue and lum, 49 neutrals on.
uniform float uF[50];
uniform sampler2D uTex0;
out vec4 fragColor;

const float kCentres[9] = float[9](0.0, 30.0, 60.0, 120.0, 180.0, 240.0, 270.0, 300.0, 360.0);

vec4 straight(vec4 p) {
  return p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
}

float luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

vec3 rgbToHsl(vec3 c) {
  float mx = max(c.r, max(c.g, c.b));
  float mn = min(c.r, min(c.g, c.b));
  float l = (mx + mn) / 2.0;
  float d = mx - mn;
  if (d < 0.000001) return vec3(0.0, 0.0, l);
  float s = l > 0.5 ? d / (2.0 - mx - mn) : d / (mx + mn);
  float h;
  if (mx == c.r)
    h = (c.g - c.b) / d + (c.g < c.b ? 6.0 : 0.0);
  else if (mx == c.g)
    h = (c.b - c.r) / d + 2.0;
  else
    h = (c.r - c.g) / d + 4.0;
  return vec3(h * 60.0, s, l);
}

float hueChannel(float p, float q, float t) {
  if (t < 0.0) t += 1.0;
  if (t > 1.0) t -= 1.0;
  if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
  return p;
}

vec3 hslToRgb(vec3 hsl) {
  float s = hsl.y;
  float l = hsl.z;
  if (s < 0.000001) return vec3(l);
  float q = l >= 0.5 ? l + s - l * s : l * (1.0 + s);
  float p = 2.0 * l - q;
  float h = hsl.x / 360.0;
  return clamp(vec3(hueChannel(p, q, h + 1.0 / 3.0), hueChannel(p, q, h), hueChannel(p, q, h - 1.0 / 3.0)), 0.0,
               1.0);
}

float wrap360(float v) {
  return mod(v, 360.0);
}

vec3 shiftOf(int i) {
  int k = i == 8 ? 0 : i;
  return vec3(uF[2 + k * 3], uF[3 + k * 3], uF[4 + k * 3]);
}

vec3 hueRanges(vec3 c) {
  vec3 hsl = rgbToHsl(c);
  float h = hsl.x;
  int i = 7;
  for (int k = 0; k < 7; ++k)
    if (h >= kCentres[k] && h < kCentres[k + 1]) i = k;
  float t = (h - kCentres[i]) / (kCentres[i + 1] - kCentres[i]);
  vec3 s = mix(shiftOf(i), shiftOf(i + 1), t);
  float hue = wrap360(h + s.x * 30.0 + 360.0);
  float sat = clamp((s.y + 1.0) * hsl.y, 0.0, 1.0);
  float v = s.z * 0.6 * hsl.y;
  float l = clamp(v > 0.0 ? hsl.z + (1.0 - hsl.z) * v : hsl.z + v * hsl.z, 0.0, 1.0);
  return hslToRgb(vec3(hue, sat, l));
}

// The filters of a straight colour, rounded to 8-bit levels.
vec3 colourFilters(vec3 c) {
  if (uF[45] > 0.5) {
    vec3 hsl = rgbToHsl(c);
    if (uF[43] > 0.5)
      c = hslToRgb(vec3(wrap360(uF[42] + 360.0), clamp(uF[44], 0.0, 1.0), hsl.z));
    else
      c = hslToRgb(vec3(wrap360(hsl.x + uF[42] + 360.0), hsl.y, hsl.z));
  }
  if (uF[49] > 0.5) {
    float s = rgbToHsl(c).y;
    float w = 1.0 - smoothstep(0.05, 0.35, s);
    float warm = uF[46] * 0.12 * w;
    float light = uF[47] * 0.25 * w;
    c = clamp(c + vec3(warm + light, light, -warm + light), 0.0, 1.0);
  }
  if (uF[41] > 0.5) c = hueRanges(c);
  if (uF[33] > 0.5) {
    float y = luma(c);
    float u = clamp(y / 0.5, 0.0, 1.0);
    float v = clamp((y - 0.5) / 0.5, 0.0, 1.0);
    float sw = 1.0 - u * u * (3.0 - 2.0 * u);
    float hw = v * v * (3.0 - 2.0 * v);
    float mw = 1.0 - sw - hw;
    vec3 shift = vec3(uF[26], uF[27], uF[28]) * sw + vec3(uF[30], uF[31], uF[32]) * mw +
                 vec3(uF[34], uF[35], uF[36]) * hw;
    c = clamp(c + shift * 0.2, 0.0, 1.0);
    if (uF[29] > 0.5) c = clamp(c + (y - luma(c)), 0.0, 1.0);
  }
  float n = uF[38];
  if (n >= 2.0) c = min(floor(c * n), vec3(n - 1.0)) / (n - 1.0);
  if (uF[39] > 0.5) c = vec3(luma(c) >= uF[40] ? 1.0 : 0.0);
  return clamp(floor(c * 255.0 + 0.5), 0.0, 255.0) / 255.0;
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 raw = texelFetch(uTex0, p, 0);
  if (raw.a <= 0.0) {
    fragColor = raw;
    return;
  }
  vec4 src = straight(raw);
  fragColor = vec4(colourFilters(src.rgb) * src.a, src.a);
}

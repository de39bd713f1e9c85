#version 330 core
// The basic sliders of a photo, then the black-and-white mix and the channel table: per
// pixel what the CPU processor and its table step compute, on straight colour, rounded to
// 8-bit levels where the CPU rounds. Uniforms: 0-1 size; 2 brightness offset, 3 contrast
// factor, 4 saturation factor, 5 exposure offset, 6 warmth, 7 highlights, 8 shadows,
// 9 sharpness, 10 vignette, 11 black point; 12 mix on, 13 table on, 14-16 mix weights.
// Sampler 0 the photo (premultiplied), sampler 1 the 256 x 1 channel table.
uniform float uF[18];
uniform sampler2D uTex0;
uniform sampler2D uTex1;
out vec4 fragColor;

#ifdef ORV_THEN_COLOUR
// The colour filters of "photo_color", linked in by the engine to save their pass.
vec3 colourFilters(vec3 c);
#endif

vec4 straight(vec4 p) {
  return p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
}

float luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

vec3 level(vec3 c) {
  return clamp(floor(c * 255.0 + 0.5), 0.0, 255.0) / 255.0;
}

vec3 sliders(vec3 c, vec2 pos) {
  float bp = uF[11];
  if (bp > 0.001) c = clamp((c - bp) / max(1.0 - bp, 0.001), 0.0, 1.0);
  c = clamp((c + uF[5] + uF[2] - 0.5) * uF[3] + 0.5, 0.0, 1.0);
  float y = luma(c);
  float k = y > 0.55 ? 1.0 - (y - 0.55) * uF[7] * 0.65 : 1.0 + (0.55 - y) * uF[8] * 0.45;
  c = clamp(c * k, 0.0, 1.0);
  if (uF[4] != 1.0) {
    float y1 = luma(c);
    c = clamp((c - y1) * uF[4] + y1, 0.0, 1.0);
  }
  if (abs(uF[6]) > 0.001) {
    c.r = clamp(c.r + 0.08 * uF[6], 0.0, 1.0);
    c.b = clamp(c.b - 0.06 * uF[6], 0.0, 1.0);
  }
  if (uF[10] > 0.001) {
    float sx = uF[0] < 2.0 ? 0.0 : 1.0 / (uF[0] - 1.0);
    float sy = uF[1] < 2.0 ? 0.0 : 1.0 / (uF[1] - 1.0);
    vec2 n = vec2(pos.x * sx * 2.0 - 1.0, pos.y * sy * 2.0 - 1.0);
    float d = clamp((length(n) * 0.70710678 - 0.45) / 0.55, 0.0, 1.0);
    c *= 1.0 - uF[10] * 0.85 * d * d;
  }
  return level(c);
}

// The engine may run the sliders in a pass of their own, so that the sharpening reads each
// pixel's sliders once instead of nine times: compiled with ORV_SLIDERS_ONLY the shader
// writes the sliders' result as straight colour and stops there; with ORV_SLIDERS_READ
// sampler 0 holds that result and the shader goes on from it.

// A neighbour as the slider pass left it: transparent pixels untouched.
vec3 processed(ivec2 q) {
#ifdef ORV_SLIDERS_READ
  return texelFetch(uTex0, q, 0).rgb;
#else
  vec4 n = straight(texelFetch(uTex0, q, 0));
  return n.a > 0.0 ? sliders(n.rgb, vec2(q)) : n.rgb;
#endif
}

void main() {
  ivec2 size = ivec2(uF[0], uF[1]);
  ivec2 p = ivec2(gl_FragCoord.xy);
#ifdef ORV_SLIDERS_READ
  vec4 src = texelFetch(uTex0, p, 0);
#else
  vec4 src = straight(texelFetch(uTex0, p, 0));
#endif
  if (src.a <= 0.0) {
    fragColor = vec4(0.0);
    return;
  }
#ifdef ORV_SLIDERS_READ
  vec3 c = src.rgb;
#else
  vec3 c = sliders(src.rgb, vec2(p));
#endif
#ifdef ORV_SLIDERS_ONLY
  fragColor = vec4(c, src.a);
  return;
#endif
  // The 3 x 3 box unsharp mask of the inner pixels, over the processed neighbours.
  if (uF[9] > 0.02 && p.x >= 1 && p.y >= 1 && p.x < size.x - 1 && p.y < size.y - 1) {
    vec3 sum = vec3(0.0);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) sum += dx == 0 && dy == 0 ? c : processed(p + ivec2(dx, dy));
    c = level(c + (c - sum / 9.0) * uF[9] * 0.55);
  }
  if (uF[12] > 0.5) {
    float g = clamp(floor(dot(c * 255.0, vec3(uF[14], uF[15], uF[16])) + 0.5), 0.0, 255.0);
    c = vec3(g / 255.0);
  }
  if (uF[13] > 0.5) {
    ivec3 i = ivec3(floor(c * 255.0 + 0.5));
    c = vec3(texelFetch(uTex1, ivec2(i.r, 0), 0).r, texelFetch(uTex1, ivec2(i.g, 0), 0).g,
             texelFetch(uTex1, ivec2(i.b, 0), 0).b);
  }
#ifdef ORV_THEN_COLOUR
  c = colourFilters(c);
#endif
  fragColor = vec4(c * src.a, src.a);
}

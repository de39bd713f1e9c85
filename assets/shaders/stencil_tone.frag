#version 330 core
// The tone pass of the hand stencil: the photo's grey by the mix, through black point, white
// point, mid-tone gamma and contrast; the line ink where that tone, blended with its detail
// against the detail blur, falls below the threshold. Uniforms: 0-1 size, 2-4 mix, 5 detail,
// 6 black, 7 white, 8 mid-tone gamma, 9 line threshold, 10 zones, 11 contrast.
// Sampler 0 the source, 1 the source blurred by the detail radius. Output: red the tone,
// green the line ink (1 where a line is laid).
uniform float uF[14];
uniform sampler2D uTex0;
uniform sampler2D uTex1;
out vec4 fragColor;

vec3 straightRgb(vec4 p) {
  return p.a > 0.0 ? p.rgb / p.a : vec3(1.0);
}

float tone(vec3 c) {
  float g = dot(c, vec3(uF[2], uF[3], uF[4]));
  float t = clamp((g - uF[6]) / max(uF[7] - uF[6], 0.001), 0.0, 1.0);
  t = pow(t, 1.0 / uF[8]);
  return clamp((t - 0.5) * (1.0 + uF[11]) + 0.5, 0.0, 1.0);
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 src = texelFetch(uTex0, p, 0);
  float t = tone(straightRgb(src));
  float around = tone(straightRgb(texelFetch(uTex1, p, 0)));
  // Darker than its surroundings reads as a line; the detail amount weighs that against
  // the plain tone.
  float detail = clamp(0.5 + (t - around) * 4.0, 0.0, 1.0);
  float v = mix(t, detail, clamp(uF[5], 0.0, 1.0));
  float ink = 1.0 - smoothstep(uF[9] - 0.03, uF[9] + 0.03, v);
  // Transparent parts of the photo are paper.
  fragColor = src.a > 0.0 ? vec4(t, ink, 0.0, 1.0) : vec4(1.0, 0.0, 0.0, 1.0);
}

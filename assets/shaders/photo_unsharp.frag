#version 330 core
// The unsharp mask with threshold: where the largest channel difference from the blur is at
// least the threshold, each channel moves away from the blur by the amount. Uniforms: 0-1
// size, 2 amount, 3 threshold (0..1). Sampler 0 the image, sampler 1 its Gaussian blur.
uniform float uF[6];
uniform sampler2D uTex0;
uniform sampler2D uTex1;
out vec4 fragColor;

#ifdef ORV_BLUR_DOWN
// The engine's own: sampler 1 is then the input blurred along its rows only, and this
// finishes the blur down the columns.
vec4 blurred(ivec2 p);
#else
vec4 blurred(ivec2 p) {
  return texelFetch(uTex1, p, 0);
}
#endif

vec4 straight(vec4 p) {
  return p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 raw = texelFetch(uTex0, p, 0);
  if (raw.a <= 0.0) {
    fragColor = raw;
    return;
  }
  vec4 s = straight(raw);
  vec3 d = s.rgb - straight(blurred(p)).rgb;
  // The threshold compares whole levels, as the CPU does with its bytes.
  vec3 levels = abs(floor(s.rgb * 255.0 + 0.5) - floor((s.rgb - d) * 255.0 + 0.5));
  vec3 c = s.rgb;
  if (max(levels.r, max(levels.g, levels.b)) >= uF[3] * 255.0 - 0.001) c = clamp(s.rgb + d * uF[2], 0.0, 1.0);
  fragColor = vec4(c * s.a, s.a);
}

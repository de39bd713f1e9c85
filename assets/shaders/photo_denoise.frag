#version 330 core
// Edge-preserving noise reduction: a 5 x 5 bilateral filter weighted by distance (sigma
// 1.6) and by colour difference (spread 0.03 + 0.17 strength), transparent neighbours left
// out; the twin of the CPU noise filter. Uniforms: 0-1 size, 2 strength.
uniform float uF[6];
uniform sampler2D uTex0;
out vec4 fragColor;

vec4 straight(vec4 p) {
  return p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
}

void main() {
  ivec2 size = ivec2(uF[0], uF[1]);
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 raw = texelFetch(uTex0, p, 0);
  if (raw.a <= 0.0) {
    fragColor = raw;
    return;
  }
  vec4 centre = straight(raw);
  float spread = 0.03 + 0.17 * clamp(uF[2], 0.0, 1.0);
  float div = 2.0 * spread * spread;
  vec3 sum = vec3(0.0);
  float total = 0.0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      vec4 n = straight(texelFetch(uTex0, clamp(p + ivec2(dx, dy), ivec2(0), size - 1), 0));
      vec3 d = n.rgb - centre.rgb;
      // A transparent neighbour weighs nothing (a product, not a branch: cheaper on a
      // software rasteriser).
      float w = exp(-float(dx * dx + dy * dy) / 5.12 - dot(d, d) / div) * sign(n.a);
      sum += w * n.rgb;
      total += w;
    }
  vec3 c = clamp(floor(sum / total * 255.0 + 0.5), 0.0, 255.0) / 255.0;
  fragColor = vec4(c * centre.a, centre.a);
}

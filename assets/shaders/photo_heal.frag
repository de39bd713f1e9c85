#version 330 core
// The heal effect: the hole of a stroke refilled from its surroundings. Both samplers hold
// the photo with the hole cut out, blurred near and far; where the near blur still reaches
// into the hole its colour wins, deeper inside the far one takes over. Uniforms: 0-1 size.
uniform float uF[2];
uniform sampler2D uTex0;
uniform sampler2D uTex1;
out vec4 fragColor;

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 nearBlur = texelFetch(uTex0, p, 0);
  vec4 farBlur = texelFetch(uTex1, p, 0);
  vec3 nearColour = nearBlur.a > 0.0 ? nearBlur.rgb / nearBlur.a : vec3(0.0);
  vec3 farColour = farBlur.a > 0.0 ? farBlur.rgb / farBlur.a : nearColour;
  float w = smoothstep(0.05, 0.6, nearBlur.a);
  vec3 c = mix(farColour, nearColour, w);
  float a = max(nearBlur.a, farBlur.a) > 0.001 ? 1.0 : 0.0;
  fragColor = vec4(c * a, a);
}

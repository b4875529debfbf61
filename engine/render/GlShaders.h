#pragma once
// GLSL ES 3.00 sources of the GL backend's programs; the same text runs on
// phones and on desktop Mesa. Attribute locations match GlRenderBackend.
namespace engine::gl_shaders {

// a_model0 to a_model3 are the columns of the model matrix, and a_blend.x slides position and UV
// towards their deltas while the normal stays unblended. Dividing the normal by the squared column
// lengths before applying the model gives the inverse-transpose only while the columns are
// perpendicular, so a sheared matrix would tilt the lighting. With x scaled by 2, normal (1,1,0)
// becomes (0.25,1,0), then (0.5,1,0) before normalising. The 1e-12 floor prevents a division by
// zero when an axis is scaled to nothing. Only the shadow lookup is pushed along the normal, which
// keeps a lit surface from being compared with its own depth.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec3 a_positionDelta;
layout(location = 4) in vec2 a_uvDelta;
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
layout(location = 9) in vec4 a_colour;
layout(location = 10) in vec4 a_uvScaleOffset;
layout(location = 11) in vec4 a_blend;

uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform float u_shadowNormalOffset;
uniform float u_meshBottom;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_uvScaleOffset;
out vec4 v_colour;
out vec4 v_shadowPosition;
out float v_height;

void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  float weight = a_blend.x;
  vec3 local = a_position + a_positionDelta * weight;
  vec4 world = model * vec4(local, 1.0);
  // Inverse-transpose for rotation and (non-uniform) scale, without inverting.
  vec3 scaleSq = max(vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                          dot(model[2].xyz, model[2].xyz)), vec3(1e-12));
  vec3 n = normalize(mat3(model) * (a_normal / scaleSq));
  v_worldPosition = world.xyz;
  v_normal = n;
  v_uv = a_uv + a_uvDelta * weight;
  v_uvScaleOffset = a_uvScaleOffset;
  v_colour = a_colour;
  v_height = world.y - (model * vec4(0.0, u_meshBottom, 0.0, 1.0)).y;  // above the mesh's foot
  v_shadowPosition = u_lightViewProjection * vec4(world.xyz + n * u_shadowNormalOffset, 1.0);
  gl_Position = u_viewProjection * world;
}
)";

// UVs are wrapped and clamped inside one cell before scale and offset place them in the atlas.
// With u_cellSize 0.25, a UV of -0.05 wraps to 0.20, while 0.30 isn't wrapped but clamped just
// under 0.25; a size of 0 skips both. Unlit surfaces return before lighting and tone mapping, so
// their colours stay exact. Points outside the shadow map count as lit. Strength scales the
// shadow: half the taps lit at strength 0.6 gives 0.7. ToneMap leaves values below 0.72 alone and
// bends higher ones towards 1 without a visible step, so 1.0 comes out near 0.90.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_toLight;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform float u_shadowStrength;
uniform float u_shadowSoftness;
uniform float u_cellSize;
uniform int u_unlit;
uniform int u_shadowEnabled;

in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_uvScaleOffset;
in vec4 v_colour;
in vec4 v_shadowPosition;
in float v_height;

out vec4 o_colour;

const float kGroundAmbient = 0.55;   // share of the sky ambient reaching downward faces
const float kWrap = 0.25;            // light wraps a little past the terminator
const float kShininess = 40.0;
const float kSpecular = 0.22;
const float kRim = 0.22;
const float kBaseOcclusion = 0.22;   // darkening where a wall meets the ground
const float kBaseOcclusionHeight = 0.12;
const float kShoulder = 0.72;        // above this the tone curve rolls off instead of clipping
const int kTaps = 12;
// The first four lie on the disc's rim, one a side: where they agree the
// pixel is in full light or full shadow and the other eight are not taken.
const int kRimTaps = 4;
const vec2 kPoisson[12] = vec2[](
  vec2(-0.840, -0.074), vec2(0.962, -0.195), vec2(-0.203, 0.621), vec2(0.185, -0.893),
  vec2(-0.326, -0.406), vec2(-0.696, 0.457), vec2(0.473, -0.480), vec2(0.519, 0.767),
  vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

vec3 ToneMap(vec3 c) {
  vec3 over = max(c - kShoulder, 0.0);
  vec3 rolled = kShoulder + (1.0 - kShoulder) * (1.0 - exp(-over / (1.0 - kShoulder)));
  return mix(c, rolled, step(kShoulder, c));
}

float Visibility() {
  if (u_shadowEnabled == 0) return 1.0;
  vec3 p = v_shadowPosition.xyz / v_shadowPosition.w * 0.5 + 0.5;
  if (p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return 1.0;
  // A per-pixel rotation of the disc turns banding into fine noise.
  float angle = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  mat2 spin = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
  float lit = 0.0;
  for (int i = 0; i < kRimTaps; ++i) {
    lit += texture(u_shadowMap, vec3(p.xy + spin * kPoisson[i] * u_shadowSoftness, p.z));
  }
  // A loop, not a branch: a software rasteriser leaves a loop once no pixel
  // of the block needs it, where it runs both sides of a branch.
  int taps = lit == 0.0 || lit == float(kRimTaps) ? kRimTaps : kTaps;
  for (int i = kRimTaps; i < taps; ++i) {
    lit += texture(u_shadowMap, vec3(p.xy + spin * kPoisson[i] * u_shadowSoftness, p.z));
  }
  return lit / float(taps);
}

void main() {
  // Negative UVs wrap back into the atlas cell; gradients of the unwrapped
  // coordinates keep the wrap seam free of mip-level jumps.
  vec2 uv = v_uv;
  if (u_cellSize > 0.0) {
    uv -= u_cellSize * min(floor(uv / u_cellSize), vec2(0.0));
    // Half a texel in from the cell's border so filtering never reads the neighbour cell.
    vec2 halfTexel = 0.5 / vec2(textureSize(u_texture, 0));
    uv = clamp(uv, halfTexel, vec2(u_cellSize) - halfTexel);
  }
  vec2 scale = v_uvScaleOffset.xy;
  vec4 base = textureGrad(u_texture, uv * scale + v_uvScaleOffset.zw, dFdx(v_uv) * scale, dFdy(v_uv) * scale) * v_colour;
  if (u_unlit != 0) {
    o_colour = base;
    return;
  }
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(u_cameraPosition - v_worldPosition);
  float diffuse = clamp((dot(n, u_toLight) + kWrap) / (1.0 + kWrap), 0.0, 1.0);
  float visibility = mix(1.0, Visibility(), u_shadowStrength);
  vec3 ambient = u_ambient * mix(kGroundAmbient, 1.0, n.y * 0.5 + 0.5);
  // Walls darken towards their foot, which seats objects on what they stand on.
  float foot = 1.0 - kBaseOcclusion * (1.0 - smoothstep(0.0, kBaseOcclusionHeight, v_height)) * (1.0 - abs(n.y));
  vec3 h = normalize(u_toLight + v);
  float specular = pow(max(dot(n, h), 0.0), kShininess) * kSpecular * visibility;
  // Rim light on edges that face the sky only: a bright foot would lift objects off the ground.
  float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0) * kRim * clamp(n.y * 0.5 + 0.5, 0.0, 1.0) * foot;
  vec3 colour = base.rgb * (ambient * foot + u_lightColour * diffuse * visibility) +
                u_lightColour * specular + ambient * rim;
  o_colour = vec4(ToneMap(colour), base.a);
}
)";

// Uses the same locations as kMeshVertex for the attributes it shares, so one vertex layout can
// feed both programs; moving a location here means moving it there too. The blend and model steps
// must also stay in agreement with kMeshVertex, or a blended mesh would cast the shadow of a
// different shape. The normal offset is deliberately absent: it shifts the point being looked up,
// not the depth being stored, and applying it in both places would cancel its effect.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec3 a_positionDelta;
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
layout(location = 11) in vec4 a_blend;
uniform mat4 u_lightViewProjection;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  gl_Position = u_lightViewProjection * model * vec4(a_position + a_positionDelta * a_blend.x, 1.0);
}
)";

// The body is empty because the depth buffer is filled from gl_Position without any help from the
// shader, yet a GLSL ES program still needs a fragment stage to link. No texture is read and
// nothing is discarded, so a triangle casts its full outline whatever the alpha of its texture.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// There is no model matrix, so positions must already be in the space u_viewProjection expects.
// Locations 1 and 2 carry UV and colour here but normal and UV in kMeshVertex, so the two programs
// can't share a vertex layout.
inline constexpr const char* kColourVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Texel and vertex colour are multiplied channel by channel, alpha included: 0.5 in the texture
// and 0.5 at the vertex give 0.25. The colour isn't premultiplied by that alpha, so the blend
// state has to do it. No light, shadow or tone curve applies.
inline constexpr const char* kColourFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
  o_colour = texture(u_texture, v_uv) * v_colour;
}
)";

// a_sdf steers kUiFragment. Its x picks the sprite texture below 0.5 and the font otherwise, so
// all corners of a quad need the same value or interpolation would switch textures partway across.
// Its y is how many byte steps of the font texture make one texel of distance, and must not be
// zero for text. Its z is the outline width in texels, with 0 for none. For example, with y 16 and
// z 2, byte 144 lies 1 texel inside the glyph and takes the fill colour; byte 112 lies 1 texel
// outside and, at half a texel per pixel, takes the full outline colour.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_outlineColour;
layout(location = 4) in vec3 a_sdf;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_outlineColour;
out vec3 v_sdf;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_outlineColour = a_outlineColour;
  v_sdf = a_sdf;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Sprites and SDF text share one program so labels and images batch together;
// the vertex says which texture a fragment reads.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_sprite;
uniform sampler2D u_font;
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_outlineColour;
in vec3 v_sdf;
out vec4 o_colour;
const float kEdgeValue = 128.0;
void main() {
  if (v_sdf.x < 0.5) {
    o_colour = texture(u_sprite, v_uv) * v_colour;
    return;
  }
  // Signed distance in SDF texels, positive inside the glyph.
  float distance = (texture(u_font, v_uv).r * 255.0 - kEdgeValue) / v_sdf.y;
  // Texels per screen pixel, so the edge is one pixel wide at any size.
  vec2 texels = fwidth(v_uv * vec2(textureSize(u_font, 0)));
  float perPixel = max(length(texels) * 0.70710678, 1e-4);
  float fill = clamp(distance / perPixel + 0.5, 0.0, 1.0);
  float outer = clamp((distance + v_sdf.z) / perPixel + 0.5, 0.0, 1.0);
  vec4 colour = v_sdf.z > 0.0 ? mix(v_outlineColour, v_colour, fill) : v_colour;
  float alpha = (v_sdf.z > 0.0 ? outer : fill) * colour.a;
  o_colour = vec4(colour.rgb, alpha);
}
)";

// One triangle that covers the target, made from the vertex index (no vertex buffer).
inline constexpr const char* kCopyVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The kept scene copied texel for texel (onto the window).
inline constexpr const char* kCopyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_scene;
out vec4 o_colour;
void main() {
  o_colour = texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0);
}
)";

// The drawn scene copied into the kept one, opaque as the antialiasing
// leaves it, under an antialiasing pass that writes only edges.
inline constexpr const char* kCopyOpaqueFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_scene;
out vec4 o_colour;
void main() {
  o_colour = vec4(texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
)";

// The same antialiasing for the pass over such a copy: a pixel off every
// edge is discarded, and a software rasteriser skips the rest of the
// program for a block of pixels that are all discarded, where it otherwise
// runs every branch for every pixel.
inline constexpr const char* kEdgesOnlyDefine = "#define EDGES_ONLY\n";

// The drawn scene antialiased once, into the kept one (FXAA): where the luma
// contrast says a pixel sits on an edge, it finds the edge's direction and
// ends and samples the scene across it, in proportion to how far along the
// edge it is.
inline constexpr const char* kAntialiasFragment = R"(#version 300 es
precision highp float;
uniform sampler2D u_scene;  // linear filtering, clamped
uniform vec2 u_texel;       // 1 / scene size
out vec4 o_colour;

const float kEdgeThreshold = 0.125;
const float kEdgeThresholdMin = 0.0312;
const float kSubpixelQuality = 0.75;
const int kSearchSteps = 10;
const float kStepSizes[10] = float[10](1.0, 1.0, 1.0, 1.0, 1.5, 2.0, 2.0, 2.0, 4.0, 8.0);

float Luma(vec2 uv) { return dot(texture(u_scene, uv).rgb, vec3(0.299, 0.587, 0.114)); }
// A texel's own luma: the neighbourhood sits on texel centres, where a
// filtered read returns the texel, and a software rasteriser fetches one
// texel for less than it filters four.
float LumaAt(ivec2 p, ivec2 last) { return dot(texelFetch(u_scene, clamp(p, ivec2(0), last), 0).rgb, vec3(0.299, 0.587, 0.114)); }

void main() {
  vec2 uv = gl_FragCoord.xy * u_texel;
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(u_scene, 0) - 1;
  vec3 centre = texelFetch(u_scene, at, 0).rgb;
  float lM = dot(centre, vec3(0.299, 0.587, 0.114));
  float lN = LumaAt(at + ivec2(0, 1), last);
  float lS = LumaAt(at - ivec2(0, 1), last);
  float lE = LumaAt(at + ivec2(1, 0), last);
  float lW = LumaAt(at - ivec2(1, 0), last);
  float lo = min(lM, min(min(lN, lS), min(lE, lW)));
  float hi = max(lM, max(max(lN, lS), max(lE, lW)));
  float range = hi - lo;
  if (range < max(kEdgeThresholdMin, hi * kEdgeThreshold)) {
#ifdef EDGES_ONLY
    discard;  // the copy under this pass already holds the pixel
#else
    o_colour = vec4(centre, 1.0);
    return;
#endif
  }
  float lNE = LumaAt(at + ivec2(1, 1), last);
  float lSW = LumaAt(at - ivec2(1, 1), last);
  float lNW = LumaAt(at + ivec2(-1, 1), last);
  float lSE = LumaAt(at + ivec2(1, -1), last);
  float edgeH = abs(lNW + lNE - 2.0 * lN) + 2.0 * abs(lW + lE - 2.0 * lM) + abs(lSW + lSE - 2.0 * lS);
  float edgeV = abs(lNW + lSW - 2.0 * lW) + 2.0 * abs(lN + lS - 2.0 * lM) + abs(lNE + lSE - 2.0 * lE);
  bool horizontal = edgeH >= edgeV;

  // Which side of the pixel the edge is on, and the luma halfway across it.
  float lNeg = horizontal ? lS : lW;
  float lPos = horizontal ? lN : lE;
  float gNeg = abs(lNeg - lM), gPos = abs(lPos - lM);
  float stepLength = horizontal ? u_texel.y : u_texel.x;
  float lEdge;
  if (gNeg >= gPos) {
    stepLength = -stepLength;
    lEdge = 0.5 * (lNeg + lM);
  } else {
    lEdge = 0.5 * (lPos + lM);
  }
  float gradient = 0.25 * max(gNeg, gPos);

  // Walk both ways along the edge until its luma changes.
  vec2 onEdge = uv + (horizontal ? vec2(0.0, 0.5 * stepLength) : vec2(0.5 * stepLength, 0.0));
  vec2 along = horizontal ? vec2(u_texel.x, 0.0) : vec2(0.0, u_texel.y);
  vec2 uv1 = onEdge - along, uv2 = onEdge + along;
  float e1 = Luma(uv1) - lEdge, e2 = Luma(uv2) - lEdge;
  bool done1 = abs(e1) >= gradient, done2 = abs(e2) >= gradient;
  for (int i = 1; i < kSearchSteps && !(done1 && done2); ++i) {
    if (!done1) {
      uv1 -= along * kStepSizes[i];
      e1 = Luma(uv1) - lEdge;
      done1 = abs(e1) >= gradient;
    }
    if (!done2) {
      uv2 += along * kStepSizes[i];
      e2 = Luma(uv2) - lEdge;
      done2 = abs(e2) >= gradient;
    }
  }
  float d1 = horizontal ? uv.x - uv1.x : uv.y - uv1.y;
  float d2 = horizontal ? uv2.x - uv.x : uv2.y - uv.y;
  bool nearer1 = d1 < d2;
  float offset = -min(d1, d2) / (d1 + d2) + 0.5;
  // Only the end of the edge this pixel is on the inside of moves it.
  bool consistent = ((nearer1 ? e1 : e2) < 0.0) != (lM < lEdge);
  offset = consistent ? offset : 0.0;

  // Thin features (a pixel-wide line) blend by how much they stand out.
  float lAverage = (2.0 * (lN + lS + lE + lW) + lNE + lNW + lSE + lSW) / 12.0;
  float sub = clamp(abs(lAverage - lM) / range, 0.0, 1.0);
  sub = (-2.0 * sub + 3.0) * sub * sub;
  offset = max(offset, sub * sub * kSubpixelQuality);

  vec2 sampleAt = uv + (horizontal ? vec2(0.0, offset * stepLength) : vec2(offset * stepLength, 0.0));
  o_colour = vec4(texture(u_scene, sampleAt).rgb, 1.0);
}
)";

}  // namespace engine::gl_shaders

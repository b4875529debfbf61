#include "engine/render/GlRenderBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Etc1Image.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MipChain.h"

namespace engine {
namespace {

constexpr GLuint kTextureUnit = 0;
constexpr GLuint kShadowUnit = 1;
constexpr GLuint kFontUnit = 2;
// In texels of the 512 map: the same world-space softness and offset the 2048 map had.
constexpr float kShadowSoftnessTexels = 0.625f;  // Poisson disc radius
constexpr float kShadowNormalOffsetTexels = 0.375f;
constexpr float kShadowSlopeBias = 2.0f;
constexpr float kShadowConstantBias = 4.0f;
constexpr float kWorldQuadDepthPull = -2.0f;     // keeps labels lying on a face in front of it
constexpr uint32_t kInitialQuadCapacity = 1024;  // quads the shared index buffer first holds
constexpr int kDamageMargin = 2;                 // pixels around a changed quad, for filtering and antialiasing
constexpr int kDamageHistory = 4;                // the oldest back buffer a partial redraw can bring up to date
// How long a frame waits for the one before it to finish: long enough for any
// real frame, short enough that a driver that never signals cannot hang us.
constexpr GLuint64 kFrameWaitNanoseconds = 100'000'000;

// A rectangle of target pixels, hi exclusive.
struct Damage {
  // Empty by default. United gives the smallest rectangle round both: 8 to 23 and 40 to 60 give 8
  // to 60, the gap included.
  glm::ivec2 lo{0}, hi{0};
  bool operator==(const Damage&) const = default;
  Damage United(const Damage& o) const { return {glm::min(lo, o.lo), glm::max(hi, o.hi)}; }
};

// One interleaved vertex, read by attributes 0 to 4. The deltas are zero for a mesh without a
// blend shape, so one layout serves every mesh.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec3 positionDelta;
  glm::vec2 uvDelta;
};

// Zero names mean the slot was not uploaded or has been released.
struct GlMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
};

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Everything but R8 counts as four-channel RGBA here, so UploadTexture branches off Etc1 before it
// calls either.
GLenum InternalFormat(TextureFormat f) { return f == TextureFormat::R8 ? GL_R8 : GL_RGBA8; }
GLenum PixelFormat(TextureFormat f) { return f == TextureFormat::R8 ? GL_RED : GL_RGBA; }

// Wrap and filters of the bound texture.
void SetSampling(const TextureOptions& options, bool mipmapped) {
  const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const bool linear = options.linear;
  const GLint minFilter =
      mipmapped ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

#ifdef __EMSCRIPTEN__
bool HasExtension(std::string_view name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::string_view(e).ends_with(name)) return true;
  }
  return false;
}
#endif

// llvmpipe, softpipe or SwiftShader: a rasteriser on the CPU, where texel
// filtering and every branch of a shader are paid per pixel.
bool SoftwareRasteriser() {
#ifdef __EMSCRIPTEN__
  return false;  // the browser does not say, and its GPU process decides
#else
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view name = renderer ? renderer : "";
  for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
    if (name.find(software) != std::string_view::npos) return true;
  return false;
#endif
}

// How this context takes ETC1 blocks, or 0 to have them decoded: as ETC2,
// which reads them unchanged and which GL ES 3 hardware samples natively.
// A CPU rasteriser decodes every compressed texel it samples (llvmpipe took
// 5 ms more a frame and saved a fraction of the memory), and WebGL has ETC
// only through an extension.
GLenum Etc1Upload() {
#ifdef __EMSCRIPTEN__
  return HasExtension("WEBGL_compressed_texture_etc") ? GL_COMPRESSED_RGB8_ETC2 : 0;
#else
  return SoftwareRasteriser() ? 0 : GL_COMPRESSED_RGB8_ETC2;
#endif
}

// Opaque meshes: depth-tested and written, back faces culled.
void DepthTestedCulledState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the left-handed world keeps outward faces clockwise on screen
}

// Alpha over what is drawn, leaving the depth buffer as it is.
void BlendWithoutDepthWrites() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

}  // namespace

struct GlRenderBackend::Impl {
  GlProgram meshProgram, shadowProgram, colourProgram, uiProgram, copyProgram, antialiasProgram;
  GlProgram copyOpaqueProgram;  // under an edges-only antialiasing pass
  // On a software rasteriser the antialiasing copies the scene and then
  // redraws only edge pixels: the same picture for about half the CPU.
  bool antialiasEdgesOnly = false;
  GLuint copyVao = 0;
  GLint antialiasTexel = -1;
  bool sceneProgramsTried = false, sceneProgramsReady = false;
  struct {
    GLint viewProjection, lightViewProjection, shadowNormalOffset, meshBottom, toLight, lightColour, ambient,
        cameraPosition, shadowStrength, shadowSoftness, cellSize, unlit, shadowEnabled;
  } mesh{};
  // -1 stands for no such uniform; glUniform calls given it do nothing.
  GLint shadowLightViewProjection = -1;
  GLint colourViewProjection = -1;
  GLint uiViewProjection = -1;

  std::vector<GLuint> textures;  // by id - 1
  std::vector<GlMesh> meshes;    // by id - 1
  GLuint whiteTexture = 0;
  GLenum etc1Format = 0;  // see Etc1Upload

  GLuint instanceBuffer = 0;
  GLuint colourBuffer = 0, colourVao = 0;
  GLuint uiBuffer = 0, uiVao = 0;
  GLuint quadIndexBuffer = 0;
  uint32_t quadIndexCapacity = 0;

  // Made on the first frame with casters; redrawn only when a caster or the light moved.
  GLuint shadowTexture = 0, shadowFramebuffer = 0;
  bool shadowTried = false, shadowValid = false;

  // Signalled when the last frame's commands are done. A frame waits for it
  // before issuing its own, so the driver never holds two frames' work at
  // once (with llvmpipe that cost 7 MB more on level 1) and what a frame
  // shows is never a frame behind input.
  GLsync lastFrameDone = nullptr;

  // The 3D scene is drawn into its own target, antialiased once into the
  // kept one (FXAA: 4x multisampling looked the same and cost 15 MB more)
  // and copied to the window, so a frame where only the overlay changed
  // redraws the overlay over the copy. Antialiasing the drawn scene onto the
  // window every frame instead saves the kept target (2 MB at phone size)
  // but tripled the CPU of a level where only the tutorial hand moves.
  GLuint sceneFramebuffer = 0, sceneColour = 0, sceneDepth = 0;
  GLuint keptFramebuffer = 0, keptColour = 0;
  bool sceneValid = false;
  bool keptSky = false;  // the kept scene is only skyColour, with no target
  glm::vec4 skyColour{0.0f};
  int targetWidth = 0, targetHeight = 0;
  // What each of the last frames redrew, newest first, to bring an older back buffer up to date.
  std::array<Damage, kDamageHistory> damageHistory{};
  // How many entries of damageHistory are filled. It drops to 0 with the targets, so a back buffer
  // older than the last frame is then redrawn whole.
  int damageCount = 0;
  int lastWidth = 0, lastHeight = 0;

  // Needs the context current. GL ignores zero names in these delete calls, so objects that were
  // not made need no check. The programs are members and delete themselves after this body.
  ~Impl() {
    if (lastFrameDone) glDeleteSync(lastFrameDone);
    for (GLuint t : textures) {
      if (t) glDeleteTextures(1, &t);
    }
    for (GlMesh& m : meshes) Release(m);
    GLuint buffers[] = {instanceBuffer, colourBuffer, uiBuffer, quadIndexBuffer};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {colourVao, uiVao, copyVao};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &shadowTexture);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    ReleaseSceneTargets();
  }

  void WaitForLastFrame() {
    if (!lastFrameDone) return;
    // The flush bit sends the fence to the GPU if it is still queued; without it the wait could
    // run its full 100 ms for nothing. The result is ignored and the fence dropped even on a
    // timeout, so a stuck driver slows frames but does not stop them.
    glClientWaitSync(lastFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    glDeleteSync(lastFrameDone);
    lastFrameDone = nullptr;
  }

  // Also resets what depends on the targets: the kept scene and the damage history describe pixels
  // of the old size. It works on a half-made set too, as after a failed MakeTarget.
  void ReleaseSceneTargets() {
    glDeleteFramebuffers(1, &sceneFramebuffer);
    glDeleteTextures(1, &sceneColour);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteFramebuffers(1, &keptFramebuffer);
    glDeleteTextures(1, &keptColour);
    sceneFramebuffer = sceneColour = sceneDepth = keptFramebuffer = keptColour = 0;
    targetWidth = targetHeight = 0;
    sceneValid = keptSky = false;
    damageCount = 0;
  }

  // The part of the window this frame must redraw: all of it, unless only the
  // overlay changed and the back buffer's age says which older frames'
  // changes it still lacks.
  Damage FrameDamage(const FrameChange& change, int width, int height, int age, bool partialAllowed) {
    const Damage full{{0, 0}, {width, height}};
    Damage damage = full;
    // When no quad differs, FrameComparer leaves the bounds infinite, which counts as unknown and
    // redraws everything. A finite box with min > max means nothing to redraw.
    const bool known = std::isfinite(change.overlayMin.x) && std::isfinite(change.overlayMin.y) &&
                       std::isfinite(change.overlayMax.x) && std::isfinite(change.overlayMax.y);
    // An age of 1 means the back buffer holds the last frame; 0 or less is treated as unknown
    // contents. A buffer of age 3 also lacks the two newest recorded frames, so it needs this
    // frame's damage united with history entries 0 and 1. The history must therefore hold at least
    // age - 1 entries.
    if (partialAllowed && known && age >= 1 && age - 1 <= damageCount) {
      if (change.overlayMin.x > change.overlayMax.x) {
        damage = {};
      } else {
        const glm::vec2 size(full.hi);
        // Bounds of 10.4 to 20.2 become 10 - 2 = 8 and 21 + 2 = 23, so pixels 8 to 22 are redrawn.
        // Clamping keeps the box inside the target when a quad hangs off the screen.
        damage = {glm::ivec2(glm::clamp(glm::floor(change.overlayMin) - float(kDamageMargin), glm::vec2(0.0f), size)),
                  glm::ivec2(glm::clamp(glm::ceil(change.overlayMax) + float(kDamageMargin), glm::vec2(0.0f), size))};
      }
      for (int i = 0; i < age - 1; ++i) damage = damage.United(damageHistory[size_t(i)]);
    }
    // Moved from the back because the ranges overlap; the oldest entry falls off. Full redraws are
    // recorded too, since a buffer that missed one lacks all of it.
    std::move_backward(damageHistory.begin(), damageHistory.end() - 1, damageHistory.end());
    damageHistory[0] = damage;
    damageCount = std::min(damageCount + 1, kDamageHistory);
    return damage;
  }

  // A colour texture and, unless `depth` is null, a depth buffer in one framebuffer.
  static bool MakeTarget(int width, int height, GLuint& framebuffer, GLuint& colour, GLuint* depth) {
    // On failure the names made here stay in the arguments for the caller to release, and
    // framebuffer 0 is bound on return either way. The storage is immutable, so another size needs
    // new objects.
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    // Linear: the copy's antialiasing samples between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (depth) {
      // A renderbuffer rather than a texture, since nothing samples the scene's depth.
      glGenRenderbuffers(1, depth);
      glBindRenderbuffer(GL_RENDERBUFFER, *depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
  }

  // The kept scene onto the window (within the scissor, if one is set).
  void CopySceneToWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A clear obeys the scissor as draws do, so partial redraws work over a plain sky as well.
    if (keptSky) {
      glClearColor(skyColour.r, skyColour.g, skyColour.b, skyColour.a);
      glClear(GL_COLOR_BUFFER_BIT);
      return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    copyProgram.Use();
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, keptColour);
    // This vertex array supplies no attributes, so the vertex shader has to place the three
    // vertices itself.
    glBindVertexArray(copyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }

  // The drawn scene, antialiased, into the kept target.
  void Antialias() {
    glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer);
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, sceneColour);
    glBindVertexArray(copyVao);
    if (antialiasEdgesOnly) {
      copyOpaqueProgram.Use();
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    antialiasProgram.Use();
    glUniform2f(antialiasTexel, 1.0f / float(targetWidth), 1.0f / float(targetHeight));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The drawn scene is not read again; a tiled GPU need not write it back.
    const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
  }

  bool EnsureSceneTarget(int width, int height) {
    // At the same size the targets and the scene in them are kept. Any other size drops them
    // first, which clears sceneValid and so makes Draw render the scene again.
    if (sceneFramebuffer && targetWidth == width && targetHeight == height) return true;
    ReleaseSceneTargets();
    if (!MakeTarget(width, height, sceneFramebuffer, sceneColour, &sceneDepth) ||
        !MakeTarget(width, height, keptFramebuffer, keptColour, nullptr)) {
      Log::Error("render: scene target " + std::to_string(width) + "x" + std::to_string(height) +
                 " incomplete; drawing straight to the window");
      // Clears both sets, even when just the first was made; the second's names are then still 0.
      ReleaseSceneTargets();
      return false;
    }
    targetWidth = width;
    targetHeight = height;
    return true;
  }

  // Depth-compare texture: sampling it filters the comparison (hardware PCF).
  bool EnsureShadowMap() {
    if (shadowTried) return shadowFramebuffer != 0;
    shadowTried = true;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, FrameBatcher::kShadowMapSize, FrameBatcher::kShadowMapSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("render: shadow map target incomplete (status " + std::to_string(status) +
                 "); drawing without shadows");
      glDeleteFramebuffers(1, &shadowFramebuffer);
      glDeleteTextures(1, &shadowTexture);
      shadowFramebuffer = shadowTexture = 0;
      return false;
    }
    return true;
  }

  static void Release(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
    if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
    // Zeroed so that releasing the slot again, as the destructor does, has no effect.
    m = {};
  }

  // The programs of the 3D scene and its copy to the window, compiled the
  // first time a scene with geometry is drawn: a splash of only UI never
  // pays for them. False (logged once) when they do not build.
  bool EnsureScenePrograms(bool needed) {
    using namespace gl_shaders;
    if (sceneProgramsTried || !needed) return sceneProgramsReady || !needed;
    sceneProgramsTried = true;
    if (!meshProgram.Build("mesh", kMeshVertex, kMeshFragment) ||
        !shadowProgram.Build("shadow", kShadowVertex, kShadowFragment) ||
        !colourProgram.Build("colour", kColourVertex, kColourFragment) ||
        !copyProgram.Build("copy", kCopyVertex, kCopyFragment) || !BuildAntialias()) {
      Log::Error("render: the 3D programs did not build; drawing the UI only");
      return false;
    }
    mesh.viewProjection = meshProgram.Uniform("u_viewProjection");
    mesh.lightViewProjection = meshProgram.Uniform("u_lightViewProjection");
    mesh.shadowNormalOffset = meshProgram.Uniform("u_shadowNormalOffset");
    mesh.meshBottom = meshProgram.Uniform("u_meshBottom");
    mesh.toLight = meshProgram.Uniform("u_toLight");
    mesh.lightColour = meshProgram.Uniform("u_lightColour");
    mesh.ambient = meshProgram.Uniform("u_ambient");
    mesh.cameraPosition = meshProgram.Uniform("u_cameraPosition");
    mesh.shadowStrength = meshProgram.Uniform("u_shadowStrength");
    mesh.shadowSoftness = meshProgram.Uniform("u_shadowSoftness");
    mesh.cellSize = meshProgram.Uniform("u_cellSize");
    mesh.unlit = meshProgram.Uniform("u_unlit");
    mesh.shadowEnabled = meshProgram.Uniform("u_shadowEnabled");
    meshProgram.Use();
    glUniform1i(meshProgram.Uniform("u_texture"), kTextureUnit);
    glUniform1i(meshProgram.Uniform("u_shadowMap"), kShadowUnit);
    shadowLightViewProjection = shadowProgram.Uniform("u_lightViewProjection");
    colourProgram.Use();
    glUniform1i(colourProgram.Uniform("u_texture"), kTextureUnit);
    colourViewProjection = colourProgram.Uniform("u_viewProjection");
    copyProgram.Use();
    glUniform1i(copyProgram.Uniform("u_scene"), kTextureUnit);
    if (antialiasEdgesOnly) {
      copyOpaqueProgram.Use();
      glUniform1i(copyOpaqueProgram.Uniform("u_scene"), kTextureUnit);
    }
    antialiasProgram.Use();
    glUniform1i(antialiasProgram.Uniform("u_scene"), kTextureUnit);
    antialiasTexel = antialiasProgram.Uniform("u_texel");
    sceneProgramsReady = true;
    return true;
  }

  bool BuildAntialias() {
    using namespace gl_shaders;
    if (!antialiasEdgesOnly) return antialiasProgram.Build("antialias", kCopyVertex, kAntialiasFragment);
    // The define goes after the #version line, which must come first.
    std::string source = kAntialiasFragment;
    source.insert(source.find('\n') + 1, kEdgesOnlyDefine);
    return copyOpaqueProgram.Build("copy opaque", kCopyVertex, kCopyOpaqueFragment) &&
           antialiasProgram.Build("antialias edges", kCopyVertex, source.c_str());
  }

  bool Build() {
    using namespace gl_shaders;
    if (!uiProgram.Build("ui", kUiVertex, kUiFragment)) return false;
    uiProgram.Use();
    glUniform1i(uiProgram.Uniform("u_sprite"), kTextureUnit);
    glUniform1i(uiProgram.Uniform("u_font"), kFontUnit);
    uiViewProjection = uiProgram.Uniform("u_viewProjection");
    glGenVertexArrays(1, &copyVao);
    etc1Format = Etc1Upload();
    antialiasEdgesOnly = SoftwareRasteriser();

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &colourBuffer);
    glGenBuffers(1, &uiBuffer);
    glGenBuffers(1, &quadIndexBuffer);

    glGenVertexArrays(1, &colourVao);
    glBindVertexArray(colourVao);
    glBindBuffer(GL_ARRAY_BUFFER, colourBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    constexpr GLsizei cs = sizeof(ColourVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, cs, Offset(offsetof(ColourVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, cs, Offset(offsetof(ColourVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, cs, Offset(offsetof(ColourVertex, colour)));

    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    constexpr GLsizei us = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, us, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, Offset(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, Offset(offsetof(UiVertex, outlineColour)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, us, Offset(offsetof(UiVertex, sdf)));
    glBindVertexArray(0);

    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
      Log::Error("render: GL error " + std::to_string(error) + " while setting up");
      return false;
    }
    return true;
  }

  GLuint Texture(TextureHandle handle) const {
    // Ids start at 1, so 0 means no texture. An id beyond the table or already released also gets
    // the white texel, so a batch with a stale handle still draws.
    if (handle.id == 0 || handle.id > textures.size() || textures[handle.id - 1] == 0) return whiteTexture;
    return textures[handle.id - 1];
  }

  void EnsureQuadIndices(uint32_t quads) {
    if (quads <= quadIndexCapacity) return;
    // At least doubles, so steady growth rebuilds the indices rarely: with room for 1024 and 5000
    // asked for, it goes 2048, 4096, 8192.
    uint32_t capacity = std::max<uint32_t>(quadIndexCapacity * 2, kInitialQuadCapacity);
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(capacity) * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
      // The corners run round the quad, which is split along the diagonal from corner 0 to 2: quad
      // 1 gets 4, 5, 6 and 4, 6, 7.
      const uint32_t b = q * 4;
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // No vertex array may be bound here, or it would record this index buffer binding. The buffer
    // keeps its name, so colourVao and uiVao see the new indices without being touched.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    quadIndexCapacity = capacity;
  }

  // Points the mesh's per-instance attributes at this batch's run.
  void BindInstances(const GlMesh& m, uint32_t first) {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr GLsizei stride = sizeof(InstanceAttributes);
    const size_t base = static_cast<size_t>(first) * stride;
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(InstanceAttributes, model) + c * 16));
    }
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceAttributes, colour)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceAttributes, uvScaleOffset)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceAttributes, blend)));
  }

  // The caller has bound the program and vertex array; this sets textures and picks index ranges.
  // A quad has six 4-byte indices, so firstQuad 10 starts at byte 240. `font` is false for the
  // colour program, which was given no font unit.
  void DrawQuads(const std::vector<QuadBatch>& batches, bool font) {
    for (const QuadBatch& b : batches) {
      glActiveTexture(GL_TEXTURE0 + kTextureUnit);
      glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
      if (font) {
        glActiveTexture(GL_TEXTURE0 + kFontUnit);
        glBindTexture(GL_TEXTURE_2D, Texture(b.fontTexture));
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                     Offset(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    }
  }
};

GlRenderBackend::GlRenderBackend() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete: unique_ptr cannot delete an incomplete type.
GlRenderBackend::~GlRenderBackend() = default;

// Needs a current context. When Build fails the half-built backend is destroyed and null returned,
// so a caller that gets one can draw at least the UI.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create() {
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
  if (!backend->impl_->Build()) return nullptr;
  return backend;
}

void GlRenderBackend::UploadTexture(uint32_t id, const TextureInfo& info, std::span<const uint8_t> pixels,
                                    std::span<const std::vector<uint8_t>> mips) {
  if (impl_->textures.size() < id) impl_->textures.resize(id, 0);
  GLuint& texture = impl_->textures[id - 1];
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (info.format == TextureFormat::Etc1) {
    UploadEtc1(info, pixels, mips);
    return;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int channels = info.format == TextureFormat::R8 ? 1 : 4;
  auto levelSize = [&](size_t level) { return MipChain::LevelSize(info.width, info.height, level); };
  size_t levels = 1;
  if (info.options.mipmaps)
    while (levelSize(levels - 1) != glm::ivec2(1)) ++levels;
  // Immutable storage of every level at once: the driver allocates the
  // texture once, where per-level images are gathered into a second copy.
  glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels), InternalFormat(info.format), info.width, info.height);
  std::vector<uint8_t> zeros;
  const uint8_t* data = pixels.data();
  if (pixels.empty()) {
    zeros.assign(static_cast<size_t>(info.width) * info.height * channels, 0);
    data = zeros.data();
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, info.width, info.height, PixelFormat(info.format), GL_UNSIGNED_BYTE, data);
  SetSampling(info.options, info.options.mipmaps);
  if (info.options.mipmaps) {
    if (pixels.empty()) {
      glGenerateMipmap(GL_TEXTURE_2D);
    } else {
      // Box-filtered levels made on the CPU (by the loader's thread when it
      // could): a driver's first glGenerateMipmap can cost a shader compile.
      bool whole = mips.size() == levels - 1;
      for (size_t level = 1; whole && level <= mips.size(); ++level) {
        const glm::ivec2 size = levelSize(level);
        whole = mips[level - 1].size() == static_cast<size_t>(size.x) * size.y * channels;
      }
      std::vector<std::vector<uint8_t>> made;
      if (!whole) {
        made = MipChain::Build(std::span<const uint8_t>(data, static_cast<size_t>(info.width) * info.height * channels),
                               info.width, info.height, channels);
        mips = made;
      }
      for (size_t level = 1; level < levels && level <= mips.size(); ++level) {
        const glm::ivec2 size = levelSize(level);
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, size.x, size.y, PixelFormat(info.format),
                        GL_UNSIGNED_BYTE, mips[level - 1].data());
      }
    }
  }
}

void GlRenderBackend::UploadEtc1(const TextureInfo& info, std::span<const uint8_t> blocks,
                                 std::span<const std::vector<uint8_t>> mips) {
  const GLenum format = impl_->etc1Format;
  auto levelSize = [&](size_t level) { return MipChain::LevelSize(info.width, info.height, level); };
  // Every level or only the first: a compressed texture cannot have its mipmaps generated.
  bool whole = info.options.mipmaps && levelSize(mips.size()) == glm::ivec2(1);
  for (size_t level = 1; whole && level <= mips.size(); ++level) {
    const glm::ivec2 size = levelSize(level);
    whole = mips[level - 1].size() == Etc1Image::LevelBytes(size.x, size.y);
  }
  const size_t levels = whole ? mips.size() + 1 : 1;
  glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels), format, info.width, info.height);
  for (size_t level = 0; level < levels; ++level) {
    const glm::ivec2 size = levelSize(level);
    const std::span<const uint8_t> data = level == 0 ? blocks : std::span<const uint8_t>(mips[level - 1]);
    glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, size.x, size.y, format,
                              static_cast<GLsizei>(data.size()), data.data());
  }
  SetSampling(info.options, levels > 1);
}

bool GlRenderBackend::SamplesEtc1() const { return impl_->etc1Format != 0; }

void GlRenderBackend::UploadTextureRegion(uint32_t id, const TextureInfo& info, int x, int glY, int width, int height,
                                          std::span<const uint8_t> pixels) {
  // The id must be one that was uploaded and not released since. `pixels` holds just the region,
  // its rows packed, in the texture's own format.
  glBindTexture(GL_TEXTURE_2D, impl_->textures[id - 1]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, glY, width, height, PixelFormat(info.format), GL_UNSIGNED_BYTE, pixels.data());
  // The smaller levels still show the old pixels, so the chain is remade from level 0.
  if (info.options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlRenderBackend::ReleaseTexture(uint32_t id) {
  GLuint& texture = impl_->textures[id - 1];
  glDeleteTextures(1, &texture);
  // From here Texture() gives white for this id, and the destructor skips it.
  texture = 0;
}

void GlRenderBackend::UploadMesh(uint32_t id, const MeshData& data) {
  if (impl_->meshes.size() < id) impl_->meshes.resize(id);
  GlMesh& m = impl_->meshes[id - 1];
  // Positions, normals and uvs must have an entry for each vertex; either delta list may be empty.
  std::vector<MeshVertex> vertices(data.VertexCount());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i] = {data.positions[i], data.normals[i], data.uvs[i],
                   data.positionDeltas.empty() ? glm::vec3(0.0f) : data.positionDeltas[i],
                   data.uvDeltas.empty() ? glm::vec2(0.0f) : data.uvDeltas[i]};
  }
  glGenVertexArrays(1, &m.vao);
  // Bound first, so that it records the index buffer and the attributes set below.
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  constexpr GLsizei s = sizeof(MeshVertex);
  const struct {
    GLuint location;
    GLint size;
    size_t offset;
  } attributes[] = {{0, 3, offsetof(MeshVertex, position)},
                    {1, 3, offsetof(MeshVertex, normal)},
                    {2, 2, offsetof(MeshVertex, uv)},
                    {3, 3, offsetof(MeshVertex, positionDelta)},
                    {4, 2, offsetof(MeshVertex, uvDelta)}};
  for (const auto& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, s, Offset(a.offset));
  }
  // Attributes 5 to 11 advance once per instance instead of once per vertex. They are only
  // switched on here; BindInstances points them at a run before each draw.
  for (GLuint location = 5; location <= 11; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
}

void GlRenderBackend::ReleaseMesh(uint32_t id) { Impl::Release(impl_->meshes[id - 1]); }

void GlRenderBackend::Draw(const RenderFrame& frame, const BatchedFrame& batches, FrameChange change) {
  Impl& g = *impl_;
  if (frame.width <= 0 || frame.height <= 0) return;
  g.WaitForLastFrame();
  g.lastWidth = frame.width;
  g.lastHeight = frame.height;
  const bool geometry = !batches.opaque.empty() || !batches.transparent.empty() || !batches.worldQuadBatches.empty() ||
                        !batches.lineBatches.empty() || !batches.overlayLineBatches.empty() ||
                        !batches.particleBatches.empty();
  // Until something 3D is drawn (a splash of only UI) the kept scene is just
  // the sky's colour: no target, no copy, no depth buffer.
  const bool sky = (!geometry && g.sceneFramebuffer == 0) || !g.EnsureScenePrograms(geometry);
  const bool kept = sky || g.EnsureSceneTarget(frame.width, frame.height);
  const bool drawScene = change.scene || !g.sceneValid || !kept || g.keptSky != sky;

  UploadVertices(batches, drawScene);
  if (drawScene && sky) {
    g.skyColour = frame.clearColour;
    g.keptSky = g.sceneValid = true;
  } else if (drawScene) {
    g.keptSky = false;
    DrawScene(frame, batches, kept ? g.sceneFramebuffer : 0);
    if (kept) g.Antialias();
    g.sceneValid = kept;
  }
  // Draws honour the scissor: a partial frame touches only its damage.
  const Damage damage = g.FrameDamage(change, frame.width, frame.height, TargetAge(), kept && !drawScene);
  const bool partial = !(damage == Damage{{0, 0}, {frame.width, frame.height}});
  if (partial) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(damage.lo.x, damage.lo.y, std::max(0, damage.hi.x - damage.lo.x), std::max(0, damage.hi.y - damage.lo.y));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame.width, frame.height);
  if (kept) g.CopySceneToWindow();
  OverlayMeshPass(frame, batches);
  UiPass(frame, batches);
  EndFrame();
}

void GlRenderBackend::UploadVertices(const BatchedFrame& batches, bool scene) {
  Impl& g = *impl_;
  if (scene || !batches.overlayMeshes.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batches.instances.size() * sizeof(InstanceAttributes)),
                 batches.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, g.colourBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batches.colourVertices.size() * sizeof(ColourVertex)),
                 batches.colourVertices.data(), GL_STREAM_DRAW);
  }
  g.EnsureQuadIndices(batches.QuadCount());
  glBindBuffer(GL_ARRAY_BUFFER, g.uiBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batches.uiVertices.size() * sizeof(UiVertex)),
               batches.uiVertices.data(), GL_STREAM_DRAW);
}

void GlRenderBackend::UiPass(const RenderFrame& frame, const BatchedFrame& batches) {
  Impl& g = *impl_;
  if (batches.screenQuadBatches.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  BlendWithoutDepthWrites();
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f, static_cast<float>(frame.height));
  g.uiProgram.Use();
  glUniformMatrix4fv(g.uiViewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
  glBindVertexArray(g.uiVao);
  g.DrawQuads(batches.screenQuadBatches, true);
}

void GlRenderBackend::EndFrame() {
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
#ifndef __EMSCRIPTEN__
  // WebGL allows no blocking wait; the browser queues and paces frames itself.
  impl_->lastFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void GlRenderBackend::DrawScene(const RenderFrame& frame, const BatchedFrame& batches, unsigned target) {
  DepthTestedCulledState();
  const bool shadows = ShadowPass(batches);
  ClearTarget(frame, target);
  const glm::mat4 viewProjection = frame.camera.projection * frame.camera.view;
  OpaquePass(frame, batches, shadows);
  // Everything after the opaque pass blends and leaves depth alone.
  BlendWithoutDepthWrites();
  WorldQuadPass(batches, viewProjection);
  TransparentPass(batches);
  LinesAndParticlesPass(batches, viewProjection);
  glBindVertexArray(0);
}

bool GlRenderBackend::ShadowPass(const BatchedFrame& batches) {
  Impl& g = *impl_;
  const bool shadows = batches.shadowPass && g.EnsureShadowMap();
  if (!shadows) g.shadowValid = false;
  if (!shadows || (!batches.shadowChanged && g.shadowValid)) return shadows;
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
  glViewport(0, 0, FrameBatcher::kShadowMapSize, FrameBatcher::kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kShadowSlopeBias, kShadowConstantBias);
  g.shadowProgram.Use();
  glUniformMatrix4fv(g.shadowLightViewProjection, 1, GL_FALSE, glm::value_ptr(batches.lightViewProjection));
  for (uint32_t index : batches.shadowCasters) {
    const MeshBatch& b = batches.opaque[index];
    g.BindInstances(g.meshes[b.mesh.id - 1], b.first);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(Meshes()[b.mesh.id - 1].indexCount), GL_UNSIGNED_INT,
                            nullptr, static_cast<GLsizei>(b.count));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  g.shadowValid = true;
  return true;
}

void GlRenderBackend::ClearTarget(const RenderFrame& frame, unsigned target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, frame.width, frame.height);
  glClearColor(frame.clearColour.r, frame.clearColour.g, frame.clearColour.b, frame.clearColour.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::OpaquePass(const RenderFrame& frame, const BatchedFrame& batches, bool shadows) {
  UseMeshProgram(frame, batches, shadows);
  DrawMeshes(batches.opaque);
}

void GlRenderBackend::OverlayMeshPass(const RenderFrame& frame, const BatchedFrame& batches) {
  if (batches.overlayMeshes.empty() || !impl_->EnsureScenePrograms(true)) return;
  DepthTestedCulledState();
  glDisable(GL_DEPTH_TEST);  // the window keeps no depth; nothing in the scene hides them
  BlendWithoutDepthWrites();
  UseMeshProgram(frame, batches, false);
  DrawMeshes(batches.overlayMeshes);
}

void GlRenderBackend::UseMeshProgram(const RenderFrame& frame, const BatchedFrame& batches, bool shadows) {
  Impl& g = *impl_;
  const glm::mat4 viewProjection = frame.camera.projection * frame.camera.view;
  const glm::vec3 cameraPosition = CameraPosition(frame.camera.view);
  const DirectionalLight& light = frame.light;
  glm::vec3 toLight = -glm::normalize(light.direction);
  if (!std::isfinite(toLight.x)) toLight = {0.0f, 1.0f, 0.0f};

  g.meshProgram.Use();
  glUniformMatrix4fv(g.mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(g.mesh.lightViewProjection, 1, GL_FALSE, glm::value_ptr(batches.lightViewProjection));
  glUniform1f(g.mesh.shadowNormalOffset, batches.shadowTexelWorld * kShadowNormalOffsetTexels);
  glUniform3fv(g.mesh.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(g.mesh.lightColour, 1, glm::value_ptr(light.colour));
  glUniform3fv(g.mesh.ambient, 1, glm::value_ptr(light.ambient));
  glUniform3fv(g.mesh.cameraPosition, 1, glm::value_ptr(cameraPosition));
  glUniform1f(g.mesh.shadowStrength, std::clamp(light.shadowStrength, 0.0f, 1.0f));
  glUniform1f(g.mesh.shadowSoftness, kShadowSoftnessTexels / static_cast<float>(FrameBatcher::kShadowMapSize));
  glUniform1i(g.mesh.shadowEnabled, shadows ? 1 : 0);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadows ? g.shadowTexture : 0);
}

void GlRenderBackend::WorldQuadPass(const BatchedFrame& batches, const glm::mat4& viewProjection) {
  Impl& g = *impl_;
  if (batches.worldQuadBatches.empty()) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kWorldQuadDepthPull, kWorldQuadDepthPull);
  g.uiProgram.Use();
  glUniformMatrix4fv(g.uiViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(g.uiVao);
  g.DrawQuads(batches.worldQuadBatches, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
}

void GlRenderBackend::TransparentPass(const BatchedFrame& batches) {
  if (batches.transparent.empty()) return;
  impl_->meshProgram.Use();
  DrawMeshes(batches.transparent);
}

void GlRenderBackend::LinesAndParticlesPass(const BatchedFrame& batches, const glm::mat4& viewProjection) {
  Impl& g = *impl_;
  glDisable(GL_CULL_FACE);
  if (batches.lineBatches.empty() && batches.overlayLineBatches.empty() && batches.particleBatches.empty()) return;
  g.colourProgram.Use();
  glUniformMatrix4fv(g.colourViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(g.colourVao);
  g.DrawQuads(batches.lineBatches, false);
  g.DrawQuads(batches.particleBatches, false);
  if (!batches.overlayLineBatches.empty()) {
    glDisable(GL_DEPTH_TEST);
    g.DrawQuads(batches.overlayLineBatches, false);
    glEnable(GL_DEPTH_TEST);
  }
}

void GlRenderBackend::DrawMeshes(const std::vector<MeshBatch>& list) {
  Impl& g = *impl_;
  for (const MeshBatch& b : list) {
    const MeshInfo& info = Meshes()[b.mesh.id - 1];
    glUniform1f(g.mesh.cellSize, info.uvCellSize);
    glUniform1f(g.mesh.meshBottom, info.bottom);
    glUniform1i(g.mesh.unlit, (b.flags & kMeshUnlit) ? 1 : 0);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    glBindTexture(GL_TEXTURE_2D, g.Texture(b.texture));
    g.BindInstances(g.meshes[b.mesh.id - 1], b.first);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(info.indexCount), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
  }
}

PixelImage GlRenderBackend::ReadPixels() {
  Impl& g = *impl_;
  // The sizes stay 0 until the first Draw with a real size, so before that the image is empty.
  if (g.lastWidth <= 0 || g.lastHeight <= 0) return {};
  PixelImage image(g.lastWidth, g.lastHeight, 4);
  // Reads what Draw left in the window's back buffer, so it belongs before the buffers are
  // swapped; after a swap the contents may be undefined.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, g.lastWidth, g.lastHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
  image.FlipRows();  // GL reads bottom row first
  return image;
}

}  // namespace engine

#include "engine/platform/Window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/platform/InputTranslator.h"
#include "engine/platform/Milestone.h"

namespace engine {
namespace {

constexpr int kGlMajor = 3;
constexpr int kGlMinor = 0;
// The renderer draws its depth-tested scene into targets of its own; the
// window only receives the finished picture and the overlay.
constexpr int kDepthBits = 0;
constexpr int kStencilBits = 0;
constexpr const char* kOffscreenDriver = "offscreen";

std::optional<Key> TranslateKey(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // Android's back button
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_F3: return Key::F3;
    case SDLK_F11: return Key::F11;
    default: return std::nullopt;
  }
}

// Set by the page when the browser cancels a touch (a system gesture took
// it): the window library reports that as an ordinary finger-up, which must
// not complete what the press was doing.
bool touchCancelled = false;

bool OffscreenRequested(const WindowOptions& options) {
  if (options.offscreen) return true;
  const char* env = std::getenv("SDL_VIDEODRIVER");
  return env != nullptr && std::strcmp(env, kOffscreenDriver) == 0;
}

#ifndef __EMSCRIPTEN__
// True once the current surface keeps its contents across swaps: only asked
// of a config that says it can, and confirmed by reading the attribute back.
bool AskPreservedSwaps(EGLDisplay display) {
  const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  const EGLContext context = eglGetCurrentContext();
  EGLint configId = 0;
  if (surface == EGL_NO_SURFACE || !eglQueryContext(display, context, EGL_CONFIG_ID, &configId)) return false;
  const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  if (!eglChooseConfig(display, wanted, &config, 1, &found) || found != 1) return false;
  EGLint surfaceType = 0;
  if (!eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaceType) ||
      (surfaceType & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) == 0) {
    return false;
  }
  if (!eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
  EGLint behaviour = 0;
  return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}
#endif

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool offscreen = false;
  bool fullscreen = false;
  bool sdlStarted = false;
  bool presented = false;
  bool bufferAge = false;  // EGL_EXT_buffer_age
  // The surface keeps its contents across a swap (EGL_BUFFER_PRESERVED), so
  // the back buffer always holds the frame presented last.
  bool preserved = false;
  std::string reportLine;
  InputTranslator translator;

  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void UpdateGeometry() {
    glm::ivec2 size, drawable;
    SDL_GetWindowSize(window, &size.x, &size.y);
    SDL_GL_GetDrawableSize(window, &drawable.x, &drawable.y);
    translator.SetGeometry(size, drawable);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: translator.OnQuit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) translator.CancelPointer();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          translator.OnExposed();
        }
        break;
      case SDL_MOUSEMOTION:
        translator.OnMouseMove({float(e.motion.x), float(e.motion.y)}, e.motion.which == SDL_TOUCH_MOUSEID);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          translator.OnMouseButton(e.type == SDL_MOUSEBUTTONDOWN, {float(e.button.x), float(e.button.y)},
                                   e.button.which == SDL_TOUCH_MOUSEID);
        }
        break;
      case SDL_FINGERDOWN: translator.OnFingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
      case SDL_FINGERMOTION: translator.OnFingerMove(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}); break;
      case SDL_FINGERUP:
        translator.OnFingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}, std::exchange(touchCancelled, false));
        break;
      case SDL_KEYDOWN:
        if (auto key = TranslateKey(e.key.keysym.sym)) translator.OnKeyDown(*key, e.key.repeat != 0);
        break;
      default: break;
    }
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  auto impl = std::make_unique<Impl>();
  impl->offscreen = OffscreenRequested(options);
  // Hints outlive SDL_Quit: a later window must not inherit an earlier offscreen choice.
  if (impl->offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  // GL ES through EGL everywhere, so desktop runs the same path as phones.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("window: no display available (") + SDL_GetError() +
               "); set SDL_VIDEODRIVER=offscreen to render without one");
    return nullptr;
  }
  impl->sdlStarted = true;
  // With no display SDL falls back to a driver nobody sees; a player who did
  // not ask for that gets the error, not an invisible game.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string chosen = driver ? driver : "";
  if (!impl->offscreen && (chosen == kOffscreenDriver || chosen == "dummy")) {
    Log::Error("window: no display available (only the '" + chosen +
               "' video driver started); run with --offscreen or --headless to play without one");
    return nullptr;
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Multisampling is a nicety: retry without it before giving up.
  for (int samples : {options.msaaSamples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context || samples == 0) break;
    if (impl->window) SDL_DestroyWindow(impl->window);
    impl->window = nullptr;
  }
  if (!impl->window || !impl->context) {
    Log::Error(std::string("window: cannot create an OpenGL ES 3.0 window (") + SDL_GetError() + ")");
    return nullptr;
  }
  impl->fullscreen = options.fullscreen;
#ifndef __EMSCRIPTEN__
  if (EGLDisplay display = eglGetCurrentDisplay(); display != EGL_NO_DISPLAY) {
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    impl->bufferAge = extensions && std::strstr(extensions, "EGL_EXT_buffer_age") != nullptr;
    // Without buffer age (Mesa's X11 EGL) every frame would be redrawn whole:
    // a preserved swap lets a frame redraw only what changed.
    if (!impl->bufferAge && !impl->offscreen) impl->preserved = AskPreservedSwaps(display);
    Log::Info(std::string("window: partial frames ") + (impl->offscreen   ? "offscreen"
                                                        : impl->bufferAge ? "by buffer age"
                                                        : impl->preserved
                                                            ? "by preserved swaps"
                                                            : "not available (every frame redrawn whole)"));
  }
  // A page's frames come from requestAnimationFrame, already in step with the display.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    Log::Info("window: vsync not available on this driver");
  }
#endif
  impl->UpdateGeometry();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

const PlatformInput& Window::PollInput() {
  impl_->translator.BeginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->Handle(e);
  if (std::exchange(touchCancelled, false)) impl_->translator.CancelPointer();
  // Sizes are read after the events so a resize from any cause (a drag, a
  // fullscreen switch, a rotation) is reported in the frame that sees it.
  impl_->UpdateGeometry();
  return impl_->translator.Input();
}

const PlatformInput& Window::Input() const { return impl_->translator.Input(); }

void Window::Present() {
  // An offscreen window is a pbuffer, whose swap does nothing, not even
  // flush: without this the driver would queue frame after frame unrasterised.
  if (impl_->offscreen) glFlush();
  SDL_GL_SwapWindow(impl_->window);
  if (impl_->presented && impl_->reportLine.empty()) return;
  // Finished, so launch-to-first-frame can be timed from outside the process.
  if (Milestone::Wanted()) {
    glFinish();
    if (!impl_->presented) Milestone::Report("window: first frame presented");
    if (!impl_->reportLine.empty()) Milestone::Report(impl_->reportLine);
  }
  impl_->presented = true;
  impl_->reportLine.clear();
}

void Window::ReportNextPresent(std::string line) {
  if (Milestone::Wanted()) impl_->reportLine = std::move(line);
}

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == impl_->fullscreen) return;
  if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("window: fullscreen switch failed (") + SDL_GetError() + ")");
    return;
  }
  impl_->fullscreen = fullscreen;
}

bool Window::IsFullscreen() const { return impl_->fullscreen; }

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(impl_->window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::WindowSize() const {
  glm::ivec2 size;
  SDL_GetWindowSize(impl_->window, &size.x, &size.y);
  return size;
}

bool Window::IsOffscreen() const { return impl_->offscreen; }

int Window::BackBufferAge() const {
  if (!impl_->presented) return 0;
  // SDL's offscreen windows are EGL pbuffers, where a swap has no effect: the
  // buffer still holds the frame drawn last.
  if (impl_->offscreen || impl_->preserved) return 1;
  if (!impl_->bufferAge) return 0;
  EGLint age = 0;
  if (!eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT, &age)) return 0;
  return age;
}

double Window::RefreshHz() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
  return mode.refresh_rate;
}

std::string Window::GlDescription() const {
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "?");
  };
  return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// Called by the page's touchcancel listener.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_touch_cancelled() { engine::touchCancelled = true; }
#endif

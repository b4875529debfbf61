// Start-up baseline: a bare SDL2 + OpenGL ES 3.0 window that clears, presents
// one frame and exits, printing how long the first frame took to appear.
// Runs headless with SDL_VIDEODRIVER=offscreen.
//   bench_empty_window [--draw] [--size WxH] [--present]
//   --draw: also one triangle through the simplest shader, the least any
//   drawing program asks of the driver (its shader compiler and rasteriser),
//   without a texture or buffer of its own.
//   --present: then clear and present at 60 Hz until closed, with the game's
//   frame-count line every quarter second: the floor of any game frame in a
//   real window, the cost of presenting the window at all.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {
constexpr double kPresentHz = 60.0;
constexpr double kCountReportSeconds = 0.25;  // as the game's FrameLoop

constexpr const char* kVertex =
    "#version 300 es\n"
    "void main() { vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);"
    " gl_Position = vec4(p, 0.0, 1.0); }\n";
constexpr const char* kFragment =
    "#version 300 es\n"
    "precision mediump float; out vec4 colour; void main() { colour = vec4(0.2, 0.3, 0.5, 1.0); }\n";

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// One full-screen triangle; false if the program does not link.
bool DrawTriangle() {
  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glUseProgram(program);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  return true;
}

// Presents until the window is closed (or the process is asked to stop).
void PresentUntilClosed(SDL_Window* window) {
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kPresentHz));
  auto next = Clock::now();
  auto reported = next;
  long presented = 1;
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    ++presented;
    const auto now = Clock::now();
    if (now - reported >= std::chrono::duration<double>(kCountReportSeconds)) {
      reported = now;
      std::fprintf(stderr, "frames: %ld run, %ld presented\n", presented, presented);
    }
    next += interval;
    if (next < now) next = now;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool draw = false, present = false;
  int width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--draw") == 0) {
      draw = true;
    } else if (std::strcmp(argv[i], "--present") == 0) {
      present = true;
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
               std::sscanf(argv[++i], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
    } else {
      std::fprintf(stderr, "usage: bench_empty_window [--draw] [--size WxH] [--present]\n");
      return 1;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "empty_window: no display (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "empty_window: no GL ES 3.0 context (%s)\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (draw && !DrawTriangle()) {
    std::fprintf(stderr, "empty_window: the triangle's shaders did not link\n");
    return 1;
  }
  SDL_GL_SwapWindow(window);
  glFinish();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("empty_window: first frame presented after %.1f ms (%s, %s)\n", ms, SDL_GetCurrentVideoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::fflush(stdout);
  if (present) PresentUntilClosed(window);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

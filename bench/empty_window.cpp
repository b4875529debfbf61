// Start-up baseline: a bare SDL2 + OpenGL ES 3.0 window that clears, presents
// one frame and exits, printing how long the first frame took to appear.
// Runs headless with SDL_VIDEODRIVER=offscreen.
//   bench_empty_window [--draw]   --draw: also one triangle through the
//   simplest shader, the least any drawing program asks of the driver (its
//   shader compiler and rasteriser), without a texture or buffer of its own.
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 960;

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
}  // namespace

int main(int argc, char** argv) {
  const bool draw = argc > 1 && std::strcmp(argv[1], "--draw") == 0;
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
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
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
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

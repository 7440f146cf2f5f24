// Program building and stream buffers for the renderer.
#include "engine/render/GlUtil.h"

#include <vector>

namespace jp::gl {

namespace {

// Builds shader programs from source text and streams changing data into GL buffers. MakeProgram
// compiles the vertex stage, then the fragment stage, then links; a failure returns 0 with the
// driver's log in `error`, after deleting the GL objects made so far. A StreamBuffer needs Create
// before Upload, because Upload binds the target and id that Create stored. A current GL context
// is needed throughout.
GLuint Compile(GLenum type, const char* source, std::string_view name, std::string& error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero and can be 0 when there is no log. At least
  // one zeroed byte is kept so that log.data() still reads as a C string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = "shader program " + std::string(name) + ": the " + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader does not compile: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint MakeProgram(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is only marked for deletion here and goes when the program
  // does. Deleting now, before the link check, covers both outcomes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = "shader program " + std::string(name) + " does not link: " + log.data();
  glDeleteProgram(program);
  return 0;
}

void StreamBuffer::Create(GLenum target) {
  target_ = target;
  glGenBuffers(1, &id_);
  capacity_ = 0;
}

// Zeroing the id makes a second call harmless and lets Create be called again.
void StreamBuffer::Destroy() {
  if (id_) glDeleteBuffers(1, &id_);
  id_ = 0;
  capacity_ = 0;
}

// Leaves the buffer bound to its target. As an example of the growth, 1000 bytes into an empty
// buffer reserve 1000 + 500 + 1024 = 2524 bytes, and later uploads up to 2524 keep that size.
void StreamBuffer::Upload(const void* data, std::size_t bytes) {
  glBindBuffer(target_, id_);
  // Grow with headroom so a slowly rising count does not reallocate every frame.
  if (bytes > capacity_) capacity_ = bytes + bytes / 2 + 1024;
  // Re-specifying the store each time lets the driver hand us fresh memory
  // instead of waiting for the GPU to finish with last frame's data.
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  // Only the first `bytes` bytes are defined after this; the headroom holds nothing to draw. With
  // zero bytes `data` is not read.
  if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

std::string ErrorString() {
  std::string out;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    const char* name = "GL error";
    switch (e) {
      case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
      case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
      case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
      case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
      case GL_INVALID_FRAMEBUFFER_OPERATION: name = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
      default: break;
    }
    out += (out.empty() ? "" : ", ") + std::string(name);
  }
  return out;
}

}  // namespace jp::gl

// Counted OpenGL entry points for the files of the OpenGL device. Each is a function
// pointer in the device's namespace with the name of the OpenGL function it calls, so it
// hides the global function for the device's code: every call the device makes is counted
// (GLCallCount) without marking each call site. A function missing from the list still
// works, uncounted.
#pragma once

#include <cstdint>

#include "platform/d3d8/gl_objects.h"

namespace platform::d3d8::gl {

inline uint64_t gl_call_count = 0;

template <auto F>
struct Counted;

template <class R, class... P, R (*F)(P...)>
struct Counted<F> {
  static R Call(P... p) {
    ++gl_call_count;
    return F(p...);
  }
};

inline uint64_t gl_texture_binds = 0;

// Texture binds are counted apart as well: what batching saves shows in them.
inline void CountedBindTexture(GLenum target, GLuint texture) {
  ++gl_call_count;
  ++gl_texture_binds;
  ::glBindTexture(target, texture);
}
inline constexpr auto glBindTexture = &CountedBindTexture;

#define VANTOR_COUNTED_GL(name) inline constexpr auto name = &Counted<&::name>::Call;

VANTOR_COUNTED_GL(glActiveTexture)
VANTOR_COUNTED_GL(glAlphaFunc)
VANTOR_COUNTED_GL(glBindFramebuffer)
VANTOR_COUNTED_GL(glBindRenderbuffer)
VANTOR_COUNTED_GL(glBlendEquation)
VANTOR_COUNTED_GL(glBlendFunc)
VANTOR_COUNTED_GL(glBlitFramebuffer)
VANTOR_COUNTED_GL(glCheckFramebufferStatus)
VANTOR_COUNTED_GL(glClear)
VANTOR_COUNTED_GL(glClearColor)
VANTOR_COUNTED_GL(glClearDepth)
VANTOR_COUNTED_GL(glClearStencil)
VANTOR_COUNTED_GL(glClientActiveTexture)
VANTOR_COUNTED_GL(glColorMask)
VANTOR_COUNTED_GL(glColorPointer)
VANTOR_COUNTED_GL(glCompressedTexImage2D)
VANTOR_COUNTED_GL(glCompressedTexSubImage2D)
VANTOR_COUNTED_GL(glCullFace)
VANTOR_COUNTED_GL(glDeleteFramebuffers)
VANTOR_COUNTED_GL(glDeleteRenderbuffers)
VANTOR_COUNTED_GL(glDeleteTextures)
VANTOR_COUNTED_GL(glDepthFunc)
VANTOR_COUNTED_GL(glDepthMask)
VANTOR_COUNTED_GL(glDepthRange)
VANTOR_COUNTED_GL(glDisable)
VANTOR_COUNTED_GL(glDisableClientState)
VANTOR_COUNTED_GL(glDrawArrays)
VANTOR_COUNTED_GL(glDrawElements)
VANTOR_COUNTED_GL(glEnable)
VANTOR_COUNTED_GL(glEnableClientState)
VANTOR_COUNTED_GL(glFramebufferRenderbuffer)
VANTOR_COUNTED_GL(glFramebufferTexture2D)
VANTOR_COUNTED_GL(glFrontFace)
VANTOR_COUNTED_GL(glGenFramebuffers)
VANTOR_COUNTED_GL(glGenRenderbuffers)
VANTOR_COUNTED_GL(glGenTextures)
VANTOR_COUNTED_GL(glGetError)
VANTOR_COUNTED_GL(glGetIntegerv)
VANTOR_COUNTED_GL(glGetString)
VANTOR_COUNTED_GL(glHint)
VANTOR_COUNTED_GL(glLoadIdentity)
VANTOR_COUNTED_GL(glLoadMatrixf)
VANTOR_COUNTED_GL(glMatrixMode)
VANTOR_COUNTED_GL(glMultMatrixf)
VANTOR_COUNTED_GL(glPixelStorei)
VANTOR_COUNTED_GL(glPointSize)
VANTOR_COUNTED_GL(glPolygonMode)
VANTOR_COUNTED_GL(glReadPixels)
VANTOR_COUNTED_GL(glRenderbufferStorage)
VANTOR_COUNTED_GL(glScissor)
VANTOR_COUNTED_GL(glShadeModel)
VANTOR_COUNTED_GL(glStencilFunc)
VANTOR_COUNTED_GL(glStencilMask)
VANTOR_COUNTED_GL(glStencilOp)
VANTOR_COUNTED_GL(glTexCoordPointer)
VANTOR_COUNTED_GL(glTexEnvf)
VANTOR_COUNTED_GL(glTexEnvfv)
VANTOR_COUNTED_GL(glTexEnvi)
VANTOR_COUNTED_GL(glTexImage2D)
VANTOR_COUNTED_GL(glTexParameterfv)
VANTOR_COUNTED_GL(glTexParameteri)
VANTOR_COUNTED_GL(glTexSubImage2D)
VANTOR_COUNTED_GL(glVertexPointer)
VANTOR_COUNTED_GL(glViewport)

#undef VANTOR_COUNTED_GL

}  // namespace platform::d3d8::gl

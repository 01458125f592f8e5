// The OpenGL entry points the renderer uses, loaded through SDL at start-up. Private to the GL
// back end: only its .cpp files include this header (and with it the system GL headers). The
// list keeps to what OpenGL 3.3 core and OpenGL ES 3.0 share.
#pragma once

#include <string>

#if defined(__ANDROID__) || defined(HAULAGE_GLES)
// The Khronos ES header declares glClear and the rest as functions unless this is 0 when it is
// included, so the define has to stay above the include. Pointer types such as PFNGLCLEARPROC are
// declared either way. A direct glClear call then fails to compile instead of bypassing the table,
// and with it the call recording. The desktop header declares its prototypes only on request, so
// that branch needs no switch.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

namespace host::gl {

#define HAULAGE_GL_FUNCTIONS(X)                                                          \
    X(PFNGLGETSTRINGPROC, GetString)                                                     \
    X(PFNGLGETERRORPROC, GetError)                                                       \
    X(PFNGLFINISHPROC, Finish)                                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                 \
    X(PFNGLENABLEPROC, Enable)                                                           \
    X(PFNGLDISABLEPROC, Disable)                                                         \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                     \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                     \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                     \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                     \
    X(PFNGLVIEWPORTPROC, Viewport)                                                       \
    X(PFNGLSCISSORPROC, Scissor)                                                         \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                   \
    X(PFNGLCLEARPROC, Clear)                                                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                                               \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                               \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                 \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                               \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                             \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                               \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                 \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                   \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                     \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                     \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                     \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                     \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                       \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                   \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                   \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                             \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                         \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                 \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                   \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                               \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                 \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                             \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                           \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                           \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                       \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                       \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                 \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                 \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                         \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                       \
    X(PFNGLFENCESYNCPROC, FenceSync)                         \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)               \
    X(PFNGLDELETESYNCPROC, DeleteSync)                       \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced) \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)     \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)   \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                     \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                         \
    X(PFNGLFRONTFACEPROC, FrontFace)

struct Api {
// Null until loadApi fills it in, and calling through a null member is undefined behaviour, with
// no check at the call. GlRenderer therefore sets its `ready` flag only at the end of a successful
// init, and its drawing, reading and waiting methods return early without it.
#define HAULAGE_GL_MEMBER(type, name) type name = nullptr;
    // The entry X(PFNGLCLEARPROC, Clear) becomes `PFNGLCLEARPROC Clear = nullptr;`, so callers
    // write gl.Clear(...) as if it were a method, and loadApi fills it from "glClear". The members
    // stand in list order.
    HAULAGE_GL_FUNCTIONS(HAULAGE_GL_MEMBER)
#undef HAULAGE_GL_MEMBER
    bool es = false;  // an OpenGL ES context: "#version 300 es" shaders
};

// Fills `api` from the current context; false with the missing function's name (or a context
// too old) in `error`.
bool loadApi(Api& api, std::string& error);

}  // namespace host::gl

/*
 * Keeps the device's OpenGL calls in one macro list and turns that list into a struct of function
 * pointers, one member per entry. An entry pairs a pointer type from glcorearb.h with the call's
 * name without its gl prefix, and the macro passed in as X decides what the pair becomes. Other
 * code can expand the same list with its own X, so a pass over the members needs no second list
 * that could drift from this one. Nothing here fetches an address: the pointers have to be filled
 * from a current context before the first call goes through them.
 */
#pragma once

#include <GL/glcorearb.h>

namespace engine::gl {

// The OpenGL 3.3 core entry points the device uses, loaded from the context at start-up. Only calls
// that OpenGL ES 3.0 also has are listed, so the device ports to phones.
#define RACER_GL_FUNCTIONS(X)                                      \
    X(PFNGLGETSTRINGPROC, GetString)                               \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                           \
    X(PFNGLGETERRORPROC, GetError)                                 \
    X(PFNGLENABLEPROC, Enable)                                     \
    X(PFNGLDISABLEPROC, Disable)                                   \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)               \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                               \
    X(PFNGLDEPTHMASKPROC, DepthMask)                               \
    X(PFNGLCOLORMASKPROC, ColorMask)                               \
    X(PFNGLCULLFACEPROC, CullFace)                                 \
    X(PFNGLFRONTFACEPROC, FrontFace)                               \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                       \
    X(PFNGLVIEWPORTPROC, Viewport)                                 \
    X(PFNGLSCISSORPROC, Scissor)                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                             \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                             \
    X(PFNGLCLEARPROC, Clear)                                       \
    X(PFNGLREADPIXELSPROC, ReadPixels)                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)             \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)           \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                     \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                         \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                             \
    X(PFNGLCREATESHADERPROC, CreateShader)                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
    X(PFNGLDELETESHADERPROC, DeleteShader)                         \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                               \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                               \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                           \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                           \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)     \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                 \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)           \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                 \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)           \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                   \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                           \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                             \
    X(PFNGLFINISHPROC, Finish)

// One pointer per list entry, in list order, called like a method: f.Clear(mask) on a Functions f.
// Members start as null, so a skipped or failed load can be detected by comparing with nullptr,
// while calling through a null member is undefined behaviour. The struct owns nothing, and a copy
// holds the same addresses. On some platforms an address is valid just for the context it was
// fetched from, so a table goes with its context.
struct Functions {
// Turns one entry into a member: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear = nullptr;
// in the struct. The semicolon belongs to this macro because the list puts no separator between
// its entries.
#define RACER_GL_DECLARE(type, name) type name = nullptr;
    // The macro's name is handed over without arguments, and the list applies it to each pair. A
    // new call therefore needs just a new X line above, ending in a backslash unless it is the
    // last. Listing a name twice fails to compile as a redeclared member. The helper macro must
    // stay defined up to here and is dropped right after, since macros ignore namespaces and would
    // reach every file that includes this header.
    RACER_GL_FUNCTIONS(RACER_GL_DECLARE)
#undef RACER_GL_DECLARE
};

}  // namespace engine::gl

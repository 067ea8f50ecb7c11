#pragma once

// What the OpenGL driver offers beyond OpenGL 1.1, found once a rendering
// context is current: the three driver strings, the extension lists, the
// flags the renderer chooses its paths by, and the ARB entry points it
// calls. The window-system side is GLX: its extension list comes from
// glXQueryExtensionsString for the current context's display and screen,
// and entry points from glXGetProcAddressARB.
//
// Tests and CI can make the probe report every extension as missing, so
// that the multi-pass emboss and the client-memory geometry run on a driver
// that has them all: set ZORVEK_GL_NO_EXTENSIONS=1 in the environment (read
// once per process) or set hideExtensions before Probe.

#include <cstdint>
#include <string>

#include <GL/gl.h>
#include <GL/glext.h>

// The 32 glMultiTexCoord entry points: 1 to 4 components, each in the
// d, dv, f, fv, i, iv, s and sv forms.
#define ZORVEK_MULTITEXCOORD_ENTRY_POINTS(X)                                                              \
    X(1d, 1D) X(1dv, 1DV) X(1f, 1F) X(1fv, 1FV) X(1i, 1I) X(1iv, 1IV) X(1s, 1S) X(1sv, 1SV)                   \
    X(2d, 2D) X(2dv, 2DV) X(2f, 2F) X(2fv, 2FV) X(2i, 2I) X(2iv, 2IV) X(2s, 2S) X(2sv, 2SV)                   \
    X(3d, 3D) X(3dv, 3DV) X(3f, 3F) X(3fv, 3FV) X(3i, 3I) X(3iv, 3IV) X(3s, 3S) X(3sv, 3SV)                   \
    X(4d, 4D) X(4dv, 4DV) X(4f, 4F) X(4fv, 4FV) X(4i, 4I) X(4iv, 4IV) X(4s, 4S) X(4sv, 4SV)

// The 11 vertex buffer entry points.
#define ZORVEK_BUFFER_ENTRY_POINTS(X)                                                                   \
    X(BindBuffer, BINDBUFFER) X(DeleteBuffers, DELETEBUFFERS) X(GenBuffers, GENBUFFERS)                   \
    X(IsBuffer, ISBUFFER) X(BufferData, BUFFERDATA) X(BufferSubData, BUFFERSUBDATA)                       \
    X(GetBufferSubData, GETBUFFERSUBDATA) X(MapBuffer, MAPBUFFER) X(UnmapBuffer, UNMAPBUFFER)             \
    X(GetBufferParameteriv, GETBUFFERPARAMETERIV) X(GetBufferPointerv, GETBUFFERPOINTERV)

class glExt {
public:
    glExt();

    // Fills everything below from the current context. Call once, with
    // the canvas's context current.
    void Probe();
    // The flags from the two lists as the driver gives them (without the
    // trailing space); `multisampleVisual` says whether the window system
    // has a multisampled visual at all. Probe ends here; tests call it
    // with lists of their own.
    void SetExtensionLists(const std::string& gl, const std::string& windowSystem, bool multisampleVisual);

    // Whole names only: "GL_ARB_multitexture" does not match
    // "GL_ARB_multitexture_extra".
    bool HasExtension(const std::string& name) const;
    // The same on the window system's list (GLX here).
    bool HasWglExtension(const std::string& name) const;

    // Multitexturing with the combine environment and at least two units:
    // the emboss takes one pass instead of two.
    bool SinglePassEmboss() const { return hasCombine && hasMultitexture && textureUnits > 1; }

    const std::string& Vendor() const { return vendor; }
    const std::string& Renderer() const { return renderer; }
    const std::string& Version() const { return version; }

    // The environment's ZORVEK_GL_NO_EXTENSIONS, read once.
    static bool ExtensionsHiddenByEnvironment();

    bool hideExtensions;
    std::string vendor, renderer, version;
    std::string glExtensions;   // followed by one space; empty until probed
    std::string wglExtensions;  // the window system's, followed by one space; empty when unknown
    bool hasCombine = false;
    bool hasMultitexture = false;
    std::int32_t textureUnits = 0;
    bool hasMultisample = false;
    bool hasVertexBuffers = false;

#define ZORVEK_DECLARE_MULTITEXCOORD(lower, upper) PFNGLMULTITEXCOORD##upper##ARBPROC glMultiTexCoord##lower##ARB = nullptr;
    ZORVEK_MULTITEXCOORD_ENTRY_POINTS(ZORVEK_DECLARE_MULTITEXCOORD)
#undef ZORVEK_DECLARE_MULTITEXCOORD
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
    PFNGLSAMPLECOVERAGEARBPROC glSampleCoverageARB = nullptr;
#define ZORVEK_DECLARE_BUFFER(name, upper) PFNGL##upper##ARBPROC gl##name##ARB = nullptr;
    ZORVEK_BUFFER_ENTRY_POINTS(ZORVEK_DECLARE_BUFFER)
#undef ZORVEK_DECLARE_BUFFER

private:
    static bool ListHas(const std::string& list, const std::string& name);
};

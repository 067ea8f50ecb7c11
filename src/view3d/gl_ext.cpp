/*
 * Asks the current OpenGL context what it offers and fetches the addresses of the ARB functions.
 * Probe copies the driver strings, gathers the GLX extension list and the multisample answer
 * through the local helpers, and hands them to SetExtensionLists, which stores the lists and
 * derives the flags from them. Hiding extensions blanks the stored lists, so every flag turns
 * false, while the entry points are looked up regardless.
 */
#include "view3d/gl_ext.h"

#include <GL/glx.h>

#include <cstdlib>
#include <cstring>

namespace {

// Driver strings are 8-bit text in the current locale's encoding; the
// names the vendors use are ASCII, which UTF-8 keeps as it is.
std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

template <typename Pointer>
void Look(Pointer& entry, const char* name) {
    // GLX may return an address even for a function the driver lacks, so a non-null entry is no
    // proof of support.
    entry = reinterpret_cast<Pointer>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The current context's display and screen, or none.
bool CurrentScreen(Display*& display, int& screen) {
    display = glXGetCurrentDisplay();
    GLXContext context = glXGetCurrentContext();
    if (!display || !context) return false;
    screen = DefaultScreen(display);
    int value = 0;
    // The context may belong to another screen than the display's default, which stands only when
    // this query fails.
    if (glXQueryContext(display, context, GLX_SCREEN, &value) == Success) screen = value;
    return true;
}

bool HasMultisampleVisual(Display* display, int screen) {
    // GLX_SAMPLES is a minimum, so a 4-sample configuration matches too.
    const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,     GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, 2, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
    if (configs) XFree(configs);
    return count > 0;
}

}  // namespace

glExt::glExt() : hideExtensions(ExtensionsHiddenByEnvironment()) {}

bool glExt::ExtensionsHiddenByEnvironment() {
    static const bool hidden = [] {
        // Only the exact value 1 hides the extensions; 0 or an empty value does not.
        const char* value = std::getenv("ZORVEK_GL_NO_EXTENSIONS");
        return value && std::strcmp(value, "1") == 0;
    }();
    return hidden;
}

void glExt::Probe() {
    vendor = GlString(GL_VENDOR);
    renderer = GlString(GL_RENDERER);
    version = GlString(GL_VERSION);

    // Without a current GLX context these defaults go on to SetExtensionLists, and hasMultisample
    // comes out false.
    std::string windowSystem;
    bool multisampleVisual = false;
    Display* display = nullptr;
    int screen = 0;
    if (CurrentScreen(display, screen)) {
        if (const char* list = glXQueryExtensionsString(display, screen)) windowSystem = list;
        multisampleVisual = HasMultisampleVisual(display, screen);
    }
    SetExtensionLists(GlString(GL_EXTENSIONS), windowSystem, multisampleVisual);

    // Looked up whether or not the extension is listed; the renderer calls
    // an entry point only when its flag is set.
    Look(glSampleCoverageARB, "glSampleCoverageARB");
#define ZORVEK_LOOK_MULTITEXCOORD(lower, upper) Look(glMultiTexCoord##lower##ARB, "glMultiTexCoord" #lower "ARB");
    ZORVEK_MULTITEXCOORD_ENTRY_POINTS(ZORVEK_LOOK_MULTITEXCOORD)
#undef ZORVEK_LOOK_MULTITEXCOORD
    Look(glActiveTextureARB, "glActiveTextureARB");
    Look(glClientActiveTextureARB, "glClientActiveTextureARB");
    // A driver that rejects the query leaves this at 0, which SinglePassEmboss treats like a
    // single unit.
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    textureUnits = hideExtensions ? 1 : units;
#define ZORVEK_LOOK_BUFFER(name, upper) Look(gl##name##ARB, "gl" #name "ARB");
    ZORVEK_BUFFER_ENTRY_POINTS(ZORVEK_LOOK_BUFFER)
#undef ZORVEK_LOOK_BUFFER
}

void glExt::SetExtensionLists(const std::string& gl, const std::string& windowSystem, bool multisampleVisual) {
    glExtensions = hideExtensions ? std::string() : gl + " ";
    // The added space lets ListHas match the last name as well.
    wglExtensions = hideExtensions || windowSystem.empty() ? std::string() : windowSystem + " ";
    hasCombine = HasExtension("GL_ARB_texture_env_combine");
    hasMultitexture = HasExtension("GL_ARB_multitexture");
    hasMultisample = HasWglExtension("GLX_ARB_multisample") && multisampleVisual;
    hasVertexBuffers = HasExtension("GL_ARB_vertex_buffer_object");
}

bool glExt::ListHas(const std::string& list, const std::string& name) {
    // An empty name would become a lone space and match the list " " that an empty driver string
    // produces.
    if (list.empty() || name.empty()) return false;
    // A name counts at the start of the list or after a space, followed by a space.
    const std::string word = name + " ";
    // A rejected match must not end the search: for EXT_foo in "GL_EXT_foo EXT_foo " the hit at 3
    // follows an underscore, and the one at 11 counts.
    for (std::size_t at = list.find(word); at != std::string::npos; at = list.find(word, at + 1))
        if (at == 0 || list[at - 1] == ' ') return true;
    return false;
}

bool glExt::HasExtension(const std::string& name) const { return ListHas(glExtensions, name); }
bool glExt::HasWglExtension(const std::string& name) const { return ListHas(wglExtensions, name); }

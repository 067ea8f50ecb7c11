// The probe's flags from extension lists as drivers give them; no context needed.

#include <gtest/gtest.h>

#include "view3d/gl_ext.h"

namespace {

// Turns extension strings written by hand into a glExt and checks the flags and the emboss choice
// that follow from them. Probed clears hideExtensions before it passes the lists on, and sets
// textureUnits itself because the lists carry no unit count. The tests then read the flags,
// HasExtension and SinglePassEmboss, each test on objects of its own.
glExt Probed(const std::string& gl, const std::string& glx, bool multisampleVisual, int units) {
    glExt ext;
    ext.hideExtensions = false;
    ext.SetExtensionLists(gl, glx, multisampleVisual);
    ext.textureUnits = units;
    return ext;
}

TEST(GlExt, StartsWithNothing) {
    const glExt ext;
    EXPECT_TRUE(ext.Vendor().empty() && ext.Renderer().empty() && ext.Version().empty());
    EXPECT_FALSE(ext.hasCombine || ext.hasMultitexture || ext.hasMultisample || ext.hasVertexBuffers);
    EXPECT_EQ(ext.textureUnits, 0);
    EXPECT_EQ(ext.glActiveTextureARB, nullptr);
    EXPECT_EQ(ext.glBindBufferARB, nullptr);
    EXPECT_EQ(ext.glMultiTexCoord4svARB, nullptr);
    EXPECT_FALSE(ext.HasExtension("GL_ARB_multitexture"));
}

TEST(GlExt, WholeNamesOnly) {
    // Two of these names hold a wanted one with characters added behind or in front, so a plain
    // substring search would wrongly set hasMultitexture and hasCombine.
    const glExt ext = Probed("GL_ARB_multitexture_extra XGL_ARB_texture_env_combine GL_ARB_vertex_buffer_object", "",
                             true, 8);
    EXPECT_FALSE(ext.hasMultitexture);
    EXPECT_FALSE(ext.hasCombine);
    EXPECT_TRUE(ext.hasVertexBuffers);  // the last name, followed by the added space
    EXPECT_TRUE(ext.HasExtension("GL_ARB_multitexture_extra"));
    EXPECT_FALSE(ext.HasExtension("GL_ARB"));
    // An empty name is found inside any string, so a bare search would report it as present.
    EXPECT_FALSE(ext.HasExtension(""));
}

TEST(GlExt, FlagsAndTheEmbossPath) {
    const std::string all = "GL_ARB_multitexture GL_ARB_texture_env_combine GL_ARB_vertex_buffer_object";
    struct Case {
        std::string gl, glx;
        bool visual;
        int units;
        bool multisample, singlePass;
    } cases[] = {
        {all, "GLX_ARB_multisample GLX_EXT_visual_info", true, 8, true, true},
        // no window-system query: no multisampling
        {all, "", true, 8, false, true},
        // listed, but the display has no multisampled visual
        {all, "GLX_ARB_multisample", false, 8, false, true},
        // multitexturing and combine with a single unit: two passes
        {all, "GLX_ARB_multisample", true, 1, true, false},
        {"GL_ARB_multitexture", "", true, 8, false, false},
        {"GL_ARB_texture_env_combine", "", true, 8, false, false},
    };
    // hasMultisample needs the GLX name and a multisampled visual together; the single pass needs
    // multitexturing, combine and more than one unit, so either extension alone gives false.
    for (const Case& c : cases) {
        const glExt ext = Probed(c.gl, c.glx, c.visual, c.units);
        EXPECT_EQ(ext.hasMultisample, c.multisample) << c.gl << " | " << c.glx;
        EXPECT_EQ(ext.SinglePassEmboss(), c.singlePass) << c.gl << " | " << c.units;
    }
}

TEST(GlExt, HiddenExtensionsReportNone) {
    glExt ext;
    // With this flag false, the same lists and visual would set all four flags.
    ext.hideExtensions = true;
    ext.SetExtensionLists("GL_ARB_multitexture GL_ARB_texture_env_combine GL_ARB_vertex_buffer_object",
                          "GLX_ARB_multisample", true);
    EXPECT_FALSE(ext.hasMultitexture || ext.hasCombine || ext.hasVertexBuffers || ext.hasMultisample);
}

}  // namespace

/*
 * Translates numbered render states with 32-bit values into OpenGL calls, and reads the current
 * OpenGL state back into the same form. Colours travel packed with red in the top byte, floats
 * travel as their raw bits, and choices travel as small numbers starting at 1. Nothing is cached:
 * where one GL call sets several values at once, the setter first queries the others from GL and
 * passes them back unchanged. Both entry points work on the current context and end with the
 * shared GL error check, whose result they return.
 */
#include "LuPreviewGLRenderState.h"

#include "LuPreviewGLExt.h"

#include <cstring>

namespace {

// Reinterprets the bits and does not convert the number: 0x3F800000 gives 1.0. The memcpy avoids
// the undefined behaviour of a pointer cast.
float AsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The inverse of AsFloat, so a float state keeps its exact bits on the way out: 1.0 gives
// 0x3F800000.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// False without a current context too, so states that depend on an extension are then skipped when
// set and read as 0.
bool Extension(LuGLExtensionFlag flag)
{
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    return context && context->HasExtension(flag);
}

// The GL comparison for a state value (1 never ... 8 always).
GLenum Comparison(uint32_t value)
{
    // The eight GL comparisons are consecutive from GL_NEVER (0x200), so 4 gives 0x203, GL_LEQUAL,
    // and 8 gives 0x207, GL_ALWAYS. The value is not range-checked here: 0 gives 0x1FF, which GL
    // rejects as an invalid enum.
    return static_cast<GLenum>(GL_NEVER + value - 1);
}

// Undoes Comparison: GL_LEQUAL, 0x203, less 0x1FF gives 4.
uint32_t ComparisonState(GLint function)
{
    return static_cast<uint32_t>(function - (GL_NEVER - 1));
}

// State value v sits at index v - 1, so 7 is GL_SRC_ALPHA and 8 is GL_ONE_MINUS_SRC_ALPHA. Both
// lookup directions use this order; moving an entry changes the meaning of stored values.
const GLenum kBlendFactors[15] = {GL_ZERO,
                                  GL_ONE,
                                  GL_SRC_COLOR,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_DST_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_ALPHA,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_CONSTANT_COLOR_EXT,
                                  GL_ONE_MINUS_CONSTANT_COLOR_EXT,
                                  GL_CONSTANT_ALPHA_EXT,
                                  GL_ONE_MINUS_CONSTANT_ALPHA_EXT,
                                  GL_SRC_ALPHA_SATURATE};

// Any nonzero value switches the capability on; reading it back gives 1, whatever was passed.
void Switch(const LuGLEntryPoints &gl, GLenum cap, uint32_t value)
{
    if (value != 0)
        gl.glEnable(cap);
    else
        gl.glDisable(cap);
}

GLint Integer(const LuGLEntryPoints &gl, GLenum name, int index = 0)
{
    // GL writes as many values as the queried name has, up to four for a scissor box, so the array
    // must hold four even when one is wanted. It starts zeroed, so a query that GL rejects yields
    // 0.
    GLint values[4] = {};
    gl.glGetIntegerv(name, values);
    return values[index];
}

// Same four-value rule as Integer; the index picks, for instance, the far end (1) of the depth
// range.
float Float(const LuGLEntryPoints &gl, GLenum name, int index = 0)
{
    GLfloat values[4] = {};
    gl.glGetFloatv(name, values);
    return values[index];
}

uint32_t PackedColor(const LuGLEntryPoints &gl, GLenum name)
{
    GLfloat values[4] = {};
    gl.glGetFloatv(name, values);
    return LuGLPackColor(values);
}

// Returns 0 for an unknown value, which the setter takes as a sign to leave the polygon mode
// alone.
GLenum PolygonMode(uint32_t value)
{
    switch (value) {
    case 1:
        return GL_POINT;
    case 2:
        return GL_LINE;
    case 3:
        return GL_FILL;
    default:
        return 0;
    }
}

uint32_t PolygonModeState(GLint mode)
{
    switch (mode) {
    case GL_POINT:
        return 1;
    case GL_LINE:
        return 2;
    case GL_FILL:
        return 3;
    default:
        return 0;
    }
}

// Sets one of the four blend factors, keeping the other three as they are.
void SetBlendFactor(const LuGLEntryPoints &gl, int which, uint32_t value)
{
    // The array follows the argument order of the GL call, so which is 0 for source RGB, 1 for
    // destination RGB, 2 for source alpha and 3 for destination alpha. State 50 with value 2
    // replaces only factors[2], with GL_ONE. The caller must have checked for the separate blend
    // extension.
    GLenum factors[4] = {
        static_cast<GLenum>(Integer(gl, GL_BLEND_SRC_RGB_EXT)),
        static_cast<GLenum>(Integer(gl, GL_BLEND_DST_RGB_EXT)),
        static_cast<GLenum>(Integer(gl, GL_BLEND_SRC_ALPHA_EXT)),
        static_cast<GLenum>(Integer(gl, GL_BLEND_DST_ALPHA_EXT)),
    };
    factors[which] = LuGLBlendFactorFromState(value);
    gl.glBlendFuncSeparateEXT(factors[0], factors[1], factors[2], factors[3]);
}

// GL takes function, reference and mask in one call, so the two not being changed are read back
// first. Here which is 0 for the function, 1 for the mask and anything else for the reference.
void SetStencilFunction(const LuGLEntryPoints &gl, int which, uint32_t value)
{
    GLenum function = static_cast<GLenum>(Integer(gl, GL_STENCIL_FUNC));
    GLint reference = Integer(gl, GL_STENCIL_REF);
    GLuint mask = static_cast<GLuint>(Integer(gl, GL_STENCIL_VALUE_MASK));
    if (which == 0)
        function = Comparison(value);
    else if (which == 1)
        mask = value;
    else
        reference = static_cast<GLint>(value);
    gl.glStencilFunc(function, reference, mask);
}

void SetStencilOperation(const LuGLEntryPoints &gl, int which, uint32_t value)
{
    GLenum operations[3] = {
        static_cast<GLenum>(Integer(gl, GL_STENCIL_FAIL)),
        static_cast<GLenum>(Integer(gl, GL_STENCIL_PASS_DEPTH_FAIL)),
        static_cast<GLenum>(Integer(gl, GL_STENCIL_PASS_DEPTH_PASS)),
    };
    // Unlike comparisons and blend factors, stencil operations are not renumbered: the value is
    // the GL enum itself, and the getter returns it in the same form.
    operations[which] = static_cast<GLenum>(value);
    gl.glStencilOp(operations[0], operations[1], operations[2]);
}

// Here which indexes GL's own box order, so 2 replaces the width and leaves position and height
// alone.
void SetScissor(const LuGLEntryPoints &gl, int which, uint32_t value)
{
    GLint box[4] = {};
    gl.glGetIntegerv(GL_SCISSOR_BOX, box); // x, y, width, height
    box[which] = static_cast<GLint>(value);
    gl.glScissor(box[0], box[1], box[2], box[3]);
}

} // namespace

// Red is the top byte and alpha the lowest: 0xFF804000 gives red 1.0, green about 0.502, blue
// about 0.251 and alpha 0.
void LuGLUnpackColor(uint32_t packed, float rgba[4])
{
    rgba[0] = static_cast<float>((packed >> 24) & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((packed >> 16) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>((packed >> 8) & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>(packed & 0xFF) / 255.0f;
}

uint32_t LuGLPackColor(const float rgba[4])
{
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        // The fraction is dropped, not rounded: 0.5 times 255 is 127.5 and becomes 127, or 0x7F.
        // Components are expected between 0 and 1.
        const int byte = static_cast<int>(rgba[i] * 255.0f);
        // Each pass moves the earlier components up a byte, so red, handled first, ends in the top
        // byte as LuGLUnpackColor expects.
        packed = (packed << 8) | (static_cast<uint32_t>(byte) & 0xFF);
    }
    return packed;
}

// Values outside 1 to 15 fall back to GL_ZERO, so state 0 has the same effect as state 1 and reads
// back as 1.
unsigned int LuGLBlendFactorFromState(uint32_t value)
{
    return value >= 1 && value <= 15 ? kBlendFactors[value - 1] : GL_ZERO;
}

// Searches the same table backwards. 0 means that the factor is not in it, which can't be confused
// with GL_ZERO because that maps to 1.
uint32_t LuGLStateFromBlendFactor(unsigned int factor)
{
    for (uint32_t i = 0; i < 15; ++i)
        if (kBlendFactors[i] == factor)
            return i + 1;
    return 0;
}

// Applies one state to the current context. An unknown id, a missing extension or, for many of the
// choice states, an unknown value changes nothing and still goes through the error check. The
// caller therefore can't tell from the result alone that a state was skipped.
bool LuGLSetRenderState(int id, uint32_t value)
{
    const LuGLEntryPoints *current = LuGLCurrent();
    if (!current)
        return LUCheckAndClearGLError();
    const LuGLEntryPoints &gl = *current;
    float color[4];
    switch (id) {
    case 1:
        LuGLUnpackColor(value, color);
        gl.glColor4fv(color);
        break;
    case 2:
        if (Extension(LU_GL_EXT_SECONDARY_COLOR)) {
            LuGLUnpackColor(value, color);
            // Reads only the first three components, so the alpha byte of the value has no effect.
            gl.glSecondaryColor3fvEXT(color);
        }
        break;
    case 4:
        LuGLUnpackColor(value, color);
        gl.glClearColor(color[0], color[1], color[2], color[3]);
        break;
    case 5:
        gl.glClearDepth(AsFloat(value));
        break;
    case 6:
        // Values other than 1 and 2 leave the shading as it was, and the same holds for the
        // winding in state 7.
        if (value == 1)
            gl.glShadeModel(GL_FLAT);
        else if (value == 2)
            gl.glShadeModel(GL_SMOOTH);
        break;
    case 7:
        if (value == 1)
            gl.glFrontFace(GL_CCW);
        else if (value == 2)
            gl.glFrontFace(GL_CW);
        break;
    case 8:
        // One state covers both the switch and the face: 3 enables culling and picks kFaces[1],
        // GL_BACK. Everything outside 2 to 4 turns culling off, including 1, the value the getter
        // reports for that.
        if (value >= 2 && value <= 4) {
            static const GLenum kFaces[3] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
            gl.glEnable(GL_CULL_FACE);
            gl.glCullFace(kFaces[value - 2]);
        } else {
            gl.glDisable(GL_CULL_FACE);
        }
        break;
    case 9:
        gl.glEdgeFlag(value != 0 ? GL_TRUE : GL_FALSE);
        break;
    case 14:
        // GL sets both ends of the depth range together, so the far end is read back and passed
        // on; state 15 does the reverse.
        gl.glDepthRange(AsFloat(value), Float(gl, GL_DEPTH_RANGE, 1));
        break;
    case 15:
        gl.glDepthRange(Float(gl, GL_DEPTH_RANGE, 0), AsFloat(value));
        break;
    case 17:
        LuGLUnpackColor(value, color);
        gl.glFogfv(GL_FOG_COLOR, color);
        break;
    case 18:
        gl.glFogf(GL_FOG_DENSITY, AsFloat(value));
        break;
    case 19:
        gl.glFogf(GL_FOG_START, AsFloat(value));
        break;
    case 20:
        gl.glFogf(GL_FOG_END, AsFloat(value));
        break;
    case 21:
        // Built like culling: 3 enables fog with kModes[1], GL_EXP, and anything outside 2 to 4
        // disables it.
        if (value >= 2 && value <= 4) {
            static const GLint kModes[3] = {GL_LINEAR, GL_EXP, GL_EXP2};
            gl.glEnable(GL_FOG);
            gl.glFogi(GL_FOG_MODE, kModes[value - 2]);
        } else {
            gl.glDisable(GL_FOG);
        }
        break;
    case 22:
        gl.glPointSize(AsFloat(value));
        break;
    case 25:
        Switch(gl, GL_POINT_SMOOTH, value);
        break;
    case 26:
        gl.glLineWidth(AsFloat(value));
        break;
    case 27:
        Switch(gl, GL_LINE_SMOOTH, value);
        break;
    case 28:
    case 29:
        // State 28 sets front faces and state 29 back faces, each without touching the other.
        if (GLenum mode = PolygonMode(value))
            gl.glPolygonMode(id == 28 ? GL_FRONT : GL_BACK, mode);
        break;
    case 30:
        Switch(gl, GL_POLYGON_SMOOTH, value);
        break;
    case 31:
        // Factor and units share one GL call, so states 31 and 32 each read back the other's
        // value.
        gl.glPolygonOffset(AsFloat(value), Float(gl, GL_POLYGON_OFFSET_UNITS));
        break;
    case 32:
        gl.glPolygonOffset(Float(gl, GL_POLYGON_OFFSET_FACTOR), AsFloat(value));
        break;
    case 33:
        Switch(gl, GL_POLYGON_OFFSET_POINT, value);
        break;
    case 34:
        Switch(gl, GL_POLYGON_OFFSET_LINE, value);
        break;
    case 35:
        Switch(gl, GL_POLYGON_OFFSET_FILL, value);
        break;
    case 36:
        Switch(gl, GL_SCISSOR_TEST, value);
        break;
    // The ids do not follow GL's box order: 37 is the height, 38 x, 39 y and 40 the width, hence
    // the indices 3, 0, 1 and 2.
    case 37:
        SetScissor(gl, 3, value);
        break;
    case 38:
        SetScissor(gl, 0, value);
        break;
    case 39:
        SetScissor(gl, 1, value);
        break;
    case 40:
        SetScissor(gl, 2, value);
        break;
    case 41:
        Switch(gl, GL_ALPHA_TEST, value);
        break;
    case 42:
        // The alpha function and its reference form another pair: state 42 keeps the reference and
        // state 43 keeps the function.
        gl.glAlphaFunc(Comparison(value), Float(gl, GL_ALPHA_TEST_REF));
        break;
    case 43:
        gl.glAlphaFunc(static_cast<GLenum>(Integer(gl, GL_ALPHA_TEST_FUNC)), AsFloat(value));
        break;
    case 44:
        Switch(gl, GL_DEPTH_TEST, value);
        break;
    case 45:
        gl.glDepthFunc(Comparison(value));
        break;
    case 46:
        Switch(gl, GL_BLEND, value);
        break;
    case 47:
        if (Extension(LU_GL_EXT_BLEND_COLOR)) {
            LuGLUnpackColor(value, color);
            gl.glBlendColorEXT(color[0], color[1], color[2], color[3]);
        }
        break;
    case 48:
    case 49:
    case 50:
    case 51:
        if (Extension(LU_GL_EXT_BLEND_FUNC_SEPARATE)) {
            // 48 source RGB, 49 destination RGB, 50 source alpha, 51 destination alpha.
            SetBlendFactor(gl, id - 48, value);
        }
        break;
    case 52:
        if (Extension(LU_GL_EXT_BLEND_MINMAX)) {
            // Subtraction comes from an extension of its own, so 2 and 3 need both extensions,
            // while add, min and max need only the first. Without it, 2 and 3 leave the equation
            // unchanged.
            const bool subtract = Extension(LU_GL_EXT_BLEND_SUBTRACT);
            if (value == 1)
                gl.glBlendEquationEXT(GL_FUNC_ADD_EXT);
            else if (value == 2 && subtract)
                gl.glBlendEquationEXT(GL_FUNC_SUBTRACT_EXT);
            else if (value == 3 && subtract)
                gl.glBlendEquationEXT(GL_FUNC_REVERSE_SUBTRACT_EXT);
            else if (value == 4)
                gl.glBlendEquationEXT(GL_MIN_EXT);
            else if (value == 5)
                gl.glBlendEquationEXT(GL_MAX_EXT);
        }
        break;
    case 53:
        // Bits 0 to 3 are red, green, blue and alpha: 7 writes colour but keeps alpha, and 0
        // blocks all four. Higher bits are ignored.
        gl.glColorMask((value & 1) ? GL_TRUE : GL_FALSE, (value & 2) ? GL_TRUE : GL_FALSE,
                       (value & 4) ? GL_TRUE : GL_FALSE, (value & 8) ? GL_TRUE : GL_FALSE);
        break;
    case 54:
        gl.glDepthMask(value != 0 ? GL_TRUE : GL_FALSE);
        break;
    case 55:
        Switch(gl, GL_VERTEX_PROGRAM_TWO_SIDE_ARB, value);
        break;
    case 56:
        Switch(gl, GL_STENCIL_TEST, value);
        break;
    case 57:
        SetStencilFunction(gl, 0, value);
        break;
    case 58:
        SetStencilFunction(gl, 1, value);
        break;
    case 59:
        SetStencilFunction(gl, 2, value);
        break;
    case 60:
    case 61:
    case 62:
        SetStencilOperation(gl, id - 60, value);
        break;
    case 63:
        // The value is a mask of stencil bits, not a switch: 1 leaves only the lowest bit
        // writable.
        gl.glStencilMask(value);
        break;
    case 64:
        gl.glClearStencil(static_cast<GLint>(value));
        break;
    default:
        // 3, 10 to 13, 16, 23, 24 and every id outside 1 to 64 set nothing.
        break;
    }
    return LUCheckAndClearGLError();
}

// Reads one state back in the form LuGLSetRenderState takes. A value that GL reports but the
// numbering doesn't cover comes out as 0 for the choice states.
bool LuGLGetRenderState(int id, uint32_t *value)
{
    const LuGLEntryPoints *current = LuGLCurrent();
    // On this path *value is left untouched, as it is for an unknown id, so callers should
    // initialise it.
    if (!current || !value)
        return LUCheckAndClearGLError();
    const LuGLEntryPoints &gl = *current;
    // Gives exactly 1 or 0, whatever nonzero value GL uses for true.
    auto enabled = [&gl](GLenum cap) -> uint32_t { return gl.glIsEnabled(cap) ? 1u : 0u; };
    switch (id) {
    case 1:
        *value = PackedColor(gl, GL_CURRENT_COLOR);
        break;
    case 2:
        *value = Extension(LU_GL_EXT_SECONDARY_COLOR)
                     ? PackedColor(gl, GL_CURRENT_SECONDARY_COLOR_EXT)
                     : 0;
        break;
    case 4:
        *value = PackedColor(gl, GL_COLOR_CLEAR_VALUE);
        break;
    case 5:
        *value = FloatBits(Float(gl, GL_DEPTH_CLEAR_VALUE));
        break;
    case 6: {
        GLint mode = Integer(gl, GL_SHADE_MODEL);
        *value = mode == GL_FLAT ? 1 : mode == GL_SMOOTH ? 2 : 0;
        break;
    }
    case 7: {
        GLint face = Integer(gl, GL_FRONT_FACE);
        *value = face == GL_CCW ? 1 : face == GL_CW ? 2 : 0;
        break;
    }
    case 8:
        // The enable flag is tested first because GL keeps a face mode even while culling is off;
        // without the test, a disabled state would read as 2, 3 or 4.
        if (!gl.glIsEnabled(GL_CULL_FACE)) {
            *value = 1;
        } else {
            GLint face = Integer(gl, GL_CULL_FACE_MODE);
            *value = face == GL_FRONT ? 2 : face == GL_BACK ? 3 : face == GL_FRONT_AND_BACK ? 4 : 0;
        }
        break;
    case 9:
        *value = Integer(gl, GL_EDGE_FLAG) != 0 ? 1 : 0;
        break;
    case 14:
        *value = FloatBits(Float(gl, GL_DEPTH_RANGE, 0));
        break;
    case 15:
        *value = FloatBits(Float(gl, GL_DEPTH_RANGE, 1));
        break;
    case 17:
        *value = PackedColor(gl, GL_FOG_COLOR);
        break;
    case 18:
        *value = FloatBits(Float(gl, GL_FOG_DENSITY));
        break;
    case 19:
        *value = FloatBits(Float(gl, GL_FOG_START));
        break;
    case 20:
        *value = FloatBits(Float(gl, GL_FOG_END));
        break;
    case 21:
        // As with culling, the stored fog mode counts only while fog is enabled; otherwise the
        // state reads 1.
        if (!gl.glIsEnabled(GL_FOG)) {
            *value = 1;
        } else {
            GLint mode = Integer(gl, GL_FOG_MODE);
            *value = mode == GL_LINEAR ? 2 : mode == GL_EXP ? 3 : mode == GL_EXP2 ? 4 : 0;
        }
        break;
    case 22:
        *value = FloatBits(Float(gl, GL_POINT_SIZE));
        break;
    // States 23 and 24 can only be read: they are the smallest and largest point size, and the
    // setter ignores both ids.
    case 23:
        *value = FloatBits(Float(gl, GL_POINT_SIZE_RANGE, 0));
        break;
    case 24:
        *value = FloatBits(Float(gl, GL_POINT_SIZE_RANGE, 1));
        break;
    case 25:
        *value = enabled(GL_POINT_SMOOTH);
        break;
    case 26:
        *value = FloatBits(Float(gl, GL_LINE_WIDTH));
        break;
    case 27:
        *value = enabled(GL_LINE_SMOOTH);
        break;
    case 28:
        *value = PolygonModeState(Integer(gl, GL_POLYGON_MODE, 0));
        break;
    case 29:
        *value = PolygonModeState(Integer(gl, GL_POLYGON_MODE, 1));
        break;
    case 30:
        *value = enabled(GL_POLYGON_SMOOTH);
        break;
    case 31:
        *value = FloatBits(Float(gl, GL_POLYGON_OFFSET_FACTOR));
        break;
    case 32:
        *value = FloatBits(Float(gl, GL_POLYGON_OFFSET_UNITS));
        break;
    case 33:
        *value = enabled(GL_POLYGON_OFFSET_POINT);
        break;
    case 34:
        *value = enabled(GL_POLYGON_OFFSET_LINE);
        break;
    case 35:
        *value = enabled(GL_POLYGON_OFFSET_FILL);
        break;
    case 36:
        *value = enabled(GL_SCISSOR_TEST);
        break;
    case 37:
        *value = static_cast<uint32_t>(Integer(gl, GL_SCISSOR_BOX, 3));
        break;
    case 38:
        *value = static_cast<uint32_t>(Integer(gl, GL_SCISSOR_BOX, 0));
        break;
    case 39:
        *value = static_cast<uint32_t>(Integer(gl, GL_SCISSOR_BOX, 1));
        break;
    case 40:
        *value = static_cast<uint32_t>(Integer(gl, GL_SCISSOR_BOX, 2));
        break;
    case 41:
        *value = enabled(GL_ALPHA_TEST);
        break;
    case 42:
        *value = ComparisonState(Integer(gl, GL_ALPHA_TEST_FUNC));
        break;
    case 43:
        *value = FloatBits(Float(gl, GL_ALPHA_TEST_REF));
        break;
    case 44:
        *value = enabled(GL_DEPTH_TEST);
        break;
    case 45:
        *value = ComparisonState(Integer(gl, GL_DEPTH_FUNC));
        break;
    case 46:
        *value = enabled(GL_BLEND);
        break;
    case 47:
        *value = Extension(LU_GL_EXT_BLEND_COLOR) ? PackedColor(gl, GL_BLEND_COLOR_EXT) : 0;
        break;
    case 48:
    case 49:
    case 50:
    case 51: {
        // The order must match ids 48 to 51, since id - 48 picks the name: 50 reads the source
        // alpha factor. Without the extension the state reads 0, which no table entry gives.
        static const GLenum kNames[4] = {GL_BLEND_SRC_RGB_EXT, GL_BLEND_DST_RGB_EXT,
                                         GL_BLEND_SRC_ALPHA_EXT, GL_BLEND_DST_ALPHA_EXT};
        *value = Extension(LU_GL_EXT_BLEND_FUNC_SEPARATE)
                     ? LuGLStateFromBlendFactor(static_cast<unsigned>(Integer(gl, kNames[id - 48])))
                     : 0;
        break;
    }
    case 52:
        if (!Extension(LU_GL_EXT_BLEND_MINMAX)) {
            *value = 0;
        } else {
            // Undoes the numbering of the setter; an equation outside these five reads as 0.
            switch (Integer(gl, GL_BLEND_EQUATION_EXT)) {
            case GL_FUNC_ADD_EXT:
                *value = 1;
                break;
            case GL_FUNC_SUBTRACT_EXT:
                *value = 2;
                break;
            case GL_FUNC_REVERSE_SUBTRACT_EXT:
                *value = 3;
                break;
            case GL_MIN_EXT:
                *value = 4;
                break;
            case GL_MAX_EXT:
                *value = 5;
                break;
            default:
                *value = 0;
                break;
            }
        }
        break;
    case 53: {
        // The write mask has four booleans, so it is read as an array and packed into bits: red,
        // green and blue on with alpha off gives 1 + 2 + 4 = 7.
        GLboolean mask[4] = {};
        gl.glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        *value =
            (mask[0] ? 1u : 0u) | (mask[1] ? 2u : 0u) | (mask[2] ? 4u : 0u) | (mask[3] ? 8u : 0u);
        break;
    }
    case 54:
        *value = Integer(gl, GL_DEPTH_WRITEMASK) != 0 ? 1 : 0;
        break;
    case 55:
        *value = enabled(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
        break;
    case 56:
        *value = enabled(GL_STENCIL_TEST);
        break;
    case 57:
        *value = ComparisonState(Integer(gl, GL_STENCIL_FUNC));
        break;
    case 58:
        *value = static_cast<uint32_t>(Integer(gl, GL_STENCIL_VALUE_MASK));
        break;
    case 59:
        *value = static_cast<uint32_t>(Integer(gl, GL_STENCIL_REF));
        break;
    case 60:
        *value = static_cast<uint32_t>(Integer(gl, GL_STENCIL_FAIL));
        break;
    case 61:
        *value = static_cast<uint32_t>(Integer(gl, GL_STENCIL_PASS_DEPTH_FAIL));
        break;
    case 62:
        *value = static_cast<uint32_t>(Integer(gl, GL_STENCIL_PASS_DEPTH_PASS));
        break;
    case 63:
        *value = static_cast<uint32_t>(Integer(gl, GL_STENCIL_WRITEMASK));
        break;
    case 64:
        *value = static_cast<uint32_t>(Integer(gl, GL_STENCIL_CLEAR_VALUE));
        break;
    default:
        break;
    }
    // Runs after the queries, so an error raised by one of them can show in the result.
    return LUCheckAndClearGLError();
}

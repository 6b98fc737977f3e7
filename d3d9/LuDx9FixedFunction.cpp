/*
 * Turns a key describing Direct3D 9 fixed-function state into GLSL source and caches the linked
 * programs by that key. LuDx9FfCache::Get looks the key up and, on a miss, generates, compiles and
 * links both stages. The two generators share UsesSpecular, UsedTexCoordSets and Varyings, so the
 * vertex stage writes exactly the inputs that the fragment stage declares. Values such as
 * matrices, the texture factor and the alpha reference are uniforms rather than generated text, so
 * changing them needs no new program. Building, using and releasing programs needs a current GL
 * context.
 */
#include "LuDx9FixedFunction.h"

#include "LuD3DTypes.h"
#include "LuDx9ShaderTypes.h"

#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>
#include <utility>

// Compares raw bytes, including any padding, so a key should be zeroed before its fields are
// filled. Otherwise equal states could differ in stray bytes and get a program each.
bool operator==(const LuDx9FfKey &a, const LuDx9FfKey &b)
{
    return std::memcmp(&a, &b, sizeof(LuDx9FfKey)) == 0;
}

// Reads the same bytes as operator==, so equal keys have equal hashes. A change to one of the two
// must be matched in the other.
size_t LuDx9FfKeyHash::operator()(const LuDx9FfKey &key) const
{
    // FNV-1a over the key's bytes.
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&key);
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(LuDx9FfKey); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return size_t(hash);
}

namespace {

std::string Num(uint32_t value)
{
    return std::to_string(value);
}

// Value of a texture argument in the fragment shader, modifiers applied.
std::string Argument(uint32_t arg, uint32_t stage, bool alpha)
{
    std::string value;
    switch (arg & LU_D3DTA_SELECTMASK) {
    case LU_D3DTA_DIFFUSE:
        value = "diffuse";
        break;
    case LU_D3DTA_CURRENT:
        value = "current";
        break;
    case LU_D3DTA_TEXTURE:
        value = "tex" + Num(stage);
        break;
    case LU_D3DTA_TFACTOR:
        value = "uTFactor";
        break;
    case LU_D3DTA_SPECULAR:
        value = "specular";
        break;
    case LU_D3DTA_TEMP:
        value = "temp";
        break;
    default:
        value = "vec4(0.0)"; // per-stage constants are not offered
        break;
    }
    // The complement is taken before alpha is replicated: a texture argument of stage 1 with both
    // modifiers gives "(vec4(1.0) - tex1).aaaa".
    if (arg & LU_D3DTA_COMPLEMENT) {
        value = "(vec4(1.0) - " + value + ")";
    }
    // Alpha operations get alpha in all four channels, so formulas written for colours, the dot
    // product among them, work on alpha alone.
    if (alpha || (arg & LU_D3DTA_ALPHAREPLICATE)) {
        value = value + ".aaaa";
    }
    return value;
}

// Expression of a texture operation on 4-vectors a1, a2, a0.
std::string Operation(uint32_t op, uint32_t stage, const std::string &a1, const std::string &a2,
                      const std::string &a0)
{
    const std::string tex = "tex" + Num(stage);
    switch (op) {
    case LU_D3DTOP_SELECTARG1:
        return a1;
    case LU_D3DTOP_SELECTARG2:
        return a2;
    case LU_D3DTOP_MODULATE:
        return a1 + " * " + a2;
    case LU_D3DTOP_MODULATE2X:
        return "(" + a1 + " * " + a2 + ") * 2.0";
    case LU_D3DTOP_MODULATE4X:
        return "(" + a1 + " * " + a2 + ") * 4.0";
    case LU_D3DTOP_ADD:
        return a1 + " + " + a2;
    case LU_D3DTOP_ADDSIGNED:
        return a1 + " + " + a2 + " - vec4(0.5)";
    case LU_D3DTOP_ADDSIGNED2X:
        return "(" + a1 + " + " + a2 + " - vec4(0.5)) * 2.0";
    case LU_D3DTOP_SUBTRACT:
        return a1 + " - " + a2;
    // Equals a1 + a2 - a1 * a2, so 0.5 and 0.5 give 0.75 and inputs within 0 to 1 never exceed 1.
    case LU_D3DTOP_ADDSMOOTH:
        return a1 + " + " + a2 + " * (vec4(1.0) - " + a1 + ")";
    // GLSL's mix returns its first operand at weight 0, so a2 is passed first and a1 is weighted
    // by the alpha. At a diffuse alpha of 0.25 the result is a quarter a1 and three quarters a2.
    case LU_D3DTOP_BLENDDIFFUSEALPHA:
        return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case LU_D3DTOP_BLENDTEXTUREALPHA:
        return "mix(" + a2 + ", " + a1 + ", " + tex + ".a)";
    case LU_D3DTOP_BLENDFACTORALPHA:
        return "mix(" + a2 + ", " + a1 + ", uTFactor.a)";
    case LU_D3DTOP_BLENDTEXTUREALPHAPM:
        return a1 + " + " + a2 + " * (1.0 - " + tex + ".a)";
    case LU_D3DTOP_BLENDCURRENTALPHA:
        return "mix(" + a2 + ", " + a1 + ", current.a)";
    // Maps channels from 0..1 to signed values around 0.5; the factor 4 makes up for both halved
    // ranges. Two inputs of (1.0, 0.5, 0.5) give 0.5 * 0.5 * 4 = 1, copied to all four channels.
    case LU_D3DTOP_DOTPRODUCT3:
        return "vec4(dot((" + a1 + ").rgb - vec3(0.5), (" + a2 + ").rgb - vec3(0.5)) * 4.0)";
    case LU_D3DTOP_MULTIPLYADD:
        return a0 + " + " + a1 + " * " + a2;
    case LU_D3DTOP_LERP:
        return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default:
        return "current"; // operations the layer does not offer leave the colour unchanged
    }
}

const char *Sampler(uint8_t type)
{
    switch (type) {
    case LU_DX9_FF_TEX_CUBE:
        return "samplerCube";
    case LU_DX9_FF_TEX_3D:
        return "sampler3D";
    default:
        return "sampler2D";
    }
}

// Has three kinds of result: null means no pixel passes, an empty string means no test is needed
// (always, or an unknown value), and anything else is the GLSL operator.
const char *Compare(uint32_t func)
{
    switch (func) {
    case LU_D3DCMP_NEVER:
        return nullptr;
    case LU_D3DCMP_LESS:
        return "<";
    case LU_D3DCMP_EQUAL:
        return "==";
    case LU_D3DCMP_LESSEQUAL:
        return "<=";
    case LU_D3DCMP_GREATER:
        return ">";
    case LU_D3DCMP_NOTEQUAL:
        return "!=";
    case LU_D3DCMP_GREATEREQUAL:
        return ">=";
    default:
        return "";
    }
}

// The sources count from one and the attributes from zero, so COLOR1 reads aColor0. A source whose
// colour the vertices lack gives zero, which also keeps the shader from naming an undeclared
// attribute.
std::string MaterialSource(uint8_t source, const LuDx9FfKey &key)
{
    if (!key.colorVertex) {
        return "vec4(0.0)";
    }
    if (source == LU_D3DMCS_COLOR1 && key.hasColor0) {
        return "aColor0";
    }
    if (source == LU_D3DMCS_COLOR2 && key.hasColor1) {
        return "aColor1";
    }
    return "vec4(0.0)"; // the device has no material: material colours are zero
}

// The compiled shader; an empty holder when GL rejects the source.
LuDx9GLShader Compile(GLenum type, const std::string &source)
{
    LuDx9GLShader shader(glCreateShader(type));
    const char *text = source.c_str();
    glShaderSource(shader.Get(), 1, &text, nullptr);
    glCompileShader(shader.Get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The buffer is zeroed and GL is given one byte less, so the text printed is terminated
        // whatever the driver writes.
        char log[1024] = {};
        glGetShaderInfoLog(shader.Get(), sizeof(log) - 1, nullptr, log);
        std::fprintf(stderr, "LuDx9: fixed-function shader failed to compile: %s\n", log);
        return LuDx9GLShader();
    }
    return shader;
}

// True when some stage reads the specular colour, or it is added at the end.
bool UsesSpecular(const LuDx9FfKey &key)
{
    if (key.specularEnable) {
        return true;
    }
    // Looks at all three arguments, even those the operation ignores. That can only declare a
    // varying too many, never leave out one that is read. The mask strips modifiers, so a
    // complemented specular argument counts too.
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        for (uint32_t a = 0; a < 3; ++a) {
            if ((key.colorArg[i][a] & LU_D3DTA_SELECTMASK) == LU_D3DTA_SPECULAR ||
                (key.alphaArg[i][a] & LU_D3DTA_SELECTMASK) == LU_D3DTA_SPECULAR) {
                return true;
            }
        }
    }
    return false;
}

// Texture coordinate sets read by stages that sample a texture.
uint32_t UsedTexCoordSets(const LuDx9FfKey &key)
{
    uint32_t sets = 0;
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        if (key.texType[i] != LU_DX9_FF_TEX_NONE) {
            sets |= 1u << key.texCoord[i];
        }
    }
    return sets;
}

// The colours and texture coordinates passed from the vertex to the fragment stage, declared
// with `direction` ("out" or "in") so that both stages declare the same set.
std::string Varyings(const LuDx9FfKey &key, const char *direction)
{
    // Flat shading applies to the colours alone; texture coordinates are still interpolated.
    const std::string interp = key.flatShade ? "flat " : "";
    std::string s = interp + direction + " vec4 vColor0;\n";
    if (UsesSpecular(key)) {
        s += interp + direction + " vec4 vColor1;\n";
    }
    const uint32_t sets = UsedTexCoordSets(key);
    for (uint32_t i = 0; i < 8; ++i) {
        if (sets & (1u << i)) {
            s += std::string(direction) + " vec4 vTexCoord" + Num(i) + ";\n";
        }
    }
    return s;
}

} // namespace

std::string LuDx9FfVertexSource(const LuDx9FfKey &key)
{
    std::string s = "#version 450 core\n";
    s += "layout(location = 0) in vec4 aPosition;\n";
    if (key.hasColor0) {
        s += "layout(location = 2) in vec4 aColor0;\n";
    }
    if (key.hasColor1) {
        s += "layout(location = 3) in vec4 aColor1;\n";
    }
    // These locations are the contract with the vertex setup: coordinate set i sits at 4 + i, so
    // set 3 is at location 7.
    for (uint32_t i = 0; i < 8; ++i) {
        if (key.texCoordMask & (1u << i)) {
            s += "layout(location = " + Num(4 + i) + ") in vec4 aTexCoord" + Num(i) + ";\n";
        }
    }
    s += "uniform mat4 uWvp;\nuniform vec4 uViewport;\nuniform vec4 uAmbient;\n";
    s += Varyings(key, "out");
    const bool specular = UsesSpecular(key);
    const uint32_t sets = UsedTexCoordSets(key);
    s += "void main()\n{\n";
    // The input w holds 1/w, so its reciprocal restores w, with 1 standing in for a zero.
    // Multiplying x, y and z by w cancels GL's later division while keeping interpolation
    // perspective-correct. In a 640-wide viewport starting at 0, x = 320 gives 0 in normalised
    // coordinates, and y at the viewport's top gives 1.
    if (key.pretransformed) {
        // Pixel coordinates (top-left origin) and 1/w, as the caller transformed them.
        s += "    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
             "    vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,\n"
             "                    1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);\n"
             "    gl_Position = vec4(ndc * w, aPosition.z * w, w);\n";
    } else {
        // Row vectors times row-major matrices: uWvp holds the product's transpose.
        s += "    gl_Position = uWvp * vec4(aPosition.xyz, 1.0);\n";
    }
    // Direct3D 9 samples pixels at integer positions, GL at their centres: the position moves
    // right and down by LU_DX9_PIXEL_CENTRE_SHIFT pixels of the viewport, so attributes reach
    // pixels with Direct3D's values.
    char shift[32];
    // Normalised coordinates span 2 units across the viewport, hence the factor 2: one pixel of
    // 640 is 2/640. Y is negated because GL's axis points up, and the product with gl_Position.w
    // survives the perspective division. The max keeps an unset viewport from dividing by zero.
    snprintf(shift, sizeof(shift), "%.9g", 2.0 * LU_DX9_PIXEL_CENTRE_SHIFT);
    s += std::string("    gl_Position.xy += vec2(") + shift + ", -" + shift +
         ") / max(uViewport.zw, vec2(1.0)) * gl_Position.w;\n";
    // Vertices without colours count as opaque white with no specular, so a modulate with diffuse
    // leaves the texture as it is.
    const std::string color0 = key.hasColor0 ? "aColor0" : "vec4(1.0)";
    const std::string color1 = key.hasColor1 ? "aColor1" : "vec4(0.0)";
    if (key.lighting) {
        // No lights: ambient light times the ambient source plus the emissive source; alpha
        // from the diffuse source.
        s += "    vec4 diffuseSource = " + MaterialSource(key.diffuseSource, key) + ";\n";
        s += "    vec3 lit = uAmbient.rgb * " + MaterialSource(key.ambientSource, key) + ".rgb + " +
             MaterialSource(key.emissiveSource, key) + ".rgb;\n";
        s += "    vColor0 = clamp(vec4(lit, diffuseSource.a), 0.0, 1.0);\n";
        // Lighting yields no specular here, but the varying is declared and read by the fragment
        // stage, so it still has to be written.
        if (specular) {
            s += "    vColor1 = vec4(0.0);\n";
        }
    } else {
        s += "    vColor0 = " + color0 + ";\n";
        if (specular) {
            s += "    vColor1 = " + color1 + ";\n";
        }
    }
    for (uint32_t i = 0; i < 8; ++i) {
        if (!(sets & (1u << i))) {
            continue;
        }
        if (key.texCoordMask & (1u << i)) {
            s += "    vTexCoord" + Num(i) + " = aTexCoord" + Num(i) + ";\n";
        } else {
            // A stage may sample a set the vertices do not supply; a constant keeps its varying
            // defined.
            s += "    vTexCoord" + Num(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
        }
    }
    s += "}\n";
    return s;
}

std::string LuDx9FfFragmentSource(const LuDx9FfKey &key)
{
    std::string s = "#version 450 core\n";
    s += Varyings(key, "in");
    s += "uniform vec4 uTFactor;\nuniform float uAlphaRef;\n";
    // The binding equals the stage number, so the texture of stage i must be bound to unit i.
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        if (key.texType[i] != LU_DX9_FF_TEX_NONE) {
            s += "layout(binding = " + Num(i) + ") uniform " + Sampler(key.texType[i]) +
                 " uTexture" + Num(i) + ";\n";
        }
    }
    s += "layout(location = 0) out vec4 oColor;\n";
    s += "void main()\n{\n";
    s += "    vec4 diffuse = vColor0;\n";
    s += UsesSpecular(key) ? "    vec4 specular = vColor1;\n" : "    vec4 specular = vec4(0.0);\n";
    // Stages form a chain through "current", which starts as the diffuse colour; with a stage
    // count of 0 that colour goes straight to the final steps.
    s += "    vec4 current = diffuse;\n    vec4 temp = vec4(0.0);\n";
    for (uint32_t i = 0; i < key.stageCount; ++i) {
        const std::string n = Num(i);
        const std::string coord = "vTexCoord" + Num(key.texCoord[i]);
        switch (key.texType[i]) {
        case LU_DX9_FF_TEX_2D:
            s += "    vec4 tex" + n + " = texture(uTexture" + n + ", " + coord + ".xy);\n";
            break;
        case LU_DX9_FF_TEX_CUBE:
        case LU_DX9_FF_TEX_3D:
            s += "    vec4 tex" + n + " = texture(uTexture" + n + ", " + coord + ".xyz);\n";
            break;
        default:
            // The variable is declared even without a texture, since arguments and blend
            // operations may name it. White makes a modulate return its other argument unchanged.
            s += "    vec4 tex" + n + " = vec4(1.0);\n";
            break;
        }
        const std::string c = Operation(key.colorOp[i], i, Argument(key.colorArg[i][0], i, false),
                                        Argument(key.colorArg[i][1], i, false),
                                        Argument(key.colorArg[i][2], i, false));
        // Intermediate results may be negative, as after a subtraction, but stay within -1 to 1;
        // the cut to 0..1 comes after the last stage.
        s += "    vec3 color" + n + " = clamp((" + c + ").rgb, -1.0, 1.0);\n";
        // Colour and alpha are chosen separately, so a stage can change the colour while the alpha
        // of the previous stage passes through.
        if (key.alphaOp[i] == LU_D3DTOP_DISABLE) {
            s += "    float alpha" + n + " = current.a;\n";
        } else {
            const std::string a = Operation(
                key.alphaOp[i], i, Argument(key.alphaArg[i][0], i, true),
                Argument(key.alphaArg[i][1], i, true), Argument(key.alphaArg[i][2], i, true));
            s += "    float alpha" + n + " = clamp((" + a + ").a, -1.0, 1.0);\n";
        }
        // Assigned only after both halves are computed, because the alpha expression may still
        // read the previous stage's result.
        s += "    current = vec4(color" + n + ", alpha" + n + ");\n";
    }
    // Added after the stages and before the final clamp, so an overbright sum is cut to 1 and
    // alpha is untouched.
    if (key.specularEnable) {
        s += "    current.rgb += specular.rgb;\n";
    }
    s += "    current = clamp(current, 0.0, 1.0);\n";
    // A function of 0 means no alpha test. Otherwise uAlphaRef is on a 0 to 255 scale: an alpha of
    // 0.5 becomes floor(127.5 + 0.5) = 128, which passes "greater or equal" against 128 and fails
    // "greater".
    if (key.alphaFunc) {
        const char *cmp = Compare(key.alphaFunc);
        if (!cmp) {
            s += "    discard;\n";
        } else if (*cmp) {
            // Both sides quantised to 8 bits, as the reference value is.
            s += "    if (!(floor(current.a * 255.0 + 0.5) " + std::string(cmp) +
                 " uAlphaRef)) discard;\n";
        }
    }
    s += "    oColor = current;\n}\n";
    return s;
}

// Deletes programs through GL, so the context must be current here unless AbandonGL has emptied
// the cache first.
LuDx9FfCache::~LuDx9FfCache()
{
    ReleaseGL();
}

void LuDx9FfCache::ReleaseGL()
{
    m_programs.clear();
}

// For a context that is already gone: the holders give up their names before the map is cleared,
// as their destructors would otherwise make GL calls on names that no longer exist.
void LuDx9FfCache::AbandonGL()
{
    for (auto &entry : m_programs) {
        entry.second.program.Release();
    }
    m_programs.clear();
}

// Returns null when the shaders cannot be built. The pointer leads into the map, so it must not be
// used after ReleaseGL or AbandonGL.
LuDx9FfProgram *LuDx9FfCache::Get(const LuDx9FfKey &key)
{
    auto found = m_programs.find(key);
    if (found != m_programs.end()) {
        return found->second.program ? &found->second : nullptr;
    }
    // The entry is inserted before compiling, so a failure leaves an empty program behind. Later
    // lookups of that key return null at once instead of compiling and logging again for each
    // draw.
    LuDx9FfProgram &entry = m_programs[key];
    const LuDx9GLShader vs = Compile(GL_VERTEX_SHADER, LuDx9FfVertexSource(key));
    const LuDx9GLShader fs = Compile(GL_FRAGMENT_SHADER, LuDx9FfFragmentSource(key));
    if (!vs || !fs) {
        return nullptr;
    }
    LuDx9GLProgram linked(glCreateProgram());
    const GLuint program = linked.Get();
    glAttachShader(program, vs.Get());
    glAttachShader(program, fs.Get());
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        std::fprintf(stderr, "LuDx9: fixed-function program failed to link: %s\n", log);
        return nullptr;
    }
    // The shaders are deleted when their holders go; the program keeps them while it lives.
    entry.program = std::move(linked);
    // A location is -1 when the linked program does not use the uniform, such as uWvp with
    // pretransformed vertices; GL ignores glUniform calls on -1, so callers may set them
    // regardless.
    entry.locWvp = glGetUniformLocation(program, "uWvp");
    entry.locTFactor = glGetUniformLocation(program, "uTFactor");
    entry.locAmbient = glGetUniformLocation(program, "uAmbient");
    entry.locAlphaRef = glGetUniformLocation(program, "uAlphaRef");
    entry.locViewport = glGetUniformLocation(program, "uViewport");
    return &entry;
}

/*
 * Supplies the names and help texts of the HLSL and GLSL built-in functions from two constant
 * arrays of literals. A build function passes one array to Fill, which empties the caller's table
 * and adds the rows in array order; Add parses each help text into parameters as it stores the
 * entry. Lookups scan the stored entries from the front, so the row order decides which of two
 * equal names is found. The signature is written once, inside the help text, and the parameter
 * list is derived from it, so the wording of a row is also data.
 */
#include "LuShaderTipTable.h"

namespace {

// One row of the constant arrays below. Both pointers refer to string literals, which live as long
// as the program; passing them to Add converts them to strings, so neither may be null.
struct TipSource
{
    // Has to be spelt exactly as in the shading language, since Find compares with case. The help
    // beside it has to start with the signature, because its first pair of brackets is read as the
    // parameter list.
    const char16_t *name;
    const char16_t *help;
};

// Vector functions work per component unless their text says otherwise.
const TipSource kHLSLTips[] = {
    {u"abs", u"abs(a) Absolute value of a, per component."},
    {u"acos", u"acos(x) Arccosine of x, per component; x in [-1, 1]."},
    {u"all", u"all(x) True when every component of x is non-zero."},
    {u"any", u"any(x) True when any component of x is non-zero."},
    {u"asin", u"asin(x) Arcsine of x, per component; x in [-1, 1]."},
    {u"atan", u"atan(x) Arctangent of x, per component; result in [-pi/2, pi/2]."},
    {u"atan2", u"atan2(y, x) Arctangent of y/x, per component; result in [-pi, pi]."},
    {u"ceil", u"ceil(x) Smallest integer not less than x."},
    {u"clamp", u"clamp(x, min, max) x limited to the range [min, max]."},
    {u"clip", u"clip(x) Discards the pixel when any component of x is below zero."},
    {u"cos", u"cos(x) Cosine of x (radians)."},
    {u"cosh", u"cosh(x) Hyperbolic cosine of x."},
    {u"cross", u"cross(a, b) Cross product of two 3-component vectors."},
    {u"D3DCOLORtoUBYTE4", u"D3DCOLORtoUBYTE4(x) Swizzles and scales a D3DCOLOR float4 to a "
                          u"UBYTE4 for hardware without UBYTE4 support."},
    {u"ddx", u"ddx(x) Partial derivative of x in screen x (pixel shaders)."},
    {u"ddy", u"ddy(x) Partial derivative of x in screen y (pixel shaders)."},
    {u"degrees", u"degrees(x) Converts x from radians to degrees."},
    {u"determinant", u"determinant(m) Determinant of the square matrix m."},
    {u"distance", u"distance(a, b) Distance between the points a and b."},
    {u"dot", u"dot(a, b) Dot product of the vectors a and b."},
    {u"exp", u"exp(x) Base-e exponent of x."},
    {u"exp2", u"exp2(value a) Base-2 exponent of a."},
    {u"faceforward", u"faceforward(n, i, ng) Returns -n * sign(dot(i, ng))."},
    {u"floor", u"floor(x) Greatest integer not greater than x."},
    {u"fmod", u"fmod(a, b) Floating-point remainder of a / b, with the sign of a."},
    {u"frac", u"frac(x) Fractional part of x."},
    {u"frexp", u"frexp(x, out exp) Mantissa of x; the exponent is written to exp."},
    {u"fwidth", u"fwidth(x) abs(ddx(x)) + abs(ddy(x))."},
    {u"isfinite", u"isfinite(x) True where x is finite."},
    {u"isinf", u"isinf(x) True where x is +INF or -INF."},
    {u"isnan", u"isnan(x) True where x is NAN or QNAN."},
    {u"ldexp", u"ldexp(x, exp) x * 2^exp."},
    {u"length", u"length(v) Length of the vector v."},
    {u"lerp", u"lerp(a, b, s) a + s * (b - a): blends a towards b by s."},
    {u"lit", u"lit(n_dot_l, n_dot_h, m) Lighting coefficients (ambient, diffuse, specular, 1) "
             u"from N.L, N.H and the specular exponent m."},
    {u"log", u"log(x) Natural logarithm of x."},
    {u"log10", u"log10(x) Base-10 logarithm of x."},
    {u"log2", u"log2(x) Base-2 logarithm of x."},
    {u"max", u"max(a, b) The greater of a and b."},
    {u"min", u"min(a, b) The lesser of a and b."},
    {u"modf", u"modf(x, out ip) Fractional part of x; the integer part is written to ip."},
    {u"mul", u"mul(a, b) Matrix multiplication of a and b (vector times matrix or matrix "
             u"times vector)."},
    {u"noise", u"noise(x) Perlin noise of x (texture shaders only)."},
    {u"normalize", u"normalize(v) v divided by its length."},
    {u"pow", u"pow(x, y) x raised to the power y."},
    {u"radians", u"radians(x) Converts x from degrees to radians."},
    {u"reflect", u"reflect(i, n) Reflection of the incident vector i at the normal n."},
    {u"refract", u"refract(i, n, ior) Refraction of i at the normal n with the index ratio ior."},
    {u"round", u"round(x) x rounded to the nearest integer."},
    {u"rsqrt", u"rsqrt(x) 1 / sqrt(x)."},
    {u"saturate", u"saturate(x) x limited to the range [0, 1]."},
    {u"sign", u"sign(x) -1, 0 or 1 by the sign of x."},
    {u"sin", u"sin(x) Sine of x (radians)."},
    {u"sincos", u"sincos(x, out s, out c) Sine and cosine of x, written to s and c."},
    {u"sinh", u"sinh(x) Hyperbolic sine of x."},
    {u"smoothstep", u"smoothstep(min, max, x) Smooth Hermite interpolation: 0 below min, 1 above "
                    u"max."},
    {u"sqrt", u"sqrt(value a) Square root of a."},
    {u"step", u"step(a, x) 1 where x >= a, else 0."},
    {u"tan", u"tan(x) Tangent of x (radians)."},
    {u"tanh", u"tanh(x) Hyperbolic tangent of x."},
    {u"tex1D", u"tex1D(s, t) 1D texture lookup of sampler s at coordinate t."},
    {u"tex1D", u"tex1D(s, t, ddx, ddy) 1D texture lookup with explicit derivatives."},
    {u"tex1Dproj", u"tex1Dproj(s, t) 1D projective texture lookup: t divided by t.w."},
    {u"tex1Dbias", u"tex1Dbias(s, t) 1D texture lookup with the mip level biased by t.w."},
    {u"tex2D", u"tex2D(s, t) 2D texture lookup of sampler s at coordinates t."},
    {u"tex2D", u"tex2D(s, t, ddx, ddy) 2D texture lookup with explicit derivatives."},
    {u"tex2Dproj", u"tex2Dproj(s, t) 2D projective texture lookup: t divided by t.w."},
    {u"tex2Dbias", u"tex2Dbias(s, t) 2D texture lookup with the mip level biased by t.w."},
    {u"tex3D", u"tex3D(s, t) 3D (volume) texture lookup of sampler s at coordinates t."},
    {u"tex3D", u"tex3D(s, t, ddx, ddy) 3D texture lookup with explicit derivatives."},
    {u"tex3Dproj", u"tex3Dproj(s, t) 3D projective texture lookup: t divided by t.w."},
    {u"tex3Dbias", u"tex3Dbias(s, t) 3D texture lookup with the mip level biased by t.w."},
    {u"texCUBE", u"texCUBE(s, t) Cube map lookup of sampler s in the direction t."},
    {u"texCUBE", u"texCUBE(s, t, ddx, ddy) Cube map lookup with explicit derivatives."},
    {u"texCUBEproj", u"texCUBEproj(s, t) Projective cube map lookup: t divided by t.w."},
    {u"texCUBEbias", u"texCUBEbias(s, t) Cube map lookup with the mip level biased by t.w."},
    {u"transpose", u"transpose(m) Transpose of the matrix m."},
};

// No name occurs twice here, so Find can reach each row. Where a function has several forms, the
// parameters follow the signature at the start of the text: atan gives y and x although a
// one-argument form exists. An optional argument becomes a parameter only when the signature lists
// it: texture2D gives sampler, coord and bias, texture1D just sampler and coord. ftransform has
// empty brackets and gives none.
const TipSource kGLSLTips[] = {
    {u"radians", u"radians(degrees) Converts degrees to radians."},
    {u"degrees", u"degrees(radians) Converts radians to degrees."},
    {u"sin", u"sin(angle) Sine of angle (radians)."},
    {u"cos", u"cos(angle) Cosine of angle (radians)."},
    {u"tan", u"tan(angle) Tangent of angle (radians)."},
    {u"asin", u"asin(x) Arcsine of x; result in [-pi/2, pi/2]."},
    {u"acos", u"acos(x) Arccosine of x; result in [0, pi]."},
    {u"atan", u"atan(y, x) Arctangent of y/x; result in [-pi, pi]. atan(y_over_x) takes one "
              u"argument."},
    {u"pow", u"pow(x, y) x raised to the power y."},
    {u"exp", u"exp(x) Natural exponentiation of x."},
    {u"log", u"log(x) Natural logarithm of x."},
    {u"exp2", u"exp2(x) 2 raised to the power x."},
    {u"log2", u"log2(x) Base-2 logarithm of x."},
    {u"sqrt", u"sqrt(x) Square root of x."},
    {u"inversesqrt", u"inversesqrt(x) 1 / sqrt(x)."},
    {u"abs", u"abs(x) Absolute value of x."},
    {u"sign", u"sign(x) -1.0, 0.0 or 1.0 by the sign of x."},
    {u"floor", u"floor(x) Greatest integer not greater than x."},
    {u"ceil", u"ceil(x) Smallest integer not less than x."},
    {u"fract", u"fract(x) x - floor(x)."},
    {u"mod", u"mod(x, y) x - y * floor(x / y)."},
    {u"min", u"min(x, y) The lesser of x and y."},
    {u"max", u"max(x, y) The greater of x and y."},
    {u"clamp", u"clamp(x, minVal, maxVal) min(max(x, minVal), maxVal)."},
    {u"mix", u"mix(x, y, a) x * (1 - a) + y * a."},
    {u"step", u"step(edge, x) 0.0 where x < edge, else 1.0."},
    {u"smoothstep", u"smoothstep(edge0,edge1,x) Smooth Hermite interpolation between 0 and 1 "
                    u"as x goes from edge0 to edge1."},
    {u"length", u"length(x) Length of the vector x."},
    {u"distance", u"distance(p0, p1) Distance between p0 and p1."},
    {u"dot", u"dot(x, y) Dot product of x and y."},
    {u"cross", u"cross(x, y) Cross product of two vec3."},
    {u"normalize", u"normalize(x) Vector in the direction of x with length 1."},
    {u"ftransform", u"ftransform() The incoming vertex transformed exactly as the fixed "
                    u"function would (vertex shaders)."},
    {u"faceforward", u"faceforward(N,I,Nref) N when dot(Nref, I) < 0, else -N."},
    {u"reflect", u"reflect(I, N) Reflection of the incident vector I at the normal N."},
    {u"refract", u"refract(I, N, eta) Refraction of I at the normal N with the index ratio eta."},
    {u"matrixCompMult", u"matrixCompMult(x, y) Component-wise product of two matrices."},
    {u"lessThan", u"lessThan(x, y) Component-wise x < y."},
    {u"lessThanEqual", u"lessThanEqual(x, y) Component-wise x <= y."},
    {u"greaterThan", u"greaterThan(x, y) Component-wise x > y."},
    {u"greaterThanEqual", u"greaterThanEqual(x, y) Component-wise x >= y."},
    {u"equal", u"equal(x, y) Component-wise x == y."},
    {u"notEqual", u"notEqual(x, y) Component-wise x != y."},
    {u"any", u"any(x) True when any component of x is true."},
    {u"all", u"all(x) True when every component of x is true."},
    {u"not", u"not(x) Component-wise logical complement of x."},
    {u"texture1D", u"texture1D(sampler,coord) 1D texture lookup; an optional bias follows in "
                   u"fragment shaders."},
    {u"texture1DProj", u"texture1DProj(sampler,coord) 1D projective texture lookup."},
    {u"texture1DLod", u"texture1DLod(sampler,coord,lod) 1D texture lookup at an explicit level "
                      u"of detail (vertex shaders)."},
    {u"texture1DProjLod", u"texture1DProjLod(sampler,coord,lod) 1D projective lookup at an "
                          u"explicit level of detail."},
    {u"texture2D", u"texture2D(sampler,coord,bias) 2D texture lookup; bias is optional."},
    {u"texture2DProj", u"texture2DProj(sampler,coord,bias) 2D projective texture lookup."},
    {u"texture2DLod", u"texture2DLod(sampler,coord,lod) 2D texture lookup at an explicit level "
                      u"of detail (vertex shaders)."},
    {u"texture2DProjLod", u"texture2DProjLod(sampler,coord,lod) 2D projective lookup at an "
                          u"explicit level of detail."},
    {u"texture3D", u"texture3D(sampler,coord,bias) 3D texture lookup; bias is optional."},
    {u"texture3DProj", u"texture3DProj(sampler,coord,bias) 3D projective texture lookup."},
    {u"texture3DLod", u"texture3DLod(sampler,coord,lod) 3D texture lookup at an explicit level "
                      u"of detail (vertex shaders)."},
    {u"texture3DProjLod", u"texture3DProjLod(sampler,coord,lod) 3D projective lookup at an "
                          u"explicit level of detail."},
    {u"dFdx", u"dFdx(p) Derivative of p in window x (fragment shaders)."},
    {u"dFdy", u"dFdy(p) Derivative of p in window y (fragment shaders)."},
    {u"fwidth", u"fwidth(p) abs(dFdx(p)) + abs(dFdy(p))."},
    {u"noise1", u"noise1(x) One noise value of x."},
    {u"noise2", u"noise2(x) vec2 of noise values of x."},
    {u"noise3", u"noise3(x) vec3 of noise values of x."},
    {u"noise4", u"noise4(x) vec4 of noise values of x."},
};

// Takes the array by reference so that N is deduced from its length: rows can be added or removed
// without a count to keep in step.
template <size_t N> void Fill(LuShaderTipTable &table, const TipSource (&source)[N])
{
    // Without this, a table built earlier for the other language would keep its old rows in front,
    // and Find would return those for shared names such as abs.
    table.Clear();
    // Keeping the array order puts tex2D(s, t) ahead of tex2D(s, t, ddx, ddy), so the plain form
    // is the one found by name.
    for (const TipSource &entry : source)
        table.Add(entry.name, entry.help);
}

} // namespace

// Walks the first bracketed part once, collecting characters in piece and closing the piece at
// each comma or blank. Type words and qualifiers are not told apart from names: modf(x, out ip)
// gives x, out and ip, so the result can hold more pieces than the function has arguments.
std::vector<std::u16string> LuShaderTipTable::ParametersOf(const std::u16string &help)
{
    std::vector<std::u16string> parameters;
    // Later brackets belong to the description and are not looked at, such as the (ambient,
    // diffuse, specular, 1) in the text of lit.
    size_t open = help.find(u'(');
    if (open == std::u16string::npos)
        return parameters;
    // The search starts behind the opening bracket, so a closing one in front of it cannot be
    // taken for the end.
    size_t close = help.find(u')', open + 1);
    // The length leaves out both brackets: in pow(x, y) open is 3 and close is 8, so 8 - 3 - 1 = 4
    // characters are taken. With no closing bracket the rest of the text is used. An opening
    // bracket at the very end works too, as substr accepts a start equal to the length and returns
    // an empty string.
    std::u16string inside = help.substr(
        open + 1, close == std::u16string::npos ? std::u16string::npos : close - open - 1);
    std::u16string piece;
    for (char16_t c : inside) {
        // Either character ends a piece, so smoothstep(edge0,edge1,x) and smoothstep(min, max, x)
        // both give three parameters. Other white space, such as a tab, would stay in the piece.
        if (c == u',' || c == u' ') {
            // The blank after a comma finds piece already empty; without this test "x, y" would
            // give x, an empty string and y.
            if (!piece.empty())
                parameters.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last parameter has no separator behind it, so it is still in piece when the loop ends.
    // For empty brackets piece is empty and nothing is added.
    if (!piece.empty())
        parameters.push_back(piece);
    return parameters;
}

// Does not look for an existing entry of the same name: a second one is stored behind the first
// and can still be read by index.
void LuShaderTipTable::Add(const std::u16string &name, const std::u16string &help)
{
    // Growing the vector may move the stored entries, which invalidates pointers from Find and
    // references from GetEntry.
    entries.push_back({name, help, ParametersOf(help)});
}

// Compares entry by entry, so an unknown name costs a pass over the whole table. For tex2D the
// result is the row with the parameters s and t. The pointer leads into the table and must not be
// used after a later Add or Clear.
const LuShaderTipEntry *LuShaderTipTable::Find(const std::u16string &name) const
{
    // Iterates by reference because the address of the element is returned; a copy would be gone
    // after the loop step.
    for (const LuShaderTipEntry &entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Hands out a copy of the text, which stays valid when the table is rebuilt, unlike the pointer
// from Find.
bool LuShaderTipTable::GetTipText(const std::u16string &name, std::u16string &text) const
{
    const LuShaderTipEntry *entry = Find(name);
    // text keeps its former content here, so the return value has to be tested before text is
    // used.
    if (!entry)
        return false;
    text = entry->help;
    return true;
}

void LuBuildHLSLTipTable(LuShaderTipTable &table)
{
    Fill(table, kHLSLTips);
}

// Fills the same table type as the HLSL builder, so a table can be switched to the other language
// by calling the other builder; the entries it held before are gone afterwards.
void LuBuildGLSLTipTable(LuShaderTipTable &table)
{
    Fill(table, kGLSLTips);
}

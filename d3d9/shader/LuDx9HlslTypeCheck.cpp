#include "LuDx9HlslTypeCheck.h"

#include "LuDx9HlslConstantExpression.h"
#include "LuDx9HlslMatrixSwizzle.h"
#include "LuDx9HlslOverloads.h"
#include "LuDx9ShaderMessages.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

namespace {

using Token = LuDx9HlslToken;

// A value's type as far as the check follows it.
struct Type
{
    enum BaseType { UNKNOWN, VOID, BOOL, INT, UINT, HALF, FLOAT, DOUBLE, STRUCT, OBJECT };
    enum ShapeType { SCALAR, VECTOR, MATRIX };
    BaseType base = UNKNOWN;
    ShapeType shape = SCALAR;
    int rows = 1;
    int columns = 1;
    std::vector<int> dims; // array dimensions, outermost first (0: not known)
    std::string structName;
    // The one-element row of a matrix of one column: a float1 in HLSL, a scalar in the code
    // glslang is given (its [0] goes).
    bool heldAsScalar = false;
    // What may be written (glslang crashes on some changes of what may not): a variable, a
    // global the application sets (not static), or a value (a literal, a call's result ...).
    enum AccessType { ASSIGNABLE, UNIFORM, VALUE };
    AccessType access = ASSIGNABLE;
    // The elements (row, column) a matrix swizzle of several elements of a matrix of two rows
    // and columns or more picked, and its token: glslang reads such a swizzle as garbage (it is
    // read through a function instead) and crashes on a swizzle or an index of it (folded into
    // the matrix swizzle instead).
    std::vector<std::pair<int, int>> swizzled;
    size_t swizzleToken = 0;
    std::string swizzledMatrix; // the matrix's type as glslang is given it (float4x4)
    size_t swizzleStart = 0;    // the first token of the postfix chain that ends in it
    Type &AsValue()
    {
        access = VALUE;
        swizzled.clear();
        return *this;
    }

    bool Numeric() const { return base >= BOOL && base <= DOUBLE; }
    bool IsMatrix() const { return Numeric() && dims.empty() && shape == MATRIX; }
    bool IsRealMatrix() const { return IsMatrix() && rows > 1 && columns > 1; }
    bool IsDegenerate() const { return IsMatrix() && (rows == 1 || columns == 1); }
    static Type Of(BaseType base, ShapeType shape = SCALAR, int rows = 1, int columns = 1)
    {
        Type t;
        t.base = base;
        t.shape = shape;
        t.rows = rows;
        t.columns = columns;
        return t;
    }
    static Type Vector(BaseType base, int n) { return n == 1 ? Of(base) : Of(base, VECTOR, 1, n); }
};

// The float kind of a type (for overloads).
LuDx9HlslFloatKindType KindOf(const Type &t)
{
    switch (t.base) {
    case Type::HALF:
        return LU_DX9_FLOAT_HALF;
    case Type::FLOAT:
        return LU_DX9_FLOAT_FLOAT;
    case Type::DOUBLE:
        return LU_DX9_FLOAT_DOUBLE;
    default:
        return LU_DX9_FLOAT_NONE;
    }
}

// The type as glslang is given it, spelt for the comparison of parameter lists (float, half and
// double are float; a matrix of one row or column a vector); empty when not known.
std::string ShapeOf(const Type &t)
{
    std::string key;
    switch (t.base) {
    case Type::UNKNOWN:
        return std::string();
    case Type::VOID:
        key = "void";
        break;
    case Type::BOOL:
        key = "bool";
        break;
    case Type::INT:
        key = "int";
        break;
    case Type::UINT:
        key = "uint";
        break;
    case Type::HALF:
    case Type::FLOAT:
    case Type::DOUBLE:
        key = "float";
        break;
    case Type::STRUCT:
        key = "struct " + t.structName;
        break;
    case Type::OBJECT:
        key = "object";
        break;
    }
    if (t.Numeric()) {
        if (t.shape == Type::MATRIX && t.rows > 1 && t.columns > 1)
            key += std::to_string(t.rows) + "x" + std::to_string(t.columns);
        else if (t.shape != Type::SCALAR)
            key += std::to_string(t.rows * t.columns);
    }
    for (int d : t.dims)
        key += "[" + std::to_string(d) + "]";
    return key;
}

// float, half3, int2x4, dword, min16float ...: false for other words.
bool ParseBuiltinNameSlowly(const std::string &word, Type &t)
{
    static const struct
    {
        const char *prefix;
        Type::BaseType base;
    } bases[] = {{"float", Type::FLOAT},     {"half", Type::HALF},       {"double", Type::DOUBLE},
                 {"min16float", Type::HALF}, {"min10float", Type::HALF}, {"int", Type::INT},
                 {"uint", Type::UINT},       {"dword", Type::UINT},      {"bool", Type::BOOL},
                 {"min16int", Type::INT},    {"min12int", Type::INT},    {"min16uint", Type::UINT}};
    auto dimension = [](char c) { return c >= '1' && c <= '4'; };
    for (const auto &b : bases) {
        const size_t n = strlen(b.prefix);
        if (word.compare(0, n, b.prefix) != 0)
            continue;
        const std::string rest = word.substr(n);
        if (rest.empty()) {
            t = Type::Of(b.base);
            return true;
        }
        if (rest.size() == 1 && dimension(rest[0])) {
            t = Type::Of(b.base, Type::VECTOR, 1, rest[0] - '0');
            return true;
        }
        if (rest.size() == 3 && dimension(rest[0]) && rest[1] == 'x' && dimension(rest[2])) {
            t = Type::Of(b.base, Type::MATRIX, rest[0] - '0', rest[2] - '0');
            return true;
        }
    }
    static const char *const objects[] = {
        "sampler",   "sampler1D", "sampler2D", "sampler3D",   "samplerCUBE", "SamplerState",
        "texture",   "Texture",   "texture1D", "texture2D",   "texture3D",   "textureCUBE",
        "Texture1D", "Texture2D", "Texture3D", "TextureCube", "TextureCUBE", "string"};
    for (const char *o : objects) {
        if (word == o) {
            t = Type::Of(Type::OBJECT);
            return true;
        }
    }
    if (word == "void") {
        t = Type::Of(Type::VOID);
        return true;
    }
    return false;
}

// ParseBuiltinNameSlowly through a table of every built-in name, made once: the check asks it
// of most identifiers.
bool ParseBuiltinName(const std::string &word, Type &t)
{
    static const std::unordered_map<std::string, Type> names = [] {
        std::unordered_map<std::string, Type> m;
        static const char *const bases[] = {"float",      "half",     "double",   "min16float",
                                            "min10float", "int",      "uint",     "dword",
                                            "bool",       "min16int", "min12int", "min16uint"};
        static const char *const others[] = {
            "sampler",      "sampler1D",   "sampler2D", "sampler3D", "samplerCUBE",
            "SamplerState", "texture",     "Texture",   "texture1D", "texture2D",
            "texture3D",    "textureCUBE", "Texture1D", "Texture2D", "Texture3D",
            "TextureCube",  "TextureCUBE", "string",    "void"};
        std::vector<std::string> words(std::begin(others), std::end(others));
        for (const char *b : bases) {
            words.push_back(b);
            for (char r = '1'; r <= '4'; ++r) {
                words.push_back(std::string(b) + r);
                for (char c = '1'; c <= '4'; ++c)
                    words.push_back(std::string(b) + r + 'x' + c);
            }
        }
        for (const std::string &w : words) {
            Type type;
            if (ParseBuiltinNameSlowly(w, type))
                m.emplace(w, type);
        }
        return m;
    }();
    auto it = names.find(word);
    if (it == names.end())
        return false;
    t = it->second;
    return true;
}

bool IsModifierSlowly(const std::string &s)
{
    static const char *const words[] = {
        "static",    "uniform",      "extern",          "const",   "volatile", "shared",
        "row_major", "column_major", "nointerpolation", "precise", "inline",   "groupshared",
        "linear",    "centroid",     "noperspective",   "sample",  "snorm",    "unorm",
        "in",        "out",          "inout",           "point",   "line",     "triangle",
        "lineadj",   "triangleadj"};
    for (const char *w : words)
        if (s == w)
            return true;
    return false;
}

bool IsModifier(const std::string &s)
{
    if (s.empty() || !strchr("suecvrnpilgto", s[0]))
        return false;
    static const std::unordered_map<std::string, bool> modifiers = [] {
        std::unordered_map<std::string, bool> m;
        for (const char *w :
             {"static",    "uniform",      "extern",          "const",   "volatile", "shared",
              "row_major", "column_major", "nointerpolation", "precise", "inline",   "groupshared",
              "linear",    "centroid",     "noperspective",   "sample",  "snorm",    "unorm",
              "in",        "out",          "inout",           "point",   "line",     "triangle",
              "lineadj",   "triangleadj"})
            m[w] = IsModifierSlowly(w);
        return m;
    }();
    return modifiers.count(s) > 0;
}

// Words after which an identifier is no declared name.
bool IsStatementWord(const std::string &s)
{
    if (s.empty() || !strchr("recdgtsb", s[0]))
        return false;
    static const char *const words[] = {"return",  "else",   "case",  "do",       "goto",
                                        "typedef", "struct", "break", "continue", "discard"};
    for (const char *w : words)
        if (s == w)
            return true;
    return false;
}

// How an intrinsic's result follows from its arguments.
enum ResultType {
    LU_RESULT_FIRST,     // the first argument's type (broadcast with the others)
    LU_RESULT_SCALAR,    // a float
    LU_RESULT_BOOL,      // a bool
    LU_RESULT_BOOL_SAME, // bools of the first argument's shape
    LU_RESULT_FLOAT3,
    LU_RESULT_FLOAT4,
    LU_RESULT_VOID,
    LU_RESULT_TRANSPOSE,
};

bool IntrinsicResult(const std::string &name, ResultType &result)
{
    static const std::map<std::string, ResultType> table = [] {
        std::map<std::string, ResultType> m;
        for (const char *n :
             {"abs",   "acos",    "asin",    "atan",        "atan2",   "ceil",  "clamp",
              "cos",   "cosh",    "ddx",     "ddy",         "degrees", "exp",   "exp2",
              "floor", "fmod",    "frac",    "frexp",       "fwidth",  "ldexp", "lerp",
              "log",   "log10",   "log2",    "max",         "min",     "modf",  "normalize",
              "pow",   "radians", "reflect", "refract",     "round",   "rsqrt", "saturate",
              "sign",  "sin",     "sinh",    "smoothstep",  "sqrt",    "step",  "tan",
              "tanh",  "trunc",   "rcp",     "faceforward", "asfloat", "asint", "asuint"})
            m[n] = LU_RESULT_FIRST;
        for (const char *n : {"dot", "length", "distance", "determinant", "noise"})
            m[n] = LU_RESULT_SCALAR;
        for (const char *n : {"all", "any"})
            m[n] = LU_RESULT_BOOL;
        for (const char *n : {"isnan", "isinf", "isfinite"})
            m[n] = LU_RESULT_BOOL_SAME;
        m["cross"] = LU_RESULT_FLOAT3;
        for (const char *n :
             {"tex1D",      "tex1Dbias",   "tex1Dgrad", "tex1Dlod",  "tex1Dproj",   "tex2D",
              "tex2Dbias",  "tex2Dgrad",   "tex2Dlod",  "tex2Dproj", "tex3D",       "tex3Dbias",
              "tex3Dgrad",  "tex3Dlod",    "tex3Dproj", "texCUBE",   "texCUBEbias", "texCUBEgrad",
              "texCUBElod", "texCUBEproj", "lit"})
            m[n] = LU_RESULT_FLOAT4;
        for (const char *n : {"clip", "sincos"})
            m[n] = LU_RESULT_VOID;
        m["transpose"] = LU_RESULT_TRANSPOSE;
        return m;
    }();
    auto it = table.find(name);
    if (it == table.end())
        return false;
    result = it->second;
    return true;
}

// The type of a number literal; its float kind decides between overloads.
Type LiteralType(const std::string &number)
{
    const bool hex =
        number.size() > 1 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
    if (hex || number.find_first_of(".eE") == std::string::npos) {
        const char last = number.empty() ? '0' : number.back();
        return Type::Of(!hex && (last == 'u' || last == 'U') ? Type::UINT : Type::INT);
    }
    std::string suffix;
    for (size_t i = number.size(); i > 0 && isalpha(static_cast<unsigned char>(number[i - 1])); --i)
        suffix.insert(suffix.begin(), static_cast<char>(tolower(number[i - 1])));
    if (suffix == "h")
        return Type::Of(Type::HALF);
    if (suffix == "l" || suffix == "lf")
        return Type::Of(Type::DOUBLE);
    return Type::Of(Type::FLOAT);
}

// Whether a number token is a literal of HLSL: decimal, octal or hexadecimal integers with u
// and l suffixes, floats with an exponent and an f, h, l or lf suffix.
bool ValidNumber(const std::string &number)
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    const size_t n = number.size();
    auto integerSuffix = [&] {
        for (size_t k = i; k < n; ++k)
            if (!strchr("uUlL", number[k]) || k - i >= 2)
                return false;
        return true;
    };
    if (n > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X')) {
        i = 2;
        while (i < n && isxdigit(static_cast<unsigned char>(number[i])))
            ++i;
        return i > 2 && integerSuffix();
    }
    size_t digits = 0;
    for (; i < n && isDigit(number[i]); ++i)
        ++digits;
    bool isFloat = false;
    if (i < n && number[i] == '.') {
        isFloat = true;
        for (++i; i < n && isDigit(number[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (number[i] == 'e' || number[i] == 'E')) {
        isFloat = true;
        ++i;
        if (i < n && (number[i] == '+' || number[i] == '-'))
            ++i;
        const size_t exponent = i;
        while (i < n && isDigit(number[i]))
            ++i;
        if (i == exponent)
            return false;
    }
    if (!isFloat)
        return integerSuffix();
    std::string suffix = number.substr(i);
    for (char &c : suffix)
        c = static_cast<char>(tolower(c));
    return suffix.empty() || suffix == "f" || suffix == "h" || suffix == "l" || suffix == "lf";
}

// Whether a token's text is text; most tokens differ in their first character, and most texts
// compared are one character long.
inline bool Same(const LuDx9HlslToken &t, const char *text)
{
    if (t.text.empty() || t.text[0] != text[0])
        return false;
    return text[1] == 0 ? t.text.size() == 1 : t.text.compare(1, std::string::npos, text + 1) == 0;
}

// The operators of expressions, longest first where one begins another.
struct Operator
{
    const char *text;
    size_t size;
    int precedence;  // of a binary operator (1 lowest); 0 for others
    bool assignment; // =, +=, ...
    bool increment;  // ++, --
    bool prefix;     // may stand before an operand (+, -, !, ~, ++, --)
    bool logical;    // gives bools (comparisons, && and ||)
};
const Operator kOperators[] = {
    {"<<=", 3, 0, true, false, false, false}, {">>=", 3, 0, true, false, false, false},
    {"==", 2, 6, false, false, false, true},  {"!=", 2, 6, false, false, false, true},
    {"<=", 2, 7, false, false, false, true},  {">=", 2, 7, false, false, false, true},
    {"&&", 2, 2, false, false, false, true},  {"||", 2, 1, false, false, false, true},
    {"<<", 2, 8, false, false, false, false}, {">>", 2, 8, false, false, false, false},
    {"+=", 2, 0, true, false, false, false},  {"-=", 2, 0, true, false, false, false},
    {"*=", 2, 0, true, false, false, false},  {"/=", 2, 0, true, false, false, false},
    {"%=", 2, 0, true, false, false, false},  {"&=", 2, 0, true, false, false, false},
    {"|=", 2, 0, true, false, false, false},  {"^=", 2, 0, true, false, false, false},
    {"++", 2, 0, false, true, true, false},   {"--", 2, 0, false, true, true, false},
    {"+", 1, 9, false, false, true, false},   {"-", 1, 9, false, false, true, false},
    {"*", 1, 10, false, false, false, false}, {"/", 1, 10, false, false, false, false},
    {"%", 1, 10, false, false, false, false}, {"<", 1, 7, false, false, false, true},
    {">", 1, 7, false, false, false, true},   {"&", 1, 5, false, false, false, false},
    {"|", 1, 3, false, false, false, false},  {"^", 1, 4, false, false, false, false},
    {"=", 1, 0, true, false, false, false},   {"!", 1, 0, false, false, true, false},
    {"~", 1, 0, false, false, true, false},
};

// Constant depth of nested expressions and statements the check follows; deeper text is left
// to glslang (whose own limits apply).
constexpr int kMaxDepth = 200;

class Checker
{
public:
    Checker(const std::vector<Token> &tokens, const std::vector<std::string> &files,
            const std::string &entryPoint)
        : m_t(tokens)
        , m_files(files)
        , m_entry(entryPoint)
    {}

    LuDx9HlslTypeCheck Run()
    {
        if (m_t.empty())
            return std::move(m_result);
        SurveyTokens();
        m_scopes.emplace_back();
        Globals();
        for (const auto &fault : m_characterFaults)
            Error(fault.first, 3000, fault.second);
        for (const auto &declaration : m_functionNames) {
            const std::string name = m_overloads.GlslangName(declaration.second);
            if (name != m_t[declaration.first].text)
                m_result.edits.Replace(m_t, declaration.first, m_files, name);
        }
        const bool degenerate = m_degenerateMatrices && HasDegenerateMatrix();
        for (const Body &body : m_bodies) {
            if (!degenerate && !NeedsWalk(body))
                continue;
            m_pos = body.open;
            m_bodyRead = true;
            m_scopes.emplace_back();
            for (const auto &p : body.parameters)
                m_scopes.back()[p.first] = p.second;
            Block();
            m_scopes.pop_back();
        }
        return std::move(m_result);
    }

private:
    struct Member
    {
        std::string name;
        Type type;
    };
    struct Function
    {
        Type result;
        std::vector<Type> parameters;
        int overload = -1;
    };
    struct Body
    {
        size_t open = 0;
        std::vector<std::pair<std::string, Type>> parameters;
    };
    struct Argument
    {
        Type type;
        size_t first = 0;
    };

    // ---- tokens ----

    const Token &Peek(size_t ahead = 0) const
    {
        const size_t i = m_pos + ahead;
        return i < m_t.size() ? m_t[i] : m_t.back();
    }
    bool AtEnd() const { return Peek().kind == Token::LU_END; }
    const Token &Next()
    {
        const Token &t = Peek();
        if (m_pos + 1 < m_t.size())
            ++m_pos;
        return t;
    }
    bool Is(const char *text, size_t ahead = 0) const
    {
        const Token &t = Peek(ahead);
        return t.kind != Token::LU_END && !t.text.empty() && t.text[0] == text[0] && t.text == text;
    }
    bool IsIdent(size_t ahead = 0) const { return Peek(ahead).kind == Token::LU_IDENT; }
    bool Accept(const char *text)
    {
        if (!Is(text))
            return false;
        Next();
        return true;
    }
    void Expect(const char *text)
    {
        if (!Accept(text))
            m_failed = true;
    }

    // The operator of one to three touching punctuation tokens at token i that is one of ops
    // (longest first); its token count in count, empty when none.
    // The operator of one to three touching punctuation tokens at token i (the longest);
    // null when none stands there.
    const Operator *OperatorAt(size_t i) const
    {
        if (i >= m_t.size() || m_t[i].kind != Token::LU_PUNCT || m_t[i].text.size() != 1)
            return nullptr;
        const char first = m_t[i].text[0];
        for (const Operator &op : kOperators) {
            if (op.text[0] != first)
                continue;
            bool match = i + op.size <= m_t.size();
            for (size_t k = 1; match && k < op.size; ++k)
                match = m_t[i + k].text.size() == 1 && m_t[i + k].text[0] == op.text[k] &&
                        LuDx9HlslTokensTouch(m_t[i + k - 1], m_t[i + k]);
            if (match)
                return &op;
        }
        return nullptr;
    }

    void Error(size_t at, int code, const std::string &text)
    {
        const Token &t = m_t[std::min(at, m_t.size() - 1)];
        const std::string file = t.file > 0 && static_cast<size_t>(t.file) < m_files.size()
                                     ? m_files[static_cast<size_t>(t.file)]
                                     : std::string();
        m_result.errors += LuDx9FormatShaderMessage(file, t.line, true, code, text);
    }

    // Skips a balanced group opened at the current token.
    // Skips a balanced group opened at the current token; false when the source ends in it.
    bool SkipGroup(const char *open, const char *close)
    {
        int depth = 0;
        while (!AtEnd()) {
            if (Is(open)) {
                ++depth;
            } else if (Is(close) && --depth <= 0) {
                Next();
                return true;
            }
            Next();
        }
        return false;
    }

    // Up to and past the next ';' outside brackets, or past a balanced { } block.
    void SkipTopLevel()
    {
        while (!AtEnd()) {
            if (Accept(";"))
                return;
            if (Is("{")) {
                SkipGroup("{", "}");
                Accept(";");
                return;
            }
            if (Is("(")) {
                SkipGroup("(", ")");
                continue;
            }
            Next();
        }
    }

    // ---- what a body holds ----

    // Whether a matrix of one row or one column stands anywhere in the source (its uses are
    // rewritten in every body).
    bool HasDegenerateMatrix() const
    {
        for (size_t i = 0; i < m_t.size(); ++i) {
            if (m_t[i].kind != Token::LU_IDENT)
                continue;
            Type t;
            const std::string &w = m_t[i].text;
            if (ParseBuiltinName(w, t) && t.IsDegenerate())
                return true;
            auto alias = m_typedefs.find(w);
            if (alias != m_typedefs.end() && alias->second.IsDegenerate())
                return true;
            if (Same(m_t[i], "matrix") && i + 1 < m_t.size() && Same(m_t[i + 1], "<")) {
                // matrix<T, R, C> with an R or C of 1 (the check follows the full type).
                for (size_t k = i + 2; k < m_t.size() && !Same(m_t[k], ">"); ++k)
                    if (Same(m_t[k], "1") && (Same(m_t[k - 1], ",")))
                        return true;
            }
        }
        return false;
    }

    // Whether the body whose '{' is token open holds what the check of expressions looks at:
    // ?:, increments, matrix swizzles and members of no structure, constructors of matrices,
    // mul (when one-component vectors exist), calls of overloads told apart by float kinds, and
    // members of matrices. Other bodies are glslang's alone (the faults it crashes on need one
    // of these).
    bool NeedsWalk(const Body &body) const
    {
        // The names of matrices: parameters, globals, and locals (a name after a matrix type).
        std::set<std::string> matrices;
        for (const auto &p : body.parameters)
            if (p.second.IsMatrix())
                matrices.insert(p.first);
        int depth = 0;
        for (size_t i = body.open; i < m_t.size() && m_t[i].kind != Token::LU_END; ++i) {
            const Token &t = m_t[i];
            if (t.kind == Token::LU_IDENT && i + 1 < m_t.size()) {
                Type type;
                const size_t n = t.text.size();
                if (m_t[i + 1].kind == Token::LU_IDENT && n >= 3 && t.text[n - 2] == 'x' &&
                    ParseBuiltinName(t.text, type) && type.IsMatrix())
                    matrices.insert(m_t[i + 1].text);
                if (Same(m_t[i + 1], ".") &&
                    (matrices.count(t.text) || m_globalMatrices.count(t.text)))
                    return true;
            }
            if (t.kind == Token::LU_PUNCT) {
                if (Same(t, "{")) {
                    ++depth;
                } else if (Same(t, "}")) {
                    if (--depth == 0)
                        return false;
                } else if (Same(t, "?")) {
                    return true;
                } else if ((Same(t, "+") || Same(t, "-")) && i + 1 < m_t.size() &&
                           Same(m_t[i + 1], t.text.c_str()) &&
                           LuDx9HlslTokensTouch(t, m_t[i + 1])) {
                    return true;
                } else if (Same(t, ".") && i + 1 < m_t.size() &&
                           m_t[i + 1].kind == Token::LU_IDENT) {
                    const std::string &member = m_t[i + 1].text;
                    const bool swizzle = member.size() <= 4 &&
                                         (member.find_first_not_of("xyzw") == std::string::npos ||
                                          member.find_first_not_of("rgba") == std::string::npos);
                    if (!swizzle && !m_memberNames.count(member) &&
                        member.compare(0, 6, "Sample") != 0)
                        return true;
                }
                continue;
            }
            if (t.kind != Token::LU_IDENT || i + 1 >= m_t.size() || !Same(m_t[i + 1], "("))
                continue;
            Type type;
            if (ParseBuiltinName(t.text, type) && type.IsMatrix())
                return true;
            auto alias = m_typedefs.find(t.text);
            if (alias != m_typedefs.end() && alias->second.IsMatrix())
                return true;
            if (Same(t, "matrix") || (Same(t, "mul") && m_oneComponentVectors))
                return true;
            auto functions = m_functions.find(t.text);
            if (functions != m_functions.end())
                for (const Function &f : functions->second)
                    if (m_overloads.HasKindOverloads(f.overload))
                        return true;
        }
        return false;
    }

    // ---- names ----

    // One look at every token: the characters and numbers glslang crashes on, whether
    // one-component vectors (float1, vector<T, 1>) and matrices of one row or column may stand
    // in the source.
    void SurveyTokens()
    {
        for (size_t i = 0; i < m_t.size(); ++i) {
            const Token &t = m_t[i];
            if (t.kind == Token::LU_NUMBER) {
                if (!ValidNumber(t.text))
                    m_characterFaults.emplace_back(i, "invalid number '" + t.text + "'");
                continue;
            }
            if (t.kind == Token::LU_PUNCT) {
                if (Same(t, "'"))
                    m_characterFaults.emplace_back(i, "invalid character '''");
                continue;
            }
            if (t.kind != Token::LU_IDENT)
                continue;
            const std::string &w = t.text;
            const size_t n = w.size();
            if (Same(t, "vector") || Same(t, "matrix")) {
                m_oneComponentVectors = true; // vector<T, 1> maybe
                m_degenerateMatrices = true;  // matrix<T, R, 1> maybe
                continue;
            }
            Type type;
            if (n >= 5 && w[n - 1] == '1' && isalpha(static_cast<unsigned char>(w[n - 2])) &&
                ParseBuiltinName(w, type) && type.shape == Type::VECTOR)
                m_oneComponentVectors = true;
            if (n >= 6 && w[n - 2] == 'x' && (w[n - 1] == '1' || w[n - 3] == '1') &&
                ParseBuiltinName(w, type) && type.IsDegenerate())
                m_degenerateMatrices = true;
        }
    }

    // Every name that stands where a declaration puts its name (after a type, or after the
    // comma of a declaration): a name used but never declared is sure to be unknown. Made on
    // the first question.
    bool DeclaredAnywhere(const std::string &name)
    {
        if (!m_declaredCollected) {
            m_declaredCollected = true;
            for (size_t i = 1; i < m_t.size(); ++i) {
                if (m_t[i].kind != Token::LU_IDENT || (i + 1 < m_t.size() && Same(m_t[i + 1], "(")))
                    continue; // a function's name is no variable's
                const Token &before = m_t[i - 1];
                if ((before.kind == Token::LU_IDENT && !IsStatementWord(before.text)) ||
                    Same(before, ">") || Same(before, "]"))
                    m_declaredAnywhere.insert(m_t[i].text);
            }
        }
        return m_declaredAnywhere.count(name) > 0;
    }

    const Type *LookUp(const std::string &name) const
    {
        for (size_t s = m_scopes.size(); s-- > 0;) {
            auto it = m_scopes[s].find(name);
            if (it != m_scopes[s].end())
                return &it->second;
        }
        return nullptr;
    }

    void Declare(const std::string &name, const Type &type)
    {
        m_scopes.back()[name] = type;
        m_declaredAnywhere.insert(name);
    }

    // ---- types ----

    // Whether a type starts at token i: a built-in type name, vector or matrix, or the name of
    // a structure or typedef that no variable hides.
    bool TypeAt(size_t i) const
    {
        if (i >= m_t.size() || m_t[i].kind != Token::LU_IDENT)
            return false;
        const std::string &w = m_t[i].text;
        Type t;
        if (w == "vector" || w == "matrix" || w == "struct" || ParseBuiltinName(w, t))
            return true;
        return (m_structs.count(w) || m_typedefs.count(w)) && !LookUp(w);
    }

    // A type at the current token (modifiers already skipped).
    bool ParseType(Type &t)
    {
        if (!IsIdent())
            return false;
        const std::string word = Peek().text;
        if (word == "vector" || word == "matrix") {
            const bool matrix = word == "matrix";
            Next();
            t = matrix ? Type::Of(Type::FLOAT, Type::MATRIX, 4, 4)
                       : Type::Of(Type::FLOAT, Type::VECTOR, 1, 4);
            if (!Accept("<"))
                return true;
            Type base;
            if (ParseBuiltinName(Peek().text, base))
                t.base = base.base;
            Next();
            std::vector<long long> sizes;
            while (Accept(",")) {
                std::vector<std::string> expression;
                while (!AtEnd() && !Is(",") && !Is(">") && !Is(";"))
                    expression.push_back(Next().text);
                LuDx9HlslConstantValue value;
                sizes.push_back(
                    LuDx9EvaluateHlslConstant(expression, &value) ? LuDx9HlslArraySize(value) : 0);
            }
            if (!Accept(">"))
                return false;
            for (long long s : sizes)
                if (s < 1 || s > 4)
                    t.base = Type::UNKNOWN; // glslang's (or the scan's) to refuse
            if (matrix && sizes.size() == 2) {
                t.rows = static_cast<int>(sizes[0]);
                t.columns = static_cast<int>(sizes[1]);
            } else if (!matrix && sizes.size() == 1) {
                t = Type::Vector(t.base, static_cast<int>(sizes[0]));
                if (sizes[0] == 1)
                    t = Type::Of(t.base, Type::VECTOR, 1, 1);
            }
            return true;
        }
        if (word == "struct") {
            Next();
            return ParseStruct(t);
        }
        if (ParseBuiltinName(word, t)) {
            Next();
            return true;
        }
        if (LookUp(word))
            return false;
        auto structure = m_structs.find(word);
        if (structure != m_structs.end()) {
            Next();
            t = Type::Of(Type::STRUCT);
            t.structName = word;
            return true;
        }
        auto alias = m_typedefs.find(word);
        if (alias != m_typedefs.end()) {
            Next();
            t = alias->second;
            return true;
        }
        return false;
    }

    // [N][M] after a name.
    void ParseDims(Type &t)
    {
        std::vector<int> dims;
        while (Is("[")) {
            // glslang writes invalid code for an array of arrays of no size.
            if (!dims.empty() && Is("]", 1))
                Error(m_pos, 3000,
                      "only the first dimension of an array may be left without a size");
            Next();
            std::vector<std::string> expression;
            int depth = 0;
            while (!AtEnd() && (depth > 0 || !Is("]"))) {
                if (Is("[") || Is("("))
                    ++depth;
                else if (Is("]") || Is(")"))
                    --depth;
                expression.push_back(Next().text);
            }
            Accept("]");
            LuDx9HlslConstantValue value;
            const long long n =
                LuDx9EvaluateHlslConstant(expression, &value) ? LuDx9HlslArraySize(value) : 0;
            dims.push_back(n > 0 && n <= 65536 ? static_cast<int>(n) : 0);
        }
        // An array of a typedef'd array: the declaration's own dimensions come first.
        t.dims.insert(t.dims.begin(), dims.begin(), dims.end());
    }

    // Skips modifiers; true when static was among them.
    bool SkipModifiers()
    {
        bool isStatic = false;
        while (IsIdent() && IsModifier(Peek().text))
            isStatic = Same(Next(), "static") || isStatic;
        return isStatic;
    }

    // glslang crashes on some changes of what may not be written (an increment in a loop's
    // condition): each is refused at its line.
    void CheckModifiable(const Type &t, size_t at)
    {
        if (t.access == Type::UNIFORM)
            Error(at, 3025,
                  "l-value specifies a uniform global, which cannot be modified (declare it "
                  "static to modify it)");
        else if (t.access == Type::VALUE)
            Error(at, 3025, "l-value required");
    }

    // After "struct": [name] { members } or the name of a structure defined before.
    bool ParseStruct(Type &t)
    {
        std::string name;
        if (IsIdent())
            name = Next().text;
        t = Type::Of(Type::STRUCT);
        if (!Is("{")) {
            t.structName = name;
            return m_structs.count(name) > 0;
        }
        if (name.empty())
            name = "$" + std::to_string(m_pos);
        t.structName = name;
        Next(); // {
        std::vector<Member> members;
        while (!AtEnd() && !Is("}")) {
            if (Is("#row") || Is("#col") || Is(";")) {
                Next();
                continue;
            }
            SkipModifiers();
            Type memberType;
            if (!ParseType(memberType)) {
                SkipTopLevel();
                continue;
            }
            do {
                if (!IsIdent())
                    break;
                Member m;
                m.name = Next().text;
                m.type = memberType;
                ParseDims(m.type);
                while (Accept(":")) {
                    if (IsIdent())
                        Next();
                    if (Is("("))
                        SkipGroup("(", ")");
                }
                members.push_back(m);
            } while (Accept(","));
            if (!Accept(";"))
                SkipTopLevel();
        }
        Accept("}");
        m_structs[name] = members;
        for (const Member &m : members)
            m_memberNames.insert(m.name);
        return true;
    }

    // typedef [modifiers] type name [dims] (, name [dims])* ;
    void ParseTypedef()
    {
        Next(); // typedef
        SkipModifiers();
        Type t;
        if (!ParseType(t)) {
            SkipTopLevel();
            return;
        }
        do {
            if (!IsIdent())
                break;
            const std::string name = Next().text;
            Type alias = t;
            ParseDims(alias);
            m_typedefs[name] = alias;
        } while (Accept(","));
        if (!Accept(";"))
            SkipTopLevel();
    }

    // ---- the global declarations ----

    // Whether the declaration starting at the current token runs into the end of the source
    // before its ';' or its body.
    bool CutOffByEnd() const
    {
        int depth = 0;
        for (size_t i = m_pos; i < m_t.size(); ++i) {
            const Token &t = m_t[i];
            if (t.kind == Token::LU_END)
                return true;
            if (Same(t, "("))
                ++depth;
            else if (Same(t, ")") && depth > 0)
                --depth;
            else if (depth == 0 && (Same(t, "{") || Same(t, ";")))
                return false;
        }
        return true;
    }

    void EndOfFileError()
    {
        size_t last = m_t.size() - 1;
        while (last > 0 && m_t[last].kind == Token::LU_END)
            --last;
        Error(last, 3000, "syntax error: unexpected end of file");
    }

    void Globals()
    {
        while (!AtEnd()) {
            if (Is("#row") || Is("#col") || Is(";")) {
                Next();
                continue;
            }
            if (CutOffByEnd()) {
                // glslang crashes on some such ends ("in float").
                EndOfFileError();
                return;
            }
            if (Is("typedef")) {
                ParseTypedef();
                continue;
            }
            if (Is("technique") || Is("technique9") || Is("technique10") || Is("pass")) {
                while (!AtEnd() && !Is("{") && !Is(";"))
                    Next();
                if (Is("{"))
                    SkipGroup("{", "}");
                else
                    Next();
                continue;
            }
            if (Is("cbuffer") || Is("tbuffer")) {
                ConstantBuffer();
                continue;
            }
            if (Is("[")) {
                // A function's attribute; glslang crashes on numthreads without its sizes.
                if (Is("numthreads", 1) && Is("]", 2))
                    Error(m_pos + 1, 3000,
                          "'numthreads' needs its thread group sizes: [numthreads(x, y, z)]");
                SkipGroup("[", "]");
                continue;
            }
            const bool isStatic = SkipModifiers();
            Type t;
            if (!ParseType(t)) {
                SkipTopLevel();
                continue;
            }
            if (!IsIdent()) {
                if (!Accept(";"))
                    SkipTopLevel();
                continue;
            }
            if (Is("(", 1))
                FunctionDeclaration(t);
            else
                GlobalDeclarators(t, isStatic);
        }
    }

    // cbuffer name [: register(bN)] { declarations } [;]: the members are globals.
    void ConstantBuffer()
    {
        while (!AtEnd() && !Is("{") && !Is(";"))
            Next();
        if (!Accept("{"))
            return;
        while (!AtEnd() && !Is("}")) {
            SkipModifiers();
            Type t;
            if (!ParseType(t) || !IsIdent()) {
                SkipTopLevel();
                continue;
            }
            GlobalDeclarators(t, false);
        }
        Accept("}");
        Accept(";");
    }

    // Skips what follows a declarator's name and dimensions: semantics, register bindings,
    // annotations, a state block and an initialiser, up to the ',' or ';' after it.
    void SkipDeclaratorTail()
    {
        int depth = 0;
        while (!AtEnd()) {
            if (depth == 0 && (Is(",") || Is(";")))
                return;
            if (depth == 0 && Is("<") && !Is("=", 1)) {
                // annotations: < ... ; ... >
                int angles = 0;
                while (!AtEnd()) {
                    if (Is("<"))
                        ++angles;
                    else if (Is(">") && --angles == 0)
                        break;
                    Next();
                }
                Next();
                continue;
            }
            if (Is("(") || Is("[") || Is("{")) {
                ++depth;
            } else if ((Is(")") || Is("]") || Is("}")) && depth > 0) {
                // An initialiser list followed by a name: its ';' is missing (glslang crashes
                // on some declarations that follow).
                if (--depth == 0 && Is("}") && IsIdent(1) && !Is("}", 1)) {
                    Next();
                    Error(m_pos, 3000, "syntax error: unexpected token '" + Peek().text + "'");
                    return;
                }
            }
            Next();
        }
    }

    // glslang crashes on an array size left open in a declaration: from token i to the end of
    // a parameter list (its ')') or of a declaration's names (its ';', '=' or '{'), every '['
    // is closed before a token that cannot stand in an array size.
    void CheckBrackets(size_t i, bool parameterList)
    {
        int parentheses = 0, braces = 0;
        for (; i < m_t.size() && m_t[i].kind != Token::LU_END; ++i) {
            const Token &t = m_t[i];
            if (Same(t, "(")) {
                ++parentheses;
            } else if (Same(t, ")")) {
                if (parameterList && parentheses == 0)
                    return;
                --parentheses;
            } else if (Same(t, "{")) {
                if (!parameterList && parentheses == 0)
                    return;
                ++braces;
            } else if (Same(t, "}")) {
                --braces;
            } else if (Same(t, ";") || (!parameterList && Same(t, "=") && parentheses == 0)) {
                return;
            }
            if (!Same(t, "[") || braces > 0)
                continue;
            int depth = 0;
            for (size_t k = i; k < m_t.size(); ++k) {
                const Token &u = m_t[k];
                if (m_t[k].kind == Token::LU_END) {
                    EndOfFileError();
                    return;
                }
                if (Same(u, "[")) {
                    ++depth;
                } else if (Same(u, "]")) {
                    if (--depth == 0) {
                        i = k;
                        break;
                    }
                } else if (Same(u, ":") || Same(u, ",") || Same(u, ";") || Same(u, "{") ||
                           Same(u, "}") || Same(u, "=") ||
                           (Same(u, ")") && depth > 0 && !OpenParenthesis(i, k))) {
                    Error(k, 3000, "syntax error: unexpected token '" + u.text + "'");
                    return;
                }
            }
        }
    }

    // Whether a '(' between tokens from and to is still open at to.
    bool OpenParenthesis(size_t from, size_t to) const
    {
        int depth = 0;
        for (size_t k = from; k < to; ++k) {
            if (Same(m_t[k], "("))
                ++depth;
            else if (Same(m_t[k], ")"))
                --depth;
        }
        return depth > 0;
    }

    void GlobalDeclarators(const Type &t, bool isStatic)
    {
        CheckBrackets(m_pos, false);
        do {
            if (!IsIdent()) {
                SkipTopLevel();
                return;
            }
            const size_t at = m_pos;
            const std::string name = Next().text;
            Type declared = t;
            ParseDims(declared);
            declared.access = isStatic ? Type::ASSIGNABLE : Type::UNIFORM;
            if (declared.IsMatrix())
                m_globalMatrices.insert(name);
            // glslang crashes on a global declared again with another type, and on a global
            // named as a structure.
            if (m_scopes.front().count(name) || m_structs.count(name) || m_typedefs.count(name))
                Error(at, 3003, "redefinition of '" + name + "'");
            Declare(name, declared);
            SkipDeclaratorTail();
        } while (Accept(","));
        if (!Accept(";"))
            SkipTopLevel();
    }

    void FunctionDeclaration(const Type &result)
    {
        const size_t nameAt = m_pos;
        const std::string name = Next().text;
        CheckBrackets(m_pos + 1, true);
        Next(); // (
        Function f;
        f.result = result;
        Body body;
        while (!AtEnd() && !Is(")")) {
            SkipModifiers();
            Type p;
            if (!ParseType(p)) {
                p = Type();
            } else if (Is(":")) {
                // A parameter without a name (glslang crashes on its semantic).
                Error(m_pos, 3000, "syntax error: unexpected token ':'");
            } else if ((Is(",") || Is(")") || Is("=")) && name == m_entry) {
                // glslang crashes on an entry point's parameter without a name.
                Error(m_pos, 3000,
                      "parameter " + std::to_string(f.parameters.size() + 1) +
                          " of the entry point '" + name + "' has no name");
            } else if (IsIdent()) {
                const std::string parameter = Next().text;
                ParseDims(p);
                body.parameters.emplace_back(parameter, p);
                m_declaredAnywhere.insert(parameter);
            }
            f.parameters.push_back(p);
            // On to the next parameter (semantics and defaults skipped).
            int depth = 0;
            while (!AtEnd() && !(depth == 0 && (Is(",") || Is(")")))) {
                if (Is("(") || Is("[") || Is("{"))
                    ++depth;
                else if (Is(")") || Is("]") || Is("}"))
                    --depth;
                Next();
            }
            Accept(",");
        }
        Accept(")");
        std::vector<LuDx9HlslFloatKindType> kinds;
        std::string shape;
        for (const Type &p : f.parameters) {
            kinds.push_back(KindOf(p));
            shape += ShapeOf(p) + ",";
        }
        f.overload = m_overloads.Declare(name, shape, kinds);
        m_functionNames.emplace_back(nameAt, f.overload);
        m_functions[name].push_back(f);
        while (!AtEnd() && !Is("{") && !Is(";"))
            Next();
        if (Is("{")) {
            body.open = m_pos;
            m_bodies.push_back(body);
            // glslang crashes on some bodies cut off by the end ("for (in").
            if (!SkipGroup("{", "}"))
                EndOfFileError();
        } else {
            Accept(";");
        }
    }

    // ---- statements ----

    void Block()
    {
        if (!Accept("{"))
            return;
        m_scopes.emplace_back();
        while (!AtEnd() && !Is("}")) {
            const size_t before = m_pos;
            Statement();
            if (m_pos == before)
                Next();
        }
        Accept("}");
        m_scopes.pop_back();
    }

    // Past the rest of a statement that could not be read: to its ';', or up to the '}' that
    // closes the block it stands in.
    void Recover()
    {
        int depth = 0;
        while (!AtEnd()) {
            if (depth == 0 && Accept(";"))
                return;
            if (Is("{") || Is("(") || Is("[")) {
                ++depth;
            } else if (Is("}") || Is(")") || Is("]")) {
                if (depth == 0)
                    return;
                --depth;
            }
            Next();
        }
    }

    // The tokens [from, to) of a statement that could not be read are glslang's to refuse, but
    // glslang crashes on a matrix swizzle of several elements followed by a swizzle or index
    // before it says so: then the statement is refused here, where it could not be read.
    void CheckSkipped(size_t from, size_t to)
    {
        std::vector<std::pair<int, int>> elements;
        for (size_t k = from; k + 2 < to; ++k) {
            if (Same(m_t[k], ".") && m_t[k + 1].kind == Token::LU_IDENT &&
                (Same(m_t[k + 2], ".") || Same(m_t[k + 2], "[")) &&
                LuDx9ParseMatrixSwizzle(m_t[k + 1].text, elements) && elements.size() > 1) {
                Error(from, 3000, "syntax error: unexpected token '" + m_t[from].text + "'");
                return;
            }
        }
    }

    void Statement()
    {
        if (++m_depth > kMaxDepth) {
            --m_depth;
            Recover();
            return;
        }
        m_failed = false;
        StatementBody();
        if (m_failed) {
            m_bodyRead = false;
            const size_t from = m_pos;
            Recover();
            CheckSkipped(from, m_pos);
        }
        m_failed = false;
        --m_depth;
    }

    void StatementBody()
    {
        while (Is("[")) // attributes: [unroll], [loop], [branch] ...
            SkipGroup("[", "]");
        if (Is("{")) {
            Block();
            return;
        }
        if (Accept(";"))
            return;
        if (Is("if")) {
            Next();
            Condition();
            Statement();
            if (Accept("else"))
                Statement();
        } else if (Is("while") || Is("switch")) {
            Next();
            Condition();
            Statement();
        } else if (Is("do")) {
            Next();
            Statement();
            Expect("while");
            Condition();
            Expect(";");
        } else if (Is("for")) {
            Next();
            Expect("(");
            m_scopes.emplace_back();
            if (!Accept(";")) {
                if (DeclarationAt())
                    Declaration();
                else {
                    Expression();
                    Expect(";");
                }
            }
            ++m_nameChecks;
            if (!m_failed && !Is(";"))
                Expression();
            Expect(";");
            if (!m_failed && !Is(")"))
                Expression();
            --m_nameChecks;
            Expect(")");
            if (!m_failed)
                Statement();
            m_scopes.pop_back();
        } else if (Is("case")) {
            Next();
            Expression();
            Expect(":");
        } else if (Is("default")) {
            Next();
            Expect(":");
        } else if (Is("return")) {
            Next();
            if (!Is(";"))
                Expression();
            Expect(";");
        } else if (Is("break") || Is("continue") || Is("discard")) {
            Next();
            Expect(";");
        } else if (Is("typedef")) {
            ParseTypedef();
        } else if (DeclarationAt()) {
            Declaration();
        } else {
            Expression();
            Expect(";");
        }
    }

    void Condition()
    {
        Expect("(");
        if (m_failed)
            return;
        ++m_nameChecks;
        Expression();
        --m_nameChecks;
        Expect(")");
    }

    // Whether a local declaration starts here: modifiers, or a type followed by a name.
    bool DeclarationAt() const
    {
        if (IsIdent() && (IsModifier(Peek().text) || Same(Peek(), "struct")))
            return true;
        if (!TypeAt(m_pos))
            return false;
        // Past the type: a template's arguments, then the name.
        size_t i = m_pos + 1;
        if (i < m_t.size() && Same(m_t[i], "<")) {
            while (i < m_t.size() && m_t[i].kind != Token::LU_END && !Same(m_t[i], ">"))
                ++i;
            ++i;
        }
        return i < m_t.size() && m_t[i].kind == Token::LU_IDENT;
    }

    void Declaration()
    {
        SkipModifiers();
        Type t;
        if (!ParseType(t)) {
            m_failed = true;
            return;
        }
        do {
            if (!IsIdent()) {
                if (!Is(";"))
                    m_failed = true;
                break;
            }
            const std::string name = Next().text;
            Type declared = t;
            ParseDims(declared);
            while (Accept(":")) // semantics of a local are meaningless but taken
                if (IsIdent())
                    Next();
            if (Accept("=")) {
                if (Is("{"))
                    SkipGroup("{", "}");
                else
                    Assignment();
            }
            if (m_failed)
                return;
            Declare(name, declared);
        } while (Accept(","));
        Expect(";");
    }

    // ---- expressions ----

    Type Expression()
    {
        Type t = Assignment();
        while (!m_failed && Accept(","))
            t = Assignment();
        return t;
    }

    Type Assignment()
    {
        const Type left = Conditional();
        if (m_failed)
            return Type();
        const Operator *op = OperatorAt(m_pos);
        if (op && op->assignment) {
            CheckModifiable(left, m_pos);
            const size_t at = m_pos;
            m_pos += op->size;
            Assignment();
            if (!m_failed && op->size > 1 && !left.swizzled.empty())
                SplitCompoundAssignment(left, op->text, at);
        }
        return left;
    }

    // glslang takes only "=" to a matrix swizzle of several elements: m._11_22 += v (the
    // operator at token at, its right side up to the current token) becomes m._11_22 =
    // read(m) + (v). The matrix's expression is written twice, so it may only name it.
    void SplitCompoundAssignment(const Type &left, const std::string &op, size_t at)
    {
        std::string base;
        for (size_t k = left.swizzleStart; k + 1 < left.swizzleToken; ++k) {
            const Token &t = m_t[k];
            if (t.kind != Token::LU_IDENT && t.kind != Token::LU_NUMBER && !Same(t, ".") &&
                !Same(t, "[") && !Same(t, "]")) {
                Error(at, 3000,
                      "'" + op +
                          "' on a matrix swizzle of several elements of a computed matrix: "
                          "write the assignment out");
                return;
            }
            base += t.text;
        }
        const std::string read =
            SwizzleFunction(left) + "(" + base + ") " + op.substr(0, op.size() - 1) + " (";
        for (size_t k = 0; k < op.size(); ++k)
            m_result.edits.Replace(m_t, at + k, m_files,
                                   k == 0 ? "=" : (k + 1 == op.size() ? read : ""));
        m_result.edits.Suffix(m_t, m_pos - 1, m_files, ")");
    }

    Type Conditional()
    {
        const Type condition = Binary(1);
        if (m_failed || !Is("?"))
            return condition;
        Next();
        ++m_nameChecks;
        const Type a = Assignment();
        Expect(":");
        const Type b = m_failed ? Type() : Assignment();
        --m_nameChecks;
        Type result = a.base != Type::UNKNOWN ? a : b;
        return result.AsValue();
    }

    Type Binary(int minimum)
    {
        Type left = Unary();
        for (;;) {
            if (m_failed)
                return Type();
            const Operator *op = OperatorAt(m_pos);
            if (!op || op->precedence == 0 || op->precedence < minimum)
                return left;
            m_pos += op->size;
            const Type right = Binary(op->precedence + 1);
            left = Combine(*op, left, right);
        }
    }

    static Type Combine(const Operator &op, const Type &a, const Type &b)
    {
        if (!a.Numeric() || !b.Numeric() || !a.dims.empty() || !b.dims.empty())
            return Type();
        Type shaped;
        if (a.shape == Type::SCALAR)
            shaped = b;
        else if (b.shape == Type::SCALAR)
            shaped = a;
        else if (a.shape == b.shape)
            shaped =
                Type::Of(a.base, a.shape, std::min(a.rows, b.rows), std::min(a.columns, b.columns));
        else
            return Type();
        shaped.heldAsScalar = a.heldAsScalar && b.heldAsScalar;
        shaped.AsValue();
        shaped.base = op.logical ? Type::BOOL : std::max(a.base, b.base);
        return shaped;
    }

    // Whether "(" at token i starts a cast: a type (and array sizes) closed by ")".
    bool CastAt(size_t i) const
    {
        if (!TypeAt(i + 1) || Same(m_t[i + 1], "struct"))
            return false;
        size_t k = i + 2;
        if (k < m_t.size() && Same(m_t[k], "<")) {
            while (k < m_t.size() && m_t[k].kind != Token::LU_END && !Same(m_t[k], ">"))
                ++k;
            ++k;
        }
        int depth = 0;
        for (; k < m_t.size() && m_t[k].kind != Token::LU_END; ++k) {
            if (Same(m_t[k], "["))
                ++depth;
            else if (Same(m_t[k], "]"))
                --depth;
            else if (depth == 0)
                break;
        }
        return k < m_t.size() && Same(m_t[k], ")");
    }

    Type Unary()
    {
        if (++m_depth > kMaxDepth) {
            --m_depth;
            m_failed = true;
            return Type();
        }
        Type t = UnaryBody();
        --m_depth;
        return t;
    }

    Type UnaryBody()
    {
        const Operator *op = OperatorAt(m_pos);
        if (op && op->prefix) {
            const size_t at = m_pos;
            m_pos += op->size;
            Type operand = Unary();
            if (op->increment)
                CheckModifiable(operand, at);
            operand.access = Type::VALUE;
            if (op->text[0] == '!' && operand.Numeric())
                operand.base = Type::BOOL;
            return operand;
        }
        if (Is("(") && CastAt(m_pos)) {
            Next();
            Type cast;
            ParseType(cast);
            ParseDims(cast);
            Expect(")");
            if (!m_failed)
                Unary();
            return cast.AsValue();
        }
        const size_t start = m_pos;
        return Postfix(Primary(), start);
    }

    Type Primary()
    {
        const Token &t = Peek();
        if (t.kind == Token::LU_NUMBER) {
            Next();
            return LiteralType(t.text).AsValue();
        }
        if (t.kind == Token::LU_PUNCT && !t.text.empty() && t.text[0] == '"') {
            Next();
            return Type::Of(Type::OBJECT).AsValue();
        }
        if (Is("(")) {
            Next();
            const Type inner = Expression();
            Expect(")");
            return inner;
        }
        if (Is("{")) {
            SkipGroup("{", "}");
            return Type();
        }
        if (t.kind != Token::LU_IDENT) {
            m_failed = true;
            return Type();
        }
        if (Same(t, "true") || Same(t, "false")) {
            Next();
            return Type::Of(Type::BOOL).AsValue();
        }
        // Most names in a body are variables in scope.
        if (!Is("(", 1) && !Is("<", 1)) {
            if (const Type *variable = LookUp(t.text)) {
                Next();
                return *variable;
            }
        }
        if (TypeAt(m_pos) && !Same(t, "struct")) {
            const size_t at = m_pos;
            Type constructed;
            if (ParseType(constructed) && Is("(")) {
                const std::vector<Argument> arguments = Arguments();
                CheckConstructor(at, constructed, arguments);
                return constructed.AsValue();
            }
            // glslang crashes on a type name standing for a value in some places.
            if (m_nameChecks > 0)
                Error(at, 3000, "syntax error: unexpected token '" + t.text + "'");
            m_failed = true;
            return Type();
        }
        if (Is("(", 1)) {
            const size_t at = m_pos;
            Next();
            const std::vector<Argument> arguments = Arguments();
            return m_failed ? Type() : Call(at, arguments).AsValue();
        }
        const size_t at = m_pos;
        Next();
        if (const Type *variable = LookUp(t.text))
            return *variable;
        // glslang crashes on a name that is no variable in some places: one declared nowhere
        // is refused wherever it stands, one out of scope where glslang crashes on it.
        const bool nowhere = !DeclaredAnywhere(t.text);
        if ((nowhere || (m_nameChecks > 0 && m_bodyRead)) && !m_structs.count(t.text) &&
            !m_typedefs.count(t.text))
            Error(at, 3004, "unknown variable '" + t.text + "'");
        return Type();
    }

    std::vector<Argument> Arguments()
    {
        std::vector<Argument> arguments;
        Expect("(");
        if (m_failed || Accept(")"))
            return arguments;
        do {
            Argument a;
            a.first = m_pos;
            a.type = Assignment();
            arguments.push_back(a);
        } while (!m_failed && Accept(","));
        Expect(")");
        return arguments;
    }

    // The postfix operations on t, which starts at token start.
    Type Postfix(Type t, size_t start)
    {
        for (;;) {
            if (m_failed)
                return Type();
            if (!Is("[") && !Is(".") && !t.swizzled.empty())
                ReadThroughFunction(t, start);
            const Operator *op = OperatorAt(m_pos);
            const Type::AccessType access = t.access;
            if (op && op->increment) {
                CheckModifiable(t, m_pos);
                m_pos += op->size;
                t.access = Type::VALUE;
                continue;
            } else if (Is("[")) {
                const size_t open = m_pos;
                Next();
                Expression();
                Expect("]");
                if (m_failed)
                    return Type();
                t = t.swizzled.empty() ? Index(t, open, m_pos) : FoldIndex(t, open, m_pos);
            } else if (Is(".") && IsIdent(1)) {
                Next();
                const size_t at = m_pos;
                Next();
                if (!t.swizzled.empty() && !Is("(")) {
                    t = FoldSwizzle(t, at);
                } else if (Is("(")) {
                    // A texture object's Sample and its kin.
                    Arguments();
                    t = m_t[at].text.compare(0, 6, "Sample") == 0
                            ? Type::Of(Type::FLOAT, Type::VECTOR, 1, 4)
                            : Type();
                    t.access = Type::VALUE;
                } else {
                    t = MemberOf(t, at);
                    if (!t.swizzled.empty())
                        t.swizzleStart = start;
                }
            } else {
                return t;
            }
            if (t.access != Type::VALUE)
                t.access = access;
        }
    }

    // A matrix swizzle of several elements (t, the postfix chain from token start) read, not
    // written: through a function that builds the vector (LuDx9HlslTypeCheck::functions).
    void ReadThroughFunction(const Type &t, size_t start)
    {
        const Operator *op = OperatorAt(m_pos);
        if (op && (op->assignment || op->increment))
            return;
        m_result.edits.Prefix(m_t, start, m_files, SwizzleFunction(t) + "(");
        m_result.edits.Replace(m_t, t.swizzleToken - 1, m_files, ")");
        m_result.edits.Replace(m_t, t.swizzleToken, m_files, "");
    }

    // The name of the function that reads the matrix swizzle t (see ReadThroughFunction),
    // made on its first use.
    std::string SwizzleFunction(const Type &t)
    {
        const std::string name = "lu_swizzle_" + t.swizzledMatrix + MatrixSwizzleText(t.swizzled);
        if (m_functionsMade.insert(name).second) {
            const std::string vector = GlslangBaseName(t.base) + std::to_string(t.swizzled.size());
            std::string body = vector + "(";
            for (size_t e = 0; e < t.swizzled.size(); ++e)
                body += (e ? ", m." : "m.") + MatrixSwizzleText({t.swizzled[e]});
            m_result.functions +=
                vector + " " + name + "(" + t.swizzledMatrix + " m) { return " + body + "); }\n";
        }
        return name;
    }

    // The base type's name as glslang is given it (half and double are float).
    static std::string GlslangBaseName(Type::BaseType base)
    {
        switch (base) {
        case Type::BOOL:
            return "bool";
        case Type::INT:
            return "int";
        case Type::UINT:
            return "uint";
        default:
            return "float";
        }
    }

    // The picked elements of a matrix swizzle of several elements as the matrix swizzle text.
    static std::string MatrixSwizzleText(const std::vector<std::pair<int, int>> &elements)
    {
        std::string text;
        for (const auto &e : elements)
            text += "_m" + std::to_string(e.first) + std::to_string(e.second);
        return text;
    }

    // The elements of t picked by the components (0 to 3) of a vector swizzle or a constant
    // index, folded into t's matrix swizzle; the tokens [first, after) that picked them go.
    Type Fold(Type t, const std::vector<int> &components, size_t first, size_t after)
    {
        std::vector<std::pair<int, int>> elements;
        for (int c : components) {
            if (c < 0 || static_cast<size_t>(c) >= t.swizzled.size()) {
                Error(first + 1, 3018,
                      "invalid subscript '" + (first + 1 < after ? m_t[first + 1].text : "") + "'");
                return Type();
            }
            elements.push_back(t.swizzled[static_cast<size_t>(c)]);
        }
        m_result.edits.Replace(m_t, t.swizzleToken, m_files, MatrixSwizzleText(elements));
        for (size_t k = first; k < after; ++k)
            m_result.edits.Replace(m_t, k, m_files, "");
        Type folded = Type::Vector(t.base, static_cast<int>(elements.size()));
        folded.access = t.access;
        if (elements.size() > 1) {
            folded.swizzled = elements;
            folded.swizzleToken = t.swizzleToken;
            folded.swizzledMatrix = t.swizzledMatrix;
        }
        return folded;
    }

    // .xy (at token at) after a matrix swizzle of several elements.
    Type FoldSwizzle(const Type &t, size_t at)
    {
        const std::string &name = m_t[at].text;
        std::vector<int> components;
        for (char c : name) {
            const char *xyzw = strchr("xyzw", c);
            const char *rgba = strchr("rgba", c);
            components.push_back(c && xyzw   ? static_cast<int>(xyzw - "xyzw")
                                 : c && rgba ? static_cast<int>(rgba - "rgba")
                                             : -1);
        }
        if (name.empty() || name.size() > 4)
            components.assign(1, -1);
        return Fold(t, components, at - 1, at + 1);
    }

    // [index] (the tokens [open, after)) after a matrix swizzle of several elements: a
    // constant index is folded; glslang crashes on another.
    Type FoldIndex(const Type &t, size_t open, size_t after)
    {
        std::vector<std::string> expression;
        for (size_t k = open + 1; k + 1 < after; ++k)
            expression.push_back(m_t[k].text);
        LuDx9HlslConstantValue value;
        if (!LuDx9EvaluateHlslConstant(expression, &value)) {
            Error(open, 3000,
                  "a matrix swizzle of several elements can only be indexed by a constant: "
                  "assign it to a vector first");
            return Type();
        }
        return Fold(t, {static_cast<int>(LuDx9HlslArraySize(value))}, open, after);
    }

    // t[...] with the brackets at tokens [open, after).
    Type Index(Type t, size_t open, size_t after)
    {
        if (!t.dims.empty()) {
            t.dims.erase(t.dims.begin());
            return t;
        }
        if (!t.Numeric())
            return Type();
        auto blank = [&] {
            for (size_t k = open; k < after; ++k)
                m_result.edits.Replace(m_t, k, m_files, "");
        };
        if (t.heldAsScalar) {
            blank();
            return Type::Of(t.base);
        }
        if (t.shape == Type::MATRIX) {
            if (t.rows == 1) {
                // The one row of a 1xN matrix is the whole vector.
                blank();
                return Type::Of(t.base, Type::VECTOR, 1, t.columns);
            }
            Type row = Type::Of(t.base, Type::VECTOR, 1, t.columns);
            row.heldAsScalar = t.columns == 1;
            return row;
        }
        if (t.shape == Type::VECTOR)
            return Type::Of(t.base);
        return Type();
    }

    // t.name with the name at token at.
    Type MemberOf(const Type &t, size_t at)
    {
        const std::string &name = m_t[at].text;
        if (t.base == Type::STRUCT && t.dims.empty()) {
            auto s = m_structs.find(t.structName);
            if (s != m_structs.end())
                for (const Member &m : s->second)
                    if (m.name == name)
                        return m.type;
            return Type();
        }
        if (!t.Numeric() || !t.dims.empty())
            return Type();
        if (t.shape == Type::MATRIX) {
            std::vector<std::pair<int, int>> elements;
            if (!LuDx9ParseMatrixSwizzle(name, elements) ||
                !LuDx9MatrixSwizzleFits(elements, t.rows, t.columns)) {
                Error(at, 3018, "invalid subscript '" + name + "'");
                return Type();
            }
            if (t.rows == 1 || t.columns == 1) {
                m_result.edits.Replace(m_t, at, m_files,
                                       LuDx9VectorSwizzleOfMatrix(elements, t.rows, t.columns));
                return Type::Vector(t.base, static_cast<int>(elements.size()));
            }
            Type picked = Type::Vector(t.base, static_cast<int>(elements.size()));
            if (elements.size() > 1) {
                picked.swizzled = elements;
                picked.swizzleToken = at;
                picked.swizzledMatrix = GlslangBaseName(t.base) + std::to_string(t.rows) + "x" +
                                        std::to_string(t.columns);
            }
            return picked;
        }
        if (t.shape != Type::MATRIX && name.size() <= 4 &&
            (name.find_first_not_of("xyzw") == std::string::npos ||
             name.find_first_not_of("rgba") == std::string::npos))
            return Type::Vector(t.base, static_cast<int>(name.size()));
        return Type();
    }

    // A constructor of type t whose name starts at token at.
    void CheckConstructor(size_t at, const Type &t, const std::vector<Argument> &arguments)
    {
        if (!t.IsMatrix() || arguments.size() < 2)
            return;
        for (const Argument &a : arguments) {
            if (a.type.IsRealMatrix()) {
                // glslang writes code for it that SPIRV-Cross aborts on.
                Error(at, 3014,
                      "'" + m_t[at].text +
                          "' constructor: a matrix argument must be the only argument; give "
                          "the other values with the matrix's rows or scalars");
                return;
            }
        }
    }

    // A call of the function named at token at.
    Type Call(size_t at, const std::vector<Argument> &arguments)
    {
        const std::string &name = m_t[at].text;
        if (name == "mul")
            return Mul(at, arguments);
        auto functions = m_functions.find(name);
        if (functions != m_functions.end()) {
            std::vector<LuDx9HlslFloatKindType> kinds;
            std::string shape;
            bool shapeKnown = true;
            for (const Argument &a : arguments) {
                kinds.push_back(KindOf(a.type));
                const std::string s = ShapeOf(a.type);
                shapeKnown = shapeKnown && !s.empty();
                shape += s + ",";
            }
            const int picked = m_overloads.Pick(name, kinds, shapeKnown ? shape : std::string());
            const Function *called = nullptr;
            for (const Function &f : functions->second)
                if (f.overload == picked ||
                    (picked < 0 && !called && f.parameters.size() == arguments.size()))
                    called = &f;
            if (picked >= 0) {
                const std::string glslangName = m_overloads.GlslangName(picked);
                if (glslangName != name)
                    m_result.edits.Replace(m_t, at, m_files, glslangName);
            }
            return called ? called->result : Type();
        }
        ResultType rule;
        if (!IntrinsicResult(name, rule))
            return Type();
        const Type first = arguments.empty() ? Type() : arguments[0].type;
        switch (rule) {
        case LU_RESULT_FIRST: {
            Type t = first;
            for (size_t i = 1; i < arguments.size(); ++i)
                if (t.shape == Type::SCALAR && arguments[i].type.shape != Type::SCALAR)
                    t = arguments[i].type;
            return t.AsValue();
        }
        case LU_RESULT_SCALAR:
            return Type::Of(Type::FLOAT);
        case LU_RESULT_BOOL:
            return Type::Of(Type::BOOL);
        case LU_RESULT_BOOL_SAME: {
            Type t = first;
            t.access = Type::VALUE;
            if (t.Numeric())
                t.base = Type::BOOL;
            return t;
        }
        case LU_RESULT_FLOAT3:
            return Type::Of(Type::FLOAT, Type::VECTOR, 1, 3);
        case LU_RESULT_FLOAT4:
            return Type::Of(Type::FLOAT, Type::VECTOR, 1, 4);
        case LU_RESULT_VOID:
            return Type::Of(Type::VOID);
        case LU_RESULT_TRANSPOSE:
            return first.IsMatrix() ? Type::Of(first.base, Type::MATRIX, first.columns, first.rows)
                                    : Type();
        }
        return Type();
    }

    Type Mul(size_t at, const std::vector<Argument> &arguments)
    {
        if (arguments.size() != 2)
            return Type();
        const Type &a = arguments[0].type;
        const Type &b = arguments[1].type;
        auto oneComponent = [](const Type &t) {
            return t.Numeric() && t.dims.empty() && t.shape == Type::VECTOR && t.columns == 1 &&
                   !t.heldAsScalar;
        };
        if ((oneComponent(a) && b.IsRealMatrix()) || (a.IsRealMatrix() && oneComponent(b))) {
            // glslang crashes on it.
            Error(at, 3013, "'mul': no matching 2 parameter intrinsic function");
            return Type();
        }
        if (!a.Numeric() || !b.Numeric() || !a.dims.empty() || !b.dims.empty())
            return Type();
        const Type::BaseType base = std::max(a.base, b.base);
        if (a.shape == Type::SCALAR)
            return b;
        if (b.shape == Type::SCALAR)
            return a;
        if (a.shape == Type::VECTOR && b.shape == Type::MATRIX)
            return Type::Vector(base, b.columns);
        if (a.shape == Type::MATRIX && b.shape == Type::VECTOR)
            return Type::Vector(base, a.rows);
        if (a.shape == Type::MATRIX && b.shape == Type::MATRIX)
            return Type::Of(base, Type::MATRIX, a.rows, b.columns);
        return Type::Of(base);
    }

    const std::vector<Token> &m_t;
    const std::vector<std::string> &m_files;
    const std::string &m_entry;
    size_t m_pos = 0;
    bool m_failed = false;
    // Inside the operands of ?: and the conditions and steps of if, while, for and switch,
    // where glslang crashes on a name that is no variable: such names are refused here.
    int m_nameChecks = 0;
    // Every statement of the body so far was read: a name out of scope is unknown, even when
    // it is declared elsewhere.
    bool m_bodyRead = true;
    int m_depth = 0;
    std::vector<std::map<std::string, Type>> m_scopes; // [0] the globals
    std::map<std::string, std::vector<Member>> m_structs;
    std::map<std::string, Type> m_typedefs;
    std::map<std::string, std::vector<Function>> m_functions;
    std::vector<std::pair<size_t, int>> m_functionNames; // name token, overload
    std::vector<Body> m_bodies;
    std::set<std::string> m_declaredAnywhere; // see DeclaredAnywhere
    bool m_declaredCollected = false;
    // The stray quotes and malformed numbers SurveyTokens found (token, message).
    std::vector<std::pair<size_t, std::string>> m_characterFaults;
    bool m_degenerateMatrices = false;      // a type name of one (or matrix<>) stands in the source
    std::set<std::string> m_memberNames;    // of every structure
    std::set<std::string> m_globalMatrices; // names of the globals that are matrices
    bool m_oneComponentVectors = false;     // float1, half1 ... stand in the source
    std::set<std::string> m_functionsMade;  // of LuDx9HlslTypeCheck::functions
    LuDx9HlslOverloads m_overloads;
    LuDx9HlslTypeCheck m_result;
};

} // namespace

LuDx9HlslTypeCheck LuDx9CheckHlslTypes(const std::vector<LuDx9HlslToken> &tokens,
                                       const std::vector<std::string> &files,
                                       const std::string &entryPoint)
{
    Checker checker(tokens, files, entryPoint);
    return checker.Run();
}

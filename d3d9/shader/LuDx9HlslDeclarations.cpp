#include "LuDx9HlslDeclarations.h"

#include "LuDx9HlslConstantExpression.h"
#include "LuDx9HlslTokens.h"
#include "LuDx9HlslTypeCheck.h"
#include "LuDx9ShaderMessages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

using Token = LuDx9HlslToken;

bool IsModifier(const std::string &s)
{
    static const char *const mods[] = {
        "static",    "uniform",      "extern",          "const",   "volatile", "shared",
        "row_major", "column_major", "nointerpolation", "precise", "inline",   "groupshared",
        "linear",    "centroid",     "noperspective",   "snorm",   "unorm"};
    for (const char *m : mods)
        if (s == m)
            return true;
    return false;
}

// Parses names such as float, float3, half4x4, int2, bool, sampler2D, texture into a type.
bool ParseBuiltinType(const std::string &s, LuDx9HlslType &t)
{
    struct Named
    {
        const char *name;
        LuDx9ParameterType type;
        LuDx9ParameterClassType cls;
    };
    static const Named objects[] = {
        {"sampler", LU_DX9_PT_SAMPLER, LU_DX9_PC_OBJECT},
        {"sampler1D", LU_DX9_PT_SAMPLER1D, LU_DX9_PC_OBJECT},
        {"sampler2D", LU_DX9_PT_SAMPLER2D, LU_DX9_PC_OBJECT},
        {"sampler3D", LU_DX9_PT_SAMPLER3D, LU_DX9_PC_OBJECT},
        {"samplerCUBE", LU_DX9_PT_SAMPLERCUBE, LU_DX9_PC_OBJECT},
        {"sampler_state", LU_DX9_PT_SAMPLER, LU_DX9_PC_OBJECT},
        {"texture", LU_DX9_PT_TEXTURE, LU_DX9_PC_OBJECT},
        {"Texture", LU_DX9_PT_TEXTURE, LU_DX9_PC_OBJECT},
        {"texture1D", LU_DX9_PT_TEXTURE1D, LU_DX9_PC_OBJECT},
        {"texture2D", LU_DX9_PT_TEXTURE2D, LU_DX9_PC_OBJECT},
        {"texture3D", LU_DX9_PT_TEXTURE3D, LU_DX9_PC_OBJECT},
        {"textureCUBE", LU_DX9_PT_TEXTURECUBE, LU_DX9_PC_OBJECT},
        {"Texture1D", LU_DX9_PT_TEXTURE1D, LU_DX9_PC_OBJECT},
        {"Texture2D", LU_DX9_PT_TEXTURE2D, LU_DX9_PC_OBJECT},
        {"Texture3D", LU_DX9_PT_TEXTURE3D, LU_DX9_PC_OBJECT},
        {"TextureCube", LU_DX9_PT_TEXTURECUBE, LU_DX9_PC_OBJECT},
        {"SamplerState", LU_DX9_PT_SAMPLER, LU_DX9_PC_OBJECT},
        {"string", LU_DX9_PT_STRING, LU_DX9_PC_OBJECT},
        {"void", LU_DX9_PT_VOID, LU_DX9_PC_SCALAR},
    };
    for (const Named &o : objects) {
        if (s == o.name) {
            t = LuDx9HlslType();
            t.type = o.type;
            t.cls = o.cls;
            return true;
        }
    }
    static const struct
    {
        const char *prefix;
        LuDx9ParameterType type;
    } bases[] = {{"float", LU_DX9_PT_FLOAT},  {"half", LU_DX9_PT_FLOAT},
                 {"double", LU_DX9_PT_FLOAT}, {"min16float", LU_DX9_PT_FLOAT},
                 {"int", LU_DX9_PT_INT},      {"uint", LU_DX9_PT_INT},
                 {"dword", LU_DX9_PT_INT},    {"bool", LU_DX9_PT_BOOL}};
    for (const auto &b : bases) {
        const size_t pl = strlen(b.prefix);
        if (s.compare(0, pl, b.prefix) != 0)
            continue;
        const std::string rest = s.substr(pl);
        t = LuDx9HlslType();
        t.type = b.type;
        if (rest.empty()) {
            t.cls = LU_DX9_PC_SCALAR;
            return true;
        }
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
            t.cls = LU_DX9_PC_VECTOR;
            t.columns = rest[0] - '0';
            return true;
        }
        if (rest.size() == 3 && rest[0] >= '1' && rest[0] <= '4' && rest[1] == 'x' &&
            rest[2] >= '1' && rest[2] <= '4') {
            t.cls = LU_DX9_PC_MATRIX_COLUMNS;
            t.rows = rest[0] - '0';
            t.columns = rest[2] - '0';
            return true;
        }
    }
    return false;
}

bool IsSamplerType(LuDx9ParameterType type)
{
    return type >= LU_DX9_PT_SAMPLER && type <= LU_DX9_PT_SAMPLERCUBE;
}

// The sampler kind a texture object of a type is sampled as.
LuDx9ParameterType SamplerOfTexture(LuDx9ParameterType texture)
{
    switch (texture) {
    case LU_DX9_PT_TEXTURE1D:
        return LU_DX9_PT_SAMPLER1D;
    case LU_DX9_PT_TEXTURE3D:
        return LU_DX9_PT_SAMPLER3D;
    case LU_DX9_PT_TEXTURECUBE:
        return LU_DX9_PT_SAMPLERCUBE;
    default:
        return LU_DX9_PT_SAMPLER2D;
    }
}

// The sampler kind the tex* intrinsic of a name samples; VOID for other names.
LuDx9ParameterType SamplerOfIntrinsic(const std::string &name)
{
    if (name.size() < 5 || name[0] != 't' || name[1] != 'e' || name[2] != 'x')
        return LU_DX9_PT_VOID;
    if (name.compare(0, 5, "tex1D") == 0)
        return LU_DX9_PT_SAMPLER1D;
    if (name.compare(0, 5, "tex2D") == 0)
        return LU_DX9_PT_SAMPLER2D;
    if (name.compare(0, 5, "tex3D") == 0)
        return LU_DX9_PT_SAMPLER3D;
    if (name.compare(0, 7, "texCUBE") == 0)
        return LU_DX9_PT_SAMPLERCUBE;
    return LU_DX9_PT_VOID;
}

// A swizzle of two to four components of one set (xyzw or rgba) that names a component twice.
bool IsDuplicateSwizzle(const std::string &s)
{
    if (s.size() < 2 || s.size() > 4)
        return false;
    const bool xyzw = s.find_first_not_of("xyzw") == std::string::npos;
    const bool rgba = s.find_first_not_of("rgba") == std::string::npos;
    if (!xyzw && !rgba)
        return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (s.find(s[i], i + 1) != std::string::npos)
            return true;
    return false;
}

// The largest array dimension the Direct3D 9 compiler accepts.
constexpr long long kMaxArrayElements = 65536;
// The most elements an array of several dimensions may have in all: far above what any
// register file holds, and low enough that sizes multiplied from it never overflow.
constexpr long long kMaxTotalElements = 1ll << 24;

class Parser
{
public:
    Parser(std::vector<Token> tokens, std::vector<std::string> files, bool rowMajorDefault,
           const std::string &entryPoint)
        : m_t(std::move(tokens))
        , m_files(std::move(files))
        , m_rowMajorDefault(rowMajorDefault)
        , m_entry(entryPoint)
    {}

    LuDx9HlslScan Run()
    {
        CheckTemplateSizes();
        while (Peek().kind != Token::LU_END) {
            if (!ParseTopLevel())
                SkipStatement();
        }
        for (LuDx9HlslGlobal &g : m_scan.globals) {
            const std::string &name = g.sourceName.empty() ? g.name : g.sourceName;
            // A sampler declared without its kind takes the kind its uses give it.
            if (g.type.type == LU_DX9_PT_SAMPLER) {
                auto use = m_scan.samplerUses.find(name);
                if (use != m_scan.samplerUses.end())
                    g.type.type = use->second;
            }
            g.loopCount = g.type.type == LU_DX9_PT_INT && m_loopNames.count(name) > 0;
            // A string has no register: a structure constant cannot carry one.
            std::string member;
            if (!g.isStatic && g.type.cls == LU_DX9_PC_STRUCT && FindString(g.type, member))
                m_scan.errors += LuDx9FormatShaderMessage(
                    g.file, g.line, true, 3000,
                    "'" + g.name + "' cannot be a shader constant: its structure member '" +
                        member + "' is a string");
        }
        return std::move(m_scan);
    }

private:
    // vector<T, N> and matrix<T, R, C> wherever they stand: glslang takes any size at the
    // declaration and fails only where the value is used, with words about something else.
    void CheckTemplateSizes()
    {
        for (size_t i = 0; i + 1 < m_t.size(); ++i) {
            if (m_t[i].kind != Token::LU_IDENT || (m_t[i].text[0] != 'v' && m_t[i].text[0] != 'm'))
                continue;
            const bool vector = m_t[i].text == "vector";
            if ((!vector && m_t[i].text != "matrix") || m_t[i + 1].text != "<")
                continue;
            // The arguments between the commas, up to the closing '>'.
            std::vector<std::vector<std::string>> arguments(1);
            size_t k = i + 2;
            for (; k < m_t.size() && m_t[k].kind != Token::LU_END && m_t[k].text != ">" &&
                   m_t[k].text != ";";
                 ++k) {
                if (m_t[k].text == ",")
                    arguments.emplace_back();
                else
                    arguments.back().push_back(m_t[k].text);
            }
            for (size_t a = 1; a < arguments.size(); ++a) {
                LuDx9HlslConstantValue size;
                if (!LuDx9EvaluateHlslConstant(arguments[a], &size))
                    continue;
                const long long n = LuDx9HlslArraySize(size);
                if (n >= 1 && n <= 4)
                    continue;
                if (vector)
                    Error(m_t[i], 3052, "vector dimension must be between 1 and 4");
                else
                    Error(m_t[i], 3053, "matrix dimensions must be between 1 and 4");
                break;
            }
            i = k;
        }
    }

    // The path of a string member of a structure type (recursively), for the message.
    static bool FindString(const LuDx9HlslType &type, std::string &path)
    {
        for (const auto &m : type.members) {
            if (m.type.cls == LU_DX9_PC_OBJECT && m.type.type == LU_DX9_PT_STRING) {
                path = m.name;
                return true;
            }
            std::string inner;
            if (m.type.cls == LU_DX9_PC_STRUCT && FindString(m.type, inner)) {
                path = m.name + "." + inner;
                return true;
            }
        }
        return false;
    }

    const Token &Peek(size_t ahead = 0) const
    {
        size_t i = m_pos + ahead;
        return i < m_t.size() ? m_t[i] : m_t.back();
    }
    const Token &Next()
    {
        const Token &t = Peek();
        if (m_pos < m_t.size() - 1)
            ++m_pos;
        return t;
    }
    // Most tokens differ in their first character, so that is compared first.
    bool Is(const char *p, size_t ahead = 0) const
    {
        const Token &t = Peek(ahead);
        return t.kind != Token::LU_END && !t.text.empty() && t.text[0] == p[0] && t.text == p;
    }
    bool Accept(const char *p)
    {
        if (!Is(p))
            return false;
        Next();
        return true;
    }

    void Error(const Token &at, int code, const std::string &text)
    {
        const std::string file = at.file > 0 && static_cast<size_t>(at.file) < m_files.size()
                                     ? m_files[static_cast<size_t>(at.file)]
                                     : std::string();
        m_scan.errors += LuDx9FormatShaderMessage(file, at.line, true, code, text);
    }

    // Skips a balanced group starting at the current opening token.
    void SkipGroup(const char *open, const char *close)
    {
        int depth = 0;
        while (Peek().kind != Token::LU_END) {
            if (Is(open))
                ++depth;
            else if (Is(close)) {
                --depth;
                if (depth == 0) {
                    Next();
                    return;
                }
            }
            Next();
        }
    }

    void SkipStatement()
    {
        // Up to and including the next ';' at depth 0, or a balanced {} block.
        while (Peek().kind != Token::LU_END) {
            if (Is(";")) {
                Next();
                return;
            }
            if (Is("{")) {
                ScanBody();
                if (Is(";"))
                    Next();
                return;
            }
            if (Is("(")) {
                SkipGroup("(", ")");
                continue;
            }
            Next();
        }
    }

    // Modifiers before a type: the packing they ask for and whether uniform or static is
    // among them.
    struct Modifiers
    {
        bool isStatic = false;
        bool isUniform = false;
        bool majorGiven = false;
        bool rowMajor = false;
    };
    Modifiers ParseModifiers()
    {
        Modifiers m;
        m.rowMajor = m_rowMajorDefault;
        while (Peek().kind == Token::LU_IDENT && IsModifier(Peek().text)) {
            const std::string &word = Peek().text;
            if (word == "static") {
                m.isStatic = true;
            } else if (word == "uniform") {
                m.isUniform = true;
            } else if (word == "row_major" || word == "column_major") {
                m.majorGiven = true;
                m.rowMajor = word == "row_major";
            }
            Next();
        }
        return m;
    }

    // Parses a type name at the current position; templates vector<T,N> and matrix<T,R,C>.
    // m_typedefMajor tells afterwards whether the type was a typedef that fixed its packing.
    bool ParseType(LuDx9HlslType &t)
    {
        m_typedefMajor = false;
        const Token &tok = Peek();
        if (tok.kind != Token::LU_IDENT)
            return false;
        if (tok.text == "vector" || tok.text == "matrix") {
            const bool isMatrix = tok.text == "matrix";
            Next();
            t = LuDx9HlslType();
            t.type = LU_DX9_PT_FLOAT;
            t.cls = isMatrix ? LU_DX9_PC_MATRIX_COLUMNS : LU_DX9_PC_VECTOR;
            t.rows = isMatrix ? 4 : 1;
            t.columns = 4;
            if (Accept("<")) {
                LuDx9HlslType base;
                if (ParseBuiltinType(Peek().text, base))
                    t.type = base.type;
                Next();
                std::vector<int> dims;
                while (Accept(","))
                    dims.push_back(atoi(Next().text.c_str()));
                Accept(">");
                // Sizes outside 1 to 4 are glslang's to reject; the scan keeps a valid shape.
                for (int &d : dims)
                    d = d < 1 ? 1 : (d > 4 ? 4 : d);
                if (isMatrix && dims.size() == 2) {
                    t.rows = dims[0];
                    t.columns = dims[1];
                } else if (!isMatrix && dims.size() == 1) {
                    t.columns = dims[0];
                }
            }
            return true;
        }
        if (ParseBuiltinType(tok.text, t)) {
            Next();
            return true;
        }
        auto it = m_structs.find(tok.text);
        if (it != m_structs.end()) {
            t = LuDx9HlslType();
            t.type = LU_DX9_PT_VOID;
            t.cls = LU_DX9_PC_STRUCT;
            t.structName = tok.text;
            t.members = it->second;
            Next();
            return true;
        }
        auto alias = m_typedefs.find(tok.text);
        if (alias != m_typedefs.end()) {
            t = alias->second.type;
            m_typedefMajor = alias->second.majorGiven;
            Next();
            return true;
        }
        return false;
    }

    // The packing of a matrix type from its modifiers; a typedef that fixed the packing keeps
    // it, and giving it again is an error.
    void ApplyModifiers(LuDx9HlslType &t, const Modifiers &m, const Token &at)
    {
        if (m_typedefMajor) {
            if (m.majorGiven)
                Error(at, 3048,
                      "the type already has its matrix packing: row_major or column_major "
                      "cannot be given again");
            return;
        }
        ApplyPacking(t, m.rowMajor);
    }

    // [N][M] after a name; the element count is their product. A size is a constant expression
    // (LuDx9EvaluateHlslConstant: [4.1] is 4, [true] 1). A size out of range is an error at its
    // line (and leaves the declaration without that dimension). False when a dimension has no
    // size the scan can fold ([] or a name).
    bool ParseArray(LuDx9HlslType &t)
    {
        bool known = true;
        while (Is("[")) {
            const Token &open = Next();
            std::vector<std::string> expression;
            int depth = 0;
            while (Peek().kind != Token::LU_END && (depth > 0 || !Is("]"))) {
                if (Is("[") || Is("("))
                    ++depth;
                else if (Is("]") || Is(")"))
                    --depth;
                expression.push_back(Next().text);
            }
            Accept("]");
            LuDx9HlslConstantValue size;
            if (!LuDx9EvaluateHlslConstant(expression, &size)) {
                known = false;
                continue;
            }
            long long n = LuDx9HlslArraySize(size);
            if (n < 1 || n > kMaxArrayElements) {
                Error(open, 3059, "array dimension must be between 1 and 65536");
                known = false;
                continue;
            }
            const long long total = t.elements == 0 ? n : static_cast<long long>(t.elements) * n;
            if (total > kMaxTotalElements) {
                Error(open, 3059,
                      "array has " + std::to_string(total) + " elements, more than the " +
                          std::to_string(kMaxTotalElements) + " a declaration may have");
                known = false;
                continue;
            }
            t.elements = static_cast<int>(total);
        }
        return known;
    }

    // A structure body from its '{' up to and including the '}'.
    std::vector<LuDx9HlslType::Member> ParseStructBody()
    {
        Next(); // {
        std::vector<LuDx9HlslType::Member> members;
        while (Peek().kind != Token::LU_END && !Is("}")) {
            // A packing pragma inside the body holds from there on, in the body and after it.
            if (Is("#row") || Is("#col")) {
                m_rowMajorDefault = Next().text == "#row";
                continue;
            }
            const Token &at = Peek();
            const Modifiers mods = ParseModifiers();
            LuDx9HlslType mt;
            if (!ParseType(mt)) {
                SkipStatement();
                continue;
            }
            ApplyModifiers(mt, mods, at);
            do {
                if (Peek().kind != Token::LU_IDENT)
                    break;
                LuDx9HlslType::Member m;
                m.name = Next().text;
                m.type = mt;
                ParseArray(m.type);
                while (Accept(":")) // semantics and packing annotations
                    SkipAnnotationTail();
                members.push_back(m);
            } while (Accept(","));
            if (!Accept(";"))
                SkipStatement();
        }
        Accept("}");
        return members;
    }

    // struct S { ... } [declarators]; or struct S declarators; (S defined before).
    bool ParseStruct(const Modifiers &mods)
    {
        const Token &structToken = Next(); // struct
        std::string name;
        if (Peek().kind == Token::LU_IDENT)
            name = Next().text;
        LuDx9HlslType t;
        t.cls = LU_DX9_PC_STRUCT;
        t.structName = name;
        if (!Is("{")) {
            auto known = m_structs.find(name);
            if (known == m_structs.end())
                return false;
            t.members = known->second;
            ParseDeclarators(t, mods.isStatic, Peek().line);
            return true;
        }
        t.members = ParseStructBody();
        if (!name.empty())
            m_structs[name] = t.members;
        // struct S { ... } var;  declares a global of the new type.
        if (Peek().kind == Token::LU_IDENT) {
            ParseDeclarators(t, mods.isStatic, Peek().line);
            return true;
        }
        if (name.empty())
            Error(structToken, 3000, "an unnamed structure must declare a variable");
        Accept(";");
        return true;
    }

    // typedef [const] [row_major | column_major] type name[N];
    bool ParseTypedef()
    {
        Next(); // typedef
        const Token &at = Peek();
        const Modifiers mods = ParseModifiers();
        LuDx9HlslType t;
        if (Is("struct")) {
            Next();
            std::string structName;
            if (Peek().kind == Token::LU_IDENT)
                structName = Next().text;
            t.cls = LU_DX9_PC_STRUCT;
            t.structName = structName;
            if (Is("{")) {
                t.members = ParseStructBody();
                if (!structName.empty())
                    m_structs[structName] = t.members;
            } else if (m_structs.count(structName) > 0) {
                t.members = m_structs[structName];
            } else {
                return false;
            }
        } else if (!ParseType(t)) {
            return false;
        }
        ApplyModifiers(t, mods, at);
        const bool majorGiven = m_typedefMajor || mods.majorGiven;
        do {
            if (Peek().kind != Token::LU_IDENT)
                return false;
            Alias alias;
            const std::string name = Next().text;
            alias.type = t;
            alias.majorGiven = majorGiven;
            ParseArray(alias.type);
            m_typedefs[name] = alias;
        } while (Accept(","));
        if (!Accept(";"))
            SkipStatement();
        return true;
    }

    void SkipAnnotationTail()
    {
        if (Accept("register") || Accept("packoffset")) {
            if (Is("("))
                SkipGroup("(", ")");
            return;
        }
        if (Peek().kind == Token::LU_IDENT)
            Next();
    }

    void ApplyPacking(LuDx9HlslType &t, bool rowMajor) const
    {
        if (t.cls == LU_DX9_PC_MATRIX_COLUMNS || t.cls == LU_DX9_PC_MATRIX_ROWS) {
            t.rowMajor = rowMajor;
            t.cls = rowMajor ? LU_DX9_PC_MATRIX_ROWS : LU_DX9_PC_MATRIX_COLUMNS;
        }
    }

    bool ParseTopLevel()
    {
        if (Is("#row")) {
            Next();
            m_rowMajorDefault = true;
            return true;
        }
        if (Is("#col")) {
            Next();
            m_rowMajorDefault = false;
            return true;
        }
        if (Is(";")) {
            Next();
            return true;
        }
        if (Is("typedef"))
            return ParseTypedef();
        if (Is("cbuffer") || Is("tbuffer") || Is("technique") || Is("technique10") || Is("pass"))
            return false;
        const int line = Peek().line;
        const Token &start = Peek();
        const Modifiers mods = ParseModifiers();
        if (Is("struct"))
            return ParseStruct(mods);
        LuDx9HlslType t;
        if (!ParseType(t))
            return false;
        ApplyModifiers(t, mods, start);
        if (Peek().kind != Token::LU_IDENT)
            return false;
        if (Is("(", 1)) {
            // Function: name(params) [: semantic] { body } or ;
            const Token &name = Next();
            m_functions.insert(name.text);
            if (mods.isUniform)
                Error(start, 3000,
                      "'uniform' cannot be used on the return type of function '" + name.text +
                          "'");
            if (name.text == m_entry) {
                if (m_scan.entryLine == 0)
                    m_scan.entryLine = name.line;
                ParseEntryParameters();
            } else {
                SkipGroup("(", ")");
            }
            while (!Is("{") && !Is(";") && Peek().kind != Token::LU_END)
                Next();
            if (Is("{"))
                ScanBody();
            else
                Accept(";");
            return true;
        }
        ParseDeclarators(t, mods.isStatic, line);
        return true;
    }

    // The entry point's parameters from its '(' to its ')': those marked uniform, and samplers
    // (which are uniform whether marked or not), become "$name" constants.
    void ParseEntryParameters()
    {
        Next(); // (
        while (Peek().kind != Token::LU_END && !Is(")")) {
            bool isUniform = false;
            while (Peek().kind == Token::LU_IDENT &&
                   (IsModifier(Peek().text) || Peek().text == "in" || Peek().text == "out" ||
                    Peek().text == "inout")) {
                isUniform = isUniform || Peek().text == "uniform";
                Next();
            }
            LuDx9HlslType t;
            const bool typed = ParseType(t);
            if (typed && Peek().kind == Token::LU_IDENT) {
                const bool sampler = t.cls == LU_DX9_PC_OBJECT && IsSamplerType(t.type);
                LuDx9HlslGlobal g;
                g.line = Peek().line;
                if (Peek().file > 0 && static_cast<size_t>(Peek().file) < m_files.size())
                    g.file = m_files[static_cast<size_t>(Peek().file)];
                const std::string name = Next().text;
                g.name = "$" + name;
                g.sourceName = sampler ? name : LuDx9EntryParameterGlobal(name);
                g.type = t;
                ApplyPacking(g.type, m_rowMajorDefault);
                const bool sized = ParseArray(g.type);
                ParseBindings(g);
                if (Accept("=")) {
                    CheckInitializerSize(g, sized, name);
                    ParseDefault(g);
                }
                if (isUniform || sampler)
                    m_scan.globals.push_back(g);
            }
            // On to the next parameter.
            while (Peek().kind != Token::LU_END && !Is(",") && !Is(")")) {
                if (Is("("))
                    SkipGroup("(", ")");
                else
                    Next();
            }
            Accept(",");
        }
        Accept(")");
    }

    // A function body from its '{' to its '}': what it samples, the names its for loops count
    // with, and the faults glslang would let through.
    void ScanBody()
    {
        int depth = 0;
        while (Peek().kind != Token::LU_END) {
            const Token &t = Peek();
            if (Is("{")) {
                ++depth;
            } else if (Is("}")) {
                if (--depth <= 0) {
                    Next();
                    return;
                }
            } else if (t.kind == Token::LU_IDENT) {
                ScanIdentifier();
                continue;
            } else if (Is(".") && Peek(1).kind == Token::LU_IDENT) {
                const Token &swizzle = Peek(1);
                const std::string &after = Peek(2).text;
                const bool assigned = (after == "=" && Peek(3).text != "=") ||
                                      ((after == "+" || after == "-" || after == "*" ||
                                        after == "/" || after == "%") &&
                                       Peek(3).text == "=");
                if (assigned && IsDuplicateSwizzle(swizzle.text))
                    Error(swizzle, 3025,
                          "l-value swizzle '" + swizzle.text + "' names a component twice");
            }
            Next();
        }
    }

    // At an identifier inside a body: sampler uses, for loops and local arrays.
    void ScanIdentifier()
    {
        const Token &t = Next();
        const LuDx9ParameterType intrinsic = SamplerOfIntrinsic(t.text);
        if (intrinsic != LU_DX9_PT_VOID && Is("(") && Peek(1).kind == Token::LU_IDENT) {
            m_scan.samplerUses.emplace(Peek(1).text, intrinsic);
            return;
        }
        auto texture = m_scan.textures.find(t.text);
        if (texture != m_scan.textures.end() && Is(".") && Peek(1).kind == Token::LU_IDENT &&
            Peek(1).text.compare(0, 6, "Sample") == 0 && Is("(", 2) &&
            Peek(3).kind == Token::LU_IDENT) {
            m_scan.samplerUses.emplace(Peek(3).text, SamplerOfTexture(texture->second));
            return;
        }
        if (t.text == "for" && Is("(")) {
            // The names in the condition (between the two ';') count the loop.
            size_t i = 1;
            int depth = 1;
            int semicolons = 0;
            while (Peek(i).kind != Token::LU_END && depth > 0 && semicolons < 2) {
                const Token &u = Peek(i);
                if (u.text == "(")
                    ++depth;
                else if (u.text == ")")
                    --depth;
                else if (u.text == ";" && depth == 1)
                    ++semicolons;
                else if (semicolons == 1 && u.kind == Token::LU_IDENT)
                    m_loopNames.insert(u.text);
                ++i;
            }
            return;
        }
        // type name[N] declares a local array.
        LuDx9HlslType local;
        if (Peek().kind == Token::LU_IDENT && Is("[", 1) &&
            (ParseBuiltinType(t.text, local) || m_structs.count(t.text) > 0 ||
             m_typedefs.count(t.text) > 0)) {
            Next();
            ParseArray(local);
        }
    }

    // ": register(c4)", ": packoffset(...)" and semantics after a declarator's name.
    void ParseBindings(LuDx9HlslGlobal &g)
    {
        while (Accept(":")) {
            if (Accept("register")) {
                if (Accept("("))
                    ParseRegister(g);
            } else if (Is("packoffset")) {
                Next();
                if (Is("("))
                    SkipGroup("(", ")");
            } else if (Peek().kind == Token::LU_IDENT) {
                Next(); // semantic
            }
        }
    }

    // register(c4) or register(ps, c4) from after its '(' up to and including its ')': the
    // register is the last item; its number is decimal and must lie in its register file.
    void ParseRegister(LuDx9HlslGlobal &g)
    {
        std::vector<const Token *> item;
        while (Peek().kind != Token::LU_END && !Is(")")) {
            if (Is(","))
                item.clear();
            else
                item.push_back(&Peek());
            Next();
        }
        Accept(")");
        if (item.empty())
            return;
        const Token &at = *item.front();
        std::string spelled;
        for (const Token *t : item)
            spelled += t->text;
        const char kind = static_cast<char>(tolower(static_cast<unsigned char>(spelled[0])));
        const std::string digits = spelled.substr(1);
        unsigned files = 0;
        const char *file = "";
        switch (kind) {
        case 'c':
            files = LU_DX9_FLOAT_REGISTERS;
            file = "float constant registers";
            break;
        case 'i':
            files = LU_DX9_INT_REGISTERS;
            file = "integer constant registers";
            break;
        case 'b':
            files = LU_DX9_BOOL_REGISTERS;
            file = "boolean constant registers";
            break;
        case 's':
            files = LU_DX9_SAMPLER_REGISTERS;
            file = "sampler registers";
            break;
        default:
            return; // registers of later shader models (t, u ...) have no meaning here
        }
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
            Error(at, 3000,
                  "invalid register '" + spelled + "': a register is c, i, b or s and a number");
            return;
        }
        // Compared digit by digit: no number is too long to say it is out of range.
        const std::string number =
            digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
        const std::string limit = std::to_string(files);
        if (number.size() > limit.size() || (number.size() == limit.size() && number >= limit)) {
            Error(at, 3000,
                  "register '" + spelled + "' is out of range: the " + file + " are " +
                      std::string(1, kind) + "0 to " + std::string(1, kind) +
                      std::to_string(files - 1));
            return;
        }
        g.registerKind = kind;
        g.registerIndex = atoi(number.c_str());
    }

    void ParseDeclarators(const LuDx9HlslType &baseType, bool isStatic, int line)
    {
        do {
            if (Peek().kind != Token::LU_IDENT) {
                SkipStatement();
                return;
            }
            LuDx9HlslGlobal g;
            g.line = Peek().line > 0 ? Peek().line : line;
            if (Peek().file > 0 && static_cast<size_t>(Peek().file) < m_files.size())
                g.file = m_files[static_cast<size_t>(Peek().file)];
            g.name = Next().text;
            g.type = baseType;
            g.isStatic = isStatic;
            const bool sized = ParseArray(g.type);
            if (g.type.cls == LU_DX9_PC_OBJECT && g.type.type >= LU_DX9_PT_TEXTURE &&
                g.type.type <= LU_DX9_PT_TEXTURECUBE)
                m_scan.textures[g.name] = g.type.type;
            ParseBindings(g);
            if (Is("<"))
                SkipAnnotations();
            if (Is("{")) {
                // sampler s { Texture = <t>; ... }: effect states, no value.
                SkipGroup("{", "}");
            } else if (Accept("=")) {
                CheckInitializerSize(g, sized, g.name);
                if (isStatic)
                    DeferInitializerWithCalls(g.name);
                ParseDefault(g);
            }
            m_scan.globals.push_back(g);
        } while (Accept(","));
        if (!Accept(";"))
            SkipStatement();
    }

    void SkipAnnotations()
    {
        int depth = 0;
        while (Peek().kind != Token::LU_END) {
            if (Is("<"))
                ++depth;
            else if (Is(">")) {
                if (--depth == 0) {
                    Next();
                    return;
                }
            } else if (Is(";") && depth == 0)
                return;
            Next();
        }
    }

    // An initialiser list ("= { ... }", at the current token) is flattened into the scalars of
    // the declaration; one with more values than the type holds is an error (glslang would drop
    // the rest of a constant's). Lists whose values cannot be counted here (calls, members,
    // expressions of names) are left to glslang, as are single expressions, which convert.
    void CheckInitializerSize(const LuDx9HlslGlobal &g, bool sized, const std::string &name)
    {
        if (!sized || !Is("{") || g.type.cls == LU_DX9_PC_OBJECT)
            return;
        size_t i = m_pos;
        long long values = 0;
        if (!CountList(i, values))
            return;
        const long long holds = static_cast<long long>(LuDx9HlslScalarCount(g.type)) *
                                (g.type.elements > 0 ? g.type.elements : 1);
        if (values > holds)
            Error(Peek(), 3017,
                  "'" + name + "': the initializer has " + std::to_string(values) +
                      " values, more than the " + std::to_string(holds) + " of its type '" +
                      TypeName(g.type) + "'");
    }

    // A static global initialised by an expression that calls a function of the shader (or
    // reads such a global) is assigned at the start of the entry point instead: glslang links
    // the call into the function declared before the global and sees a recursion. At the
    // current token, after the '='. Initialiser lists stay (an assignment cannot take them).
    void DeferInitializerWithCalls(const std::string &name)
    {
        if (Is("{"))
            return;
        std::string expression;
        bool calls = false;
        int depth = 0;
        for (size_t i = m_pos; i < m_t.size() && m_t[i].kind != Token::LU_END; ++i) {
            const Token &t = m_t[i];
            if (depth == 0 && (t.text == "," || t.text == ";"))
                break;
            if (t.text == "(" || t.text == "[" || t.text == "{")
                ++depth;
            else if (t.text == ")" || t.text == "]" || t.text == "}")
                --depth;
            if (t.kind == Token::LU_IDENT) {
                const bool call = i + 1 < m_t.size() && m_t[i + 1].text == "(";
                calls = calls || (call && m_functions.count(t.text) > 0);
                for (const auto &deferred : m_scan.deferredStatics)
                    calls = calls || (!call && deferred.name == t.text);
            }
            if (!expression.empty())
                expression += ' ';
            expression += t.text;
        }
        if (calls && !expression.empty())
            m_scan.deferredStatics.push_back({name, expression});
    }

    // The type as HLSL spells it (float4, float4x4[2], S).
    static std::string TypeName(const LuDx9HlslType &t)
    {
        std::string name;
        if (t.cls == LU_DX9_PC_STRUCT) {
            name = t.structName.empty() ? std::string("struct") : t.structName;
        } else {
            name = t.type == LU_DX9_PT_BOOL ? "bool" : t.type == LU_DX9_PT_INT ? "int" : "float";
            if (t.cls == LU_DX9_PC_VECTOR)
                name += std::to_string(t.columns);
            else if (t.cls == LU_DX9_PC_MATRIX_ROWS || t.cls == LU_DX9_PC_MATRIX_COLUMNS)
                name += std::to_string(t.rows) + "x" + std::to_string(t.columns);
        }
        if (t.elements > 0)
            name += "[" + std::to_string(t.elements) + "]";
        return name;
    }

    // The scalars of the brace list at token i ('{'), nested lists flattened; i ends after its
    // '}'. False when an item cannot be counted.
    bool CountList(size_t &i, long long &count) const
    {
        ++i; // {
        while (i < m_t.size() && m_t[i].kind != Token::LU_END && m_t[i].text != "}") {
            if (m_t[i].text == "{") {
                if (!CountList(i, count))
                    return false;
            } else {
                const size_t start = i;
                int depth = 0;
                while (i < m_t.size() && m_t[i].kind != Token::LU_END &&
                       (depth > 0 || (m_t[i].text != "," && m_t[i].text != "}"))) {
                    if (m_t[i].text == "(" || m_t[i].text == "[")
                        ++depth;
                    else if (m_t[i].text == ")" || m_t[i].text == "]")
                        --depth;
                    else if (m_t[i].text == "{" || m_t[i].text == ";")
                        return false;
                    ++i;
                }
                long long n = 0;
                if (!CountItem(start, i, n))
                    return false;
                count += n;
            }
            if (i < m_t.size() && m_t[i].text == ",")
                ++i;
        }
        if (i >= m_t.size() || m_t[i].text != "}")
            return false;
        ++i;
        return true;
    }

    // The scalars one item of a list [start, end) gives: a literal or an expression of
    // literals one, a constructor or cast its type's, a global declared earlier its own.
    bool CountItem(size_t start, size_t end, long long &n) const
    {
        while (start < end && (m_t[start].text == "-" || m_t[start].text == "+"))
            ++start;
        if (start >= end)
            return false;
        LuDx9HlslType type;
        // float4(...) or (float4) value
        if (m_t[start].kind == Token::LU_IDENT && ParseBuiltinType(m_t[start].text, type) &&
            start + 1 < end && m_t[start + 1].text == "(" && m_t[end - 1].text == ")") {
            n = LuDx9HlslScalarCount(type);
            return type.cls != LU_DX9_PC_OBJECT;
        }
        if (m_t[start].text == "(" && start + 2 < end &&
            ParseBuiltinType(m_t[start + 1].text, type) && m_t[start + 2].text == ")") {
            n = LuDx9HlslScalarCount(type);
            return type.cls != LU_DX9_PC_OBJECT;
        }
        if (end - start == 1 && m_t[start].kind == Token::LU_IDENT) {
            for (const LuDx9HlslGlobal &g : m_scan.globals) {
                if (g.sourceName.empty() && g.name == m_t[start].text &&
                    g.type.cls != LU_DX9_PC_OBJECT) {
                    n = static_cast<long long>(LuDx9HlslScalarCount(g.type)) *
                        (g.type.elements > 0 ? g.type.elements : 1);
                    return true;
                }
            }
        }
        // Literals and operators only: one scalar.
        for (size_t k = start; k < end; ++k)
            if (m_t[k].kind == Token::LU_IDENT && m_t[k].text != "true" && m_t[k].text != "false")
                return false;
        n = 1;
        return true;
    }

    // The default value of g from its initialiser (at the current token, after the '='). A list
    // in braces with fewer values than the type holds fills the rest with zeros, as Direct3D 9
    // fills them ({1, 2, 3} for a float4x4[2] is 1, 2, 3 and 29 zeros).
    void ParseDefault(LuDx9HlslGlobal &g)
    {
        const bool list = Is("{");
        g.hasDefault = ParseInitializer(g.defaultValues);
        if (!g.hasDefault || !list || g.type.cls == LU_DX9_PC_OBJECT)
            return;
        const long long holds = static_cast<long long>(LuDx9HlslScalarCount(g.type)) *
                                (g.type.elements > 0 ? g.type.elements : 1);
        if (holds > static_cast<long long>(g.defaultValues.size()) && holds <= kMaxTotalElements)
            g.defaultValues.resize(static_cast<size_t>(holds), 0.0);
    }

    // Collects the numeric values of an initialiser up to the next ',' or ';' at depth 0.
    // Type names and braces are structure only; anything that is not a literal (a reference to
    // another variable, a function call) makes the default unknown.
    bool ParseInitializer(std::vector<double> &values)
    {
        bool ok = true;
        int depth = 0;
        bool negate = false;
        if (Is("sampler_state") || Is("compile")) {
            ok = false;
        }
        while (Peek().kind != Token::LU_END) {
            const Token &t = Peek();
            if (depth == 0 && (t.text == "," || t.text == ";"))
                break;
            if (t.text == "{" || t.text == "(") {
                ++depth;
            } else if (t.text == "}" || t.text == ")") {
                --depth;
                if (depth < 0)
                    break;
            } else if (t.text == "-") {
                negate = !negate;
                Next();
                continue;
            } else if (t.text == "+") {
            } else if (t.kind == Token::LU_NUMBER) {
                double v = 0;
                const std::string &x = t.text;
                if (x.size() > 2 && x[0] == '0' && (x[1] == 'x' || x[1] == 'X'))
                    v = static_cast<double>(strtoul(x.c_str(), nullptr, 16));
                else
                    v = strtod(x.c_str(), nullptr);
                values.push_back(negate ? -v : v);
            } else if (t.kind == Token::LU_IDENT) {
                LuDx9HlslType dummy;
                if (t.text == "true")
                    values.push_back(negate ? -1 : 1);
                else if (t.text == "false")
                    values.push_back(0);
                else if (!ParseBuiltinType(t.text, dummy) && t.text != "vector" &&
                         t.text != "matrix")
                    ok = false;
            } else if (t.text != "<" && t.text != ">" && t.text != ",") {
                ok = false;
            }
            negate = false;
            Next();
        }
        return ok && !values.empty();
    }

    struct Alias
    {
        LuDx9HlslType type;
        bool majorGiven = false; // the typedef fixed the matrix packing
    };

    std::vector<Token> m_t;
    std::vector<std::string> m_files;
    size_t m_pos = 0;
    bool m_rowMajorDefault = false;
    bool m_typedefMajor = false;
    std::string m_entry;
    std::map<std::string, std::vector<LuDx9HlslType::Member>> m_structs;
    std::map<std::string, Alias> m_typedefs;
    std::set<std::string> m_loopNames;
    std::set<std::string> m_functions; // functions declared so far
    LuDx9HlslScan m_scan;
};

} // namespace

LuDx9HlslScan LuDx9ScanHlsl(const std::string &text, bool rowMajorDefault,
                            const std::string &entryPoint)
{
    std::vector<std::string> files;
    std::vector<Token> tokens = LuDx9TokenizeHlsl(text, files);
    LuDx9HlslTypeCheck check = LuDx9CheckHlslTypes(tokens, files, entryPoint);
    Parser p(std::move(tokens), std::move(files), rowMajorDefault, entryPoint);
    LuDx9HlslScan scan = p.Run();
    scan.errors += check.errors;
    scan.edits = std::move(check.edits);
    scan.functions = std::move(check.functions);
    return scan;
}

std::vector<LuDx9HlslGlobal> LuDx9ScanHlslGlobals(const std::string &text, bool rowMajorDefault)
{
    // The globals alone: the type check of the bodies has nothing to add to them.
    std::vector<std::string> files;
    Parser p(LuDx9TokenizeHlsl(text, files), std::move(files), rowMajorDefault, std::string());
    return p.Run().globals;
}

int LuDx9HlslScalarCount(const LuDx9HlslType &type)
{
    // Counted in 64 bits and held at INT_MAX: a structure of large arrays cannot wrap around.
    long long n = 0;
    if (type.cls == LU_DX9_PC_STRUCT) {
        for (const auto &m : type.members) {
            n += static_cast<long long>(LuDx9HlslScalarCount(m.type)) *
                 (m.type.elements > 0 ? m.type.elements : 1);
            if (n > INT_MAX)
                return INT_MAX;
        }
        return static_cast<int>(n);
    }
    if (type.cls == LU_DX9_PC_OBJECT)
        return 1;
    return type.rows * type.columns;
}

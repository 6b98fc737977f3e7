#include "LuDx9HlslDeclarations.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

struct Token
{
    // The default is End, so a default-constructed token serves as the end marker.
    enum Kind { Ident, Number, Punct, End } kind = End;
    std::string text;
    int line = 1;
    int file = 0; // index into the file names; 0 is the main source
};

// Plain ASCII ranges, independent of the locale. A byte outside ASCII is not a letter here and
// becomes a punctuation token.
bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlnum(char c)
{
    return IsAlpha(c) || IsDigit(c);
}

// The result ends with an End token even for empty text. Parser relies on that: it reads the last
// token whenever it looks too far ahead.
std::vector<Token> Tokenize(const std::string &s, std::vector<std::string> &files)
{
    std::vector<Token> out;
    out.reserve(s.size() / 4 + 1);
    int line = 1;
    int file = 0;
    // Index 0 is the empty name, which stands for the main source. A #line with "" therefore finds
    // it again and switches back from an include file.
    files.assign(1, std::string());
    size_t i = 0;
    const size_t n = s.size();
    bool lineStart = true;
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        // Blanks before the '#' leave lineStart set, so an indented directive is still recognised.
        // A '#' later in a line is ordinary punctuation.
        if (lineStart && c == '#') {
            // Preprocessor lines: #line keeps the numbering right, #pragma pack_matrix is kept as
            // a token stream the parser understands, everything else is skipped.
            size_t e = s.find('\n', i);
            // The directive ends before its line break, which stays for the main loop so that the
            // line is counted there.
            if (e == std::string::npos)
                e = n;
            std::string dir = s.substr(i + 1, e - i - 1);
            size_t p = dir.find_first_not_of(" \t");
            dir = p == std::string::npos ? std::string() : dir.substr(p);
            if (dir.compare(0, 4, "line") == 0) {
                int l = atoi(dir.c_str() + 4);
                if (l > 0) {
                    line = l - 1;
                }
                // #line N "name": the text that follows comes from that file ("" the main one).
                const size_t q = dir.find('"');
                const size_t q2 = q == std::string::npos ? q : dir.find('"', q + 1);
                if (q2 != std::string::npos) {
                    const std::string name = dir.substr(q + 1, q2 - q - 1);
                    // -1 marks a name not seen so far. A known name gets its old index back, so
                    // each file is stored once.
                    file = -1;
                    for (size_t f = 0; f < files.size(); ++f)
                        if (files[f] == name)
                            file = static_cast<int>(f);
                    if (file < 0) {
                        files.push_back(name);
                        file = static_cast<int>(files.size()) - 1;
                    }
                }
            } else if (dir.compare(0, 6, "pragma") == 0 &&
                       dir.find("pack_matrix") != std::string::npos) {
                Token t;
                t.kind = Token::Punct;
                t.text = dir.find("row_major") != std::string::npos ? "#row" : "#col";
                t.line = line;
                out.push_back(t);
            }
            i = e;
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            // Line breaks inside the comment are counted, or every later token would carry too
            // small a line. An unclosed comment runs to the end of the text and ends the scan.
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n')
                    ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        Token t;
        t.line = line;
        t.file = file;
        if (IsAlpha(c)) {
            size_t b = i;
            while (i < n && IsAlnum(s[i]))
                ++i;
            t.kind = Token::Ident;
            t.text = s.substr(b, i - b);
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(s[i + 1]))) {
            size_t b = i;
            // Letters are taken along so that suffixes and hexadecimal digits stay in the token. A
            // sign belongs to the number only after an exponent letter and not in a hexadecimal
            // number: "1e-3" is one token, while "0x1E-3" is split into "0x1E", "-" and "3".
            while (i < n &&
                   (IsAlnum(s[i]) || s[i] == '.' ||
                    ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E') &&
                     !(s[b] == '0' && b + 1 < n && (s[b + 1] == 'x' || s[b + 1] == 'X')))))
                ++i;
            t.kind = Token::Number;
            t.text = s.substr(b, i - b);
        } else if (c == '"') {
            size_t b = i++;
            // A string also stops at the line break, so a missing quote cannot swallow the
            // following lines or upset the line count.
            while (i < n && s[i] != '"' && s[i] != '\n')
                ++i;
            if (i < n && s[i] == '"')
                ++i;
            t.kind = Token::Punct;
            t.text = s.substr(b, i - b);
        } else {
            t.kind = Token::Punct;
            t.text = std::string(1, c);
            ++i;
        }
        out.push_back(std::move(t));
    }
    Token end;
    end.line = line;
    out.push_back(end);
    return out;
}

// A qualifier that is not in this list would be taken for a type name, and its whole declaration
// would then be skipped.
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
        {"string", LU_DX9_PT_STRING, LU_DX9_PC_OBJECT},
    };
    for (const Named &o : objects) {
        if (s == o.name) {
            // Clears whatever the caller's type held before, such as members or an element count.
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
    // The prefix must be followed by nothing, by N or by RxC, with digits from 1 to 4. A name such
    // as "floatScale" matches a prefix but fails on the rest. In that case t has already been
    // overwritten, so callers may use it only when the result is true.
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
        // "float4x3" gives 4 rows and 3 columns. The column class is provisional: ApplyPacking
        // settles it once the qualifiers are known.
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

// All methods share the cursor m_pos, which only moves forward. A method that returns false may
// already have consumed tokens; Run then skips the rest of the statement from where the cursor
// stands.
class Parser
{
public:
    Parser(std::vector<Token> tokens, std::vector<std::string> files, bool rowMajorDefault)
        : m_t(std::move(tokens))
        , m_files(std::move(files))
        , m_rowMajorDefault(rowMajorDefault)
    {}

    std::vector<LuDx9HlslGlobal> Run()
    {
        // Each round consumes at least one token, since SkipStatement moves on whenever the cursor
        // is not at the end. This keeps the loop finite on malformed text.
        while (Peek().kind != Token::End) {
            if (!ParseTopLevel())
                SkipStatement();
        }
        // Moves the list out, so a parser is good for one run.
        return std::move(m_globals);
    }

private:
    const Token &Peek(size_t ahead = 0) const
    {
        size_t i = m_pos + ahead;
        return i < m_t.size() ? m_t[i] : m_t.back();
    }
    const Token &Next()
    {
        const Token &t = Peek();
        // The cursor stops on the End token and never passes it. The returned reference stays
        // valid after the move because the token list is not changed while parsing.
        if (m_pos < m_t.size() - 1)
            ++m_pos;
        return t;
    }
    // Most tokens differ in their first character, so that is compared first.
    bool Is(const char *p, size_t ahead = 0) const
    {
        const Token &t = Peek(ahead);
        return t.kind != Token::End && !t.text.empty() && t.text[0] == p[0] && t.text == p;
    }
    bool Accept(const char *p)
    {
        if (!Is(p))
            return false;
        Next();
        return true;
    }

    // Skips a balanced group starting at the current opening token.
    void SkipGroup(const char *open, const char *close)
    {
        // The depth starts at 0 and the opening token raises it to 1, so the cursor must still be
        // on that token when this is called. An unclosed group runs to the end of the text.
        int depth = 0;
        while (Peek().kind != Token::End) {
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
        while (Peek().kind != Token::End) {
            if (Is(";")) {
                Next();
                return;
            }
            if (Is("{")) {
                // A block ends the statement, with or without a semicolon after it. This covers
                // both "void f() { }" and "cbuffer B { };".
                SkipGroup("{", "}");
                if (Is(";"))
                    Next();
                return;
            }
            // Parentheses are passed as a unit, so a ';' or '{' inside them does not end the
            // statement.
            if (Is("(")) {
                SkipGroup("(", ")");
                continue;
            }
            Next();
        }
    }

    // Parses a type name at the current position; templates vector<T,N> and matrix<T,R,C>.
    bool ParseType(LuDx9HlslType &t)
    {
        const Token &tok = Peek();
        if (tok.kind != Token::Ident)
            return false;
        if (tok.text == "vector" || tok.text == "matrix") {
            const bool isMatrix = tok.text == "matrix";
            Next();
            t = LuDx9HlslType();
            t.type = LU_DX9_PT_FLOAT;
            t.cls = isMatrix ? LU_DX9_PC_MATRIX_COLUMNS : LU_DX9_PC_VECTOR;
            // Without template arguments, "matrix" means a 4x4 float matrix and "vector" a float
            // vector of 4.
            t.rows = isMatrix ? 4 : 1;
            t.columns = 4;
            if (Accept("<")) {
                LuDx9HlslType base;
                if (ParseBuiltinType(Peek().text, base))
                    t.type = base.type;
                Next();
                std::vector<int> dims;
                // Collects the sizes after the element type: "matrix<float, 3, 2>" gives 3 and 2,
                // hence 3 rows and 2 columns. With any other number of sizes the defaults set
                // above remain.
                while (Accept(","))
                    dims.push_back(atoi(Next().text.c_str()));
                Accept(">");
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
        // A struct must be defined before its use, as in HLSL itself. The member list is copied
        // into the type.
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
        return false;
    }

    // [N][M] after a name; the element count is their product.
    void ParseArray(LuDx9HlslType &t)
    {
        while (Accept("[")) {
            // "a[2][3]" gives 2, then 2 * 3 = 6 elements. A size that does not begin with a number
            // leaves n at 0 and the count unchanged. Base 0 lets strtol read hexadecimal sizes
            // too.
            int n = 0;
            if (Peek().kind == Token::Number)
                n = static_cast<int>(strtol(Peek().text.c_str(), nullptr, 0));
            while (Peek().kind != Token::End && !Is("]"))
                Next();
            Accept("]");
            if (n > 0)
                t.elements = t.elements == 0 ? n : t.elements * n;
        }
    }

    bool ParseStruct()
    {
        Next(); // struct
        std::string name;
        if (Peek().kind == Token::Ident)
            name = Next().text;
        if (!Is("{"))
            return false;
        Next();
        std::vector<LuDx9HlslType::Member> members;
        while (Peek().kind != Token::End && !Is("}")) {
            // Starts again from the default for each member statement, so a row_major on one
            // member does not carry over to the next.
            bool rowMajor = m_rowMajorDefault;
            while (Peek().kind == Token::Ident && IsModifier(Peek().text)) {
                if (Peek().text == "row_major")
                    rowMajor = true;
                else if (Peek().text == "column_major")
                    rowMajor = false;
                Next();
            }
            LuDx9HlslType mt;
            if (!ParseType(mt)) {
                SkipStatement();
                continue;
            }
            ApplyPacking(mt, rowMajor);
            // Handles "float3 a, b[2];". Each member starts from its own copy of the shared type,
            // so the array size of b does not reach its neighbours.
            do {
                if (Peek().kind != Token::Ident)
                    break;
                LuDx9HlslType::Member m;
                m.name = Next().text;
                m.type = mt;
                ParseArray(m.type);
                while (Accept(":")) // semantics and packing annotations
                    SkipAnnotationTail();
                members.push_back(m);
            } while (Accept(","));
            // Anything left before the semicolon is dropped, so the next round starts on a fresh
            // member.
            if (!Accept(";"))
                SkipStatement();
        }
        Accept("}");
        // An unnamed struct cannot be referred to later, so it is not stored, yet variables
        // declared right after its body still receive its members.
        if (!name.empty())
            m_structs[name] = members;
        // struct S { ... } var;  declares a global of the new type.
        if (Peek().kind == Token::Ident) {
            LuDx9HlslType t;
            t.cls = LU_DX9_PC_STRUCT;
            t.structName = name;
            t.members = members;
            ParseDeclarators(t, false, Peek().line);
            return true;
        }
        Accept(";");
        return true;
    }

    // Called with the ':' already consumed. It passes over one register(...), packoffset(...) or
    // semantic; the caller loops for further ones.
    void SkipAnnotationTail()
    {
        if (Accept("register") || Accept("packoffset")) {
            if (Is("("))
                SkipGroup("(", ")");
            return;
        }
        if (Peek().kind == Token::Ident)
            Next();
    }

    void ApplyPacking(LuDx9HlslType &t, bool rowMajor) const
    {
        // Scalars, vectors, objects and structs keep their class. For a matrix only the class and
        // the flag change: a row_major float4x3 still has 4 rows and 3 columns.
        if (t.cls == LU_DX9_PC_MATRIX_COLUMNS || t.cls == LU_DX9_PC_MATRIX_ROWS) {
            t.rowMajor = rowMajor;
            t.cls = rowMajor ? LU_DX9_PC_MATRIX_ROWS : LU_DX9_PC_MATRIX_COLUMNS;
        }
    }

    bool ParseTopLevel()
    {
        // Changes the default for the declarations that follow. Globals and structs already
        // recorded keep the packing they were given.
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
        if (Is("struct"))
            return ParseStruct();
        // Returning false lets Run skip the whole construct, block included, so nothing declared
        // inside it is recorded as a global.
        if (Is("typedef") || Is("cbuffer") || Is("tbuffer") || Is("technique") ||
            Is("technique10") || Is("pass"))
            return false;
        const int line = Peek().line;
        bool isStatic = false;
        bool rowMajor = m_rowMajorDefault;
        // Qualifiers may come in any order. If both packing keywords are present, the last one
        // wins.
        while (Peek().kind == Token::Ident && IsModifier(Peek().text)) {
            if (Peek().text == "static")
                isStatic = true;
            else if (Peek().text == "row_major")
                rowMajor = true;
            else if (Peek().text == "column_major")
                rowMajor = false;
            Next();
        }
        if (Is("struct")) {
            // static struct S {...} x; is rare; treat the definition and skip the variable.
            return ParseStruct();
        }
        LuDx9HlslType t;
        // "void" is not among the known types, so "void main(...) { ... }" ends here too.
        // SkipStatement then passes the name, the parameter group and the body.
        if (!ParseType(t)) {
            if (Peek().kind == Token::Ident && Peek(1).kind == Token::Ident && Is("(", 2)) {
                // A function returning an unknown (user) type; skip it.
                return false;
            }
            return false;
        }
        ApplyPacking(t, rowMajor);
        if (Peek().kind != Token::Ident)
            return false;
        // A name followed by '(' is a function. This must be tested before ParseDeclarators, which
        // would record the function as a variable.
        if (Is("(", 1)) {
            // Function: name(params) [: semantic] { body } or ;
            Next();
            SkipGroup("(", ")");
            // Passes over a return semantic such as ": COLOR0", up to the body or the semicolon of
            // a prototype.
            while (!Is("{") && !Is(";") && Peek().kind != Token::End)
                Next();
            if (Is("{"))
                SkipGroup("{", "}");
            else
                Accept(";");
            return true;
        }
        ParseDeclarators(t, isStatic, line);
        return true;
    }

    // Records one global for each name in "float4 a : register(c3), b = 1;". Each starts from the
    // same base type and has its own array size, register and default.
    void ParseDeclarators(const LuDx9HlslType &baseType, bool isStatic, int line)
    {
        do {
            if (Peek().kind != Token::Ident) {
                SkipStatement();
                return;
            }
            LuDx9HlslGlobal g;
            g.line = Peek().line > 0 ? Peek().line : line;
            // Only text from an included file gets a file name; for index 0 the field is left as
            // it is.
            if (Peek().file > 0 && static_cast<size_t>(Peek().file) < m_files.size())
                g.file = m_files[static_cast<size_t>(Peek().file)];
            g.name = Next().text;
            g.type = baseType;
            g.isStatic = isStatic;
            ParseArray(g.type);
            while (Accept(":")) {
                if (Accept("register")) {
                    if (Accept("(")) {
                        // register(c4) or register(ps, c4): the last identifier decides.
                        while (Peek().kind != Token::End && !Is(")")) {
                            const std::string &r = Peek().text;
                            // Needs a register letter followed by a digit. In "register(ps, c4)"
                            // the "ps" is passed over, and "c4" gives kind 'c' and index 4.
                            if (Peek().kind == Token::Ident && r.size() >= 2 &&
                                strchr("cCiIbBsS", r[0]) &&
                                isdigit(static_cast<unsigned char>(r[1]))) {
                                // Stored in lower case, so "C4" and "c4" give the same binding.
                                g.registerKind = static_cast<char>(tolower(r[0]));
                                g.registerIndex = atoi(r.c_str() + 1);
                            }
                            Next();
                        }
                        Accept(")");
                    }
                } else if (Is("packoffset")) {
                    Next();
                    if (Is("("))
                        SkipGroup("(", ")");
                } else if (Peek().kind == Token::Ident) {
                    Next(); // semantic
                }
            }
            // Annotations stand between the semantic and the initialiser, so they have to be
            // passed before looking for '='.
            if (Is("<"))
                SkipAnnotations();
            if (Accept("=")) {
                // Values read before an unknown term stay in the list even when the result is
                // false, so hasDefault must be checked before defaultValues is used.
                g.hasDefault = ParseInitializer(g.defaultValues);
            }
            m_globals.push_back(g);
        } while (Accept(","));
        if (!Accept(";"))
            SkipStatement();
    }

    void SkipAnnotations()
    {
        // Annotations contain semicolons of their own, so only the matching '>' ends them. A '>'
        // inside a quoted string does not count, because the string is a single token.
        int depth = 0;
        while (Peek().kind != Token::End) {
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

    // Collects the numeric values of an initialiser up to the next ',' or ';' at depth 0.
    // Type names and braces are structure only; anything that is not a literal (a reference to
    // another variable, a function call) makes the default unknown.
    bool ParseInitializer(std::vector<double> &values)
    {
        // For "{ 1, -2.5f, 0x10 }" the values are 1, -2.5 and 16. "float4(1, 0, 0, 1)" gives its
        // four arguments, since the type name adds nothing.
        bool ok = true;
        int depth = 0;
        bool negate = false;
        // These are not numeric defaults. The tokens are still walked, so that the cursor ends up
        // behind the whole expression.
        if (Is("sampler_state") || Is("compile")) {
            ok = false;
        }
        while (Peek().kind != Token::End) {
            const Token &t = Peek();
            // The ',' or ';' is left for ParseDeclarators, which uses it to decide whether another
            // name follows. Inside braces or parentheses both are passed over.
            if (depth == 0 && (t.text == "," || t.text == ";"))
                break;
            if (t.text == "{" || t.text == "(") {
                ++depth;
            } else if (t.text == "}" || t.text == ")") {
                --depth;
                // This closing token belongs to an enclosing construct, so it is left unread.
                if (depth < 0)
                    break;
            } else if (t.text == "-") {
                negate = !negate;
                Next();
                // Skips the reset at the end of the loop, so the sign lasts until the next token.
                continue;
            } else if (t.text == "+") {
            } else if (t.kind == Token::Number) {
                double v = 0;
                const std::string &x = t.text;
                if (x.size() > 2 && x[0] == '0' && (x[1] == 'x' || x[1] == 'X'))
                    v = static_cast<double>(strtoul(x.c_str(), nullptr, 16));
                else
                    v = strtod(x.c_str(), nullptr);
                // strtod stops at a suffix, so "0.5f" is read as 0.5.
                values.push_back(negate ? -v : v);
            } else if (t.kind == Token::Ident) {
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
        // An empty initialiser such as "{}" counts as no default.
        return ok && !values.empty();
    }

    std::vector<Token> m_t;
    std::vector<std::string> m_files;
    size_t m_pos = 0;
    bool m_rowMajorDefault = false;
    // Structs by name. A later definition of the same name replaces the entry but not the copies
    // in types already built.
    std::map<std::string, std::vector<LuDx9HlslType::Member>> m_structs;
    std::vector<LuDx9HlslGlobal> m_globals;
};

} // namespace

std::vector<LuDx9HlslGlobal> LuDx9ScanHlslGlobals(const std::string &text, bool rowMajorDefault)
{
    std::vector<std::string> files;
    std::vector<Token> tokens = Tokenize(text, files);
    Parser p(std::move(tokens), std::move(files), rowMajorDefault);
    return p.Run();
}

// Counts the scalars of a single element: the type's own array size is left to the caller, while
// the array sizes of struct members are included. A struct of one float4x4 and a float3x3[2] gives
// 16 + 9 * 2 = 34.
int LuDx9HlslScalarCount(const LuDx9HlslType &type)
{
    if (type.cls == LU_DX9_PC_STRUCT) {
        int n = 0;
        for (const auto &m : type.members)
            n += LuDx9HlslScalarCount(m.type) * (m.type.elements > 0 ? m.type.elements : 1);
        return n;
    }
    // A sampler, texture or string counts as one, whatever its rows and columns hold.
    if (type.cls == LU_DX9_PC_OBJECT)
        return 1;
    return type.rows * type.columns;
}

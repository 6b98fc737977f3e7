#include "LuDx9HlslRewriter.h"

#include "LuDx9HlslConstantExpression.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Token
{
    enum Kind { Ident, Number, Punct } kind = Punct;
    size_t begin = 0, end = 0;
};

// Tokens of the raw text with their byte ranges; comments, strings and preprocessor lines are
// left out (they are kept as they are).
std::vector<Token> Tokenize(const std::string &s)
{
    std::vector<Token> out;
    const size_t n = s.size();
    size_t i = 0;
    bool lineStart = true;
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            // To the end of the line, over continuation lines.
            while (i < n && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n')
                    ++i;
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t close = s.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
            continue;
        }
        if (c == '"') {
            ++i;
            while (i < n && s[i] != '"' && s[i] != '\n')
                ++i;
            if (i < n && s[i] == '"')
                ++i;
            continue;
        }
        Token t;
        t.begin = i;
        if (LuDx9IsIdentifierChar(c) && !isdigit(static_cast<unsigned char>(c))) {
            while (i < n && LuDx9IsIdentifierChar(s[i]))
                ++i;
            t.kind = Token::Ident;
        } else if (isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Digits, letters of suffixes and hexadecimal, the point, and an exponent's sign.
            while (i < n &&
                   (LuDx9IsIdentifierChar(s[i]) || s[i] == '.' ||
                    ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E') &&
                     !(s[t.begin] == '0' && i > t.begin + 1 &&
                       (s[t.begin + 1] == 'x' || s[t.begin + 1] == 'X')))))
                ++i;
            t.kind = Token::Number;
        } else {
            ++i;
            t.kind = Token::Punct;
        }
        t.end = i;
        out.push_back(t);
    }
    return out;
}

struct Edit
{
    size_t begin, end;
    std::string text; // replaces [begin, end); the line breaks of the range stay
};

bool IsTextureType(const std::string &word)
{
    static const char *const types[] = {"texture",     "texture1D",   "texture2D",  "texture3D",
                                        "textureCUBE", "Texture",     "Texture1D",  "Texture2D",
                                        "Texture3D",   "TextureCube", "TextureCUBE"};
    for (const char *t : types)
        if (word == t)
            return true;
    return false;
}

bool IsSamplerTypeName(const std::string &word)
{
    return word == "sampler" || word == "SamplerState" || word == "sampler1D" ||
           word == "sampler2D" || word == "sampler3D" || word == "samplerCUBE";
}

const char *SamplerTypeName(LuDx9ParameterType type)
{
    switch (type) {
    case LU_DX9_PT_SAMPLER1D:
        return "sampler1D";
    case LU_DX9_PT_SAMPLER3D:
        return "sampler3D";
    case LU_DX9_PT_SAMPLERCUBE:
        return "samplerCUBE";
    default:
        return "sampler2D";
    }
}

const char *IntrinsicOfTexture(LuDx9ParameterType type)
{
    switch (type) {
    case LU_DX9_PT_TEXTURE1D:
        return "tex1D";
    case LU_DX9_PT_TEXTURE3D:
        return "tex3D";
    case LU_DX9_PT_TEXTURECUBE:
        return "texCUBE";
    default:
        return "tex2D";
    }
}

// Scalars in one value of a vector or matrix type name (float3 3, half4x3 12); 0 for others.
int ScalarsOfType(const std::string &word)
{
    static const char *const bases[] = {"float", "half", "double", "min16float",
                                        "int",   "uint", "dword",  "bool"};
    for (const char *base : bases) {
        const size_t n = strlen(base);
        if (word.compare(0, n, base) != 0)
            continue;
        const std::string rest = word.substr(n);
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4')
            return rest[0] - '0';
        if (rest.size() == 3 && rest[0] >= '1' && rest[0] <= '4' && rest[1] == 'x' &&
            rest[2] >= '1' && rest[2] <= '4')
            return (rest[0] - '0') * (rest[2] - '0');
    }
    return 0;
}

// A scalar, vector or matrix type name split into its base and sizes (half3 is "half", 1, 3);
// false for other words.
bool SplitTypeName(const std::string &word, std::string &base, int &rows, int &columns)
{
    static const char *const bases[] = {"float",      "half",     "double",   "min16float",
                                        "min10float", "int",      "uint",     "dword",
                                        "bool",       "min16int", "min12int", "min16uint"};
    auto dimension = [](char c) { return c >= '1' && c <= '4'; };
    for (const char *b : bases) {
        const size_t n = strlen(b);
        if (word.compare(0, n, b) != 0)
            continue;
        const std::string rest = word.substr(n);
        base = b;
        rows = 1;
        columns = 1;
        if (rest.empty())
            return true;
        if (rest.size() == 1 && dimension(rest[0])) {
            columns = rest[0] - '0';
            return true;
        }
        if (rest.size() == 3 && dimension(rest[0]) && rest[1] == 'x' && dimension(rest[2])) {
            rows = rest[0] - '0';
            columns = rest[2] - '0';
            return true;
        }
    }
    return false;
}

// The type name glslang is given for one of the source: Direct3D 9 has no doubles, so double is
// float; a matrix of one row or one column (float3x1, float1x4) is a vector of its scalars,
// since SPIR-V has no such matrices (the constant table keeps the matrix, and LuDx9HlslScan
// lists the names whose uses change with it). False when the name stays.
bool TypeNameForGlslang(const std::string &word, std::string &glslangName)
{
    std::string base;
    int rows = 0, columns = 0;
    if (!SplitTypeName(word, base, rows, columns))
        return false;
    const bool isDouble = base == "double";
    const bool isMatrix = word.find('x') != std::string::npos;
    const bool degenerate = isMatrix && (rows == 1 || columns == 1);
    if (!isDouble && !degenerate)
        return false;
    glslangName = isDouble ? "float" : base;
    if (degenerate)
        glslangName += std::to_string(rows * columns);
    else
        glslangName += word.substr(base.size());
    return true;
}

// The length of a double suffix (lf, l) of a floating literal; 0 for other numbers.
size_t DoubleSuffix(const std::string &number)
{
    const bool hex =
        number.size() > 1 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
    if (hex || number.find_first_of(".eE") == std::string::npos)
        return 0;
    const size_t n = number.size();
    if (n > 2 && tolower(static_cast<unsigned char>(number[n - 2])) == 'l' &&
        tolower(static_cast<unsigned char>(number[n - 1])) == 'f')
        return 2;
    if (n > 1 && tolower(static_cast<unsigned char>(number[n - 1])) == 'l')
        return 1;
    return 0;
}

class Rewriter
{
public:
    Rewriter(const std::string &text, const LuDx9HlslScan &scan, const std::string &entryPoint,
             const std::string &file)
        : m_s(text)
        , m_t(Tokenize(text))
        , m_scan(scan)
        , m_entry(entryPoint)
        , m_file(file)
    {}

    std::string Run()
    {
        // The brace depth each token stands at.
        std::vector<int> depths(m_t.size(), 0);
        int depth = 0;
        for (size_t i = 0; i < m_t.size(); ++i) {
            if (Is(i, "}"))
                --depth;
            depths[i] = depth;
            if (Is(i, "{"))
                ++depth;
        }
        ApplyTokenEdits();
        FoldArraySizes();
        for (size_t i = 0; i < m_t.size();) {
            const size_t next = Rewrite(i, depths[i]);
            i = next > i ? next : i + 1;
        }
        return Apply();
    }

private:
    std::string Text(size_t i) const
    {
        return i < m_t.size() ? m_s.substr(m_t[i].begin, m_t[i].end - m_t[i].begin) : std::string();
    }
    bool Is(size_t i, const char *text) const
    {
        if (i >= m_t.size())
            return false;
        const size_t length = strlen(text);
        return m_t[i].end - m_t[i].begin == length && m_s.compare(m_t[i].begin, length, text) == 0;
    }
    bool IsIdent(size_t i) const { return i < m_t.size() && m_t[i].kind == Token::Ident; }

    // The index after the group opened at i (its matching closer).
    size_t SkipGroup(size_t i, const char *open, const char *close) const
    {
        int depth = 0;
        for (; i < m_t.size(); ++i) {
            if (Is(i, open))
                ++depth;
            else if (Is(i, close) && --depth == 0)
                return i + 1;
        }
        return m_t.size();
    }

    void Blank(size_t first, size_t afterLast, const std::string &with = std::string())
    {
        if (first >= afterLast || first >= m_t.size())
            return;
        m_edits.push_back({m_t[first].begin, m_t[std::min(afterLast, m_t.size()) - 1].end, with});
    }
    void Replace(size_t i, const std::string &with)
    {
        m_edits.push_back({m_t[i].begin, m_t[i].end, with});
    }
    void Insert(size_t at, const std::string &text) { m_edits.push_back({at, at, text}); }

    // The integer a bracket group [open, close] stands for when glslang would not take its
    // expression as an integer constant ([4.1], [true], [2.5 * 2]); false for other groups
    // (integer expressions, names, attributes such as [unroll]).
    bool FoldedSize(size_t open, size_t close, std::string &folded) const
    {
        std::vector<std::string> expression;
        for (size_t k = open + 1; k < close; ++k)
            expression.push_back(Text(k));
        LuDx9HlslConstantValue value;
        if (!LuDx9EvaluateHlslConstant(expression, &value) || value.integerOnly)
            return false;
        folded = std::to_string(LuDx9HlslArraySize(value));
        return true;
    }

    // The text of tokens [first, afterLast) with the array sizes in it folded.
    std::string TextWithFoldedSizes(size_t first, size_t afterLast) const
    {
        if (first >= afterLast)
            return std::string();
        std::string out;
        size_t at = m_t[first].begin;
        for (size_t k = first; k < afterLast; ++k) {
            if (!Is(k, "["))
                continue;
            const size_t after = SkipGroup(k, "[", "]");
            std::string folded;
            if (after <= afterLast && FoldedSize(k, after - 1, folded)) {
                out.append(m_s, at, m_t[k].end - at);
                out += folded;
                at = m_t[after - 1].begin;
            }
        }
        out.append(m_s, at, m_t[afterLast - 1].end - at);
        return out;
    }

    // The replacements the type check asked for (LuDx9HlslScan::edits), on the lines that hold
    // the tokens the check read.
    void ApplyTokenEdits()
    {
        if (m_scan.edits.Empty())
            return;
        int line = 1;
        size_t counted = 0; // text up to here has its line breaks counted
        for (size_t first = 0; first < m_t.size();) {
            for (; counted < m_t[first].begin; ++counted)
                line += m_s[counted] == '\n';
            size_t after = first + 1;
            while (after < m_t.size() &&
                   std::find(m_s.begin() + static_cast<long>(m_t[after - 1].end),
                             m_s.begin() + static_cast<long>(m_t[after].begin),
                             '\n') == m_s.begin() + static_cast<long>(m_t[after].begin))
                ++after;
            const LuDx9HlslTokenEdits::Line *edits = m_scan.edits.Find(m_file, line);
            bool same = edits && edits->tokens.size() == after - first;
            for (size_t k = first; same && k < after; ++k)
                same = Text(k) == edits->tokens[k - first];
            if (same)
                for (const auto &replacement : edits->replacements)
                    Replace(first + replacement.first, replacement.second);
            first = after;
        }
    }

    // Array sizes the Direct3D 9 compiler folds to an integer and glslang refuses.
    void FoldArraySizes()
    {
        for (size_t i = 0; i < m_t.size(); ++i) {
            if (!Is(i, "["))
                continue;
            const size_t after = SkipGroup(i, "[", "]");
            std::string folded;
            if (after <= m_t.size() && Is(after - 1, "]") && FoldedSize(i, after - 1, folded))
                Blank(i + 1, after - 1, folded);
        }
    }

    // Rewrites what starts at token i (at brace depth depth); returns the next token.
    size_t Rewrite(size_t i, int depth)
    {
        const std::string word = Text(i);
        // Direct3D 9 has no doubles: double is float, and so are its literals (1.0lf, 2.5L).
        std::string glslangName;
        if (m_t[i].kind == Token::Ident && TypeNameForGlslang(word, glslangName))
            Replace(i, glslangName);
        if (word == "matrix" && Is(i + 1, "<"))
            return RewriteMatrixTemplate(i);
        if (m_t[i].kind == Token::Number) {
            const size_t suffix = DoubleSuffix(word);
            if (suffix > 0)
                Replace(i, word.substr(0, word.size() - suffix));
            return i + 1;
        }
        // : register(...)
        if (Is(i, ":") && Is(i + 1, "register") && Is(i + 2, "(")) {
            const size_t after = SkipGroup(i + 2, "(", ")");
            Blank(i, after);
            return after;
        }
        // = sampler_state { ... }
        if (Is(i, "=") && Is(i + 1, "sampler_state") && Is(i + 2, "{")) {
            const size_t after = SkipGroup(i + 2, "{", "}");
            Blank(i, after);
            return after;
        }
        // technique T { pass P { ... } }: the effect's passes, which the workspace describes.
        if (depth == 0 && (word == "technique" || word == "technique9" || word == "technique10")) {
            size_t open = i + 1;
            while (open < m_t.size() && !Is(open, "{") && !Is(open, ";"))
                ++open;
            if (Is(open, "{")) {
                const size_t after = SkipGroup(open, "{", "}");
                Blank(i, after);
                return after;
            }
        }
        if (depth == 0 && IsIdent(i) && IsTextureType(word) && IsIdent(i + 1))
            return BlankTextureDeclaration(i);
        if (depth == 0 && word == "uniform" && IsTextureType(Text(i + 1)) && IsIdent(i + 2))
            return BlankTextureDeclaration(i);
        if (IsIdent(i) && IsSamplerTypeName(word) && IsIdent(i + 1))
            return RewriteSampler(i, depth);
        if (depth == 0 && word == "const" && IsUniformConst(i)) {
            Blank(i, i + 1);
            return i + 1;
        }
        // type name[N] = { flat scalars }
        if (IsIdent(i) && IsIdent(i + 1) && Is(i + 2, "[") && ScalarsOfType(word) > 1)
            return NestArrayInitializer(i);
        // t.Sample(s, uv) and its kin on a texture object.
        if (IsIdent(i) && Is(i + 1, ".") && IsIdent(i + 2) && Is(i + 3, "(")) {
            auto texture = m_scan.textures.find(word);
            if (texture != m_scan.textures.end())
                return RewriteSampleCall(i, texture->second);
        }
        if (depth == 0 && IsIdent(i) && i > 0 && (IsIdent(i - 1) || Is(i - 1, ",")) &&
            IsDeferredStatic(word))
            return BlankDeferredInitializer(i);
        if (depth == 0 && IsIdent(i) && Is(i + 1, "(") && i > 0 && IsIdent(i - 1)) {
            if (word == m_entry)
                return RewriteEntryPoint(i);
            // In any other function "uniform" parameters are plain ones (glslang would refuse
            // to let the function modify them).
            const size_t after = SkipGroup(i + 1, "(", ")");
            for (size_t j = i + 2; j < after; ++j)
                if (Is(j, "uniform"))
                    Blank(j, j + 1);
        }
        return i + 1;
    }

    // The type spelt by tokens [first, afterLast) as glslang is given it (TypeNameForGlslang,
    // and matrix templates of one row or column as vector templates).
    std::string TypeTextForGlslang(size_t first, size_t afterLast) const
    {
        std::string text;
        for (size_t k = first; k < afterLast; ++k) {
            std::string glslangName;
            std::string vector;
            size_t after = k + 1;
            if (Is(k, "matrix") && DegenerateTemplate(k, after, vector))
                glslangName = vector;
            else if (!TypeNameForGlslang(Text(k), glslangName))
                glslangName = Text(k);
            if (!text.empty() && k > first && m_t[k].begin > m_t[k - 1].end)
                text += ' ';
            text += glslangName;
            k = after - 1;
        }
        return text;
    }

    // At a "matrix" token: when it starts matrix<T, R, C> of one row or column, vector receives
    // vector<T, R * C> (a double T as float) and after the token after the '>'.
    bool DegenerateTemplate(size_t i, size_t &after, std::string &vector) const
    {
        if (!Is(i + 1, "<"))
            return false;
        std::vector<std::vector<std::string>> arguments(1);
        size_t k = i + 2;
        for (; k < m_t.size() && !Is(k, ">") && !Is(k, ";"); ++k) {
            if (Is(k, ","))
                arguments.emplace_back();
            else
                arguments.back().push_back(Text(k));
        }
        LuDx9HlslConstantValue rows, columns;
        if (!Is(k, ">") || arguments.size() != 3 || arguments[0].size() != 1 ||
            !LuDx9EvaluateHlslConstant(arguments[1], &rows) ||
            !LuDx9EvaluateHlslConstant(arguments[2], &columns))
            return false;
        const long long r = LuDx9HlslArraySize(rows), c = LuDx9HlslArraySize(columns);
        if ((r != 1 && c != 1) || r < 1 || c < 1 || r > 4 || c > 4)
            return false;
        const std::string base = arguments[0][0] == "double" ? "float" : arguments[0][0];
        vector = "vector<" + base + ", " + std::to_string(r * c) + ">";
        after = k + 1;
        return true;
    }

    // matrix<T, R, C> of one row or column becomes vector<T, R * C> (and a double T float).
    size_t RewriteMatrixTemplate(size_t i)
    {
        size_t after = i + 1;
        std::string vector;
        if (!DegenerateTemplate(i, after, vector))
            return i + 1;
        Blank(i, after, vector);
        return after;
    }

    bool IsDeferredStatic(const std::string &name) const
    {
        for (const auto &deferred : m_scan.deferredStatics)
            if (deferred.name == name)
                return true;
        return false;
    }

    // The declaration of a static global the entry point initialises (see
    // LuDx9HlslScan::deferredStatics) at its name: the initialiser goes, and so does const
    // (the entry point assigns it).
    size_t BlankDeferredInitializer(size_t name)
    {
        size_t j = name + 1;
        while (Is(j, "["))
            j = SkipGroup(j, "[", "]");
        while (Is(j, ":") && IsIdent(j + 1))
            j += 2;
        if (!Is(j, "="))
            return name + 1;
        size_t end = j;
        int depth = 0;
        for (; end < m_t.size(); ++end) {
            if (Is(end, "(") || Is(end, "[") || Is(end, "{"))
                ++depth;
            else if (Is(end, ")") || Is(end, "]") || Is(end, "}"))
                --depth;
            else if (depth == 0 && (Is(end, ",") || Is(end, ";")))
                break;
        }
        Blank(j, end);
        for (size_t k = name; k-- > 0 && !Is(k, ";") && !Is(k, "}") && !Is(k, "{");)
            if (Is(k, "const"))
                Blank(k, k + 1);
        return end;
    }

    // t.Sample(s, uv) -> tex2D(s, uv); t.SampleLevel(s, uv, lod) -> tex2Dlod(s, float4(uv, 0,
    // lod)); t.SampleBias(s, uv, bias) -> tex2Dbias(s, float4(uv, 0, bias)); t.SampleGrad(s,
    // uv, dx, dy) -> tex2Dgrad(s, uv, dx, dy); tex1D, tex3D and texCUBE by the texture's kind
    // (a 3D or cube coordinate fills three components, a 1D one one). The arguments stay where
    // they are, so their lines do not move.
    size_t RewriteSampleCall(size_t i, LuDx9ParameterType texture)
    {
        const std::string method = Text(i + 2);
        const std::string intrinsic = IntrinsicOfTexture(texture);
        const size_t open = i + 3;
        const size_t after = SkipGroup(open, "(", ")");
        // Argument boundaries: the commas at the call's own depth.
        std::vector<size_t> commas;
        int depth = 0;
        for (size_t j = open; j + 1 < after; ++j) {
            if (Is(j, "(") || Is(j, "[") || Is(j, "{"))
                ++depth;
            else if (Is(j, ")") || Is(j, "]") || Is(j, "}"))
                --depth;
            else if (Is(j, ",") && depth == 1)
                commas.push_back(j);
        }
        if (method == "Sample" || method == "SampleGrad") {
            Blank(i, i + 3, method == "Sample" ? intrinsic : intrinsic + "grad");
            return open;
        }
        if ((method != "SampleLevel" && method != "SampleBias") || commas.size() != 2)
            return i + 1; // left to glslang, which names the fault
        const char *fill = texture == LU_DX9_PT_TEXTURE1D ? ", 0, 0, "
                           : texture == LU_DX9_PT_TEXTURE2D || texture == LU_DX9_PT_TEXTURE
                               ? ", 0, "
                               : ", ";
        Blank(i, i + 3, intrinsic + (method == "SampleLevel" ? "lod" : "bias"));
        Insert(m_t[commas[0]].end, " float4(");
        Replace(commas[1], fill);
        Insert(m_t[after - 1].begin, ")");
        return open;
    }

    // A global declared const without static is still a uniform constant the application sets
    // (const only keeps the shader from writing it); glslang would fold it into the code, so the
    // const goes. Within a parameter list or with static it stays.
    bool IsUniformConst(size_t i) const
    {
        static const char *const modifiers[] = {"uniform",  "extern",       "row_major",
                                                "volatile", "column_major", "shared",
                                                "precise",  "static",       "const"};
        auto isModifier = [&](size_t k) {
            for (const char *m : modifiers)
                if (Is(k, m))
                    return true;
            return false;
        };
        size_t first = i;
        while (first > 0 && isModifier(first - 1))
            --first;
        if (first > 0 && !Is(first - 1, ";") && !Is(first - 1, "}"))
            return false;
        for (size_t k = first; k < m_t.size() && isModifier(k); ++k)
            if (Is(k, "static"))
                return false;
        return true;
    }

    // The Direct3D compiler fills an array of vectors or matrices from a flat list of scalars
    // ("float2 o[2] = { -1, -1, 1, 1 };"), zeros after a short one; glslang wants one brace
    // group per element, so the groups are put around the scalars where they stand.
    size_t NestArrayInitializer(size_t i)
    {
        const size_t scalars = static_cast<size_t>(ScalarsOfType(Text(i)));
        const size_t close = SkipGroup(i + 2, "[", "]") - 1;
        if (!Is(close, "]") || Is(close + 1, "["))
            return i + 1;
        std::vector<std::string> sizeExpression;
        for (size_t k = i + 3; k < close; ++k)
            sizeExpression.push_back(Text(k));
        LuDx9HlslConstantValue size;
        if (!LuDx9EvaluateHlslConstant(sizeExpression, &size) || LuDx9HlslArraySize(size) < 2)
            return i + 1;
        const size_t elements = static_cast<size_t>(LuDx9HlslArraySize(size));
        size_t open = close + 1;
        while (open < m_t.size() && !Is(open, "=") && !Is(open, ";") && !Is(open, "{"))
            ++open; // semantics, register bindings, annotations
        if (!Is(open, "=") || !Is(open + 1, "{"))
            return i + 1;
        open += 1;
        const size_t after = SkipGroup(open, "{", "}");
        // The items: what stands between the commas at the list's own depth.
        std::vector<std::pair<size_t, size_t>> items;
        size_t from = open + 1;
        int depth = 0;
        for (size_t j = open + 1; j < after; ++j) {
            if (Is(j, "(") || Is(j, "[") || Is(j, "{")) {
                if (Is(j, "{"))
                    return i + 1; // already grouped
                ++depth;
            } else if ((Is(j, ")") || Is(j, "]")) && depth > 0) {
                --depth;
            } else if ((Is(j, ",") && depth == 0) || j + 1 == after) {
                if (j > from)
                    items.push_back({from, j});
                from = j + 1;
            }
        }
        if (elements < 2 || items.empty() || items.size() > elements * scalars)
            return i + 1;
        if (items.size() < elements * scalars) {
            // Fewer values than the array holds: the rest are zeros, as Direct3D 9 fills them.
            // The list is written again in one line (its line breaks stay after it).
            std::string list = "{";
            for (size_t e = 0; e < elements; ++e) {
                list += e ? ", {" : "{";
                for (size_t k = e * scalars; k < (e + 1) * scalars; ++k) {
                    if (k > e * scalars)
                        list += ", ";
                    list +=
                        k < items.size()
                            ? m_s.substr(m_t[items[k].first].begin,
                                         m_t[items[k].second - 1].end - m_t[items[k].first].begin)
                            : std::string("0");
                }
                list += "}";
            }
            list += "}";
            Flatten(list);
            Blank(open, after, list);
            return after;
        }
        for (size_t e = 0; e < elements; ++e) {
            Insert(m_t[items[e * scalars].first].begin, "{");
            Insert(m_t[items[e * scalars + scalars - 1].second - 1].end, "}");
        }
        return after;
    }

    // texture t [: ...] [< annotations >] [= ...]; is blanked whole.
    size_t BlankTextureDeclaration(size_t i)
    {
        size_t j = i;
        int angles = 0;
        while (j < m_t.size()) {
            if (Is(j, "<"))
                ++angles;
            else if (Is(j, ">"))
                --angles;
            else if (Is(j, ";") && angles <= 0)
                break;
            else if (Is(j, "{") || Is(j, "}"))
                return i + 1; // not a declaration after all
            ++j;
        }
        if (j >= m_t.size())
            return i + 1;
        Blank(i, j + 1);
        return j + 1;
    }

    // A sampler declaration: the kind its uses give it, and its state block blanked.
    size_t RewriteSampler(size_t i, int depth)
    {
        const std::string word = Text(i);
        if (word == "sampler" || word == "SamplerState") {
            auto use = m_scan.samplerUses.find(Text(i + 1));
            Replace(i, SamplerTypeName(use == m_scan.samplerUses.end() ? LU_DX9_PT_SAMPLER2D
                                                                       : use->second));
        }
        if (depth != 0)
            return i + 2;
        // sampler s [: register(...)] { ... }
        size_t j = i + 2;
        while (j < m_t.size() && !Is(j, "{") && !Is(j, ";") && !Is(j, "=") && !Is(j, ",")) {
            if (Is(j, ":") && Is(j + 1, "register") && Is(j + 2, "(")) {
                const size_t after = SkipGroup(j + 2, "(", ")");
                Blank(j, after);
                j = after;
                continue;
            }
            ++j;
        }
        if (Is(j, "{")) {
            const size_t after = SkipGroup(j, "{", "}");
            Blank(j, after, Is(after, ";") ? "" : ";");
            return after;
        }
        return j;
    }

    // The entry point: uniform parameters become globals in front of it and local copies at
    // the start of its body.
    size_t RewriteEntryPoint(size_t nameIndex)
    {
        // The definition starts at its return type, before any modifiers.
        size_t start = nameIndex - 1;
        while (start > 0 && IsIdent(start - 1))
            --start;
        const size_t open = nameIndex + 1;
        const size_t close = SkipGroup(open, "(", ")") - 1;
        size_t body = close + 1;
        while (body < m_t.size() && !Is(body, "{") && !Is(body, ";"))
            ++body;
        if (!Is(body, "{"))
            return nameIndex + 1; // a declaration only
        // Parameters split at the commas outside brackets.
        std::vector<std::pair<size_t, size_t>> params;
        size_t from = open + 1;
        int depth = 0;
        for (size_t j = open + 1; j <= close; ++j) {
            if (Is(j, "(") || Is(j, "[") || Is(j, "{") ||
                (Is(j, "<") && j > 0 && (Is(j - 1, "vector") || Is(j - 1, "matrix"))))
                ++depth;
            else if ((Is(j, ")") && j != close) || Is(j, "]") || Is(j, "}") ||
                     (Is(j, ">") && depth > 0))
                --depth;
            if ((Is(j, ",") && depth == 0) || j == close) {
                if (j > from)
                    params.push_back({from, j});
                from = j + 1;
            }
        }
        std::string globals, copies;
        std::vector<bool> moved(params.size(), false);
        for (size_t p = 0; p < params.size(); ++p) {
            size_t j = params[p].first;
            const size_t end = params[p].second;
            bool isUniform = false;
            std::string packing;
            while (j < end && IsIdent(j)) {
                const std::string w = Text(j);
                if (w == "uniform")
                    isUniform = true;
                else if (w == "row_major" || w == "column_major")
                    packing = w + " ";
                else if (w != "in" && w != "out" && w != "inout" && w != "const")
                    break;
                ++j;
            }
            // The type runs up to the name: the last identifier before the array, semantic or
            // default.
            size_t nameIndex2 = j;
            while (nameIndex2 + 1 < end && !Is(nameIndex2 + 1, "[") && !Is(nameIndex2 + 1, ":") &&
                   !Is(nameIndex2 + 1, "="))
                ++nameIndex2;
            if (nameIndex2 <= j || !IsIdent(nameIndex2))
                continue;
            const std::string name = Text(nameIndex2);
            std::string type = TypeTextForGlslang(j, nameIndex2);
            const bool sampler = IsSamplerTypeName(type);
            if (!isUniform && !sampler)
                continue;
            if (type == "sampler" || type == "SamplerState") {
                auto use = m_scan.samplerUses.find(name);
                type = SamplerTypeName(use == m_scan.samplerUses.end() ? LU_DX9_PT_SAMPLER2D
                                                                       : use->second);
            }
            // Array dimensions and a default value follow the name; semantics are dropped.
            std::string dims, initializer;
            size_t k = nameIndex2 + 1;
            while (k < end && Is(k, "[")) {
                const size_t after = SkipGroup(k, "[", "]");
                dims += TextWithFoldedSizes(k, after);
                k = after;
            }
            for (; k < end; ++k) {
                if (Is(k, "=")) {
                    initializer = " " + m_s.substr(m_t[k].begin, m_t[end - 1].end - m_t[k].begin);
                    break;
                }
            }
            Flatten(dims);
            Flatten(initializer);
            Flatten(type);
            if (sampler) {
                globals += type + " " + name + dims + "; ";
            } else {
                const std::string global = LuDx9EntryParameterGlobal(name);
                globals += packing + type + " " + global + dims + initializer + "; ";
                copies += " " + packing + type + " " + name + dims + " = " + global + ";";
            }
            moved[p] = true;
        }
        // Static globals whose initialisers call functions are assigned first, in declaration
        // order, before the parameter copies (which may hide a global's name).
        std::string initializers;
        for (const auto &deferred : m_scan.deferredStatics)
            initializers += " " + deferred.name + " = " + deferred.expression + ";";
        Flatten(initializers);
        // The parameters that stay are rewritten as any other text (their types, bindings).
        for (size_t p = 0; p < params.size(); ++p) {
            for (size_t j = params[p].first; !moved[p] && j < params[p].second;) {
                const size_t next = Rewrite(j, 1);
                j = next > j ? next : j + 1;
            }
        }
        if (globals.empty()) {
            if (!initializers.empty())
                Insert(m_t[body].end, initializers);
            return body + 1;
        }
        // Each moved parameter goes with the comma before it (after it for the first kept).
        bool keptBefore = false;
        for (size_t p = 0; p < params.size(); ++p) {
            if (!moved[p]) {
                keptBefore = true;
                continue;
            }
            size_t first = params[p].first, after = params[p].second;
            if (keptBefore)
                first -= 1; // the comma before
            else if (Is(after, ","))
                after += 1; // the comma after
            Blank(first, after);
        }
        Insert(m_t[start].begin, globals);
        Insert(m_t[body].end, initializers + copies);
        return body + 1;
    }

    // Text put on one line: inserted text must not move the lines after it.
    static void Flatten(std::string &text)
    {
        for (char &c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
    }

    std::string Apply()
    {
        std::stable_sort(m_edits.begin(), m_edits.end(),
                         [](const Edit &a, const Edit &b) { return a.begin < b.begin; });
        std::string out;
        out.reserve(m_s.size() + 256);
        size_t at = 0;
        for (const Edit &e : m_edits) {
            if (e.begin < at)
                continue; // overlaps an earlier edit
            out.append(m_s, at, e.begin - at);
            out += e.text;
            // What the edit removes is kept as blanks and line breaks.
            for (size_t k = e.begin; k < e.end; ++k)
                out += m_s[k] == '\n' ? '\n' : ' ';
            at = e.end;
        }
        out.append(m_s, at, std::string::npos);
        return out;
    }

    const std::string &m_s;
    std::vector<Token> m_t;
    const LuDx9HlslScan &m_scan;
    const std::string &m_entry;
    const std::string &m_file;
    std::vector<Edit> m_edits;
};

} // namespace

std::string LuDx9RewriteHlslForGlslang(const std::string &text, const LuDx9HlslScan &scan,
                                       const std::string &entryPoint, const std::string &file)
{
    Rewriter rewriter(text, scan, entryPoint, file);
    return rewriter.Run();
}

#include "LuDx9HlslCompiler.h"

#include "LuDx9GlslTranslator.h"
#include "LuDx9HlslDeclarations.h"
#include "LuDx9ShaderCode.h"
#include "LuDx9ShaderMessages.h"

#include <cctype>
#include <cstring>
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <map>
#include <mutex>

namespace {

void EnsureGlslang()
{
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Blanks out ": register(...)" so glslang lays the constants out by its own packing; the
// Direct3D registers are assigned by the constant table and bridged by the uniform copies.
// Line breaks are kept, so line numbers do not move.
std::string StripRegisterBindings(const std::string &src)
{
    std::string out = src;
    size_t pos = 0;
    while ((pos = out.find("register", pos)) != std::string::npos) {
        const bool identStart = pos == 0 || !LuDx9IsIdentifierChar(out[pos - 1]);
        const size_t after = pos + 8;
        const bool identEnd = after >= out.size() || !LuDx9IsIdentifierChar(out[after]);
        if (!identStart || !identEnd) {
            pos = after;
            continue;
        }
        size_t colon = pos;
        while (colon > 0 && isspace(static_cast<unsigned char>(out[colon - 1])))
            --colon;
        size_t open = after;
        while (open < out.size() && isspace(static_cast<unsigned char>(out[open])))
            ++open;
        if (colon == 0 || out[colon - 1] != ':' || open >= out.size() || out[open] != '(') {
            pos = after;
            continue;
        }
        const size_t close = out.find(')', open);
        if (close == std::string::npos)
            break;
        for (size_t i = colon - 1; i <= close; ++i)
            if (out[i] != '\n')
                out[i] = ' ';
        pos = close + 1;
    }
    return out;
}

void Blank(std::string &s, size_t from, size_t to)
{
    for (size_t i = from; i < to && i < s.size(); ++i)
        if (s[i] != '\n')
            s[i] = ' ';
}

// Effect-file syntax that the Direct3D compiler accepts in shader source and ignores: sampler
// state blocks on samplers ("= sampler_state { ... }") and the effect's texture objects
// ("texture Name;"). glslang knows neither, so both are blanked (line breaks kept); the
// states themselves come from the workspace's texture objects.
std::string BlankEffectSyntax(const std::string &src)
{
    std::string out = src;
    size_t pos = 0;
    while ((pos = out.find("sampler_state", pos)) != std::string::npos) {
        const size_t after = pos + 13;
        if ((pos > 0 && LuDx9IsIdentifierChar(out[pos - 1])) ||
            (after < out.size() && LuDx9IsIdentifierChar(out[after]))) {
            pos = after;
            continue;
        }
        size_t eq = pos;
        while (eq > 0 && isspace(static_cast<unsigned char>(out[eq - 1])))
            --eq;
        size_t open = out.find('{', after);
        if (eq == 0 || out[eq - 1] != '=' || open == std::string::npos) {
            pos = after;
            continue;
        }
        int depth = 0;
        size_t close = open;
        for (; close < out.size(); ++close) {
            if (out[close] == '{')
                ++depth;
            else if (out[close] == '}' && --depth == 0)
                break;
        }
        if (close >= out.size())
            break;
        Blank(out, eq - 1, close + 1);
        pos = close + 1;
    }
    static const char *const types[] = {"texture",   "texture1D",   "texture2D",
                                        "texture3D", "textureCUBE", "Texture"};
    pos = 0;
    while (pos < out.size()) {
        // Statement starts: the text start, or after ';' or '}' (skipping blanks).
        size_t start = pos;
        while (start < out.size() && isspace(static_cast<unsigned char>(out[start])))
            ++start;
        size_t word = start;
        if (out.compare(word, 8, "uniform ") == 0) {
            word += 8;
            while (word < out.size() && isspace(static_cast<unsigned char>(out[word])))
                ++word;
        }
        size_t wend = word;
        while (wend < out.size() && LuDx9IsIdentifierChar(out[wend]))
            ++wend;
        const std::string w = out.substr(word, wend - word);
        bool isTexture = false;
        for (const char *t : types)
            isTexture = isTexture || w == t;
        size_t next = out.find_first_of(";}{", start);
        if (next == std::string::npos)
            break;
        if (isTexture && out[next] == ';' && wend < out.size() &&
            isspace(static_cast<unsigned char>(out[wend])))
            Blank(out, start, next + 1);
        if (out[next] == '{') {
            // Skip bodies (functions, structures) whole.
            int depth = 0;
            size_t i = next;
            for (; i < out.size(); ++i) {
                if (out[i] == '{')
                    ++depth;
                else if (out[i] == '}' && --depth == 0)
                    break;
            }
            next = i;
        }
        pos = next + 1;
    }
    return out;
}

// True when a line of the text starts with '#' (after blanks).
bool HasDirective(const std::string &src)
{
    bool lineStart = true;
    for (char c : src) {
        if (c == '\n') {
            lineStart = true;
        } else if (c == '#' && lineStart) {
            return true;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            lineStart = false;
        }
    }
    return false;
}

// Include files read once per compile and served to both glslang passes.
class IncludeCache
{
public:
    explicit IncludeCache(ILuDx9Include *user)
        : m_user(user)
    {}
    ~IncludeCache()
    {
        for (auto &cached : m_entries)
            if (cached.second.ok && m_user)
                m_user->Close(cached.second.data);
    }
    struct Entry
    {
        bool ok = false;
        const void *data = nullptr;
        std::string text;     // as read
        std::string stripped; // register bindings blanked
        std::string reason;
        int line = 0;
    };
    Entry &Get(LuDx9IncludeType type, const std::string &name, const std::string &includerName)
    {
        auto key = std::make_pair(static_cast<int>(type), name);
        auto it = m_entries.find(key);
        if (it != m_entries.end())
            return it->second;
        Entry &entry = m_entries[key];
        const void *parent = nullptr;
        for (auto &cached : m_entries)
            if (cached.second.ok && cached.first.second == includerName)
                parent = cached.second.data;
        if (!m_user) {
            entry.reason = "no include handler was given";
        } else {
            const void *data = nullptr;
            unsigned bytes = 0;
            std::string reason;
            if (m_user->Open(type, name.c_str(), parent, &data, &bytes, &reason) &&
                (data || bytes == 0)) {
                entry.ok = true;
                entry.data = data;
                entry.text.assign(static_cast<const char *>(data), bytes);
                entry.stripped = BlankEffectSyntax(StripRegisterBindings(entry.text));
            } else {
                entry.reason = reason.empty() ? "the include handler could not open it" : reason;
                while (!entry.reason.empty() &&
                       (entry.reason.back() == '\n' || entry.reason.back() == ' '))
                    entry.reason.pop_back();
            }
        }
        return entry;
    }
    // Failures in the order they happened, for the messages.
    std::vector<std::pair<std::string, std::string>> failures;

private:
    ILuDx9Include *m_user;
    std::map<std::pair<int, std::string>, Entry> m_entries;
};

class Includer : public glslang::TShader::Includer
{
public:
    Includer(IncludeCache &cache, bool stripped)
        : m_cache(cache)
        , m_stripped(stripped)
    {}
    IncludeResult *includeLocal(const char *name, const char *includer, size_t) override
    {
        IncludeResult *result = Resolve(LU_DX9_INCLUDE_LOCAL, name, includer);
        if (!result)
            m_localFailed = name;
        return result;
    }
    IncludeResult *includeSystem(const char *name, const char *includer, size_t) override
    {
        // glslang asks the system paths after a failed "" include; a local include stays local.
        if (m_localFailed == name) {
            m_localFailed.clear();
            return nullptr;
        }
        return Resolve(LU_DX9_INCLUDE_SYSTEM, name, includer);
    }
    void releaseInclude(IncludeResult *result) override { delete result; }

private:
    IncludeResult *Resolve(LuDx9IncludeType type, const char *name, const char *includer)
    {
        IncludeCache::Entry &entry = m_cache.Get(type, name, includer ? includer : "");
        if (!entry.ok) {
            bool known = false;
            for (auto &failure : m_cache.failures)
                known = known || failure.first == name;
            if (!known)
                m_cache.failures.emplace_back(name, entry.reason);
            return nullptr;
        }
        const std::string &text = m_stripped ? entry.stripped : entry.text;
        return new IncludeResult(name, text.data(), text.size(), nullptr);
    }
    IncludeCache &m_cache;
    bool m_stripped;
    std::string m_localFailed;
};

const EShMessages kMessages =
    static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslDX9Compatible);

void SetUpShader(glslang::TShader &shader, EShLanguage language, const char *entryPoint)
{
    shader.setEntryPoint(entryPoint);
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setHlslIoMapping(true);
    // Keeps the semantics in the SPIR-V: the translator keys the interface by them.
    shader.setEnvTargetHlslFunctionality1();
    shader.setAutoMapLocations(true);
    shader.setAutoMapBindings(true);
}

// glslang's half of a compile, step by step: the source's global declarations for the constant
// table, the parse of the source with its register bindings blanked, and the link that gives
// the stage's SPIR-V. Include files are read once and served to both glslang passes.
class HlslFrontEnd
{
public:
    HlslFrontEnd(const std::string &source, const LuDx9ShaderTarget &target, const char *entryPoint,
                 bool rowMajor, ILuDx9Include *include, std::string &messages)
        : m_source(source)
        , m_language(target.stage == LU_DX9_STAGE_VERTEX ? EShLangVertex : EShLangFragment)
        , m_entryPoint(entryPoint)
        , m_rowMajor(rowMajor)
        // The packing flag is the default the source's own pragmas and keywords override; as
        // a preamble it moves no line of the source.
        , m_preamble(rowMajor ? "#pragma pack_matrix(row_major)\n" : "")
        , m_includes(include)
        , m_shader(m_language)
        , m_messages(messages)
    {}

    // The global declarations with their register bindings, scanned from the preprocessed
    // original text. Text without any directive is its own preprocessed form, and glslang's
    // preprocessor is skipped.
    std::vector<LuDx9HlslGlobal> ScanGlobals()
    {
        if (!HasDirective(m_source))
            return LuDx9ScanHlslGlobals(m_source, m_rowMajor);
        glslang::TShader preprocessor(m_language);
        ShaderText text(m_source);
        SetUp(preprocessor, text);
        Includer includer(m_includes, false);
        std::string preprocessed;
        if (!preprocessor.preprocess(GetDefaultResources(), 100, ENoProfile, false, false,
                                     kMessages, &preprocessed, includer))
            return {};
        return LuDx9ScanHlslGlobals(preprocessed, m_rowMajor);
    }

    // Parses the text with register bindings and effect syntax blanked; glslang's messages go
    // to the messages in the host's format. False when the source has errors.
    bool Parse()
    {
        m_blanked = BlankEffectSyntax(StripRegisterBindings(m_source));
        m_blankedText = ShaderText(m_blanked);
        SetUp(m_shader, m_blankedText);
        Includer includer(m_includes, true);
        const bool parsed = m_shader.parse(GetDefaultResources(), 100, false, kMessages, includer);
        int errors = 0;
        std::string log = LuDx9RewriteGlslangLog(m_shader.getInfoLog(), "", &errors, nullptr);
        ExplainIncludeFailures(log);
        m_messages += log;
        if (!parsed || errors > 0) {
            if (m_messages.empty())
                m_messages = LuDx9FormatShaderMessage("", 0, true, 3000, "compilation failed");
            return false;
        }
        if (!m_shader.getIntermediate() || m_shader.getIntermediate()->getNumEntryPoints() < 1) {
            m_messages += EntryPointNotFound();
            return false;
        }
        return true;
    }

    // Links the parsed stage and writes its SPIR-V (unoptimised: SPIRV-Cross reads it at once).
    bool EmitSpirv(std::vector<uint32_t> &spirv)
    {
        glslang::TProgram program;
        program.addShader(&m_shader);
        if (!program.link(kMessages)) {
            int linkErrors = 0;
            std::string log =
                LuDx9RewriteGlslangLog(program.getInfoLog(), "", &linkErrors, nullptr);
            // glslang names a missing entry point as a link error.
            if (log.find("Missing entry point") != std::string::npos || log.empty())
                log = EntryPointNotFound();
            m_messages += log;
            return false;
        }
        glslang::SpvOptions options;
        options.disableOptimizer = true;
        glslang::GlslangToSpv(*program.getIntermediate(m_language), spirv, &options);
        return true;
    }

private:
    // A shader keeps pointers to its text's pointer, length and name: they live here, as long
    // as the shader.
    struct ShaderText
    {
        ShaderText() = default;
        explicit ShaderText(const std::string &text)
            : data(text.c_str())
            , length(static_cast<int>(text.size()))
        {}
        const char *data = "";
        int length = 0;
        const char *name = "";
    };

    void SetUp(glslang::TShader &shader, const ShaderText &text) const
    {
        shader.setStringsWithLengthsAndNames(&text.data, &text.length, &text.name, 1);
        SetUpShader(shader, m_language, m_entryPoint);
        shader.setPreamble(m_preamble);
    }

    std::string EntryPointNotFound() const
    {
        return LuDx9FormatShaderMessage(
            "", 0, true, 3501, std::string("'") + m_entryPoint + "': entrypoint not found");
    }

    // glslang says only that it could not process an include directive; the line gets the
    // reason the include handler gave.
    void ExplainIncludeFailures(std::string &log) const
    {
        for (const auto &failure : m_includes.failures) {
            const size_t at = log.find("for header name: " + failure.first);
            if (at == std::string::npos)
                continue;
            const size_t lineStart =
                log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
            const size_t lineEnd = log.find('\n', at);
            const std::string location =
                log.substr(lineStart, log.find(": error", lineStart) - lineStart);
            log.replace(lineStart, lineEnd - lineStart,
                        location + ": error X1507: failed to open source file: '" + failure.first +
                            "': " + failure.second);
        }
    }

    const std::string &m_source;
    const EShLanguage m_language;
    const char *m_entryPoint;
    const bool m_rowMajor;
    const char *m_preamble;
    IncludeCache m_includes;
    std::string m_blanked; // the source with register bindings and effect syntax blanked
    ShaderText m_blankedText;
    glslang::TShader m_shader;
    std::string &m_messages;
};

} // namespace

bool LuDx9ParseShaderTarget(const char *profile, LuDx9ShaderTarget *target)
{
    if (!profile || !target)
        return false;
    static const struct
    {
        const char *name;
        LuDx9ShaderStageType stage;
        unsigned token;
        unsigned floats;
        unsigned samplers;
        bool software;
    } targets[] = {
        {"vs_1_1", LU_DX9_STAGE_VERTEX, 0xFFFE0101, 256, 0, false},
        {"vs_2_0", LU_DX9_STAGE_VERTEX, 0xFFFE0200, 256, 0, false},
        {"vs_2_sw", LU_DX9_STAGE_VERTEX, 0xFFFE02FF, 256, 0, true},
        {"vs_3_0", LU_DX9_STAGE_VERTEX, 0xFFFE0300, 256, 4, false},
        {"vs_3_sw", LU_DX9_STAGE_VERTEX, 0xFFFE03FF, 256, 4, true},
        {"ps_1_1", LU_DX9_STAGE_PIXEL, 0xFFFF0101, 8, 4, false},
        {"ps_1_2", LU_DX9_STAGE_PIXEL, 0xFFFF0102, 8, 4, false},
        {"ps_1_3", LU_DX9_STAGE_PIXEL, 0xFFFF0103, 8, 4, false},
        {"ps_1_4", LU_DX9_STAGE_PIXEL, 0xFFFF0104, 8, 6, false},
        {"ps_2_0", LU_DX9_STAGE_PIXEL, 0xFFFF0200, 32, 16, false},
        {"ps_2_a", LU_DX9_STAGE_PIXEL, 0xFFFF0201, 32, 16, false},
        {"ps_2_b", LU_DX9_STAGE_PIXEL, 0xFFFF0201, 32, 16, false},
        {"ps_2_sw", LU_DX9_STAGE_PIXEL, 0xFFFF02FF, 256, 16, true},
        {"ps_3_0", LU_DX9_STAGE_PIXEL, 0xFFFF0300, 224, 16, false},
        {"ps_3_sw", LU_DX9_STAGE_PIXEL, 0xFFFF03FF, 256, 16, true},
        {"tx_1_0", LU_DX9_STAGE_TEXTURE, 0x54580100, 256, 16, false},
    };
    for (const auto &t : targets) {
        if (strcmp(profile, t.name) == 0) {
            target->stage = t.stage;
            target->versionToken = t.token;
            target->limits = LuDx9ConstantTable::Limits();
            target->limits.floatRegisters = t.floats;
            target->limits.samplers = t.samplers;
            target->software = t.software;
            return true;
        }
    }
    return false;
}

bool LuDx9CompileShader(const char *source, size_t length, ILuDx9Include *include,
                        const char *entryPoint, const char *profile, unsigned flags,
                        std::vector<uint8_t> *code, std::string *messages,
                        std::unique_ptr<LuDx9ConstantTable> *table)
{
    std::string compileMessages;
    auto finish = [&](bool ok) {
        if (messages)
            *messages = compileMessages;
        return ok;
    };
    if (code)
        code->clear();
    if (table)
        table->reset();
    LuDx9ShaderTarget target;
    if (!LuDx9ParseShaderTarget(profile, &target)) {
        compileMessages = LuDx9FormatShaderMessage(
            "", 0, true, 3000, std::string("invalid target '") + (profile ? profile : "") + "'");
        return finish(false);
    }
    if (!source || !entryPoint || !*entryPoint) {
        compileMessages = LuDx9FormatShaderMessage("", 0, true, 3501, "no source or entry point");
        return finish(false);
    }
    EnsureGlslang();
    const std::string text(source, length ? length : strlen(source));
    const bool rowMajor = (flags & LU_DX9_SHADER_PACKMATRIX_ROWMAJOR) != 0;
    HlslFrontEnd frontEnd(text, target, entryPoint, rowMajor, include, compileMessages);
    const std::vector<LuDx9HlslGlobal> globals = frontEnd.ScanGlobals();
    std::vector<uint32_t> spirv;
    if (!frontEnd.Parse() || !frontEnd.EmitSpirv(spirv))
        return finish(false);
    LuDx9ShaderCode compiled;
    std::unique_ptr<LuDx9ConstantTable> compiledTable;
    if (!LuDx9TranslateSpirvToGlsl(spirv, target, profile, globals, compiled, compiledTable,
                                   compileMessages))
        return finish(false);
    if (code)
        *code = compiled.Serialize();
    if (table)
        *table = std::move(compiledTable);
    return finish(true);
}

std::unique_ptr<LuDx9ConstantTable> LuDx9GetShaderConstantTable(const void *code, size_t size)
{
    std::unique_ptr<LuDx9ShaderCode> c =
        LuDx9ShaderCode::Deserialize(static_cast<const uint8_t *>(code), size);
    if (!c || c->constantTable.empty())
        return nullptr;
    return LuDx9ConstantTable::Deserialize(c->constantTable.data(), c->constantTable.size());
}

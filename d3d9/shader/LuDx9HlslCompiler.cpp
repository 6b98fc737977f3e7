#include "LuDx9HlslCompiler.h"

#include "LuDx9CompileCrashNote.h"
#include "LuDx9CompileWorker.h"
#include "LuDx9CompileWorkerClient.h"
#include "LuDx9GlslTranslator.h"
#include "LuDx9HlslDeclarations.h"
#include "LuDx9HlslRewriter.h"
#include "LuDx9ShaderCode.h"
#include "LuDx9ShaderMessages.h"
#include "LuDx9SpirvValidation.h"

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
        std::string text;      // as read
        std::string rewritten; // as glslang parses it (see LuDx9RewriteHlslForGlslang)
        bool isRewritten = false;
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
                entry.text.assign(static_cast<const char *>(data),
                                  strnlen(static_cast<const char *>(data), bytes));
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
    // With a scan the files are served rewritten for glslang's parse; without one as read (for
    // the preprocessing that feeds the scan).
    Includer(IncludeCache &cache, const LuDx9HlslScan *scan, const char *entryPoint)
        : m_cache(cache)
        , m_scan(scan)
        , m_entryPoint(entryPoint)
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
        if (m_scan && !entry.isRewritten) {
            entry.rewritten = LuDx9RewriteHlslForGlslang(entry.text, *m_scan, m_entryPoint, name);
            entry.isRewritten = true;
        }
        const std::string &text = m_scan ? entry.rewritten : entry.text;
        return new IncludeResult(name, text.data(), text.size(), nullptr);
    }
    IncludeCache &m_cache;
    const LuDx9HlslScan *m_scan;
    const char *m_entryPoint;
    std::string m_localFailed;
};

// The info log of a shader (a glslang::TShader) so far, for LuDx9NoteCompileLog: glslang
// writes it as it parses.
const char *ReadShaderLog(const void *shader)
{
    return static_cast<glslang::TShader *>(const_cast<void *>(shader))->getInfoLog();
}

// What a crash of the compilers is told about the compile at hand, cleared when it ends.
struct CompileNoteScope
{
    ~CompileNoteScope() { LuDx9ClearCompileNote(); }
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

// glslang's half of a compile, step by step: the scan of the source (its constants for the
// table, how it uses samplers, and the faults glslang would let through), the parse of the
// source rewritten for glslang (see LuDx9HlslRewriter.h), and the link that gives the stage's
// SPIR-V. Include files are read once and served to both glslang passes.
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

    // The global declarations with their register bindings, the uses of samplers and textures
    // and the faults glslang would let through, scanned from the preprocessed original text.
    // Text without any directive is its own preprocessed form, and glslang's preprocessor is
    // skipped. False (with the messages) when the scan found faults.
    bool Scan()
    {
        std::string preprocessed;
        if (HasDirective(m_source)) {
            glslang::TShader preprocessor(m_language);
            ShaderText text(m_source);
            SetUp(preprocessor, text);
            Includer includer(m_includes, nullptr, m_entryPoint);
            // A failed preprocessing is reported by the parse.
            if (preprocessor.preprocess(GetDefaultResources(), 100, ENoProfile, false, false,
                                        kMessages, &preprocessed, includer))
                m_scan = LuDx9ScanHlsl(preprocessed, m_rowMajor, m_entryPoint);
        } else {
            m_scan = LuDx9ScanHlsl(m_source, m_rowMajor, m_entryPoint);
        }
        m_messages += m_scan.errors;
        return m_scan.errors.empty();
    }
    const LuDx9HlslScan &ScanResult() const { return m_scan; }

    // Parses the text rewritten for glslang; glslang's messages go to the messages in the
    // host's format. False when the source has errors.
    bool Parse()
    {
        m_blanked = LuDx9RewriteHlslForGlslang(m_source, m_scan, m_entryPoint, std::string());
        m_blankedText = ShaderText(m_blanked);
        SetUp(m_shader, m_blankedText);
        m_parsePreamble = std::string(m_preamble) + m_scan.functions;
        m_shader.setPreamble(m_parsePreamble.c_str());
        Includer includer(m_includes, &m_scan, m_entryPoint);
        LuDx9NoteCompileLine(m_scan.entryLine);
        LuDx9NoteCompileLog(&ReadShaderLog, &m_shader);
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
        m_program.addShader(&m_shader);
        if (!m_program.link(kMessages)) {
            int linkErrors = 0;
            std::string log =
                LuDx9RewriteGlslangLog(m_program.getInfoLog(), "", &linkErrors, nullptr);
            // glslang names a missing entry point as a link error.
            if (log.find("Missing entry point") != std::string::npos || log.empty())
                log = EntryPointNotFound();
            m_messages += LuDx9PlaceShaderMessages(log, m_scan.entryLine);
            return false;
        }
        glslang::SpvOptions options;
        options.disableOptimizer = true;
        glslang::GlslangToSpv(*m_program.getIntermediate(m_language), spirv, &options);
        return true;
    }

    // What glslang writes for HLSL the target cannot run (LuDx9CheckSpirvForTarget) is a
    // compile error at the line of the instruction.
    bool Check(const std::vector<uint32_t> &spirv)
    {
        LuDx9SpirvFault fault;
        if (LuDx9CheckSpirvForTarget(spirv, &fault))
            return true;
        if (fault.line <= 0) {
            LuDx9SpirvFault located;
            if (!LuDx9CheckSpirvForTarget(LocatedSpirv(), &located))
                fault.line = located.line;
        }
        m_messages += LuDx9FormatShaderMessage("", fault.line > 0 ? fault.line : m_scan.entryLine,
                                               true, fault.code, fault.text);
        return false;
    }

    // SPIRV-Cross failed on the module: the validator tells the construct and the line, or the
    // failure is the compiler's own, at the entry point's line.
    void ExplainTranslationFault()
    {
        const std::vector<uint32_t> located = LocatedSpirv();
        std::string reason;
        int line = 0;
        if (LuDx9ValidateSpirv(located, &reason, &line)) {
            m_messages += LuDx9FormatShaderMessage(
                "", m_scan.entryLine, true, 0,
                "internal compiler error: the code cannot be translated for the target");
            return;
        }
        m_messages += LuDx9DescribeInvalidSpirv(reason, line > 0 ? line : m_scan.entryLine);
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

    // The stage's SPIR-V written again with line instructions, which tell where a fault is.
    std::vector<uint32_t> LocatedSpirv()
    {
        std::vector<uint32_t> located;
        glslang::SpvOptions options;
        options.disableOptimizer = true;
        options.generateDebugInfo = true;
        glslang::GlslangToSpv(*m_program.getIntermediate(m_language), located, &options);
        return located;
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
    std::string m_parsePreamble; // the preamble and the functions the rewritten source calls
    IncludeCache m_includes;
    LuDx9HlslScan m_scan;
    std::string m_blanked; // the source rewritten for glslang
    ShaderText m_blankedText;
    glslang::TShader m_shader;
    glslang::TProgram m_program; // after the shader: it refers to it
    std::string &m_messages;
};

} // namespace

bool LuDx9CheckStageGlsl(const LuDx9ShaderCode &code, int line, std::string &messages)
{
    EnsureGlslang();
    const EShLanguage language =
        code.stage == LU_DX9_STAGE_VERTEX ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(language);
    const char *text = code.glsl.c_str();
    const int length = static_cast<int>(code.glsl.size());
    shader.setStringsWithLengths(&text, &length, 1);
    shader.setEntryPoint("main");
    glslang::TProgram program;
    bool ok = shader.parse(GetDefaultResources(), 450, ECompatibilityProfile, false, false,
                           EShMsgDefault);
    std::string log = shader.getInfoLog();
    if (ok) {
        program.addShader(&shader);
        ok = program.link(EShMsgDefault);
        log = program.getInfoLog();
    }
    if (ok)
        return true;
    // The first error line of glslang's log says what is wrong.
    std::string reason = "the GLSL made for this stage does not compile";
    const size_t error = log.find("ERROR: ");
    if (error != std::string::npos) {
        const size_t end = log.find('\n', error);
        reason += ": " + log.substr(error + 7, end == std::string::npos ? end : end - error - 7);
    }
    messages += LuDx9FormatShaderMessage("", line, true, 3000, reason);
    return false;
}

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

namespace {

// The compile itself; exceptions pass through to the caller.
bool CompileInProcess(const char *source, size_t length, ILuDx9Include *include,
                      const char *entryPoint, const char *profile, unsigned flags,
                      std::vector<uint8_t> *code, std::string &compileMessages,
                      std::unique_ptr<LuDx9ConstantTable> *table)
{
    LuDx9ShaderTarget target;
    if (!LuDx9ParseShaderTarget(profile, &target)) {
        compileMessages = LuDx9FormatShaderMessage(
            "", 0, true, 3000, std::string("invalid target '") + (profile ? profile : "") + "'");
        return false;
    }
    if (!source || !entryPoint || !*entryPoint) {
        compileMessages = LuDx9FormatShaderMessage("", 0, true, 3501, "no source or entry point");
        return false;
    }
    EnsureGlslang();
    const CompileNoteScope note;
    // A length that counts the terminating NUL (or anything after one) ends at the NUL.
    const std::string text(source, length ? strnlen(source, length) : strlen(source));
    const bool rowMajor = (flags & LU_DX9_SHADER_PACKMATRIX_ROWMAJOR) != 0;
    HlslFrontEnd frontEnd(text, target, entryPoint, rowMajor, include, compileMessages);
    std::vector<uint32_t> spirv;
    if (!frontEnd.Scan() || !frontEnd.Parse() || !frontEnd.EmitSpirv(spirv) ||
        !frontEnd.Check(spirv))
        return false;
    // The GLSL is not compiled again to check it: SPIRV-Cross writes valid GLSL for a module
    // the check passed, and the interface the translator adds is declared from the module's
    // own types.
    LuDx9ShaderCode compiled;
    std::unique_ptr<LuDx9ConstantTable> compiledTable;
    std::string fault;
    if (!LuDx9TranslateSpirvToGlsl(spirv, target, profile, frontEnd.ScanResult(), compiled,
                                   compiledTable, compileMessages, &fault)) {
        if (!fault.empty())
            frontEnd.ExplainTranslationFault();
        return false;
    }
    if (code)
        *code = compiled.Serialize();
    if (table)
        *table = std::move(compiledTable);
    return true;
}

} // namespace

bool LuDx9CompileShaderInProcessChecked(const char *source, size_t length, ILuDx9Include *include,
                                        const char *entryPoint, const char *profile, unsigned flags,
                                        std::vector<uint8_t> *code, std::string *messages,
                                        std::unique_ptr<LuDx9ConstantTable> *table, bool *faulted)
{
    std::string compileMessages;
    if (code)
        code->clear();
    if (table)
        table->reset();
    if (faulted)
        *faulted = false;
    bool ok = false;
    bool thrown = false;
    // glslang and SPIRV-Cross report some faults by throwing; none may leave this call.
    try {
        ok = CompileInProcess(source, length, include, entryPoint, profile, flags, code,
                              compileMessages, table);
    } catch (const std::bad_alloc &) {
        ok = false;
        thrown = true;
        compileMessages += LuDx9FormatShaderMessage(
            "", 0, true, 0, "internal compiler error: the compiler ran out of memory");
    } catch (const std::exception &e) {
        ok = false;
        thrown = true;
        compileMessages += LuDx9FormatShaderMessage(
            "", 0, true, 0, std::string("internal compiler error: ") + e.what());
    } catch (...) {
        ok = false;
        thrown = true;
        compileMessages +=
            LuDx9FormatShaderMessage("", 0, true, 0, "internal compiler error: unknown fault");
    }
    if (!ok) {
        if (code)
            code->clear();
        if (table)
            table->reset();
        if (faulted)
            *faulted = thrown;
    }
    if (messages)
        *messages = LuDx9ReduceShaderMessages(compileMessages);
    return ok;
}

bool LuDx9CompileShaderInProcess(const char *source, size_t length, ILuDx9Include *include,
                                 const char *entryPoint, const char *profile, unsigned flags,
                                 std::vector<uint8_t> *code, std::string *messages,
                                 std::unique_ptr<LuDx9ConstantTable> *table)
{
    return LuDx9CompileShaderInProcessChecked(source, length, include, entryPoint, profile, flags,
                                              code, messages, table, nullptr);
}

bool LuDx9CompileShader(const char *source, size_t length, ILuDx9Include *include,
                        const char *entryPoint, const char *profile, unsigned flags,
                        std::vector<uint8_t> *code, std::string *messages,
                        std::unique_ptr<LuDx9ConstantTable> *table, const char *shaderName)
{
    if (LuDx9GetCompileMode() == LU_DX9_COMPILE_IN_PROCESS)
        return LuDx9CompileShaderInProcess(source, length, include, entryPoint, profile, flags,
                                           code, messages, table);
    if (code)
        code->clear();
    if (table)
        table->reset();
    LuDx9CompileRequest request;
    if (source)
        request.source.assign(source, length ? strnlen(source, length) : strlen(source));
    request.entryPoint = entryPoint ? entryPoint : "";
    request.profile = profile ? profile : "";
    request.flags = flags;
    request.hasInclude = include != nullptr;
    LuDx9CompileResult result;
    if (!source || !entryPoint || !profile) {
        // Nothing for the worker to do: the in-process checks give the message.
        return LuDx9CompileShaderInProcess(source, length, include, entryPoint, profile, flags,
                                           code, messages, table);
    }
    const bool ok = LuDx9CompileInWorker(request, include, shaderName ? shaderName : "", &result);
    if (messages)
        *messages = result.messages;
    if (!ok)
        return false;
    if (table) {
        *table = LuDx9GetShaderConstantTable(result.code.data(), result.code.size());
        if (!*table) {
            if (messages)
                *messages += LuDx9FormatShaderMessage(
                    "", 0, true, 0, "internal compiler error: the compiled code is damaged");
            return false;
        }
    }
    if (code)
        *code = std::move(result.code);
    return true;
}

std::unique_ptr<LuDx9ConstantTable> LuDx9GetShaderConstantTable(const void *code, size_t size)
{
    std::unique_ptr<LuDx9ShaderCode> c =
        LuDx9ShaderCode::Deserialize(static_cast<const uint8_t *>(code), size);
    if (!c || c->constantTable.empty())
        return nullptr;
    return LuDx9ConstantTable::Deserialize(c->constantTable.data(), c->constantTable.size());
}

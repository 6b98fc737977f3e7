#include "LuDx9Assembler.h"

#include "LuDx9ShaderMessages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mojoshader.h>

namespace {

struct AsmContext
{
    ILuDx9Include *include = nullptr;
    std::vector<std::pair<std::string, std::string>> failures; // name, reason
    // Include names as MojoShader reads them (backslashes turned into slashes) and as written.
    std::map<std::string, std::string> includeNames;
    // The copy MojoShader reads of each open include file, and the handler's data it was made
    // from: the handler's data stays open while the file is read, and is the parent data of the
    // files it includes in turn.
    std::map<const char *, const void *> openFiles;

    // The handler's data of the file MojoShader names as the includer; null for the top-level
    // source, which has none.
    const void *ParentData(const char *includerText) const
    {
        auto it = openFiles.find(includerText);
        return it == openFiles.end() ? nullptr : it->second;
    }
    void CloseAll()
    {
        for (auto &file : openFiles)
            if (include)
                include->Close(file.second);
        openFiles.clear();
    }

    const std::string &Written(const std::string &name) const
    {
        auto it = includeNames.find(name);
        return it == includeNames.end() ? name : it->second;
    }
};

// MojoShader's preprocessor refuses backslashes in an #include name ("dir\file.h", as Windows
// paths are written): they become slashes for it, and the include handler and the messages get
// the name as written.
std::string WithPortableIncludeNames(const char *text, size_t length, AsmContext &ctx)
{
    std::string out(text, length);
    size_t lineStart = 0;
    while (lineStart < out.size()) {
        size_t lineEnd = out.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = out.size();
        size_t at = out.find_first_not_of(" \t", lineStart);
        if (at < lineEnd && out[at] == '#') {
            at = out.find_first_not_of(" \t", at + 1);
            if (at < lineEnd && out.compare(at, 7, "include") == 0) {
                const size_t open = out.find_first_of("\"<", at + 7);
                const char closer = open < lineEnd && out[open] == '<' ? '>' : '"';
                const size_t close = open < lineEnd ? out.find(closer, open + 1) : open;
                if (close < lineEnd) {
                    const std::string written = out.substr(open + 1, close - open - 1);
                    std::string portable = written;
                    std::replace(portable.begin(), portable.end(), '\\', '/');
                    if (portable != written) {
                        ctx.includeNames.emplace(portable, written);
                        out.replace(open + 1, close - open - 1, portable);
                    }
                }
            }
        }
        lineStart = lineEnd + 1;
    }
    return out;
}

// MojoShader hands the include callbacks its own allocator data, not ours, so the context of
// the assembly running on this thread is reached through a thread-local pointer.
thread_local AsmContext *t_context = nullptr;

void *MOJOSHADERCALL AsmMalloc(int bytes, void *)
{
    return malloc(static_cast<size_t>(bytes > 0 ? bytes : 1));
}

void MOJOSHADERCALL AsmFree(void *p, void *)
{
    free(p);
}

// MojoShader reads a copy of the include data (with portable include names); the handler's own
// data stays open until MojoShader closes the copy. MojoShader names the includer by its text,
// which is the top-level source or one of these copies.
int MOJOSHADERCALL AsmIncludeOpen(MOJOSHADER_includeType type, const char *name,
                                  const char *includerText, const char **outData,
                                  unsigned int *outBytes, MOJOSHADER_malloc m, MOJOSHADER_free,
                                  void *d)
{
    AsmContext *ctx = t_context;
    if (!ctx)
        return 0;
    std::string reason = "no include handler was given";
    const std::string written = ctx->Written(name ? name : "");
    if (ctx->include) {
        const void *data = nullptr;
        unsigned bytes = 0;
        reason.clear();
        if (ctx->include->Open(type == MOJOSHADER_INCLUDETYPE_SYSTEM ? LU_DX9_INCLUDE_SYSTEM
                                                                     : LU_DX9_INCLUDE_LOCAL,
                               written.c_str(), ctx->ParentData(includerText), &data, &bytes,
                               &reason)) {
            const std::string text = WithPortableIncludeNames(
                static_cast<const char *>(data),
                data ? strnlen(static_cast<const char *>(data), bytes) : 0, *ctx);
            char *copy = static_cast<char *>(m(static_cast<int>(text.size()) + 1, d));
            if (!copy) {
                ctx->include->Close(data);
                return 0;
            }
            memcpy(copy, text.c_str(), text.size() + 1);
            ctx->openFiles[copy] = data;
            *outData = copy;
            *outBytes = static_cast<unsigned>(text.size());
            return 1;
        }
        if (reason.empty())
            reason = "the include handler could not open it";
    }
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    ctx->failures.emplace_back(written, reason);
    return 0;
}

void MOJOSHADERCALL AsmIncludeClose(const char *data, MOJOSHADER_malloc, MOJOSHADER_free f, void *d)
{
    if (AsmContext *ctx = t_context) {
        auto open = ctx->openFiles.find(data);
        if (open != ctx->openFiles.end()) {
            if (ctx->include)
                ctx->include->Close(open->second);
            ctx->openFiles.erase(open);
        }
    }
    f(const_cast<char *>(data), d);
}

// The last line at or before 'line' that names the include file, or 'line' itself.
int DirectiveLine(const char *source, size_t len, const std::string &name, int line)
{
    int found = line;
    int current = 1;
    size_t start = 0;
    for (size_t i = 0; i <= len && current <= line; ++i) {
        if (i == len || source[i] == '\n') {
            const std::string text(source + start, i - start);
            if (text.find("include") != std::string::npos && text.find(name) != std::string::npos)
                found = current;
            ++current;
            start = i + 1;
        }
    }
    return found;
}

// The line of the main source a message without a position belongs to: one that reaches the end
// of the text (MojoShader's "after" position, or 0) stands at the last line with text; one that names
// a register stands at the first line using it. 0 when neither tells.
int LineForUnplacedMessage(const char *source, size_t len, int position, const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= len; ++i) {
        if (i == len || source[i] == '\n') {
            lines.emplace_back(source + start, i - start);
            start = i + 1;
        }
    }
    // Past the last token the assembler no longer knows the file: it says position 0.
    if (position == MOJOSHADER_POSITION_AFTER || position == 0) {
        for (size_t l = lines.size(); l-- > 0;)
            if (lines[l].find_first_not_of(" \t\r") != std::string::npos)
                return static_cast<int>(l + 1);
        return 0;
    }
    // A register such as r99, c4, t0, s1, v0, oC0: a letter or two and digits.
    for (size_t at = 0; at < text.size(); ++at) {
        if (!isalpha(static_cast<unsigned char>(text[at])) ||
            (at > 0 && isalnum(static_cast<unsigned char>(text[at - 1]))))
            continue;
        size_t digits = at + 1;
        if (digits < text.size() && isalpha(static_cast<unsigned char>(text[digits])))
            ++digits;
        size_t end = digits;
        while (end < text.size() && isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == digits || (end < text.size() && isalnum(static_cast<unsigned char>(text[end]))))
            continue;
        const std::string reg = text.substr(at, end - at);
        for (size_t l = 0; l < lines.size(); ++l) {
            const std::string &line = lines[l];
            const size_t comment = line.find_first_of(";/");
            for (size_t f = line.find(reg); f != std::string::npos && f < comment;
                 f = line.find(reg, f + 1)) {
                const bool before = f == 0 || !isalnum(static_cast<unsigned char>(line[f - 1]));
                const size_t after = f + reg.size();
                if (before &&
                    (after >= line.size() || !isalnum(static_cast<unsigned char>(line[after]))))
                    return static_cast<int>(l + 1);
            }
        }
    }
    return 0;
}

// MojoShader's own words for faults of the code it made, said as what the source does.
std::string PlainAssemblerText(const std::string &text)
{
    if (text.find("we don't know how to define") != std::string::npos)
        return "a register is used without the declaration (dcl) this shader version needs";
    if (text.compare(0, 5, "BUG: ") == 0)
        return "the code cannot be assembled: " + text.substr(5);
    return text;
}

// MojoShader's assembler writes usage 0 (POSITION) into every ps_3_0 input declaration
// ("dcl_normal v0" comes out as "dcl_position v0"). The usages are read back from the source's
// dcl lines and written into the DCL tokens of the input registers.
void RepairPixelInputDeclarations(const char *source, size_t len, std::vector<uint8_t> &code)
{
    static const char *const usages[] = {
        "position", "blendweight", "blendindices", "normal", "psize", "texcoord", "tangent",
        "binormal", "tessfactor",  "positiont",    "color",  "fog",   "depth",    "sample"};
    uint32_t want[32];
    bool known[32] = {};
    size_t pos = 0;
    while (pos < len) {
        size_t end = pos;
        while (end < len && source[end] != '\n')
            ++end;
        std::string line(source + pos, end - pos);
        pos = end + 1;
        for (char &c : line)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        const size_t d = line.find("dcl_");
        if (d == std::string::npos || line.find_first_not_of(" \t") != d)
            continue;
        size_t i = d + 4, nameEnd = i;
        while (nameEnd < line.size() && isalpha(static_cast<unsigned char>(line[nameEnd])))
            ++nameEnd;
        const std::string name = line.substr(i, nameEnd - i);
        int usage = -1;
        for (int u = 13; u >= 0; --u) // positiont before position
            if (name == usages[u])
                usage = u;
        if (usage < 0)
            continue;
        const int index = atoi(line.c_str() + nameEnd);
        const size_t v = line.find(" v", nameEnd);
        const size_t tab = line.find("\tv", nameEnd);
        const size_t at = std::min(v, tab);
        if (at == std::string::npos || index > 15)
            continue;
        const int reg = atoi(line.c_str() + at + 2);
        if (reg < 0 || reg >= 32)
            continue;
        want[reg] =
            0x80000000u | static_cast<uint32_t>(usage) | (static_cast<uint32_t>(index) << 16);
        known[reg] = true;
    }
    const size_t n = code.size() / 4;
    auto token = [&](size_t i) {
        uint32_t t;
        memcpy(&t, &code[i * 4], 4);
        return t;
    };
    for (size_t i = 1; i < n;) {
        const uint32_t tok = token(i);
        if ((tok & 0xFFFFu) == 0xFFFFu)
            break;
        if ((tok & 0xFFFFu) == 0xFFFEu) {
            i += 1 + ((tok >> 16) & 0x7FFFu);
            continue;
        }
        const size_t length = (tok >> 24) & 0xFu;
        if ((tok & 0xFFFFu) == 0x1Fu && length == 2 && i + 2 < n) {
            const uint32_t dst = token(i + 2);
            const uint32_t type = ((dst >> 28) & 7u) | ((dst >> 8) & 0x18u);
            const uint32_t reg = dst & 0x7FFu;
            if (type == 1 && reg < 32 && known[reg])
                memcpy(&code[(i + 1) * 4], &want[reg], 4);
        }
        i += 1 + length;
    }
}

bool IsContainer(const void *code, size_t size)
{
    uint32_t magic = 0;
    if (!code || size < 4)
        return false;
    memcpy(&magic, code, 4);
    return magic == LU_DX9_CONTAINER_MAGIC;
}

std::string TargetName(unsigned token)
{
    const bool vertex = (token & 0xFFFF0000u) == 0xFFFE0000u;
    const unsigned major = (token >> 8) & 0xFF;
    const unsigned minor = token & 0xFF;
    std::string s = vertex ? "vs_" : "ps_";
    s += std::to_string(major) + "_";
    s += minor == 0xFF ? std::string("sw") : std::to_string(minor);
    return s;
}

} // namespace

bool LuDx9AssembleShader(const char *source, size_t length, ILuDx9Include *include,
                         unsigned /*flags*/, std::vector<uint8_t> *code, std::string *messages)
{
    if (code)
        code->clear();
    if (messages)
        messages->clear();
    if (!source) {
        if (messages)
            *messages = LuDx9FormatShaderMessage("", 0, true, 2000, "no source");
        return false;
    }
    // A length that counts the terminating NUL (or anything after one) ends at the NUL.
    const size_t len = length ? strnlen(source, length) : strlen(source);
    AsmContext ctx;
    ctx.include = include;
    const std::string portable = WithPortableIncludeNames(source, len, ctx);
    t_context = &ctx;
    const MOJOSHADER_parseData *pd = MOJOSHADER_assemble(
        nullptr, portable.c_str(), static_cast<unsigned>(portable.size()), nullptr, 0, nullptr, 0,
        nullptr, 0, AsmIncludeOpen, AsmIncludeClose, AsmMalloc, AsmFree, nullptr);
    ctx.CloseAll(); // files MojoShader left open when it stopped early
    t_context = nullptr;
    std::string msgs;
    bool ok = pd && pd->error_count == 0 && pd->output && pd->output_len > 0;
    size_t nextFailure = 0;
    if (pd) {
        for (int i = 0; i < pd->error_count; ++i) {
            const MOJOSHADER_error &e = pd->errors[i];
            const std::string file = ctx.Written(e.filename ? e.filename : "");
            std::string text = e.error ? e.error : "error";
            int line = e.error_position;
            int codeNum = 2000;
            // MojoShader reports a failed include without its name; the failures come in order.
            if ((text.find("nclude") != std::string::npos) && nextFailure < ctx.failures.size()) {
                codeNum = 1507;
                const auto &f = ctx.failures[nextFailure++];
                text = "failed to open source file: '" + f.first + "': " + f.second;
                // The preprocessor reports the line after the directive; name the directive's.
                if (file.empty())
                    line = DirectiveLine(source, len, f.first, line);
            }
            if (line <= 0 && file.empty())
                line = LineForUnplacedMessage(source, len, e.error_position, text);
            msgs += LuDx9FormatShaderMessage(file, line, true, codeNum, PlainAssemblerText(text));
        }
    }
    if (ok && code) {
        code->assign(reinterpret_cast<const uint8_t *>(pd->output),
                     reinterpret_cast<const uint8_t *>(pd->output) + pd->output_len);
        uint32_t version = 0;
        memcpy(&version, code->data(), 4);
        if (version == 0xFFFF0300u)
            RepairPixelInputDeclarations(source, len, *code);
    }
    if (pd)
        MOJOSHADER_freeParseData(pd);
    if (!ok && msgs.empty())
        msgs = LuDx9FormatShaderMessage("", 0, true, 2000, "assembly failed");
    // MojoShader reports each token after a bad one on the same line again.
    if (messages)
        *messages = LuDx9ReduceShaderMessages(msgs);
    return ok;
}

size_t LuDx9ShaderCodeSize(const void *code, size_t maxBytes)
{
    if (!code || maxBytes < 4)
        return 0;
    if (IsContainer(code, maxBytes)) {
        if (maxBytes < 12)
            return 0;
        uint32_t total;
        memcpy(&total, static_cast<const uint8_t *>(code) + 8, 4);
        return total <= maxBytes && total >= 12 ? total : 0;
    }
    const uint8_t *p = static_cast<const uint8_t *>(code);
    uint32_t version;
    memcpy(&version, p, 4);
    if ((version & 0xFFFE0000u) != 0xFFFE0000u)
        return 0;
    size_t pos = 4;
    while (pos + 4 <= maxBytes) {
        uint32_t tok;
        memcpy(&tok, p + pos, 4);
        pos += 4;
        if (tok == 0x0000FFFFu)
            return pos;
        if ((tok & 0xFFFFu) == 0xFFFEu) // comment: length in DWORDs in the high word
            pos += static_cast<size_t>((tok >> 16) & 0x7FFFu) * 4;
    }
    return 0;
}

bool LuDx9DisassembleShader(const void *code, size_t size, std::string *text)
{
    if (!text)
        return false;
    text->clear();
    if (IsContainer(code, size)) {
        std::unique_ptr<LuDx9ShaderCode> c =
            LuDx9ShaderCode::Deserialize(static_cast<const uint8_t *>(code), size);
        if (!c)
            return false;
        *text = c->glsl;
        return true;
    }
    const size_t n = LuDx9ShaderCodeSize(code, size);
    if (n == 0)
        return false;
    const MOJOSHADER_parseData *pd = MOJOSHADER_parse(
        MOJOSHADER_PROFILE_D3D, "main", static_cast<const unsigned char *>(code),
        static_cast<unsigned>(n), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    const bool ok = pd && pd->error_count == 0 && pd->output;
    if (ok)
        text->assign(pd->output, static_cast<size_t>(pd->output_len));
    if (pd)
        MOJOSHADER_freeParseData(pd);
    return ok;
}

std::unique_ptr<LuDx9ShaderCode> LuDx9TranslateShader(const void *code, size_t size,
                                                      std::string *error)
{
    if (IsContainer(code, size)) {
        std::unique_ptr<LuDx9ShaderCode> c =
            LuDx9ShaderCode::Deserialize(static_cast<const uint8_t *>(code), size);
        if (!c && error)
            *error = "damaged compiled shader";
        return c;
    }
    const size_t n = LuDx9ShaderCodeSize(code, size);
    if (n == 0) {
        if (error)
            *error = "not a Direct3D 9 shader";
        return nullptr;
    }
    const MOJOSHADER_parseData *pd = MOJOSHADER_parse(
        MOJOSHADER_PROFILE_GLSL120, "main", static_cast<const unsigned char *>(code),
        static_cast<unsigned>(n), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    if (!pd || pd->error_count > 0 || !pd->output) {
        if (error)
            *error = pd && pd->error_count > 0 && pd->errors[0].error ? pd->errors[0].error
                                                                      : "translation failed";
        if (pd)
            MOJOSHADER_freeParseData(pd);
        return nullptr;
    }
    std::unique_ptr<LuDx9ShaderCode> c(new LuDx9ShaderCode());
    uint32_t version;
    memcpy(&version, code, 4);
    c->versionToken = version;
    c->stage = pd->shader_type == MOJOSHADER_TYPE_VERTEX ? LU_DX9_STAGE_VERTEX : LU_DX9_STAGE_PIXEL;
    c->target = TargetName(version);
    c->glsl.assign(pd->output, static_cast<size_t>(pd->output_len));
    const std::string prefix = c->stage == LU_DX9_STAGE_VERTEX ? "vs_" : "ps_";
    if (c->stage == LU_DX9_STAGE_VERTEX) {
        for (int i = 0; i < pd->attribute_count; ++i) {
            const MOJOSHADER_attribute &a = pd->attributes[i];
            if (!a.name || a.usage < 0)
                continue;
            LuDx9ShaderInput in;
            in.usage = a.usage;
            in.usageIndex = a.index;
            in.glslName = a.name;
            c->inputs.push_back(in);
        }
    }
    // MojoShader packs the registers a shader uses into one array per register file, in the
    // order of its uniform list.
    unsigned next[3] = {0, 0, 0};
    static const char *const arrays[3] = {"uniforms_bool", "uniforms_ivec4", "uniforms_vec4"};
    for (int i = 0; i < pd->uniform_count; ++i) {
        const MOJOSHADER_uniform &u = pd->uniforms[i];
        int set = u.type == MOJOSHADER_UNIFORM_FLOAT ? LU_DX9_RS_FLOAT4
                  : u.type == MOJOSHADER_UNIFORM_INT ? LU_DX9_RS_INT4
                                                     : LU_DX9_RS_BOOL;
        const unsigned count = static_cast<unsigned>(u.array_count > 0 ? u.array_count : 1);
        LuDx9UniformRange r;
        r.set = static_cast<uint8_t>(set);
        r.reg = static_cast<uint16_t>(u.index);
        r.count = static_cast<uint16_t>(count);
        r.glslName = prefix + arrays[set];
        r.firstElement = static_cast<uint16_t>(next[set]);
        next[set] += count;
        c->ranges.push_back(r);
    }
    for (int i = 0; i < pd->constant_count; ++i) {
        const MOJOSHADER_constant &k = pd->constants[i];
        LuDx9ShaderDefine d;
        d.set = static_cast<uint8_t>(k.type == MOJOSHADER_UNIFORM_FLOAT ? LU_DX9_RS_FLOAT4
                                     : k.type == MOJOSHADER_UNIFORM_INT ? LU_DX9_RS_INT4
                                                                        : LU_DX9_RS_BOOL);
        d.reg = static_cast<uint16_t>(k.index);
        if (k.type == MOJOSHADER_UNIFORM_FLOAT)
            memcpy(d.f, k.value.f, sizeof(d.f));
        else if (k.type == MOJOSHADER_UNIFORM_INT)
            memcpy(d.i, k.value.i, sizeof(d.i));
        else
            d.i[0] = k.value.b;
        c->defines.push_back(d);
    }
    for (int i = 0; i < pd->sampler_count; ++i) {
        const MOJOSHADER_sampler &s = pd->samplers[i];
        LuDx9ShaderSampler smp;
        smp.reg = static_cast<unsigned>(s.index);
        smp.glslName = s.name ? s.name : "";
        smp.dimension =
            s.type == MOJOSHADER_SAMPLER_CUBE ? 6 : (s.type == MOJOSHADER_SAMPLER_VOLUME ? 3 : 2);
        c->samplers.push_back(smp);
    }
    MOJOSHADER_freeParseData(pd);
    // VPOS holds whole pixel positions, as in the HLSL stages; MojoShader reads the centres.
    const size_t vpos = c->glsl.find("vec4 ps_vPos = vec4(");
    if (vpos != std::string::npos) {
        const size_t end = c->glsl.find('\n', vpos);
        std::string line = c->glsl.substr(vpos, end - vpos);
        for (const char *axis : {"gl_FragCoord.x", "gl_FragCoord.y"}) {
            const size_t at = line.find(axis);
            if (at != std::string::npos)
                line.replace(at, 14, std::string("floor(") + axis + ")");
        }
        c->glsl.replace(vpos, end - vpos, line);
    }
    c->glsl = "// " + c->target + "\n" + c->glsl;
    return c;
}

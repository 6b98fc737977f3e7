#include "LuD3DHLSLIncludeInterface.h"

#include "ILuApplication.h"
#include "LuEffectWorkspace.h"
#include "LuErrorLog.h"
#include "LuPath.h"
#include "LuShader.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Every path the handler builds must fit this many characters with its terminator, as the
// folders of the settings do; a longer one cannot name a file and counts as missing.
constexpr size_t kMaxPathChars = 1024;

const char16_t kCantOpen[] = u"open the include file. \nCheck file location or HLSL include "
                             u"directories in the DirectX Preview preferences.\n";

bool Exists(const std::u16string &path)
{
    return !path.empty() && path.size() < kMaxPathChars && LuPathFileExists(path);
}

// The folder local includes are relative to, ending in a separator (or empty: the current
// folder).
std::u16string BaseFolder()
{
    ILuApplication *app = getLuApp();
    if (!app) {
        return std::u16string();
    }
    std::u16string base;
    LuEffectWorkspace *workspace = app->GetWorkspace();
    if (workspace && workspace->GetPath() && workspace->GetPath()[0]) {
        base = workspace->GetPath();
    } else {
        char16_t buffer[kMaxPathChars] = {};
        app->GetWorkspaceDirectory(buffer, int(kMaxPathChars));
        buffer[kMaxPathChars - 1] = 0;
        base = buffer;
    }
    // The setting may be stored without its final separator; the file name must not run into
    // the folder's last name.
    return LuPathAddSeparator(base);
}

// The first folder of the list that holds the file, or empty. An entry runs up to the next
// ';'; the search ends after the entry that has none.
std::u16string SearchIncludePath(const std::u16string &list, const std::u16string &name)
{
    std::u16string rest = list;
    while (!rest.empty()) {
        const size_t end = rest.find(u';');
        const std::u16string candidate =
            LuPathAddSeparator(rest.substr(0, end == std::u16string::npos ? rest.size() : end)) +
            name;
        if (Exists(candidate)) {
            return candidate;
        }
        if (end == std::u16string::npos) {
            break;
        }
        rest.erase(0, end + 1);
    }
    return std::u16string();
}

// A folder is no include file (reading it fails on every system).
FILE *OpenFile(const std::u16string &path)
{
    if (path.empty() || LuPathIsDirectory(path)) {
        return nullptr;
    }
    return LuPathOpenFile(path, "rb");
}

// Windows line ends become bare line feeds, as a text-mode read gives them. Returns the new
// length.
size_t DropCarriageReturns(char *text, size_t length)
{
    size_t out = 0;
    for (size_t in = 0; in < length; ++in) {
        if (text[in] == '\r' && in + 1 < length && text[in + 1] == '\n') {
            continue;
        }
        text[out++] = text[in];
    }
    return out;
}

} // namespace

LuD3DHLSLIncludeInterface::LuD3DHLSLIncludeInterface() = default;

LuD3DHLSLIncludeInterface::LuD3DHLSLIncludeInterface(const LuD3DHLSLIncludeInterface &other)
    : ILuDx9Include()
    , m_includePath(other.m_includePath)
    , m_compiledShader(other.m_compiledShader)
{}

LuD3DHLSLIncludeInterface &
LuD3DHLSLIncludeInterface::operator=(const LuD3DHLSLIncludeInterface &other)
{
    if (this != &other) {
        m_includePath = other.m_includePath;
        m_compiledShader = other.m_compiledShader;
    }
    return *this;
}

LuD3DHLSLIncludeInterface::~LuD3DHLSLIncludeInterface() = default;

void LuD3DHLSLIncludeInterface::SetIncludePath(const LuString<LuWChar> &path)
{
    m_includePath = path;
}

void LuD3DHLSLIncludeInterface::SetCompiledShader(LuShader *shader)
{
    m_compiledShader = shader;
}

bool LuD3DHLSLIncludeInterface::Open(LuDx9IncludeType type, const char *fileName,
                                     const void * /*parentData*/, const void **data,
                                     unsigned *bytes, std::string * /*failureReason*/)
{
    if (data) {
        *data = nullptr;
    }
    if (bytes) {
        *bytes = 0;
    }
    const std::u16string name = LuUtf8ToUtf16(fileName ? fileName : "");
    const char16_t *reason = nullptr;
    FILE *file = nullptr;

    if (!data || !bytes) {
        reason = kCantOpen;
    } else if (type == LU_DX9_INCLUDE_LOCAL) {
        const std::u16string candidate = BaseFolder() + name;
        if (Exists(candidate)) {
            file = OpenFile(candidate);
            if (!file) {
                reason = kCantOpen;
            }
        } else {
            reason = u"open include file at this location.\n";
        }
    } else if (type == LU_DX9_INCLUDE_SYSTEM) {
        std::u16string found;
        if (m_includePath.GetLength() > 0) {
            found = SearchIncludePath(std::u16string(m_includePath.GetBuffer()), name);
            if (found.empty()) {
                reason = u"find the include file.\n";
            }
        } else {
            found = BaseFolder() + name;
            if (!Exists(found)) {
                found.clear();
                reason = u"locate the file in the effects";
            }
        }
        if (!reason) {
            file = OpenFile(found);
            if (!file) {
                reason = kCantOpen;
            }
        }
    } else {
        reason = kCantOpen;
    }

    char *block = nullptr;
    size_t length = 0;
    if (!reason) {
        long size = -1;
        if (std::fseek(file, 0, SEEK_END) == 0) {
            size = std::ftell(file);
        }
        if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
            reason = u"retrieve the size of the include file.\n";
        } else if (size_t(size) >= size_t(0xFFFFFFFFu)) {
            reason = u"allocate memory to store include file data.\n";
        } else {
            block = static_cast<char *>(std::malloc(size_t(size) + 1));
            if (!block) {
                reason = u"allocate memory to store include file data.\n";
            } else {
                length = std::fread(block, 1, size_t(size), file);
                // An empty include file is valid: it contributes nothing to the shader.
                if (length == 0 && size > 0) {
                    std::free(block);
                    block = nullptr;
                    reason = u"read the include file data.\n";
                }
            }
        }
    }
    if (file) {
        std::fclose(file);
    }
    if (!reason) {
        length = DropCarriageReturns(block, length);
        block[length] = 0;
        *data = block;
        *bytes = unsigned(length);
        return true;
    }

    std::u16string message = u"ERROR: Failed to use include file '";
    message += name;
    message += u"' for shader '";
    // The viewer names the shader before every compile; until it has, there is no name.
    message += m_compiledShader ? m_compiledShader->GetName().GetBuffer() : u"<none>";
    message += u"': can't ";
    message += reason;
    if (!LuSetupErrorLog(u".\\GfxUtil\\source\\LuGfxUtilD3D", __LINE__, true, false)) {
        LuErrorLogText(message.c_str());
    }
    return false;
}

void LuD3DHLSLIncludeInterface::Close(const void *data)
{
    std::free(const_cast<void *>(data));
}

LuD3DHLSLIncludeInterface *LuGetHLSLIncludeInterface()
{
    static LuD3DHLSLIncludeInterface handler;
    return &handler;
}

// The process-wide #include handler of HLSL compiles. Local includes ("name") are looked up in
// the folder of the active workspace file (or, for a workspace never saved, the workspace
// directory setting); system includes (<name>) in a ';'-separated list of folders, the
// viewer's "HLSL include path" preference. The handler reads the file and hands its bytes to
// the compiler; when it cannot, it writes one line with the reason to the error log and
// reports the include as failed, and the compiler then reports its own error.
#pragma once

#include "LuDx9ShaderTypes.h"
#include "LuGfxUtilAPI.h"
#include "LuString.h"

#include <string>

class LuShader;

class LU_GFX_API LuD3DHLSLIncludeInterface : public ILuDx9Include
{
public:
    // An empty include path and no compiled shader.
    LuD3DHLSLIncludeInterface();
    // Copies take the include path and the compiled-shader pointer.
    LuD3DHLSLIncludeInterface(const LuD3DHLSLIncludeInterface &other);
    LuD3DHLSLIncludeInterface &operator=(const LuD3DHLSLIncludeInterface &other);
    ~LuD3DHLSLIncludeInterface() override;

    // The system include folders, separated by ';'.
    void SetIncludePath(const LuString<LuWChar> &path);
    const LuString<LuWChar> &GetIncludePath() const { return m_includePath; }
    // The shader being compiled (not owned), named in failure messages; set before every
    // compile and never cleared.
    void SetCompiledShader(LuShader *shader);

    // On success *data holds the file's bytes with Windows line ends read as bare line feeds
    // and a zero byte after them that *bytes does not count (an empty file gives no bytes);
    // the block is the caller's until Close. failureReason is left alone: the reason goes to
    // the error log.
    bool Open(LuDx9IncludeType type, const char *fileName, const void *parentData,
              const void **data, unsigned *bytes, std::string *failureReason) override;
    void Close(const void *data) override;

private:
    LuString<LuWChar> m_includePath;
    LuShader *m_compiledShader = nullptr;
};

// The handler of the process, made on first use.
LU_GFX_API LuD3DHLSLIncludeInterface *LuGetHLSLIncludeInterface();

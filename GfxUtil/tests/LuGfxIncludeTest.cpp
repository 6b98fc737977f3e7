/*
 * Tests the handler that finds and loads HLSL include files, first by calling it directly and then
 * through the shader compiler. Local includes are looked up from the workspace folder, system
 * includes along a list of folders separated by semicolons. Failures are reported through the
 * error log, so the fixture records the log and the tests compare its text. Each test works in its
 * own temporary folder tree.
 */
#include "LuD3DHLSLIncludeInterface.h"
#include "LuDx9HlslCompiler.h"
#include "LuEffectWorkspace.h"
#include "LuErrorLog.h"
#include "LuHLSLShader.h"
#include "LuTestHost.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

std::u16string U(const std::string &text)
{
    return LuUtf8ToUtf16(text);
}

// A workspace folder, two system folders and a scratch error log.
class LuGfxIncludeHandler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsValid());
        std::filesystem::create_directories(m_dir.Path("ws/sub"));
        std::filesystem::create_directories(m_dir.Path("shared"));
        std::filesystem::create_directories(m_dir.Path("sys1"));
        std::filesystem::create_directories(m_dir.Path("sys2"));
        std::filesystem::create_directories(m_dir.Path("settings"));
        // The log file goes into the temporary folder, and recording starts before the handler is
        // used so that the messages can be read back.
        LuSetErrorLogFileName(U(m_dir.Path("Error.txt")).c_str());
        LuErrorLogRecordStart();
        // The workspace path ends in a separator because it names a folder, not an effect file.
        m_workspace.SetPath(U(m_dir.Path("ws/")).c_str());
        m_host.workspace = &m_workspace;
        // The handler takes the name in its error messages from this shader.
        m_handler.SetCompiledShader(&m_shader);
    }
    void TearDown() override
    {
        LuErrorLogRecordStop();
        // The host must not keep pointing at the workspace, which is a member of this fixture and
        // goes away with it.
        m_host.workspace = nullptr;
    }

    // Opens name, and on success copies the data out and closes it.
    bool Open(LuDx9IncludeType type, const std::string &name, std::string *text = nullptr)
    {
        const void *data = nullptr;
        // A value no test file has as its size, so the check for 0 after a failure proves that
        // Open wrote to it.
        unsigned bytes = 12345;
        std::string reason;
        const bool ok = m_handler.Open(type, name.c_str(), nullptr, &data, &bytes, &reason);
        EXPECT_TRUE(reason.empty()) << "the reason goes to the error log only";
        if (!ok) {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(bytes, 0u);
            return false;
        }
        EXPECT_NE(data, nullptr);
        const char *chars = static_cast<const char *>(data);
        // The byte after the reported size is read on purpose: the terminator is part of the
        // buffer but is not counted in bytes.
        EXPECT_EQ(chars[bytes], 0) << "a zero byte follows the data";
        if (text) {
            *text = std::string(chars, bytes);
        }
        // The text was copied out above because the data belongs to the handler and must not be
        // used after Close.
        m_handler.Close(data);
        return true;
    }

    std::u16string Record() const { return LuGetErrorLogRecord(); }

    LuTestTempDir m_dir;
    LuTestHost m_host;
    LuEffectWorkspace m_workspace;
    LuHLSLShader m_shader{u"skinShader", false};
    LuD3DHLSLIncludeInterface m_handler;
};

} // namespace

TEST_F(LuGfxIncludeHandler, LocalIncludesResolveAgainstTheWorkspaceFolder)
{
    // Written with CR LF and expected back with LF alone: line ends are converted while loading,
    // and the reported size is that of the converted text.
    m_dir.Write("ws/light.fxh", "float4 a;\r\nfloat4 b;\r\n");
    m_dir.Write("ws/sub/deep.fxh", "deep\n");
    m_dir.Write("shared/common.fxh", "common\r\n\r\nend");
    m_dir.Write("ws/empty.fxh", "");

    struct Case
    {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"light.fxh", "float4 a;\nfloat4 b;\n"},
        {"sub/deep.fxh", "deep\n"},
        {"../shared/common.fxh", "common\n\nend"},
        {"empty.fxh", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The starting text shows that an empty file really yields an empty string rather than
        // leaving the variable alone.
        std::string text = "unread";
        EXPECT_TRUE(Open(LU_DX9_INCLUDE_LOCAL, c.name, &text));
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(Record(), u"");
}

TEST_F(LuGfxIncludeHandler, UnsavedWorkspaceUsesTheWorkspaceDirectorySetting)
{
    m_dir.Write("settings/setting.fxh", "from setting");
    // An empty path stands for a workspace that was never saved, which makes the handler fall back
    // to the host's directory setting.
    m_workspace.SetPath(u"");
    // The setting is stored without its final separator.
    m_host.workspacePath = U(m_dir.Path("settings"));
    std::string text;
    EXPECT_TRUE(Open(LU_DX9_INCLUDE_LOCAL, "setting.fxh", &text));
    EXPECT_EQ(text, "from setting");
    // Having no workspace at all must lead to the same fallback as an unsaved one.
    m_host.workspace = nullptr;
    EXPECT_TRUE(Open(LU_DX9_INCLUDE_LOCAL, "setting.fxh", &text));
}

TEST_F(LuGfxIncludeHandler, SystemIncludesSearchTheListInOrder)
{
    m_dir.Write("sys1/both.fxh", "first");
    m_dir.Write("sys2/both.fxh", "second");
    m_dir.Write("sys2/only2.fxh", "only in two");
    m_dir.Write("ws/wsonly.fxh", "workspace");

    struct Case
    {
        std::string list;
        std::string name;
        bool found;
        std::string expected;
    };
    const std::string sys1 = m_dir.Path("sys1");
    // One folder has a final separator and the other has none, so both spellings are covered.
    const std::string sys2 = m_dir.Path("sys2") + "/";
    // The first folder that holds the file wins, so swapping the list swaps the result. A missing
    // folder is passed over, and a final semicolon adds no extra place to search. The workspace
    // folder is used only when the list is empty: wsonly.fxh is not found with sys1 and sys2
    // listed, but is found with no list.
    const Case cases[] = {
        {sys1 + ";" + sys2, "both.fxh", true, "first"},
        {sys2 + ";" + sys1, "both.fxh", true, "second"},
        {sys1 + ";" + sys2, "only2.fxh", true, "only in two"},
        {sys1 + ";" + sys2 + ";", "only2.fxh", true, "only in two"},
        {m_dir.Path("missing") + ";" + sys1, "both.fxh", true, "first"},
        {sys1 + ";", "only2.fxh", false, ""},
        {sys1 + ";" + sys2, "wsonly.fxh", false, ""},
        {"", "wsonly.fxh", true, "workspace"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list + " " + c.name);
        m_handler.SetIncludePath(LuString<LuWChar>(U(c.list).c_str()));
        std::string text;
        EXPECT_EQ(Open(LU_DX9_INCLUDE_SYSTEM, c.name, &text), c.found);
        if (c.found) {
            EXPECT_EQ(text, c.expected);
        }
    }
}

// A relative entry is taken from the current folder: "." first, then the absolute folder.
TEST_F(LuGfxIncludeHandler, RelativeEntriesStartAtTheCurrentFolder)
{
    m_dir.Write("here.fxh", "current");
    m_dir.Write("sys2/here.fxh", "absolute");
    m_dir.Write("sys2/there.fxh", "absolute only");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is changed only around the two
    // lookups. The expectations wait until it has been restored.
    std::filesystem::current_path(m_dir.Path(""));
    m_handler.SetIncludePath(LuString<LuWChar>(U(".;" + m_dir.Path("sys2")).c_str()));
    std::string here;
    std::string there;
    const bool foundHere = Open(LU_DX9_INCLUDE_SYSTEM, "here.fxh", &here);
    const bool foundThere = Open(LU_DX9_INCLUDE_SYSTEM, "there.fxh", &there);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(foundHere);
    EXPECT_EQ(here, "current");
    EXPECT_TRUE(foundThere);
    EXPECT_EQ(there, "absolute only");
}

TEST_F(LuGfxIncludeHandler, FailuresLogOneLineWithTheReason)
{
    // A folder with the name of an include file exists but cannot be read as one, which leads to a
    // different message from that for a missing file.
    std::filesystem::create_directories(m_dir.Path("ws/folder.fxh"));
    struct Case
    {
        LuDx9IncludeType type;
        std::string list;
        std::string name;
        std::u16string reason;
    };
    const std::u16string cantOpen = u"open the include file. \nCheck file location or HLSL include "
                                    u"directories in the DirectX Preview preferences.\n";
    // The reason depends on the kind of include and on the list: a local miss, a miss along a
    // given list and a miss with an empty list each have their own text. The name of 2004
    // characters must appear in the message uncut.
    const Case cases[] = {
        {LU_DX9_INCLUDE_LOCAL, "", "missing.fxh", u"open include file at this location.\n"},
        {LU_DX9_INCLUDE_SYSTEM, m_dir.Path("sys1"), "missing.fxh", u"find the include file.\n"},
        {LU_DX9_INCLUDE_SYSTEM, "", "missing.fxh", u"locate the file in the effects"},
        {LU_DX9_INCLUDE_LOCAL, "", "folder.fxh", cantOpen},
        {LU_DX9_INCLUDE_LOCAL, "", std::string(2000, 'n') + ".fxh",
         u"open include file at this location.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        // Starting again empties the record, so each case sees only its own message.
        LuErrorLogRecordStart();
        m_handler.SetIncludePath(LuString<LuWChar>(U(c.list).c_str()));
        EXPECT_FALSE(Open(c.type, c.name));
        const std::u16string expected = u"ERROR: Failed to use include file '" + U(c.name) +
                                        u"' for shader 'skinShader': can't " + c.reason;
        const std::u16string record = Record();
        EXPECT_NE(record.find(expected), std::u16string::npos);
        // The first and the last match are at the same position only when the word occurs once.
        EXPECT_EQ(record.find(u"ERROR"), record.rfind(u"ERROR")) << "one line per failure";
    }
}

TEST_F(LuGfxIncludeHandler, FailureBeforeAnyShaderWasNamed)
{
    LuD3DHLSLIncludeInterface fresh;
    const void *data = nullptr;
    unsigned bytes = 0;
    EXPECT_FALSE(fresh.Open(LU_DX9_INCLUDE_LOCAL, "missing.fxh", nullptr, &data, &bytes, nullptr));
    EXPECT_NE(Record().find(u"'missing.fxh' for shader '<none>': can't"), std::u16string::npos);
}

TEST_F(LuGfxIncludeHandler, CopiesKeepPathAndShader)
{
    m_handler.SetIncludePath(LuString<LuWChar>(u"a;b"));
    LuD3DHLSLIncludeInterface copy(m_handler);
    EXPECT_EQ(std::u16string(copy.GetIncludePath().GetBuffer()), u"a;b");
    LuD3DHLSLIncludeInterface assigned;
    // The assigned handler is copied from a copy, so a field lost in either step would show. The
    // shader cannot be read back directly, so it is checked through the message of a failed Open.
    assigned = copy;
    EXPECT_EQ(std::u16string(assigned.GetIncludePath().GetBuffer()), u"a;b");
    const void *data = nullptr;
    unsigned bytes = 0;
    EXPECT_FALSE(
        assigned.Open(LU_DX9_INCLUDE_LOCAL, "missing.fxh", nullptr, &data, &bytes, nullptr));
    EXPECT_NE(Record().find(u"for shader 'skinShader'"), std::u16string::npos);
    // Both calls must return the same object, not a new handler each time.
    EXPECT_EQ(LuGetHLSLIncludeInterface(), LuGetHLSLIncludeInterface());
}

TEST_F(LuGfxIncludeHandler, CompilerFollowsNestedIncludes)
{
    // The outer file pulls in one local and one system include, so the compiler has to call the
    // handler again while it is still working on an included file. The shader compiles only if
    // both macros arrive.
    m_dir.Write("ws/outer.fxh", "#include \"inner.fxh\"\r\n#include <tint.fxh>\r\n");
    m_dir.Write("ws/inner.fxh", "#define BASE float4(0.25, 0.5, 0.75, 1.0)\r\n");
    m_dir.Write("sys1/tint.fxh", "#define TINT 2.0\n");
    m_handler.SetIncludePath(LuString<LuWChar>(U(m_dir.Path("sys1")).c_str()));
    const char source[] = "#include \"outer.fxh\"\n"
                          "float4 main() : COLOR0 { return BASE * TINT; }\n";
    std::vector<uint8_t> code;
    std::string messages;
    EXPECT_TRUE(
        LuDx9CompileShader(source, 0, &m_handler, "main", "ps_2_0", 0, &code, &messages, nullptr))
        << messages;
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(Record(), u"");

    // With the inner file gone the outer one still opens, so the failure comes from the nested
    // level and the log has to name inner.fxh.
    std::filesystem::remove(m_dir.Path("ws/inner.fxh"));
    EXPECT_FALSE(
        LuDx9CompileShader(source, 0, &m_handler, "main", "ps_2_0", 0, &code, &messages, nullptr));
    EXPECT_NE(Record().find(u"'inner.fxh' for shader 'skinShader'"), std::u16string::npos);
}

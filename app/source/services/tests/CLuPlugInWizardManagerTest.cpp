// The plug-in wizard: file conversion rules, the project folder it makes from a template, its
// refusals, and the six shipped templates building into plug-ins the plug-in manager accepts.
#include "CLuPlugInWizardManager.h"

#include "CLuPlugInManager.h"
#include "LuPath.h"
#include "LuScriptedUiServices.h"
#include "LuTestFiles.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

class CLuPlugInWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Message boxes go to the scripted services, which record them for the tests to read back.
        // TearDown resets the pointer because ui dies with the fixture.
        LuSetUiServices(&ui);
        char pattern[] = "/tmp/luwizardXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // A program folder whose SDK holds the shipped templates.
        std::string copy = "mkdir -p '" + dir +
                           "/SDK' && cp -r '" LU_TEST_SDK_SOURCE_DIR "/Wizard' '" + dir + "/SDK/'";
        // Only SDK/Wizard is put in place. SDK/Projects does not exist yet, so the wizard has to
        // make it along with the first project.
        ASSERT_EQ(std::system(copy.c_str()), 0);
        ASSERT_TRUE(wizard.Initialize(LuUtf8ToUtf16(dir)));
    }
    void TearDown() override
    {
        LuSetUiServices(nullptr);
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Project(const std::string &name) const { return dir + "/SDK/Projects/" + name; }

    LuScriptedUiServices ui;
    CLuPlugInWizardManager wizard;
    std::string dir;
};

// The exact identifier line the converter looks for. Its values 0x1 to 0xb are easy to recognise,
// so a leftover shows at once.
const char *const kIdLine = "LuPlugInID plugInID = { 0x1, 0x2, 0x3, { 0x4, 0x5, 0x6, 0x7, 0x8, "
                            "0x9, 0xa, 0xb } };";

TEST(CLuPlugInWizardConvert, PlaceholdersAndIdentifiers)
{
    // The source holds the placeholder inside longer words and the identifier twice, once in the
    // declaration and once in a string literal.
    std::string source = std::string("class CWizardEditorPlugIn; // xWizardEditory\n") + kIdLine +
                         "\nconst char *again = \"{ 0x1, 0x2, 0x3, { 0x4, 0x5, 0x6, 0x7, 0x8, "
                         "0x9, 0xa, 0xb } }\";\n";
    // The upper-case extension checks that source files are recognised whatever the case of their
    // suffix.
    std::string converted = CLuPlugInWizardManager::ConvertFile(source, u"WizardEditorPlugIn.CPP",
                                                                "WizardEditor", "Foo");
    EXPECT_NE(converted.find("class CFooPlugIn; // xFooy"), std::string::npos);
    EXPECT_EQ(converted.find("0x4, 0x5, 0x6"), std::string::npos); // both occurrences replaced
    // The first group captures the text after the opening brace up to and including both closing
    // braces. The eight bytes are matched as seven followed by a comma and one without.
    std::regex id(
        "LuPlugInID plugInID = \\{( 0x[0-9a-f]+, 0x[0-9a-f]+, 0x[0-9a-f]+, \\{( 0x[0-9a-f]+,){7} "
        "0x[0-9a-f]+ \\} \\});");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(converted, match, id)) << converted;
    // Both places must carry the same new identifier, not one generated for each occurrence.
    EXPECT_NE(converted.find("again = \"{" + match[1].str() + "\""), std::string::npos);
    // A fresh identifier every time.
    EXPECT_NE(CLuPlugInWizardManager::ConvertFile(source, u"a.cpp", "WizardEditor", "Foo"),
              converted);

    // Headers and files without the identifier line: names only.
    EXPECT_EQ(CLuPlugInWizardManager::ConvertFile(kIdLine, u"a.h", "Nope", "y"), kIdLine);
    EXPECT_EQ(
        CLuPlugInWizardManager::ConvertFile("int WizardEditor;", u"a.cpp", "WizardEditor", "Foo"),
        "int Foo;");
}

TEST(CLuPlugInWizardConvert, NamesMustBeIdentifiers)
{
    // Names become folder and class names, so path parts such as .. and a/b are refused, as are a
    // leading digit, a space and letters outside ASCII.
    struct Case
    {
        const char16_t *name;
        bool valid;
    } cases[] = {{u"Foo", true},  {u"_a1", true},     {u"", false},    {u"..", false},
                 {u"a/b", false}, {u"9lives", false}, {u"a b", false}, {u"Ünï", false}};
    for (const Case &c : cases)
        EXPECT_EQ(CLuPlugInWizardManager::IsValidProjectName(c.name), c.valid)
            << LuUtf16ToUtf8(c.name);
}

TEST_F(CLuPlugInWizardTest, EditorTemplateBecomesProjectFoo)
{
    EXPECT_TRUE(wizard.IsSDKPresent());
    // The callback stands in for the dialog: it fills in the kind and the name, and returning true
    // lets the wizard go on.
    wizard.Run([](int &kind, std::u16string &name) {
        kind = 3; // Editor
        name = u"Foo";
        return true;
    });
    std::vector<LuUiCall> boxes = ui.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(LuUtf16ToUtf8(boxes[0].text),
              "FooPlugIn is created in Projects directory under\nLumora SDK");
    EXPECT_EQ(LuUtf16ToUtf8(boxes[0].caption), "PlugIn Project Generated");
    std::string cpp = ReadFile(Project("Foo") + "/Source/FooPlugIn.cpp");
    ASSERT_FALSE(cpp.empty());
    // No placeholder may survive in the text, and the files read here show that it is replaced in
    // file names as well.
    EXPECT_EQ(cpp.find("WizardEditor"), std::string::npos);
    EXPECT_NE(cpp.find("CFooPlugIn::CFooPlugIn()"), std::string::npos);
    EXPECT_FALSE(ReadFile(Project("Foo") + "/Source/FooPlugIn.h").empty());
    EXPECT_FALSE(ReadFile(Project("Foo") + "/Resources/FooResource.h").empty());
    EXPECT_NE(ReadFile(Project("Foo") + "/CMakeLists.txt").find("project(Foo "), std::string::npos);

    // Running again overwrites the files and gives a new identifier.
    ASSERT_TRUE(wizard.CreateProject(u"Foo", u"Editor", u"WizardEditor"));
    // The inputs are the same as before, so the text can differ only through the new identifier,
    // which proves that the file was rewritten.
    EXPECT_NE(ReadFile(Project("Foo") + "/Source/FooPlugIn.cpp"), cpp);
}

TEST_F(CLuPlugInWizardTest, RefusalsCreateNothing)
{
    // The first case has a valid name but no template folder; the other two have a valid folder
    // and fail on the name.
    struct Case
    {
        const char16_t *name;
        const char16_t *folder;
        const char *message;
    } cases[] = {
        {u"Bar", u"NoSuchKind", "Can not open/create project directory"},
        {u"..", u"Editor",
         "The plug-in name must be an identifier: letters, digits and '_', not beginning with a "
         "digit."},
        {u"../../escape", u"Editor",
         "The plug-in name must be an identifier: letters, digits and '_', not beginning with a "
         "digit."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.name));
        // Forgets the previous case's message, so that the count of one below belongs to this
        // case.
        ui.ClearCalls();
        EXPECT_FALSE(wizard.CreateProject(c.name, c.folder, u"WizardEditor"));
        ASSERT_EQ(ui.GetMessageBoxes().size(), 1u);
        EXPECT_EQ(LuUtf16ToUtf8(ui.GetMessageBoxes()[0].text), c.message);
        EXPECT_EQ(LuUtf16ToUtf8(ui.GetMessageBoxes()[0].caption), "Error");
    }
    EXPECT_FALSE(LuPathIsDirectory(LuUtf8ToUtf16(Project("Bar"))));
    // From SDK/Projects, ../../escape climbs two levels and would land in dir/escape, outside the
    // SDK.
    EXPECT_FALSE(LuPathIsDirectory(LuUtf8ToUtf16(dir + "/escape")));
}

// Every template, made into a project, configures and builds with CMake against this build, and
// the plug-in it makes passes the plug-in manager's checks with its own type.
TEST_F(CLuPlugInWizardTest, EveryTemplateBuildsAPlugInTheManagerAccepts)
{
    std::string plugins = dir + "/plugins";
    ASSERT_EQ(std::system(("mkdir -p '" + plugins + "'").c_str()), 0);
    // The plug-in type expected from each wizard kind, in the order of LU_PLUGIN_WIZARD_KINDS.
    // Kind 3, the editor, must report type 1, for example.
    const int types[LU_PLUGIN_WIZARD_KIND_COUNT] = {6, 4, 3, 1, 7, 8};
    for (int kind = 0; kind < LU_PLUGIN_WIZARD_KIND_COUNT; ++kind) {
        std::string name = "My" + LuUtf16ToUtf8(LU_PLUGIN_WIZARD_KINDS[kind].text);
        SCOPED_TRACE(name);
        ASSERT_TRUE(wizard.CreateProject(LuUtf8ToUtf16(name), LU_PLUGIN_WIZARD_KINDS[kind].text,
                                         LU_PLUGIN_WIZARD_KINDS[kind].placeholder));
        std::string build = Project(name) + "/build";
        // The log sits beside the build folder, not in it, because the shell opens the log before
        // CMake has made that folder. The steps are chained, so the first failure stops them and
        // the assertion prints the log.
        std::string command = "cmake -S '" + Project(name) + "' -B '" + build +
                              "' -G Ninja -DLUMORA_SDK='" LU_TEST_SDK_DIR "' > '" + build +
                              ".log' 2>&1 && cmake --build '" + build + "' >> '" + build +
                              ".log' 2>&1 && cp '" + build + "/" + name + ".so' '" + plugins + "/'";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(build + ".log");
    }
    CLuPlugInManager manager;
    // The manager reports a library or plug-in it refuses, so a single report fails the test with
    // its text.
    manager.SetReportSink([](const std::u16string &text) { ADD_FAILURE() << LuUtf16ToUtf8(text); });
    ASSERT_TRUE(manager.LoadPlugIns(LuUtf8ToUtf16(plugins + "/")));
    EXPECT_EQ(manager.GetMasterList().size(), 6u);
    // With six plug-ins in the master list, one in each expected type list means that none reports
    // another template's type.
    for (int kind = 0; kind < LU_PLUGIN_WIZARD_KIND_COUNT; ++kind)
        EXPECT_EQ(manager.GetTypeList(types[kind]).size(), 1u) << kind;
    // The libraries are released here, before TearDown deletes the folder they were loaded from.
    manager.UnloadPlugIns();
}

} // namespace

// Fixture of the package tests: a test host that behaves like the program where packages meet
// it (its workspace path is the active workspace's folder; closing and loading workspaces go
// through the real workspace-file logic, the XML manager and the registry manager), the fake
// geometry and texture loaders, scripted UI services and a scratch folder.
#pragma once

#include "CLuRegistryManager.h"
#include "CLuWorkspaceFiles.h"
#include "CLuXMLManager.h"
#include "Lu2DTextureVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuModelData.h"
#include "LuRegistryBranch.h"
#include "LuScriptedUiServices.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"
#include "LuTestLoaders.h"
#include "LuUnicode.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Adds the program's workspace handling to the plain test host and counts the calls for tests to
// check. The pointers to the workspace files and their host are borrowed: SetUp fills them in,
// TearDown clears them, and the methods here cope with null in between.
class LuPackageTestHost : public LuTestHost
{
public:
    // Like the program: the folder of the active workspace.
    const LuWChar *GetWorkspacePath() override { return workspace ? workspace->GetPath() : u""; }
    // Like the program: asks about a modified workspace, then a new empty one is active.
    bool CloseWorkspace() override
    {
        // Counted before the question, so a close the user refuses counts too.
        ++closeCalls;
        // A modified workspace closes only if the question about saving is answered in favour;
        // without workspace files nobody can ask, and the close is refused.
        if (IsModified() && !(files && files->QuerySaveWorkspace(true)))
            return false;
        if (fileHost)
            fileHost->NewWorkspace();
        return true;
    }
    bool LoadWorkspaceFile(LuEffectWorkspace *target, const LuWChar *path, const LuWChar *version,
                           bool skipPostLoad) override
    {
        // Recorded before loading, so failed attempts show up too; a null path is kept as an empty
        // string.
        loadedFiles.push_back(path ? path : u"");
        return files && files->LoadWorkspaceFile(target, path, version, skipPostLoad);
    }
    void UpdateTitle() override { ++titleUpdates; }

    CLuWorkspaceFiles *files = nullptr;
    ILuWorkspaceFileHost *fileHost = nullptr;
    int closeCalls = 0;
    int titleUpdates = 0;
    std::vector<std::u16string> loadedFiles;
};

// The application's side of the workspace files: owns the active workspace in the host.
class LuPackageFileHost : public ILuWorkspaceFileHost
{
public:
    // Keeps a reference, so the host has to outlive this object.
    explicit LuPackageFileHost(LuTestHost &testHost)
        : host(testHost)
    {}
    ~LuPackageFileHost() override
    {
        // Nulling the pointer after the delete makes GetWorkspacePath return an empty string
        // instead of reading a freed workspace.
        delete host.workspace;
        host.workspace = nullptr;
    }
    bool IsWorkspaceOpen() override { return open; }
    void SetWorkspaceOpen(bool flag) override { open = flag; }
    bool CloseWorkspace() override { return host.CloseWorkspace(); }
    void NewWorkspace() override
    {
        // Frees the old tree before the new one exists; pointers to its nodes are dead afterwards,
        // and callers must read host.workspace again.
        delete host.workspace;
        host.workspace = new LuEffectWorkspace(u"Effect Workspace");
    }
    // Replaces the workspace rather than leaving none, so the host still has an active one
    // afterwards.
    void DestroyActiveWorkspace() override { NewWorkspace(); }
    void SetWorkspaceDirectory(const LuWChar *) override {}
    void SaveDockingLayout() override {}
    void RestoreDockingLayout() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ProgressBegin(const LuWChar *) override {}
    void ProgressCaption(const LuWChar *) override {}
    void ProgressPosition(int) override {}
    void ProgressEnd() override {}
    void PostQuit(int) override {}

    LuTestHost &host;
    bool open = false;
};

// Builds the program's environment around a scratch folder for each test. SetUp goes from the
// services up to an open, empty workspace, and TearDown takes it apart while the effect library
// and the XML manager still work.
class LuPackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed for the whole process, not for this object, so TearDown has to take the
        // pointer back before the member dies.
        LuSetUiServices(&ui);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lupackagetest-XXXXXX").string();
        // mkdtemp replaces the six X in place and creates the folder, so the root can be set only
        // after this call.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        ASSERT_TRUE(LuEffectInit());
        LuAddEffectNodeClasses(&host);
        LuAddVariableNodeClasses(host);
        LuAddMediaNodeClasses(host);
        LuAddShaderNodeClasses(host);
        host.AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
        host.AddNodeClass<LuNode>(u"LuNode");
        std::vector<LuTestHost::ChildRule> rules;
        // Keeps just the rules whose owner class the factory knows. The node classes must
        // therefore be added first; a class added later would get no child rules.
        for (const LuTestHost::ChildRule &rule : LuTestHost::StandardChildRules())
            if (host.factory.count(rule.ownerClass))
                rules.push_back(rule);
        host.DeclareChildRules(rules);
        host.FillNodeTypeOrderMap(LuTestHost::StandardNodeTypeOrder());
        host.xmlManager = &xml;
        host.AddPlugIn(&geometryLoader);
        host.AddPlugIn(&textureLoader);

        registry.SetHeaderFile(Header());
        LuSettingsLocation location;
        // The settings file lies in the scratch folder and is removed with it.
        location.shippedFile = LuUtf8ToUtf16(root + "/settings.luw");
        registry.SetSettingsLocation(location);
        globalRoot.reset(new LuRegistryBranch);
        globalRoot->SetName(u"Lumora_Global_Registry");
        ASSERT_TRUE(registry.InitGlobalRegistry(globalRoot.get()));
        // Order matters: the workspace files are built on the file host and the registry, so both
        // must be ready. The host gets its two pointers before the first workspace is made,
        // because its close and load calls go through them.
        fileHost.reset(new LuPackageFileHost(host));
        files.reset(new CLuWorkspaceFiles(*fileHost, registry));
        files->SetHeaderFile(Header());
        host.files = files.get();
        host.fileHost = fileHost.get();
        // From here on host.workspace is set, which derived fixtures rely on right after calling
        // this SetUp.
        ASSERT_TRUE(files->NewWorkspaceFile(false));
    }
    void TearDown() override
    {
        // Cleared first, so that no call made during the teardown reaches an object already freed.
        host.files = nullptr;
        host.fileHost = nullptr;
        // Deletes the active workspace, which must happen before LuEffectUninitialize below.
        fileHost.reset();
        files.reset();
        globalRoot.reset();
        xml.ReleaseAllDocuments();
        host.xmlManager = nullptr;
        LuEffectUninitialize();
        LuSetUiServices(nullptr);
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::u16string Header() { return LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuDTDHeader.luw"); }

    // A path below the scratch folder, as UTF-8 and as text.
    std::string Path(const std::string &relative) const { return root + "/" + relative; }
    std::u16string Text(const std::string &relative) const { return LuUtf8ToUtf16(Path(relative)); }

    // Writes the bytes, making the folders on the way.
    void Write(const std::string &relative, const std::string &bytes) const
    {
        std::filesystem::path path(Path(relative));
        std::filesystem::create_directories(path.parent_path());
        // Replaces an existing file. Binary mode and the explicit length keep zero bytes and line
        // ends as they are.
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Bytes that differ from file to file.
    static std::string Bytes(const std::string &seed, size_t size)
    {
        // The seed sets the starting state, and each step derives the next byte from it. The same
        // seed and size give the same bytes, so a test can build its expected data again; a
        // shorter result is the beginning of a longer one with the same seed.
        std::string bytes(size, '\0');
        uint32_t state = 2166136261u;
        for (char c : seed)
            state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
        for (size_t i = 0; i < size; ++i) {
            state = state * 1664525u + 1013904223u;
            // Takes the top byte, because the low bits of such a generator repeat after a few
            // steps.
            bytes[i] = static_cast<char>(state >> 24);
        }
        return bytes;
    }

    // Everything below a folder: relative path -> "dir", "link:<target>" or the file's bytes.
    static std::map<std::string, std::string> Snapshot(const std::string &folder)
    {
        std::map<std::string, std::string> found;
        std::error_code error;
        // A folder that cannot be opened yields the end iterator and so an empty map, not an
        // exception.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::string relative = std::filesystem::relative(it->path(), folder).string();
            // Links are tested first, because is_directory follows them and would report a link to
            // a folder as "dir".
            if (it->is_symlink())
                found[relative] = "link:" + std::filesystem::read_symlink(it->path()).string();
            else if (it->is_directory())
                found[relative] = "dir";
            else
                found[relative] = Read(it->path().string());
        }
        return found;
    }
    static std::vector<std::string> Names(const std::map<std::string, std::string> &snapshot)
    {
        // The names come out sorted, as the map keeps them, and not in the order of the folder.
        std::vector<std::string> names;
        for (const auto &entry : snapshot)
            names.push_back(entry.first);
        return names;
    }

    std::vector<std::string> Boxes() const
    {
        // Converted to UTF-8 so that tests can compare them with text built from Path.
        std::vector<std::string> texts;
        for (const LuUiCall &call : ui.GetMessageBoxes())
            texts.push_back(LuUtf16ToUtf8(call.text));
        return texts;
    }

    // Members are destroyed from the bottom up, so the workspace files and their host go before
    // the registry, the XML manager and the test host they refer to. Keep that order when adding
    // one.
    LuScriptedUiServices ui;
    LuPackageTestHost host;
    CLuXMLManager xml;
    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> globalRoot;
    std::unique_ptr<LuPackageFileHost> fileHost;
    std::unique_ptr<CLuWorkspaceFiles> files;
    LuFakeGeometryLoader geometryLoader;
    LuFakeTextureLoader textureLoader{u"dds"};
    std::string root;
};

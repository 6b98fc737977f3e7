/*
 * Generates a plug-in project by copying a template folder and rewriting names and the plug-in
 * identifier on the way. Initialize must come first, since it sets the SDK path from which
 * template and target folders are built. Run gets a kind and a name from a callback and passes the
 * matching table row to CreateProject, which checks the name, makes the folders and calls
 * CopyTemplateFiles once per folder. ConvertFile does the text work in memory, so a target file is
 * written only from finished content. Errors appear in message boxes, and what was already created
 * stays on disk.
 */
#include "CLuPlugInWizardManager.h"

#include "LuGuidText.h"
#include "LuPath.h"
#include "LuUiServices.h"
#include "LuUnicode.h"

#include <cstdio>
#include <fnmatch.h>
#include <vector>

// Run uses the dialog's kind as an index into this table, so the rows must keep the dialog's
// order. Kind 1, for example, copies the template folder "Exporter" and replaces "WizardExporter"
// in it.
const LuPlugInWizardKind LU_PLUGIN_WIZARD_KINDS[LU_PLUGIN_WIZARD_KIND_COUNT] = {
    {u"GeometryLoader", u"WizardGeometryLoader"},
    {u"Exporter", u"WizardExporter"},
    {u"Importer", u"WizardImporter"},
    {u"Editor", u"WizardEditor"},
    {u"TextureLoader", u"WizardTextureLoader"},
    {u"Generator", u"WizardGenerator"},
};

namespace {

// Template files larger than this are not templates.
const long kMaxTemplateBytes = 16 * 1024 * 1024;

// The project files of a template. Projects here are CMake projects.
const char *const kProjectPatterns[] = {"CMakeLists.txt", "*.cmake", nullptr};
// The lists end with a null pointer, which stops the matching loop in CopyTemplateFiles.
const char *const kSourcePatterns[] = {"*.cpp", "*.h", nullptr};
const char *const kResourcePatterns[] = {"*.rc", "*.h", nullptr};

void Error(const char16_t *text)
{
    LuGetUiServices()->MessageBox(text, u"Error", LU_MB_OK | LU_MB_ICONERROR);
}

bool EnsureFolder(const std::u16string &folder)
{
    // An existing folder counts as success, so a project can be generated again into the same
    // place.
    return LuPathIsDirectory(folder) || LuPathCreateDirectory(folder);
}

void ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // An empty search text is found at each position, so without this test the loop would not end.
    if (from.empty())
        return;
    // The search resumes after the inserted text. Replacing "Foo" by "FooBar" therefore ends,
    // although the new text contains the old one.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string LowerAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool ReadWhole(const std::u16string &path, std::string &bytes)
{
    FILE *file = LuPathOpenFile(path, "rb");
    if (!file)
        return false;
    // The buffer is emptied only once the file is open, so a failed open leaves the caller's
    // string as it was.
    bytes.clear();
    char buffer[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
        // The size is checked after each block, so reading stops at most one 64 KiB block past the
        // limit, and an oversized file fails instead of being cut.
        if (static_cast<long>(bytes.size()) > kMaxTemplateBytes) {
            ok = false;
            break;
        }
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a half-read
    // file is not taken as complete.
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

CLuPlugInWizardManager::CLuPlugInWizardManager() = default;

CLuPlugInWizardManager::~CLuPlugInWizardManager() = default;

bool CLuPlugInWizardManager::Initialize(const std::u16string &programDirectory)
{
    sdkPath = LuPathCombine(programDirectory, u"SDK");
    // The result is remembered from this moment, so an SDK folder added later is not noticed until
    // Initialize runs again. A missing folder does not make the call fail.
    sdkPresent = LuPathIsDirectory(sdkPath);
    return true;
}

bool CLuPlugInWizardManager::IsValidProjectName(const std::u16string &name)
{
    // The leading digit is tested apart because the loop below allows digits at any place: "Mesh2"
    // passes and "2Mesh" does not.
    if (name.empty() || name.size() > 64 || (name[0] >= u'0' && name[0] <= u'9'))
        return false;
    for (char16_t c : name) {
        bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                  (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

std::string CLuPlugInWizardManager::ConvertFile(const std::string &content,
                                                const std::u16string &fileName,
                                                const std::string &placeholder,
                                                const std::string &newName)
{
    std::string text = content;
    // The placeholder is replaced in each file type; the identifier step below is for .cpp files
    // only.
    ReplaceAll(text, placeholder, newName);
    std::string extension = LowerAscii(LuUtf16ToUtf8(LuPathGetExtension(fileName)));
    if (extension != "cpp")
        return text;
    // The marker must match to the character, spaces included. A file without it is returned with
    // only its names changed.
    static const std::string marker = "LuPlugInID plugInID = {";
    size_t at = text.find(marker);
    if (at == std::string::npos)
        return text;
    size_t start = at + marker.size();
    // The initialiser has an inner pair of braces for the last eight bytes, so the first closing
    // brace ends that group and the second ends the whole. If either is missing, the text keeps
    // its identifier.
    size_t first = text.find('}', start);
    size_t second = first == std::string::npos ? first : text.find('}', first + 1);
    if (second == std::string::npos)
        return text;
    // Runs from just after the opening brace up to and including the second closing one, which is
    // why the new text below begins with a space and ends with both braces.
    std::string oldInitialiser = text.substr(start, second + 1 - start);
    unsigned char guid[16];
    LuCreateGuid(guid);
    // The first fields are put together with the low byte first: bytes 0x78, 0x56, 0x34, 0x12 give
    // 0x12345678. The last eight bytes are written one by one in their own order.
    unsigned int data1 =
        static_cast<unsigned int>(guid[0]) | (static_cast<unsigned int>(guid[1]) << 8) |
        (static_cast<unsigned int>(guid[2]) << 16) | (static_cast<unsigned int>(guid[3]) << 24);
    unsigned int data2 =
        static_cast<unsigned int>(guid[4]) | (static_cast<unsigned int>(guid[5]) << 8);
    unsigned int data3 =
        static_cast<unsigned int>(guid[6]) | (static_cast<unsigned int>(guid[7]) << 8);
    char initialiser[256];
    // With all digits at their longest the result has 81 characters, so it fits the buffer.
    std::snprintf(initialiser, sizeof initialiser,
                  " 0x%x, 0x%x, 0x%x, { 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x } }", data1,
                  data2, data3, guid[8], guid[9], guid[10], guid[11], guid[12], guid[13], guid[14],
                  guid[15]);
    // Replacing by text also updates other places in the file that repeat exactly the same
    // initialiser, which keeps them equal.
    ReplaceAll(text, oldInitialiser, initialiser);
    return text;
}

bool CLuPlugInWizardManager::CopyTemplateFiles(const std::u16string &from, const std::u16string &to,
                                               const char *const *patterns,
                                               const std::string &placeholder,
                                               const std::string &newName)
{
    bool ok = false;
    std::vector<LuDirEntry> entries = LuPathListDirectory(from, ok);
    if (!ok)
        return true; // a template without this sub-folder has nothing to copy
    bool allWritten = true;
    for (const LuDirEntry &entry : entries) {
        if (entry.isDirectory)
            continue;
        std::string name = LuUtf16ToUtf8(entry.name);
        bool matches = false;
        // fnmatch is called without flags, so matching is case-sensitive: "Main.CPP" does not
        // match "*.cpp" and is not copied.
        for (const char *const *pattern = patterns; *pattern && !matches; ++pattern)
            matches = fnmatch(*pattern, name.c_str(), 0) == 0;
        if (!matches)
            continue;
        std::string target = name;
        // File names get the same replacement as contents, so an include of "WizardExporter.h"
        // still finds its renamed file.
        ReplaceAll(target, placeholder, newName);
        std::string content;
        if (!ReadWhole(LuPathCombine(from, entry.name), content)) {
            // A file that fails is noted and the loop goes on, so one bad file does not keep the
            // others from being copied.
            allWritten = false;
            continue;
        }
        std::string converted = ConvertFile(content, entry.name, placeholder, newName);
        if (!LuPathWriteFileReplacing(LuPathCombine(to, LuUtf8ToUtf16(target)), converted.data(),
                                      converted.size()))
            allWritten = false;
    }
    return allWritten;
}

bool CLuPlugInWizardManager::CreateProject(const std::u16string &name,
                                           const std::u16string &templateFolder,
                                           const std::u16string &placeholder)
{
    // The name becomes a folder, file names and identifiers in code: anything but an
    // identifier could leave the Projects folder or break the generated project.
    if (!IsValidProjectName(name)) {
        Error(u"The plug-in name must be an identifier: letters, digits and '_', not beginning "
              u"with a digit.");
        return false;
    }
    // The template is looked up before the first folder is made, so an unknown template leaves
    // nothing behind.
    std::u16string templatePath = LuPathCombine(LuPathCombine(sdkPath, u"Wizard"), templateFolder);
    if (!LuPathIsDirectory(templatePath)) {
        Error(u"Can not open/create project directory");
        return false;
    }
    // Folders are made from the outside in, one level at a time, and the first failure ends the
    // work with its own message.
    std::u16string projects = LuPathCombine(sdkPath, u"Projects");
    if (!EnsureFolder(projects)) {
        Error(u"Can not open/create project directory");
        return false;
    }
    std::u16string project = LuPathCombine(projects, name);
    if (!EnsureFolder(project)) {
        Error(u"Can not open/create plugin directory");
        return false;
    }
    if (!EnsureFolder(LuPathCombine(project, u"Source"))) {
        Error(u"Can not open/create plugin source directory");
        return false;
    }
    if (!EnsureFolder(LuPathCombine(project, u"Resources"))) {
        Error(u"Can not open/create plugin resource directory");
        return false;
    }
    std::string from = LuUtf16ToUtf8(placeholder);
    std::string to = LuUtf16ToUtf8(name);
    bool written = CopyTemplateFiles(templatePath, project, kProjectPatterns, from, to);
    // The copy stands on the left of && so that it always runs. With written on the left, one
    // failed file in the project folder would skip the remaining folders.
    written = CopyTemplateFiles(LuPathCombine(templatePath, u"source"),
                                LuPathCombine(project, u"Source"), kSourcePatterns, from, to) &&
              written;
    written =
        CopyTemplateFiles(LuPathCombine(templatePath, u"resources"),
                          LuPathCombine(project, u"Resources"), kResourcePatterns, from, to) &&
        written;
    // One message covers the three copy steps, and the files that were written are kept.
    if (!written)
        Error(u"Some files of the plug-in project could not be written.");
    return written;
}

void CLuPlugInWizardManager::Run(
    const std::function<bool(int &kind, std::u16string &name)> &askUser)
{
    int kind = 0;
    std::u16string name;
    // A missing callback is treated like Cancel: nothing is created and nothing is shown.
    if (!askUser || !askUser(kind, name))
        return;
    // A kind outside the table falls back to the first row, which keeps the index below valid.
    if (kind < 0 || kind >= LU_PLUGIN_WIZARD_KIND_COUNT)
        kind = 0;
    const LuPlugInWizardKind &chosen = LU_PLUGIN_WIZARD_KINDS[kind];
    // Only success is reported here, as CreateProject has already shown its own message on
    // failure.
    if (CreateProject(name, chosen.text, chosen.placeholder))
        LuGetUiServices()->MessageBox(
            name + u"PlugIn is created in Projects directory under\nLumora SDK",
            u"PlugIn Project Generated", LU_MB_OK);
}

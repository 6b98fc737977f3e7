// The plug-in project wizard: creates the source project of a new plug-in in the SDK's Projects
// folder from one of the templates in its Wizard folder, with the template's placeholder name
// replaced by the new name in file names and contents and a fresh plug-in identifier.
#pragma once

#include "LuCoreAPI.h"

#include <functional>
#include <string>

// The kinds of plug-in the wizard makes, in the order the dialog lists them.
struct LuPlugInWizardKind
{
    const char16_t *text;        // the dialog's text, also the template folder's name
    const char16_t *placeholder; // the name the template's files carry
};
const int LU_PLUGIN_WIZARD_KIND_COUNT = 6;
extern const LuPlugInWizardKind LU_PLUGIN_WIZARD_KINDS[LU_PLUGIN_WIZARD_KIND_COUNT];

class CLuPlugInWizardManager
{
public:
    CLuPlugInWizardManager();
    virtual ~CLuPlugInWizardManager();

    // The SDK folder is "SDK" in the program's directory; remembers whether it exists.
    bool Initialize(const std::u16string &programDirectory);
    void Uninitialize() {}
    bool IsSDKPresent() const { return sdkPresent; }
    const std::u16string &GetSDKPath() const { return sdkPath; }

    // Asks for a kind and a name (askUser returns false on Cancel), creates the project and
    // shows the success message. The current directory is not touched.
    void Run(const std::function<bool(int &kind, std::u16string &name)> &askUser);
    // Copies the template into SDK/Projects/<name>. False, with a message, when a folder is
    // missing or cannot be made, when the name is not an identifier, or when a file could not
    // be read or written.
    bool CreateProject(const std::u16string &name, const std::u16string &templateFolder,
                       const std::u16string &placeholder);

    // A C++ identifier of at most 64 characters: letters, digits and '_', no leading digit.
    static bool IsValidProjectName(const std::u16string &name);
    // The file's text with every placeholder replaced and, for a .cpp file, the plug-in
    // identifier's initialiser replaced by a new one.
    static std::string ConvertFile(const std::string &content, const std::u16string &fileName,
                                   const std::string &placeholder, const std::string &newName);

private:
    bool CopyTemplateFiles(const std::u16string &from, const std::u16string &to,
                           const char *const *patterns, const std::string &placeholder,
                           const std::string &newName);

    bool sdkPresent = false;
    std::u16string sdkPath;
};

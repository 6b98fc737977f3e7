// The fur generator (plug-in type 8, "Fur Generator") for effects: from the tree's generator
// menu on an effect the host calls Generate (effect, false), and a modeless property sheet
// opens for the effect (General, Effect Properties, Shells and Fins, Fur Properties). There the
// user sets hair statistics, texture sizes and the output folder, writes the fur textures and
// rebuilds the effect from the built-in fur template. The parameters live in the effect's
// "Fur Generator" plug-in data; silent regeneration does nothing (the textures are files).
#pragma once

#include "ILuEditorWindow.h"
#include "ILuPlugIn.h"
#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"

#include <functional>
#include <string>

class CLuFurGeneratorModule;
class LuEffect;

// The sheet as its module sees it: besides the kit's calls (node updated (1), renamed (5) and
// value changed (6) refresh the title, a removed effect (3) closes the sheet without storing,
// save state (40) stores the parameters), the module lets go by DetachModule, after which
// closing the sheet stores nothing.
class ILuFurSheet : public ILuEditorWindow
{
public:
    // Every page reads its controls; the parameters are stored in the effect.
    virtual void StoreFurParameters() = 0;
};

class CLuFurGeneratorPlugIn : public ILuGeneratorPlugIn
{
public:
    // Makes the sheet of a module for the effect under parent; null when none could be made.
    typedef std::function<ILuFurSheet *(CLuFurGeneratorModule *, LuEffect *, QWidget *)>
        SheetFactory;

    CLuFurGeneratorPlugIn();
    ~CLuFurGeneratorPlugIn() override;

    bool Initialize() override;
    // Closes every sheet (storing nothing) and deletes the modules.
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // The plug-in's own broadcasts are ignored; every other message goes to the modules, and
    // close editors (36) then closes every sheet. Returns 0.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    // Always true. For an effect and silent false: opens the effect's sheet (or brings the one
    // open to the front).
    bool Generate(LuNode *node, bool silent) override;

    LuEditorModuleHost &Modules() { return host; }
    void SetSheetFactory(SheetFactory factory) { sheetFactory = std::move(factory); }
    ILuFurSheet *MakeSheet(CLuFurGeneratorModule *module, LuEffect *effect, QWidget *parent);

private:
    // The descriptor: the first data member, as the host expects of plug-in objects.
    LuPlugInInfo info;
    LuEditorModuleHost host;
    SheetFactory sheetFactory;
};

class CLuFurGeneratorModule : public LuEditorModule
{
public:
    CLuFurGeneratorModule(CLuFurGeneratorPlugIn *plugIn, LuEffect *effect);
    ~CLuFurGeneratorModule() override;
    bool CreateEditorWindow(QWidget *parent, LuNode *node) override;
    ILuFurSheet *GetSheet() const { return static_cast<ILuFurSheet *>(GetWindow()); }

private:
    CLuFurGeneratorPlugIn *plugIn;
    LuEffect *effect;
};

// The program's sheet factory (CLuFurGeneratorPropertySheet).
ILuFurSheet *LuCreateFurGeneratorSheet(CLuFurGeneratorModule *module, LuEffect *effect,
                                       QWidget *parent);

// The fur template workspace compiled into the library (FurTemplate.luw), as UTF-8 bytes.
const std::string &LuFurTemplateBytes();

/*
 * Ties one texture variable to its generator window and decides, message by message, whether the
 * window, the stored data or the texture itself changes. Settings travel from the window's
 * controls through ReadControls and Settings into the texture's generator data, and a silent
 * regeneration reads them back from there without a window. The window pointer lives in the base
 * class, so a null GetWindow is how the methods here know that no editor is open.
 */
#include "LuTextureGeneratorModule.h"

#include "ILuApplication.h"
#include "ILuTextureGeneratorWindow.h"
#include "LuMessageType.h"
#include "LuPlugInData.h"
#include "LuTextureGeneratorIDs.h"
#include "LuTextureGeneratorPlugIn.h"
#include "LuTextureVariable.h"
#include "LuUiServices.h"

// A null generator gives the base class no module manager, and OpenEditorWindow then refuses to
// make a window.
LuTextureGeneratorModule::LuTextureGeneratorModule(LuTextureGeneratorPlugIn *generator,
                                                   LuTextureVariable *textureVariable)
    : LuEditorModule(generator ? &generator->Modules() : nullptr, textureVariable)
    , plugIn(generator)
    , texture(textureVariable)
{}

LuTextureGeneratorModule::~LuTextureGeneratorModule() = default;

ILuTextureGeneratorWindow *LuTextureGeneratorModule::GetGeneratorWindow() const
{
    // The cast relies on SetWindow having been given an ILuTextureGeneratorWindow, as
    // OpenEditorWindow does; a null window stays null.
    return static_cast<ILuTextureGeneratorWindow *>(GetWindow());
}

bool LuTextureGeneratorModule::CreateEditorWindow(QWidget *parent, LuNode *)
{
    return OpenEditorWindow(parent);
}

bool LuTextureGeneratorModule::OpenEditorWindow(QWidget *parent)
{
    // An open window counts as success and is not made twice; without a plug-in there is no
    // factory to ask.
    if (GetWindow() || !plugIn)
        return GetWindow() != nullptr;
    ILuTextureGeneratorWindow *open = plugIn->MakeWindow(this, parent);
    if (!open)
        return false;
    // The window is set before its handle is checked, because CloseWindow works on the window that
    // is set.
    SetWindow(open);
    if (!open->GetWindowHandle()) {
        // Nothing came up: close what was made, so that the next request tries again.
        CloseWindow();
        return false;
    }
    return true;
}

int LuTextureGeneratorModule::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                             const LuPlugInID *sender)
{
    // StoreAndNotify broadcasts under this id, so its own announcement stops here instead of
    // reaching the window again.
    if (sender && *sender == LU_PLUGIN_ID_TEXTURE_GENERATOR)
        return 1;
    if (!GetGeneratorWindow())
        return 0;
    if (message < LU_MSG_NODE_UPDATED || message > LU_MSG_SAVE_STATE)
        return 1;
    if (message == LU_MSG_COMMIT_CHANGES || message == LU_MSG_SAVE_STATE) {
        StoreGeneratorData();
        return 1;
    }
    // The node messages reach the window as in every editor.
    return LuEditorModule::MessageHandler(message, param1, param2, sender);
}

bool LuTextureGeneratorModule::RegenerateFromPlugInData(bool silent)
{
    if (!texture)
        return false;
    if (!silent) {
        // An open window is only brought to the front, so edits not yet stored stay in its
        // controls.
        if (ILuTextureGeneratorWindow *open = GetGeneratorWindow()) {
            open->Activate();
            return true;
        }
        ILuApplication *app = getLuApp();
        return OpenEditorWindow(app ? app->GetMainWindow() : nullptr);
    }
    // Both lookups must find the same record; data that belongs to another plug-in fails the
    // comparison and is not read as settings.
    const LuPlugInData *data = LuFindPlugInData(texture);
    if (!data || data != LuFindGeneratorData(texture))
        return false;
    return GenerateTexture(LuRegenerationSettings(data), true);
}

void LuTextureGeneratorModule::StoreGeneratorData()
{
    ILuTextureGeneratorWindow *open = GetGeneratorWindow();
    if (!open || !texture)
        return;
    // ReadControls comes first, since Settings returns what was last read from the controls.
    open->ReadControls();
    if (LuWriteGeneratorData(texture, open->Settings(), &LU_PLUGIN_ID_TEXTURE_GENERATOR))
        open->GeneratorDataStored();
}

void LuTextureGeneratorModule::StoreAndNotify()
{
    StoreGeneratorData();
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(texture), 0,
                       &LU_PLUGIN_ID_TEXTURE_GENERATOR);
}

void LuTextureGeneratorModule::PromptSaveGeneratorData()
{
    ILuTextureGeneratorWindow *open = GetGeneratorWindow();
    if (!open || !texture)
        return;
    open->ReadControls();
    LuTextureGeneratorSettings shown = open->Settings();
    // Line ends are made alike on both sides, so code that differs only in CRLF against LF does
    // not raise the question.
    shown.code = LuUnixLineEnds(shown.code);
    shown.entryPoint = LuUnixLineEnds(shown.entryPoint);
    if (const LuPlugInData *data = LuFindPlugInData(texture)) {
        LuTextureGeneratorSettings stored;
        LuReadGeneratorData(data, &stored);
        stored.code = LuUnixLineEnds(stored.code);
        if (data == LuFindGeneratorData(texture) && stored == shown)
            return;
    } else {
        // An untouched window of a texture without data has nothing worth keeping.
        LuTextureGeneratorSettings untouched;
        untouched.width = untouched.height = untouched.depth = LU_TEXTURE_GENERATOR_DEFAULT_SIZE;
        untouched.mipmapCode = 1;
        if (shown == untouched)
            return;
    }
    if (LuGetUiServices()->MessageBox(
            u"Would you like to save texture generation data in the texture node?", u"Lumora",
            LU_MB_YESNO | LU_MB_ICONQUESTION) == LU_IDYES)
        StoreGeneratorData();
}

void LuTextureGeneratorModule::Output(const LuWChar *format)
{
    if (ILuApplication *app = getLuApp())
        app->OutputText(format, texture ? texture->GetName().GetBuffer() : u"");
}

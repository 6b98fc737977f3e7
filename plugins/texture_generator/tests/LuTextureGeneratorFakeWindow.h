// A generator window without widgets: it records what the module asks of it, holds settings
// the test sets as a user would type them, and can be closed as the user closes the real one.
#pragma once

#include "ILuTextureGeneratorWindow.h"
#include "LuEditorWindowLink.h"
#include "LuGotoShaderLineData.h"
#include "LuNode.h"
#include "LuTextureGeneratorModule.h"
#include "LuTextureGeneratorPlugIn.h"

#include <memory>
#include <string>
#include <vector>

class LuFakeGeneratorWindow : public ILuTextureGeneratorWindow
{
public:
    LuFakeGeneratorWindow(LuTextureGeneratorModule *module, LuNode *node,
                          std::vector<std::string> *record)
        : link(module, node)
        , log(record)
    {
        settings.width = settings.height = settings.depth = 128;
        settings.mipmapCode = 1;
    }

    QWidget *GetWindowHandle() override
    {
        // Never dereferenced: an address that tells windows apart.
        return destroyed ? nullptr : reinterpret_cast<QWidget *>(this);
    }
    void DetachModule() override { link.DetachModule(); }
    void CloseEditor() override
    {
        Note("close");
        destroyed = true;
    }
    void Activate() override { Note("activate"); }
    void Refresh(LuNode *) override { Note("refresh"); }
    void GeneratorDataStored() override { ++stores; }
    void OnNodeRemoved(LuNode *node) override
    {
        Note("removed");
        if (link.IsEditedNodeOrAncestor(node)) {
            destroyed = true;
            link.ReleaseModule();
        }
    }
    void OnNodeRenamed(LuNode *) override { Note("renamed"); }
    void ReadControls() override { Note("read"); }
    const LuTextureGeneratorSettings &Settings() const override { return settings; }
    bool SaveWindowPlacement() override
    {
        Note("placement");
        return true;
    }
    bool HighlightErrorLine(const LuGotoShaderLineData *record) override
    {
        Note("line " + std::to_string(record->line));
        return true;
    }

    // The user closes the window: the question, then the module goes back to the plug-in.
    void UserClose()
    {
        if (auto *module = static_cast<LuTextureGeneratorModule *>(link.GetModule()))
            module->PromptSaveGeneratorData();
        destroyed = true;
        link.ReleaseModule();
    }

    LuEditorWindowLink link;
    LuTextureGeneratorSettings settings;
    bool destroyed = false;
    int stores = 0; // GeneratorDataStored calls

private:
    void Note(const std::string &what) { log->push_back(what); }
    std::vector<std::string> *log;
};

// Makes fake windows for a plug-in and keeps them (the test owns them).
struct LuFakeGeneratorWindows
{
    std::vector<std::unique_ptr<LuFakeGeneratorWindow>> made;
    std::vector<std::string> log;
    bool refuse = false;

    void Install(LuTextureGeneratorPlugIn &plugIn)
    {
        plugIn.SetWindowFactory([this](LuTextureGeneratorModule *module, QWidget *) {
            if (refuse)
                return static_cast<ILuTextureGeneratorWindow *>(nullptr);
            made.push_back(
                std::make_unique<LuFakeGeneratorWindow>(module, module->GetTexture(), &log));
            return static_cast<ILuTextureGeneratorWindow *>(made.back().get());
        });
    }
    LuFakeGeneratorWindow *Last() { return made.empty() ? nullptr : made.back().get(); }
};

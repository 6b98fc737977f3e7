// The model file editor library ("Model Loader"): opening a model node asks for a geometry file
// in an open dialog offering every format the loaded geometry loaders read, and points the node
// at the chosen file, stored relative to the workspace. It opens no window and ignores every
// message.
#pragma once

#include "ILuPlugIn.h"

class CLuModelLoaderPlugIn : public ILuEditorPlugIn
{
public:
    CLuModelLoaderPlugIn();
    ~CLuModelLoaderPlugIn() override;

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    // Asks for the file (the dialog is modal) and applies the choice; always null.
    QWidget *OpenEditor(QWidget *parent, LuNode *node) override;

    // The filter entry the dialog starts with: the one last chosen (from 1).
    int GetFilterIndex() const { return filterIndex; }

private:
    LuPlugInInfo info;
    int filterIndex = 1;
};

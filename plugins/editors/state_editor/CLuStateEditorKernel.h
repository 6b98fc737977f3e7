// The state editor library's kernel: it owns the library's two plug-in objects, index 0 for
// render state blocks and index 1 for texture objects, and answers the five entry points.
#pragma once

#include "ILuPlugIn.h"

class CLuStateEditorPlugIn;

class CLuStateEditorKernel
{
public:
    static constexpr int kNumPlugIns = 2;

    // The library's one kernel.
    static CLuStateEditorKernel &Get();

    CLuStateEditorKernel();
    virtual ~CLuStateEditorKernel();
    CLuStateEditorKernel(const CLuStateEditorKernel &) = delete;
    CLuStateEditorKernel &operator=(const CLuStateEditorKernel &) = delete;

    // Creates the render state plug-in, then the texture state plug-in; a failed allocation
    // leaves null in its place. True.
    bool Init();
    int GetNumPlugIns() const { return kNumPlugIns; }
    // Index 0 and 1 write their object; any other index leaves out unchanged.
    void GetPlugIn(int index, ILuPlugIn **out) const;
    // Uninitialises and deletes the object that the pointer is; a pointer that is neither
    // object changes nothing.
    void FreePlugIn(ILuPlugIn *plugIn);
    void Uninitialize() { initialized = false; }
    bool IsInitialized() const { return initialized; }

private:
    CLuStateEditorPlugIn *plugIns[kNumPlugIns] = {nullptr, nullptr};
    bool initialized = false;
};

// Everything the viewer stands on outside the program, for the tests and the benchmarks alike: a
// host with the program's own state tables, predefined variables and settings tree, a workspace
// with one effect group, the viewer plug-in, the shipped model and texture loaders when a test
// reads example workspaces, and a viewer window over an EGL context.
#pragma once

#include "CLuPlugInManager.h"
#include "CLuRegistryManager.h"
#include "CLuStateManager.h"
#include "CLuVariableManager.h"
#include "CLuXMLManager.h"
#include "LuEffectWorkspace.h"
#include "LuPreviewGLPlugIn.h"
#include "LuPreviewGLTestWindow.h"
#include "LuRegistryBranch.h"
#include "LuTestHost.h"

#include <memory>
#include <string>
#include <vector>

class LuEffectGroup;

class LuPreviewGLTestHost : public LuTestHost
{
public:
    float GetTimeCyclePeriod() override { return timeCyclePeriod; }
    int GetCameraMode() override { return cameraMode; }

    float timeCyclePeriod = 120.0f;
    int cameraMode = 4;
};

class LuPreviewGLTestWorld
{
public:
    LuPreviewGLTestWorld();
    ~LuPreviewGLTestWorld();

    // The host and its tables, a workspace "Workspace" with the group "Group", and the plug-in;
    // false with the reason in *error.
    bool Create(std::string *error);
    // Loads the shipped geometry and texture loader plug-ins from the program's plug-in folder,
    // as the program does at start-up.
    bool LoadMediaLoaders(std::string *error);
    // Replaces the workspace with one read from the file (validated against the workspace DTD),
    // its media found below folder (the workspace's folder in the program); the effect of that
    // name becomes active. Null with the reason in *error.
    LuEffect *OpenWorkspace(const std::string &file, const std::string &folder,
                            const char16_t *effectName, std::string *error);
    // The viewer window on the effect, opened by the plug-in as the host asks for it, its GL set
    // up and the effect shown. Null with the reason in *error.
    LuPreviewGLTestWindow *OpenWindow(LuEffect *effect, int width, int height, std::string *error);
    void CloseWindow();
    // Takes everything down (also done by the destructor; a second call does nothing).
    void Destroy();
    // A host broadcast (to the viewers only for the viewer messages), as the host sends it.
    void Send(int message, LuNode *node = nullptr);

    LuPreviewGLTestHost *host = nullptr;
    CLuStateManager *states = nullptr;
    CLuVariableManager predefined;
    CLuRegistryManager registry;
    CLuXMLManager xml;
    std::unique_ptr<LuRegistryBranch> globalRoot;
    LuEffectWorkspace *workspace = nullptr;
    LuEffectGroup *group = nullptr;
    std::unique_ptr<LuPreviewGLPlugIn> plugIn;
    LuPreviewGLTestWindow *window = nullptr; // owned by the plug-in
    // The GL lookup of the next windows; null: the EGL one.
    LuGLGetProcAddressFunc procAddress = nullptr;

private:
    std::vector<std::unique_ptr<CLuPlugInDLLData>> m_loaders;
    // Each loader object with the library that made it and takes it back.
    std::vector<std::pair<CLuPlugInDLLData *, ILuPlugIn *>> m_loaderPlugIns;
    bool m_effectInitialized = false;
};

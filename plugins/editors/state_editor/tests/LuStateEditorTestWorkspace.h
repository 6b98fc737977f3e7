// A workspace for the state editor's tests, built in code on the core's test host, with the
// program's state manager reading the six state description files of data/:
//
//   Effect Workspace
//     Group
//       Shiny (D3D): Pass 0 (block, pixel texture 0, vertex texture 0), Pass 1 (disabled, block,
//                    pixel texture 0), Pass 2 (block, pixel textures 0 and 1), Pass 3 (nothing)
//       Matte (OpenGL): GL Pass (block, texture 0)
//     Default (D3D, the default effect of its API): Pass 0, Pass 1 (blocks)
#pragma once

#include "CLuStateManager.h"
#include "Lu2DTextureVariable.h"
#include "LuCubemapVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuRenderableTexture.h"
#include "LuState.h"
#include "LuTestHost.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"

#include <string>

class LuStateEditorTest : public LuHostTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a state of the usage to the container (replacing one of the id); the new state.
    LuState *Set(LuNode *container, uint32_t id, uint32_t value, const char16_t *usage);
    // The id of the named state in a table of an API (fails the test when missing).
    uint32_t IdOf(const char16_t *api, int table, const char16_t *name);

    CLuStateManager *states = nullptr;
    LuEffectWorkspace *workspace = nullptr;
    LuEffectGroup *group = nullptr;
    LuDirectXEffect *effect = nullptr;
    LuPass *pass0 = nullptr;
    LuPass *pass1 = nullptr; // disabled
    LuPass *pass2 = nullptr;
    LuPass *pass3 = nullptr; // holds no container
    LuRenderStateBlock *block0 = nullptr;
    LuRenderStateBlock *block1 = nullptr;
    LuRenderStateBlock *block2 = nullptr;
    LuTextureObject *texture0 = nullptr;       // Pass 0, stage 0, refers to "base"
    LuTextureObject *vertexTexture0 = nullptr; // Pass 0, vertex stage 0, no reference
    LuTextureObject *texture1 = nullptr;       // Pass 1, stage 0
    LuTextureObject *texture2 = nullptr;       // Pass 2, stage 0, refers to the cube map
    LuTextureObject *texture2b = nullptr;      // Pass 2, stage 1, refers to the renderable
    Lu2DTextureVariable *base = nullptr;
    LuCubemapVariable *cube = nullptr;
    LuRenderableTexture *renderable = nullptr;
    LuOpenGLEffect *glEffect = nullptr;
    LuRenderStateBlock *glBlock = nullptr;
    LuTextureObject *glTexture = nullptr;
    LuDirectXEffect *defaults = nullptr;
    LuRenderStateBlock *defaultBlock0 = nullptr;
    LuRenderStateBlock *defaultBlock1 = nullptr;
};

std::string LuStateTestText(const std::u16string &text);

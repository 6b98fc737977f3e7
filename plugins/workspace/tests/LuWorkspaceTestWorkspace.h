// A workspace with a node of every kind the tree shows, built in code on the core's test host,
// for the tree model's tests, the pane's window test and the rebuild benchmark.
#pragma once

#include "Lu2DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuRegistryBranch.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuState.h"
#include "LuStringVariable.h"
#include "LuTestHost.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuVectorVariable.h"

#include <string>

// Prepares the core's tables on the host: every node class, the host's child rules and order.
void LuPrepareWorkspaceHost(LuTestHost *host);

// The nodes of the test workspace, by role.
struct LuTestWorkspace
{
    LuEffectWorkspace *workspace = nullptr;
    LuEffectGroup *group = nullptr;
    LuDirectXEffect *effect = nullptr; // the active effect
    LuOpenGLEffect *glEffect = nullptr;
    LuCamera *camera = nullptr; // the effect's active camera
    LuCamera *otherCamera = nullptr;
    LuPass *pass = nullptr;         // enabled, holds the shaders and objects
    LuPass *disabledPass = nullptr; // disabled, one artist-editable float below it
    LuPass *emptyPass = nullptr;    // no artist-editable variable below it
    LuHLSLShader *vertexShader = nullptr;
    LuHLSLShader *pixelShader = nullptr;
    LuGLPass *glPass = nullptr;
    LuGLShader *glShader = nullptr;
    LuTextureObject *textureObject = nullptr;
    LuTextureObject *vertexTextureObject = nullptr;
    LuRenderTarget *screenTarget = nullptr;
    LuRenderTarget *textureTarget = nullptr;
    LuRenderStateBlock *states = nullptr;
    LuModelReference *modelReference = nullptr;
    LuFloatVariable *artistFloat = nullptr; // artist-editable, below the disabled pass
    LuFloatVariable *plainFloat = nullptr;  // in the effect, not artist-editable
    LuBooleanVariable *flag = nullptr;      // false
    LuColorVariable *colour = nullptr;
    LuIntegerVariable *integer = nullptr;
    LuVectorVariable *vector = nullptr;
    LuMatrixVariable *matrix = nullptr;
    LuStringVariable *hiddenString = nullptr; // hidden
    LuDynamicVariable *table3x1 = nullptr;
    LuDynamicVariable *table3x3 = nullptr;
    LuDynamicVariable *table2x3 = nullptr;
    LuDynamicVariable *table1x1Integer = nullptr;
    Lu2DTextureVariable *texture = nullptr;
    LuRegistryBranch *settings = nullptr; // hidden, as every settings branch

    // Builds it and makes it the host's workspace; false when a node is refused.
    bool Build(LuTestHost *host);
};

// A workspace of about count nodes: groups of effects of passes with variables.
LuEffectWorkspace *LuBuildLargeWorkspace(int count);

std::string LuTestUtf8(const std::u16string &text);

// Factory entries of the workspace, effect, pass and render-state classes for the test host.
#pragma once

class LuTestHost;

// Lets the host's CreateNode make LuEffectWorkspace, LuEffectGroup, LuEffect, LuDirectXEffect,
// LuOpenGLEffect, LuPass, LuGLPass, LuRenderStateBlock and LuState.
void LuAddEffectNodeClasses(LuTestHost *host);

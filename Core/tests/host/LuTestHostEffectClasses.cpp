/*
 * Registers the node classes of the workspace, effect, pass and render-state levels with a test
 * host, pairing each class with a name of the same spelling.
 */
#include "LuTestHostEffectClasses.h"

#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuState.h"
#include "LuTestHost.h"

// The host is used without a check, so it must not be null.
void LuAddEffectNodeClasses(LuTestHost *host)
{
    host->AddNodeClass<LuState>(u"LuState");
    host->AddNodeClass<LuRenderStateBlock>(u"LuRenderStateBlock");
    host->AddNodeClass<LuPass>(u"LuPass");
    host->AddNodeClass<LuGLPass>(u"LuGLPass");
    host->AddNodeClass<LuDirectXEffect>(u"LuDirectXEffect");
    host->AddNodeClass<LuOpenGLEffect>(u"LuOpenGLEffect");
    host->AddNodeClass<LuEffect>(u"LuEffect");
    host->AddNodeClass<LuEffectGroup>(u"LuEffectGroup");
    host->AddNodeClass<LuEffectWorkspace>(u"LuEffectWorkspace");
}

// The shaders that apply to a pass: its own, else those inherited from earlier enabled passes of
// its effect, else those of the default effect of its API.
#include "ILuApplication.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuErrorLog.h"
#include "LuPass.h"

namespace {

LuShader *OwnShader(LuPass *pass, bool pixel)
{
    return pixel ? pass->GetPixelShader() : pass->GetVertexShader();
}

// The shader of the kind of the highest-indexed enabled pass below `below` that has one.
LuShader *InheritedShader(LuEffect *effect, int below, bool pixel)
{
    for (int n = below - 1; n >= 0; --n) {
        LuPass *pass = effect->GetPass(n);
        if (pass && pass->IsEnabled())
            if (LuShader *shader = OwnShader(pass, pixel))
                return shader;
    }
    return nullptr;
}

} // namespace

LuShader *LuPass::ActiveShader(bool pixel)
{
    LuNode *parentNode = GetParent();
    if (!parentNode || !parentNode->IsKindOf(u"LuEffect")) {
        // Viewers ask on every frame: one entry tells the story.
        if (!reportedMissingEffect) {
            reportedMissingEffect = true;
            LuSetupErrorLog(u"" __FILE__, __LINE__, true, false);
            LuErrorLogExact(u"ERROR: the pass %s does not have a valid parent effect\n",
                            GetName().GetBuffer());
        }
        return nullptr;
    }
    reportedMissingEffect = false;

    if (LuShader *own = OwnShader(this, pixel))
        return own;
    LuEffect *effect = static_cast<LuEffect *>(parentNode);
    if (LuShader *inherited = InheritedShader(effect, passIndex, pixel))
        return inherited;

    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace)
        return nullptr;
    LuEffect *defaultEffect = workspace->GetDefaultEffect(GetAPI().GetBuffer());
    if (!defaultEffect || defaultEffect == effect)
        return nullptr;
    return InheritedShader(defaultEffect, defaultEffect->GetNumPasses(), pixel);
}

LuShader *LuPass::GetActivePixelShader()
{
    return ActiveShader(true);
}

LuShader *LuPass::GetActiveVertexShader()
{
    return ActiveShader(false);
}

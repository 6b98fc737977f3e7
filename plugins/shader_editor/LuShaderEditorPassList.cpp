/*
 * Decides whether a node change can alter an effect's pass list and, if so, rebuilds the list from
 * scratch as it will look once the removed node is gone.
 */
#include "LuShaderEditorPassList.h"

#include "LuEffect.h"
#include "LuPass.h"
#include "LuShader.h"

namespace {

bool IsStructural(LuNode *node)
{
    return node && (node->IsKindOf(u"LuEffect") || node->IsKindOf(u"LuPass") ||
                    node->IsKindOf(u"LuShader"));
}

} // namespace

bool LuListEditorPasses(LuEffect *effect, LuNode *added, LuNode *removed,
                        std::vector<LuPass *> &passes)
{
    if ((!added && !removed) || (removed && !IsStructural(removed)) ||
        (added && !IsStructural(added)))
        return false;
    // From here on the caller's old list is gone, so a null effect gives an empty list and true.
    passes.clear();
    if (!effect)
        return true;
    LuNode *removedPass = nullptr;
    LuShader *removedShader = nullptr;
    if (removed) {
        // A removed effect ends in the else branch, where the cast gives null and nothing is left
        // out.
        if (removed->IsKindOf(u"LuPass"))
            removedPass = removed;
        else
            removedShader = dynamic_cast<LuShader *>(removed);
    }
    for (int i = 0; i < effect->GetNumPasses(); ++i) {
        LuPass *pass = effect->GetPass(i);
        if (!pass || pass == removedPass)
            continue;
        int count = 0;
        LuShader *vertex = pass->GetVertexShader();
        LuShader *pixel = pass->GetPixelShader();
        // If the removed shader is the pass's only one, the count stays 0 and the pass drops out.
        if (vertex && vertex != removedShader)
            ++count;
        if (pixel && pixel != removedShader)
            ++count;
        if (count > 0)
            passes.push_back(pass);
    }
    return true;
}

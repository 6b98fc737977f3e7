/*
 * Picks an icon in stages, each able to replace the result of the one before. The class table
 * gives the starting icon, then the node's own state can override it, as with an active camera or
 * a shader's kind. Last, a fixed-size LuDynamicVariable is judged by its rows and columns and may
 * return at once. The order of the stages therefore matters as much as the order of the table.
 */
#include "LuNodeIconIndex.h"

#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuRenderTarget.h"
#include "LuShader.h"
#include "LuTextureObject.h"

#include <algorithm>

namespace {

struct LuIconRule
{
    const char16_t *type;
    int icon;
};

// Searched in order: the first class the node is a kind of gives its icon, so subclasses stand
// before their bases (a renderable texture before the 2D texture variable).
const LuIconRule kRules[] = {
    {u"LuClipboardNode", 1},
    {u"LuPlugInData", 76},
    {u"LuSampler", 45},
    {u"LuCameraReference", 50},
    {u"LuCamera", 49},
    {u"LuState", 33},
    {u"LuRenderStateBlock", 32},
    {u"LuStreamMapReference", 29},
    {u"LuTextureReference", 36},
    {u"LuStream", 41},
    {u"LuStreamChannel", 42},
    {u"LuTextureObject", 35},
    {u"LuShaderConstant", 44},
    {u"LuShader", 1},
    {u"LuHLSLShader", 1},
    {u"LuGLShader", 1},
    {u"LuPass", 24},
    {u"LuGLPass", 24},
    {u"LuModelReference", 27},
    {u"LuModelData", 26},
    {u"LuStreamMap", 28},
    {u"LuRenderableTexture", 30},
    {u"LuMaterialReference", 40},
    {u"LuMaterialObject", 39},
    {u"LuMaterialVariable", 23},
    {u"LuLightReference", 38},
    {u"LuLightObject", 37},
    {u"LuLightVariable", 22},
    {u"Lu3DTextureVariable", 20},
    {u"LuCubemapVariable", 21},
    {u"Lu2DTextureVariable", 19},
    {u"LuStringVariable", 43},
    {u"LuColorVariable", 10},
    {u"LuIntegerVariable", 18},
    {u"LuMatrixVariable", 17},
    {u"LuVectorVariable", 14},
    {u"LuBooleanVariable", 54},
    {u"LuFloatVariable", 11},
    {u"LuDynamicVariable", 9},
    {u"LuRenderTarget", 31},
    {u"LuDirectXEffect", 7},
    {u"LuOpenGLEffect", 6},
    {u"LuEffectGroup", 69},
    {u"LuEffectWorkspace", 2},
    {u"LuRegistryBranch", 3},
};

} // namespace

int GetNodeIconIndex(LuNode *node)
{
    if (!node)
        return 1;
    // Stays 1 when no rule matches, the same icon as for a null node.
    int icon = 1;
    for (const LuIconRule &rule : kRules) {
        if (node->IsKindOf(rule.type)) {
            icon = rule.icon;
            break;
        }
    }
    // Needs an LuEffect above the camera that names this very camera as active; otherwise the
    // table's icon stays.
    if (LuCamera *camera = dynamic_cast<LuCamera *>(node)) {
        LuEffect *effect = dynamic_cast<LuEffect *>(node->GetNodeParent(u"LuEffect"));
        if (effect && effect->GetActiveCamera() == camera)
            icon = 56;
    }
    if (LuTextureObject *object = dynamic_cast<LuTextureObject *>(node);
        object && object->IsVertexTexture())
        icon = 34;
    if (LuRenderTarget *target = dynamic_cast<LuRenderTarget *>(node);
        target && target->IsRenderToScreen())
        icon = 53;
    // Replaces the table's 1 for every LuShader, so that icon remains only for shader nodes
    // failing this cast.
    if (LuShader *shader = dynamic_cast<LuShader *>(node))
        icon = shader->IsPixelShader() ? 52 : 51;
    if (LuBooleanVariable *boolean = dynamic_cast<LuBooleanVariable *>(node))
        icon = boolean->GetValue() ? 54 : 55;
    // The remaining rules read the table's shape, which counts only when the size is fixed.
    LuDynamicVariable *table = dynamic_cast<LuDynamicVariable *>(node);
    if (!table || !table->IsFixedSize())
        return icon;
    // Sorting the two sizes makes rows and columns interchangeable: 1x3 and 3x1 both give 13.
    int smaller = std::min(table->GetNumRows(), table->GetNumColumns());
    int larger = std::max(table->GetNumRows(), table->GetNumColumns());
    if (smaller == 1 && larger >= 2 && larger <= 4)
        return 10 + larger; // 12, 13, 14: vectors of 2, 3, 4
    // A single cell looks like a plain variable: a boolean by its current value, an integer as 18,
    // anything else as 11.
    if (smaller == 1 && larger == 1) {
        switch (table->GetDynamicVariableType()) {
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN:
            return table->GetBooleanData(0, 0) ? 54 : 55;
        case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER:
            return 18;
        default:
            return 11;
        }
    }
    // A 3x3 table gives 16. Shapes such as 2x3, 5x5 or 1x5 meet no rule and keep the icon found
    // earlier.
    if (smaller == larger && smaller >= 2 && smaller <= 4)
        return 13 + smaller; // 15, 16, 17: square matrices
    return icon;
}

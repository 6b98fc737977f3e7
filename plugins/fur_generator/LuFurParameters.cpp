#include "LuFurParameters.h"

#include "ILuApplication.h"
#include "LuBooleanVariable.h"
#include "LuFloatVariable.h"
#include "LuFurGeneratorIDs.h"
#include "LuIntegerVariable.h"
#include "LuPath.h"
#include "LuPlugInData.h"
#include "LuStringVariable.h"
#include "LuVectorVariable.h"

#include <new>
#include <vector>

namespace {

enum LuFurValueKind { kString, kInteger, kFloat, kBoolean, kVector };

// One parameter: its variable's name and class, and where it lives in the parameter record.
struct LuFurField
{
    const LuWChar *name;
    LuFurValueKind kind;
    std::u16string *text = nullptr;
    int *integer = nullptr;
    float *number = nullptr;
    bool *flag = nullptr;
};

// The 29 parameters in their stored order.
std::vector<LuFurField> Fields(LuFurParameters &p)
{
    LuFurSynthesisSettings &s = p.synthesis;
    auto text = [](const LuWChar *name, std::u16string *value) {
        LuFurField field{name, kString};
        field.text = value;
        return field;
    };
    auto integer = [](const LuWChar *name, int *value) {
        LuFurField field{name, kInteger};
        field.integer = value;
        return field;
    };
    auto number = [](const LuWChar *name, float *value) {
        LuFurField field{name, kFloat};
        field.number = value;
        return field;
    };
    auto flag = [](const LuWChar *name, bool *value) {
        LuFurField field{name, kBoolean};
        field.flag = value;
        return field;
    };
    LuFurField vector{u"vShellFurTexCoordScaling", kVector};
    vector.number = p.scaling;
    return {text(u"strDirectoryPath", &p.directory),
            text(u"strFilenamePrefix", &p.prefix),
            integer(u"nNumShellPasses", &p.shellPasses),
            number(u"fFurLength", &p.furLength),
            flag(u"bColorSourcing", &p.colorSourcing),
            flag(u"bAnisotropic", &p.anisotropic),
            vector,
            integer(u"mFinNumHairs32i", &s.finHairs),
            integer(u"mFinWidth32i", &s.finWidth),
            integer(u"mFinHeight32i", &s.finHeight),
            integer(u"mWidth32i", &s.width),
            integer(u"mHeight32i", &s.height),
            integer(u"mDepth32i", &s.depth),
            integer(u"mNumHairs32i", &s.hairs),
            number(u"mHairStartDiamMean32f", &s.startDiamMean),
            number(u"mHairStartDiamStdDev32f", &s.startDiamStdDev),
            number(u"mHairEndDiamMean32f", &s.endDiamMean),
            number(u"mHairEndDiamStdDev32f", &s.endDiamStdDev),
            number(u"mHairLengthMean32f", &s.lengthMean),
            number(u"mHairLengthStdDev32f", &s.lengthStdDev),
            number(u"mHairDirXMean32f", &s.dirXMean),
            number(u"mHairDirXStdDev32f", &s.dirXStdDev),
            number(u"mHairDirYMean32f", &s.dirYMean),
            number(u"mHairDirYStdDev32f", &s.dirYStdDev),
            number(u"mHairCurlMean32f", &s.curlMean),
            number(u"mHairCurlStdDev32f", &s.curlStdDev),
            number(u"mHairEndCurlRadiusMean32f", &s.endCurlRadiusMean),
            number(u"mHairEndCurlRadiusStdDev32f", &s.endCurlRadiusStdDev),
            integer(u"mUseHoleFilling32i", &s.holeFilling)};
}

const LuWChar *ClassName(LuFurValueKind kind)
{
    switch (kind) {
    case kString:
        return u"LuStringVariable";
    case kInteger:
        return u"LuIntegerVariable";
    case kFloat:
        return u"LuFloatVariable";
    case kBoolean:
        return u"LuBooleanVariable";
    default:
        return u"LuVectorVariable";
    }
}

LuNode *MakeVariable(const LuFurField &field)
{
    switch (field.kind) {
    case kString:
        return new (std::nothrow) LuStringVariable(field.text->c_str());
    case kInteger:
        return new (std::nothrow) LuIntegerVariable(*field.integer);
    case kFloat:
        return new (std::nothrow) LuFloatVariable(*field.number);
    case kBoolean:
        return new (std::nothrow) LuBooleanVariable(*field.flag);
    default:
        return new (std::nothrow)
            LuVectorVariable(field.number[0], field.number[1], field.number[2], field.number[3]);
    }
}

void ReadVariable(const LuNode *node, const LuFurField &field)
{
    switch (field.kind) {
    case kString:
        *field.text = LuStdString(static_cast<const LuStringVariable *>(node)->GetValue());
        break;
    case kInteger:
        *field.integer = static_cast<const LuIntegerVariable *>(node)->GetValue();
        break;
    case kFloat:
        *field.number = static_cast<const LuFloatVariable *>(node)->GetValue();
        break;
    case kBoolean:
        *field.flag = static_cast<const LuBooleanVariable *>(node)->GetValue();
        break;
    case kVector:
        for (int i = 0; i < 4; ++i)
            field.number[i] = static_cast<const LuVectorVariable *>(node)->GetValue(i);
        break;
    }
}

void Announce(int message, LuNode *node)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

} // namespace

LuFurParameters LuDefaultFurParameters()
{
    LuFurParameters params;
    params.directory = LuPathGetModuleDirectory() + u"Examples/Media/Textures/Fur";
    return params;
}

LuPlugInData *LuFindFurData(const LuNode *effect)
{
    auto *data = effect ? dynamic_cast<LuPlugInData *>(effect->GetFirstChildOfType(u"LuPlugInData"))
                        : nullptr;
    if (!data)
        return nullptr;
    LuPlugInID id;
    data->GetPlugInID(id);
    return id == LU_PLUGIN_ID_FUR_GENERATOR ? data : nullptr;
}

void LuLoadFurParameters(const LuNode *effect, LuFurParameters *params)
{
    const LuPlugInData *data = LuFindFurData(effect);
    if (!data || !params)
        return;
    for (const LuFurField &field : Fields(*params))
        if (const LuNode *node = data->GetFirstChildOfTypeNamed(ClassName(field.kind), field.name))
            ReadVariable(node, field);
}

bool LuStoreFurParameters(LuNode *effect, const LuFurParameters &params)
{
    if (!effect)
        return false;
    if (LuPlugInData *old = LuFindFurData(effect)) {
        Announce(LU_MSG_NODE_REMOVING, old);
        effect->RemoveChild(old);
        Announce(LU_MSG_NODE_REMOVED, old);
        delete old;
    }
    LuPlugInData *data =
        new (std::nothrow) LuPlugInData(LU_FUR_GENERATOR_NAME, LU_PLUGIN_ID_FUR_GENERATOR);
    if (!data)
        return false;
    if (!effect->AddChild(data)) {
        delete data;
        return false;
    }
    LuFurParameters copy = params;
    for (const LuFurField &field : Fields(copy)) {
        LuNode *child = MakeVariable(field);
        if (!child)
            continue;
        if (!data->AddChild(child)) {
            delete child;
            continue;
        }
        child->SetName(field.name);
    }
    Announce(LU_MSG_NODE_ADDED, data);
    return true;
}

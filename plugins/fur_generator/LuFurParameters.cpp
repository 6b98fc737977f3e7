/*
 * Moves the fur parameters between a plain record and a plug-in data node kept under an effect.
 * One table pairs each variable name with a pointer into the record, and both loading and storing
 * walk it, so the two directions cannot drift apart. The kind of an entry decides which variable
 * class is created, searched for and read. Storing replaces the whole node, while loading
 * overwrites only the values it finds.
 */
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

// The kind selects which pointer of a field is set and which variable class stands for it.
enum LuFurValueKind { kString, kInteger, kFloat, kBoolean, kVector };

// One parameter: its variable's name and class, and where it lives in the parameter record.
struct LuFurField
{
    // The type of the pointer passed in picks the constructor and with it the kind, so the table
    // below states a kind only for the vector.
    LuFurField(const LuWChar *n, std::u16string *value)
        : name(n)
        , kind(kString)
        , text(value)
    {}
    LuFurField(const LuWChar *n, int *value)
        : name(n)
        , kind(kInteger)
        , integer(value)
    {}
    LuFurField(const LuWChar *n, bool *value)
        : name(n)
        , kind(kBoolean)
        , flag(value)
    {}
    // A float, or with kVector the first of four.
    LuFurField(const LuWChar *n, float *value, LuFurValueKind k = kFloat)
        : name(n)
        , kind(k)
        , number(value)
    {}

    // The text is not copied, so it must outlive the field; the table uses string literals.
    const LuWChar *name;
    LuFurValueKind kind;
    // Just one of these four pointers is set, the one that fits the kind; a vector shares the
    // float pointer.
    std::u16string *text = nullptr;
    int *integer = nullptr;
    float *number = nullptr;
    bool *flag = nullptr;
};

// The 29 parameters in their stored order.
std::vector<LuFurField> Fields(LuFurParameters &p)
{
    // The entries point into the record passed in, so they are valid only while it lives, and
    // writing through them changes it. A new parameter needs an entry here to be both stored and
    // loaded.
    LuFurSynthesisSettings &s = p.synthesis;
    return {{u"strDirectoryPath", &p.directory},
            {u"strFilenamePrefix", &p.prefix},
            {u"nNumShellPasses", &p.shellPasses},
            {u"fFurLength", &p.furLength},
            {u"bColorSourcing", &p.colorSourcing},
            {u"bAnisotropic", &p.anisotropic},
            {u"vShellFurTexCoordScaling", p.scaling, kVector},
            {u"mFinNumHairs32i", &s.finHairs},
            {u"mFinWidth32i", &s.finWidth},
            {u"mFinHeight32i", &s.finHeight},
            {u"mWidth32i", &s.width},
            {u"mHeight32i", &s.height},
            {u"mDepth32i", &s.depth},
            {u"mNumHairs32i", &s.hairs},
            {u"mHairStartDiamMean32f", &s.startDiamMean},
            {u"mHairStartDiamStdDev32f", &s.startDiamStdDev},
            {u"mHairEndDiamMean32f", &s.endDiamMean},
            {u"mHairEndDiamStdDev32f", &s.endDiamStdDev},
            {u"mHairLengthMean32f", &s.lengthMean},
            {u"mHairLengthStdDev32f", &s.lengthStdDev},
            {u"mHairDirXMean32f", &s.dirXMean},
            {u"mHairDirXStdDev32f", &s.dirXStdDev},
            {u"mHairDirYMean32f", &s.dirYMean},
            {u"mHairDirYStdDev32f", &s.dirYStdDev},
            {u"mHairCurlMean32f", &s.curlMean},
            {u"mHairCurlStdDev32f", &s.curlStdDev},
            {u"mHairEndCurlRadiusMean32f", &s.endCurlRadiusMean},
            {u"mHairEndCurlRadiusStdDev32f", &s.endCurlRadiusStdDev},
            {u"mUseHoleFilling32i", &s.holeFilling}};
}

// These names must match the classes MakeVariable creates and ReadVariable casts to; otherwise
// stored values would not be found again or would be cast wrongly.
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

// The new variable belongs to the caller until a parent accepts it. Null means that memory ran
// out.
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

// The casts are unchecked: the node must have been looked up with ClassName for this same field's
// kind.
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
        // The field's pointer leads to the first of four floats, so all four components are read
        // in turn.
        for (int i = 0; i < 4; ++i)
            field.number[i] = static_cast<const LuVectorVariable *>(node)->GetValue(i);
        break;
    }
}

void Announce(int message, LuNode *node)
{
    // Without an application there is nobody to tell, and the change goes ahead unannounced.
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
    // Only the first plug-in data child is examined. If it belongs to another plug-in the result
    // is null, even if fur data were to follow it.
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
    // Each field is looked up by class and name, not by position, so the order of the children
    // does not matter and a variable of the wrong class counts as missing.
    for (const LuFurField &field : Fields(*params))
        if (const LuNode *node = data->GetFirstChildOfTypeNamed(ClassName(field.kind), field.name))
            ReadVariable(node, field);
}

bool LuStoreFurParameters(LuNode *effect, const LuFurParameters &params)
{
    if (!effect)
        return false;
    // Data of another plug-in is not found here and therefore stays in place. The old node is
    // deleted only after the second announcement, which still passes its pointer.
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
    // A refused node still belongs to this function, so it is deleted before reporting failure.
    if (!effect->AddChild(data)) {
        delete data;
        return false;
    }
    // The table needs a record it may write to, so a local copy stands in for the const
    // parameters; it is only read here.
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
    // The node is announced once, after its variables are in place, so listeners find it filled.
    Announce(LU_MSG_NODE_ADDED, data);
    return true;
}

/*
 * Holds a state's value as 32 raw bits and turns them into text for files and descriptions. The
 * usage picks the state manager's table, and that table says whether the bits are a float. Saving
 * follows the table, while loading goes by the form of the text and asks the table only for one
 * texture-stage correction. Update supplies the API that selects the table for both, whereas
 * descriptions use the API of the enclosing effect.
 */
#include "LuState.h"

#include "ILuApplication.h"
#include "ILuStateManager.h"
#include "LuFloatBits.h"
#include "LuFormat.h"
#include "LuNodeXMLValues.h"
#include "LuStr.h"
#include "LuUnicode.h"

#include <new>
#include <string>

namespace {

// Ignores case, so "render_state" selects the same table as "RENDER_STATE".
bool UsageIs(const LuString<LuWChar> &usage, const LuWChar *text)
{
    return LuStrICmpW(usage.GetBuffer(), text, -1) == 0;
}

// An optional sign followed by decimal digits only: what "%d" writes.
bool IsIntegerText(const LuWChar *text)
{
    // "-5" and "12" pass; "1.000000" fails at the point.
    if (*text == u'-' || *text == u'+')
        ++text;
    // Rejects empty text and a lone sign, which would otherwise pass the loop without a single
    // digit.
    if (!*text)
        return false;
    for (; *text; ++text)
        if (*text < u'0' || *text > u'9')
            return false;
    return true;
}

} // namespace

LuState::LuState()
    : state(0)
    , value(0)
{
    SetType(u"LuState");
    SetIsHidden(true);
}

LuState::LuState(uint32_t stateID, uint32_t bits, const LuWChar *usageText)
    : state(stateID)
    , value(bits)
    , usage(usageText)
{
    SetType(u"LuState");
    SetIsHidden(true);
}

LuState::~LuState() = default;

void LuState::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // The API is filled in only while empty, so a state that already has one keeps it when it sits
    // in an effect of another API.
    if (api.GetLength() == 0)
        if (LuNode *effect = GetNodeParent(u"LuEffect"))
            SetAPI(effect->GetAPI().GetBuffer(), false);
    LuNode::Update(updateType, sender);
}

bool LuState::IsFloatValue() const
{
    // Without a manager the value counts as an integer, as it does for a usage that names none of
    // the three tables.
    ILuStateManager *manager = LuGetStateManager();
    if (!manager)
        return false;
    // The table of the state's own API: an OpenGL identifier means something else in the
    // Direct3D tables.
    const LuWChar *apiText = u"D3D";
    // Both spellings select the OpenGL tables; any other API, an empty one included, falls to
    // "D3D".
    if (LuStrCmpW(api.GetBuffer(), u"OpenGL", -1) == 0 ||
        LuStrCmpW(api.GetBuffer(), u"OGL", -1) == 0)
        apiText = u"OpenGL";
    LuStateValueType valueType;
    if (UsageIs(usage, u"RENDER_STATE"))
        valueType = manager->GetRenderStateType(apiText, state);
    else if (UsageIs(usage, u"SAMPLER_STATE"))
        valueType = manager->GetSamplerStateType(apiText, state);
    else if (UsageIs(usage, u"TEXTURE_STATE"))
        valueType = manager->GetTextureStateType(apiText, state);
    else
        return false;
    return valueType == LU_STATE_VALUE_FLOAT;
}

bool LuState::SaveXMLData(LuXMLDocHandle doc, const LuWChar *elementPath)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNode::SaveXMLData(doc, elementPath))
        return false;
    LuWChar text[128];
    // The 32 bits are written as the signed number they are in the file format.
    LuFormat(text, 128, u"%d", static_cast<int>(static_cast<int32_t>(state)));
    if (!xml->AddAttribute(doc, elementPath, u"STATE", text))
        return false;
    // The same bits can give two texts: 0x3F800000 is written "1.000000" when the table says
    // float, else "1065353216".
    if (IsFloatValue())
        LuFormat(text, 128, u"%f", static_cast<double>(LuBitsToFloat(value)));
    else
        LuFormat(text, 128, u"%d", static_cast<int>(static_cast<int32_t>(value)));
    if (!xml->AddAttribute(doc, elementPath, u"VALUE", text))
        return false;
    return xml->AddAttribute(doc, elementPath, u"USAGE", usage.GetBuffer());
}

bool LuState::LoadXMLData(LuXMLDocHandle doc, const LuWChar *elementPath, const LuWChar *version)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNode::LoadXMLData(doc, elementPath, version))
        return false;
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, elementPath, u"STATE", &text))
        return false;
    state = static_cast<uint32_t>(LuStrToULongW(text.GetBuffer(), nullptr, 10));
    // STATE and USAGE are read before VALUE because IsFloatValue, used below, depends on both.
    if (!xml->GetAttribute(doc, elementPath, u"USAGE", &text))
        return false;
    usage = text;
    if (!xml->GetAttribute(doc, elementPath, u"VALUE", &text))
        return false;
    // The text tells its own format: "%f" always writes a point and "%d" never does. A file
    // written with the other table's format for this identifier (the Direct3D table's for an
    // OpenGL state) still reads back to the bits it was written from.
    if (!IsIntegerText(text.GetBuffer())) {
        // "1.5" becomes the bits 0x3FC00000.
        value = LuFloatToBits(static_cast<float>(LuStrToDoubleW(text.GetBuffer(), nullptr)));
    } else {
        // Saving writes 0xFFFFFFFF as "-1"; the unsigned conversion brings back the same 32 bits.
        value = static_cast<uint32_t>(LuStrToULongW(text.GetBuffer(), nullptr, 10));
        // Texture-stage states 16 and 17 stored as 0 in older files mean 1.
        if (!IsFloatValue() && UsageIs(usage, u"TEXTURE_STATE") && (state == 16 || state == 17) &&
            value == 0)
            value = 1;
    }
    return true;
}

const LuWChar *LuState::GetDescription()
{
    // The decimal form stays in use outside an effect, without a manager, or for a usage that
    // matches no table.
    std::u16string valueText = LuIntToUtf16(value);
    LuNode *effect = GetNodeParent(u"LuEffect");
    ILuStateManager *manager = LuGetStateManager();
    if (effect && manager) {
        const LuWChar *effectAPI = effect->GetAPI().GetBuffer();
        const LuWChar *display = nullptr;
        bool known = true;
        if (LuStrCmpW(usage.GetBuffer(), u"RENDER_STATE", -1) == 0)
            display = manager->GetRenderStateValueText(effectAPI, state, value);
        else if (LuStrCmpW(usage.GetBuffer(), u"TEXTURE_STATE", -1) == 0)
            display = manager->GetTextureStateValueText(effectAPI, state, value);
        else if (LuStrCmpW(usage.GetBuffer(), u"SAMPLER_STATE", -1) == 0)
            display = manager->GetSamplerStateValueText(effectAPI, state, value);
        else
            known = false;
        // For a known usage a null display text gives an empty value, not the decimal number.
        if (known)
            valueText = display ? display : u"";
    }
    std::u16string text = u"State: ";
    text += GetName().GetBuffer();
    text += u", Value : ";
    text += valueText;
    // Stored in the member so that the returned pointer outlives the local string; the next call
    // overwrites it.
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}

LuNode *LuState::Clone(bool copyDescription)
{
    return CloneAs<LuState>(copyDescription);
}

void LuState::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // A dest that is not a LuState receives the base data only.
    if (LuState *other = dynamic_cast<LuState *>(dest)) {
        other->state = state;
        other->value = value;
        other->usage = usage;
    }
}

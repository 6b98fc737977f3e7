#include "LuPlugInData.h"

#include "ILuApplication.h"
#include "ILuPlugIn.h"
#include "LuEffectWorkspace.h"
#include "LuGuidText.h"
#include "LuNodeText.h"
#include "LuNodeXMLValues.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuPlugInData);

namespace {

// The 16 bytes in the order of their text form: Data1, Data2 and Data3 little-endian, then
// Data4 as it is.
void ToBytes(const LuGUID &guid, unsigned char bytes[16])
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(guid.Data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        bytes[4 + i] = static_cast<unsigned char>(guid.Data2 >> (8 * i));
        bytes[6 + i] = static_cast<unsigned char>(guid.Data3 >> (8 * i));
    }
    std::memcpy(bytes + 8, guid.Data4, 8);
}

void FromBytes(const unsigned char bytes[16], LuGUID &guid)
{
    guid.Data1 = 0;
    for (int i = 0; i < 4; ++i)
        guid.Data1 |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    guid.Data2 = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    guid.Data3 = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
    std::memcpy(guid.Data4, bytes + 8, 8);
}

// Identities of the plug-in data nodes whose generation waits for the end of a walk.
std::vector<LuNodeID> &DeferredGenerations()
{
    static std::vector<LuNodeID> pending;
    return pending;
}

// The longest identifier text that is looked at.
const int kMaxGuidText = 2047;

} // namespace

LuPlugInData::LuPlugInData()
    : LuTextBlockNode(u"LuPlugInData", LU_XML_LINE_ENDS_CRLF)
    , plugInID()
{}

LuPlugInData::LuPlugInData(const LuWChar *nodeName, const LuGUID &id)
    : LuTextBlockNode(nodeName, u"LuPlugInData", LU_XML_LINE_ENDS_CRLF)
    , plugInID(id)
{}

LuPlugInData::~LuPlugInData() = default;

ILuGeneratorPlugIn *LuPlugInData::FindGenerator()
{
    ILuApplication *app = getLuApp();
    if (!app)
        return nullptr;
    ILuGeneratorPlugIn *generator = dynamic_cast<ILuGeneratorPlugIn *>(app->FindPlugIn(&plugInID));
    if (!generator)
        return nullptr;
    // Only data inside the active workspace regenerates.
    LuNode *workspace = this;
    while (workspace && !workspace->IsKindOf(u"LuEffectWorkspace"))
        workspace = workspace->GetParent();
    if (!workspace || workspace != static_cast<LuNode *>(app->GetWorkspace()))
        return nullptr;
    return generator;
}

void LuPlugInData::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    bool due = ((updateType == LU_NODE_UPDATE_GENERAL || sender == this) && !generated) ||
               (sender && sender == parent);
    if (due) {
        if (ILuGeneratorPlugIn *generator = FindGenerator()) {
            if (!parent) {
                generated = true;
            } else if (LuNode::IsInUpdateWalk()) {
                // The flag is set when the generator runs: a node that cannot be found then
                // (not registered yet) stays due for the next update.
                DeferredGenerations().push_back(nodeID);
                LuNode::RunWhenUpdateWalkEnds(RunDeferredGenerations);
            } else {
                generated = true;
                generator->Generate(parent, true);
            }
        }
    }
    LuNode::Update(updateType, sender);
}

void LuPlugInData::RunDeferredGenerations()
{
    ILuApplication *app = getLuApp();
    std::vector<LuNodeID> pending;
    pending.swap(DeferredGenerations());
    std::vector<LuNodeID> done;
    for (const LuNodeID &id : pending) {
        bool seen = false;
        for (const LuNodeID &other : done)
            seen = seen || other == id;
        if (seen || !app)
            continue;
        done.push_back(id);
        // The node may have gone while the walk went on.
        LuPlugInData *data = dynamic_cast<LuPlugInData *>(app->FindNode(&id));
        if (!data || !data->parent)
            continue;
        if (ILuGeneratorPlugIn *generator = data->FindGenerator()) {
            data->generated = true;
            generator->Generate(data->parent, true);
        }
    }
}

bool LuPlugInData::LoadOwnAttributes(LuXMLDocHandle doc, const LuWChar *path)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    LuString<LuWChar> text;
    if (!xml || !xml->GetAttribute(doc, path, u"PLUGIN_GUID", &text))
        return false;
    // A malformed identifier is not reported; the identifier stays as it was.
    std::u16string limited(LuNodeText::View(text).substr(0, kMaxGuidText));
    unsigned char bytes[16];
    if (LuGuidFromString(limited.c_str(), bytes))
        FromBytes(bytes, plugInID);
    return true;
}

bool LuPlugInData::SaveOwnAttributes(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path)
{
    unsigned char bytes[16];
    ToBytes(plugInID, bytes);
    return xml->AddAttribute(doc, path, u"PLUGIN_GUID", LuGuidToString(bytes).c_str());
}

LuNode *LuPlugInData::Clone(bool copyDescription)
{
    return CloneAs<LuPlugInData>(copyDescription);
}

void LuPlugInData::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    if (LuPlugInData *data = dynamic_cast<LuPlugInData *>(dest)) {
        data->textDataBlock = textDataBlock;
        data->plugInID = plugInID;
    }
}

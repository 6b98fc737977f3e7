/*
 * Keeps the name of a model file together with the geometry loaded from it. Update passes
 * LoadModel to the shared media helper as a callback, and LoadModel has the application fill
 * meshContainer. The outcome is kept in loaded and loadFailure, which IsNodeValid consults so that
 * a file known to fail is not offered as geometry. The node owns its container, which can be null
 * after a failed allocation or a copy made without geometry.
 */
#include "LuModelData.h"

#include "ILuApplication.h"
#include "LuGeneralPreferenceData.h"
#include "LuMeshModelContainer.h"
#include "LuNodeXMLValues.h"
#include "LuPath.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuModelData);

LuModelData::LuModelData()
{
    Construct(nullptr);
}

LuModelData::LuModelData(const LuWChar *nodeName, const LuWChar *file)
{
    Construct(file);
    if (nodeName)
        name = nodeName;
}

void LuModelData::Construct(const LuWChar *file)
{
    LuNode::SetType(u"LuModelData");
    name = u"Model";
    fileName = file ? file : u"";
    // A failed allocation leaves null instead of throwing, so users of the container check it
    // first.
    meshContainer = new (std::nothrow) LuMeshModelContainer;
    loaded = false;
    orientation = LU_MODEL_ORIENTATION_LHS;
    LuGeneralPreferenceData preferences;
    // Left-handed stays the default when the preferences cannot be read, and also stands for any
    // stored value other than RHS.
    if (LuMediaGetPreferences(&preferences))
        orientation = preferences.modelOrientation == LU_MODEL_ORIENTATION_RHS
                          ? LU_MODEL_ORIENTATION_RHS
                          : LU_MODEL_ORIENTATION_LHS;
}

LuModelData::~LuModelData()
{
    delete meshContainer;
    meshContainer = nullptr;
}

void LuModelData::GetFullFileName(LuWChar *out, int maxChars) const
{
    LuMediaFullFileName(fileName.GetBuffer(), out, maxChars);
}

// Allocates only when there is no container, so geometry already loaded is kept.
bool LuModelData::CreateMeshModelContainer()
{
    if (!meshContainer)
        meshContainer = new (std::nothrow) LuMeshModelContainer;
    return meshContainer != nullptr;
}

bool LuModelData::LoadModel()
{
    // With no file there is nothing to read, so the node counts as loaded and its container is
    // left alone.
    if (fileName.GetLength() == 0) {
        loaded = true;
        return true;
    }
    // Reports success but leaves loaded as it was, so the load is put off rather than marked as
    // done.
    if (!LuMediaIsInActiveWorkspace(this))
        return true;
    ILuApplication *app = getLuApp();
    // The old geometry goes before the new load starts, so a failed load cannot leave the previous
    // model showing. Pointers to the old container are invalid from here on.
    delete meshContainer;
    meshContainer = new (std::nothrow) LuMeshModelContainer;
    if (!meshContainer) {
        loaded = false;
        return false;
    }
    std::u16string full = LuMediaFullFileName(fileName.GetBuffer());
    // Without an application the load counts as failed, with an empty error text.
    loaded = LuMediaLoadReported(
        u"Loading Model \"%s\"...", full,
        [&] { return app && app->LoadGeometry(full.c_str(), meshContainer); },
        [&] { return app ? app->GetGeometryLoadError(full.c_str()) : LuString<LuWChar>(); });
    // Remembered here too, for the loads that the viewers' reloads start.
    if (loaded)
        loadFailure.Forget();
    else
        loadFailure.Remember(full);
    return loaded;
}

void LuModelData::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this)
        LuMediaUpdateFile(this, LU_MEDIA_MODEL, &fileName, &loaded, &loadFailure,
                          [this] { return LoadModel(); });
    LuNode::Update(updateType, sender);
}

void LuModelData::SetFileName(const LuWChar *file, bool notify)
{
    LuMediaSetFileName(this, &fileName, &loaded, &loadFailure, file, notify);
}

bool LuModelData::IsNodeValid()
{
    // A model without a file is valid at once; neither the application nor the base class is
    // asked.
    if (fileName.GetLength() == 0)
        return true;
    ILuApplication *app = getLuApp();
    std::u16string full = LuMediaFullFileName(fileName.GetBuffer());
    // A file whose load failed, and that has not changed since, gives the pass no geometry.
    return LuPathFileExists(full) && app && app->CanLoadGeometry(full.c_str()) &&
           !loadFailure.IsUnchanged(full) && LuNode::IsNodeValid();
}

const LuWChar *LuModelData::GetDescription()
{
    if (fileName.GetLength() == 0) {
        descriptionText = description.GetLength() == 0
                              ? LuString<LuWChar>(u"Model: No associated file")
                              : description;
    } else {
        ILuApplication *app = getLuApp();
        std::u16string full = LuMediaFullFileName(fileName.GetBuffer());
        descriptionText.Empty();
        // An error goes on a line of its own in front of the usual text and does not replace it.
        if (!LuPathFileExists(full))
            descriptionText = u"Error: File not found\n";
        else if (!app || !app->CanLoadGeometry(full.c_str()))
            descriptionText = u"Error: Unable to load model file\n";
        descriptionText.AppendFormat(u"Model: \"%s\"", fileName.GetBuffer());
    }
    // Added whether or not the file was found, since it describes the container. A full text
    // reads: Model: "a.x", with 24 vertices and 12 primitives, LHS orientation.
    if (meshContainer) {
        int vertices = 0;
        int primitives = 0;
        meshContainer->GetGeometryStatistics(vertices, primitives);
        descriptionText.AppendFormat(u", with %d vertices and %d primitives", vertices, primitives);
    }
    descriptionText +=
        orientation == LU_MODEL_ORIENTATION_RHS ? u", RHS orientation" : u", LHS orientation";
    return descriptionText.GetBuffer();
}

LuNode *LuModelData::Clone(bool copyDescription)
{
    return CloneAs<LuModelData>(copyDescription);
}

void LuModelData::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuModelData *model = dynamic_cast<LuModelData *>(dest);
    // Copying onto itself must stop here, because the steps below would delete the very geometry
    // they are meant to copy.
    if (!model || model == this)
        return;
    model->fileName = fileName;
    model->orientation = orientation;
    // The copy never shares this node's geometry: it either gets a deep copy or none at all
    // (and loads its own on its next update).
    delete model->meshContainer;
    model->meshContainer = nullptr;
    model->loaded = false;
    model->loadFailure.Forget();
    if (!copyDescription)
        return;
    // Takes over the source's state first, then withdraws it if the allocation or the deep copy
    // fails, so the copy does not claim geometry it lacks.
    model->loaded = loaded;
    model->meshContainer = new (std::nothrow) LuMeshModelContainer;
    if (!model->meshContainer) {
        model->loaded = false;
        return;
    }
    if (meshContainer && !meshContainer->Copy(model->meshContainer))
        model->loaded = false;
}

bool LuModelData::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    if (!xml)
        return false;
    // Read into a local first, so a missing attribute leaves the current file name in place.
    LuString<LuWChar> file;
    if (!xml->GetAttribute(doc, path, u"FILE_NAME", &file))
        return false;
    fileName = file;
    // ORIENTATION is optional: without it the current value stays, and a number other than RHS is
    // read as LHS.
    int value = orientation;
    if (GetInt(xml, doc, path, u"ORIENTATION", &value))
        orientation =
            value == LU_MODEL_ORIENTATION_RHS ? LU_MODEL_ORIENTATION_RHS : LU_MODEL_ORIENTATION_LHS;
    // The state of the earlier file does not apply to the new name; the old container stays until
    // the next load replaces it.
    loaded = false;
    loadFailure.Forget();
    return true;
}

bool LuModelData::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // The chain stops at the first failure, so ORIENTATION is not written when FILE_NAME could not
    // be.
    return xml && xml->AddAttribute(doc, path, u"FILE_NAME", fileName.GetBuffer()) &&
           AddInt(xml, doc, path, u"ORIENTATION", orientation);
}

bool LuModelData::GetMediaFileName(LuString<LuWChar> *stored, LuString<LuWChar> *full)
{
    return LuMediaFileNames(fileName, stored, full);
}

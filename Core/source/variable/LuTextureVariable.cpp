/*
 * Ties a shader variable to an image file and provides the loading, checking and describing that
 * derived texture classes build on. Update hands the file name, loaded flag and failure record to
 * the media helpers, which call back into the virtual LoadTexture; a derived class can pass its
 * own image container from there to LoadFromFile. SetFileName works on the same three fields, so
 * they have to stay consistent with each other. The base itself has no image and returns null for
 * it.
 */
#include "LuTextureVariable.h"

#include "ILuApplication.h"
#include "LuGeneralPreferenceData.h"
#include "LuNodeXMLValues.h"
#include "LuPath.h"
#include "LuTexture.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuTextureVariable);

LuTextureVariable::LuTextureVariable()
    : requestedPixelFormat(static_cast<LuPixelFormatType>(0))
    , origin(LU_TEXTURE_ORIGIN_TOP_LEFT)
    , loaded(false)
{
    // The qualified call bypasses this class's SetType, which would add its own name a second
    // time; the node base receives "LuVariable.LuTextureVariable".
    LuVariable::SetType(u"LuTextureVariable");
    name = u"baseMap";
    LuGeneralPreferenceData preferences;
    // Top left stays in force when the preferences cannot be read or hold any other origin.
    if (LuMediaGetPreferences(&preferences) &&
        preferences.textureOrigin == LU_TEXTURE_ORIGIN_BOTTOM_LEFT)
        origin = LU_TEXTURE_ORIGIN_BOTTOM_LEFT;
}

LuTextureVariable::~LuTextureVariable() = default;

bool LuTextureVariable::LoadTexture()
{
    // Reports success without setting the loaded flag, as there is no container to fill.
    return true;
}

const LuTexture *LuTextureVariable::GetTexture() const
{
    return nullptr;
}

LuTexture *LuTextureVariable::GetTexture()
{
    return nullptr;
}

void LuTextureVariable::SetType(const LuWChar *typeName)
{
    // Each level puts its own name in front, so an argument "A" reaches the node base as
    // "LuVariable.LuTextureVariable.A".
    LuString<LuWChar> chain(u"LuTextureVariable.");
    chain += typeName ? typeName : u"";
    LuVariable::SetType(chain.GetBuffer());
}

void LuTextureVariable::GetFullFileName(LuWChar *out, int maxChars) const
{
    LuMediaFullFileName(fileName.GetBuffer(), out, maxChars);
}

void LuTextureVariable::SetFileName(const LuWChar *file, bool update)
{
    LuMediaSetFileName(this, &fileName, &loaded, &loadFailure, file, update);
}

void LuTextureVariable::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // The lambda makes a virtual call, so a derived class's LoadTexture runs although the update
    // logic is shared.
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this)
        LuMediaUpdateFile(this, LU_MEDIA_TEXTURE, &fileName, &loaded, &loadFailure,
                          [this] { return LoadTexture(); });
    LuNode::Update(updateType, sender);
}

bool LuTextureVariable::LoadFromFile(LuTexture *texture, const LuWChar *message)
{
    if (fileName.GetLength() == 0) {
        loaded = true;
        return true;
    }
    // Returning true keeps a skipped load from counting as an error, while the untouched flag lets
    // a later update try again.
    if (!LuMediaIsInActiveWorkspace(this))
        return true;
    ILuApplication *app = getLuApp();
    std::u16string full = LuMediaFullFileName(fileName.GetBuffer());
    // The path is resolved once, so the loader, the report and the error query all work on the
    // same file. Without a container or a host the load counts as failed and the error text is
    // empty.
    loaded = LuMediaLoadReported(
        message, full,
        [&] {
            return texture && app && app->LoadTexture(full.c_str(), texture, requestedPixelFormat);
        },
        [&] {
            return texture && app
                       ? app->GetTextureLoadError(texture->GetTextureType(), full.c_str())
                       : LuString<LuWChar>();
        });
    return loaded;
}

bool LuTextureVariable::IsNodeValid()
{
    // Only the file's existence is tested here; IsFileValid also asks the host whether a loader
    // accepts it.
    return LuPathFileExists(LuMediaFullFileName(fileName.GetBuffer())) && LuNode::IsNodeValid();
}

bool LuTextureVariable::IsFileValid(LuTextureType textureType)
{
    // This returns before the node base's rules are asked, so a texture without a file is valid
    // whatever they say.
    if (fileName.GetLength() == 0)
        return true;
    ILuApplication *app = getLuApp();
    std::u16string full = LuMediaFullFileName(fileName.GetBuffer());
    return LuPathFileExists(full) && app && app->CanLoadTexture(textureType, full.c_str()) &&
           LuNode::IsNodeValid();
}

const LuWChar *LuTextureVariable::GetDescription()
{
    if (fileName.GetLength() == 0) {
        descriptionText.Format(u"Texture: %s, No associated file", name.GetBuffer());
    } else {
        LuString<LuWChar> format;
        LuPixelFormatTypeToString(&format, requestedPixelFormat);
        descriptionText.Format(u"Texture: %s, \"%s\" of format %s", name.GetBuffer(),
                               fileName.GetBuffer(), format.GetBuffer());
    }
    return descriptionText.GetBuffer();
}

void LuTextureVariable::DescribeFile(const LuTexture *texture, LuTextureType textureType,
                                     const LuWChar *noFile, const LuWChar *cannotLoad,
                                     const LuWChar *opening, const LuString<LuWChar> &dimensions)
{
    if (fileName.GetLength() == 0) {
        // Without a file, the node's own description takes precedence over the standard text.
        descriptionText = description.GetLength() == 0 ? LuString<LuWChar>(noFile) : description;
        return;
    }
    ILuApplication *app = getLuApp();
    std::u16string full = LuMediaFullFileName(fileName.GetBuffer());
    // An error line is only a prefix: the opening and the file name follow even when the file is
    // missing. The closing quote is added after the name, so opening has to end with the matching
    // one.
    descriptionText.Empty();
    if (!LuPathFileExists(full))
        descriptionText = u"Error: File not found\n";
    else if (!app || !app->CanLoadTexture(textureType, full.c_str()))
        descriptionText = cannotLoad;
    descriptionText += opening;
    descriptionText += fileName;
    if (!texture) {
        descriptionText += u"\"";
        return;
    }
    LuString<LuWChar> format;
    // This is the format of the image container, which can differ from the requested format that
    // GetDescription shows.
    LuPixelFormatTypeToString(&format, texture->GetPixelFormat());
    descriptionText.AppendFormat(u"\"\nFormat: %s", format.GetBuffer());
    descriptionText += dimensions;
    descriptionText +=
        origin == LU_TEXTURE_ORIGIN_BOTTOM_LEFT ? u"\nOrigin: Bottom Left" : u"\nOrigin: Top Left";
}

LuNode *LuTextureVariable::Clone(bool copyDescription)
{
    return CloneAs<LuTextureVariable>(copyDescription);
}

void LuTextureVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    LuTextureVariable *texture = dynamic_cast<LuTextureVariable *>(dest);
    // Copying a node onto itself must stop here, or the lines below would clear its own loaded
    // flag and failure record.
    if (!texture || texture == this)
        return;
    texture->fileName = fileName;
    texture->origin = origin;
    // The image is not copied, so dest has to load the file itself, and its record of an earlier
    // failure no longer applies to the new name.
    texture->loaded = false;
    texture->loadFailure.Forget();
}

bool LuTextureVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    if (!xml)
        return true;
    LuString<LuWChar> file;
    // Going through SetFileName rather than assigning the field also resets the loaded state;
    // without the attribute the current name stays.
    if (xml->GetAttribute(doc, path, u"FILE_NAME", &file))
        SetFileName(file.GetBuffer(), true);
    int value = origin;
    // Any number other than the bottom-left code 1 becomes top left, so a stored 7 cannot put an
    // undeclared value into the enum.
    if (GetInt(xml, doc, path, u"ORIGIN", &value))
        origin = value == LU_TEXTURE_ORIGIN_BOTTOM_LEFT ? LU_TEXTURE_ORIGIN_BOTTOM_LEFT
                                                        : LU_TEXTURE_ORIGIN_TOP_LEFT;
    return true;
}

bool LuTextureVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    if (!xml)
        return true;
    // The name is written as stored, not resolved, so a relative name stays relative in the
    // document.
    return xml->AddAttribute(doc, path, u"FILE_NAME", fileName.GetBuffer()) &&
           AddInt(xml, doc, path, u"ORIGIN", origin);
}

bool LuTextureVariable::GetMediaFileName(LuString<LuWChar> *stored, LuString<LuWChar> *full)
{
    return LuMediaFileNames(fileName, stored, full);
}

#include "CLuImageSaverPlugIn.h"

#include "ILuApplication.h"
#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuCubemapVariable.h"
#include "LuGfxContextScope.h"
#include "LuGfxCopy.h"
#include "LuGfxUtilD3D.h"
#include "LuPath.h"
#include "LuStr.h"
#include "LuUiServices.h"
#include "LuUtilSaveCurrentDirectory.h"

namespace {

// {2F6D94B7-13A8-4E55-B0C9-7A4E61D2F803}
const LuPlugInID kImageSaverID = {
    0x2f6d94b7, 0x13a8, 0x4e55, {0xb0, 0xc9, 0x7a, 0x4e, 0x61, 0xd2, 0xf8, 0x03}};

const char16_t *const kCaption = u"Error Saving Texture";

void TellUser(const char16_t *text)
{
    LuGetUiServices()->MessageBox(text, kCaption, LU_MB_OK);
}

} // namespace

CLuImageSaverPlugIn::CLuImageSaverPlugIn()
{
    m_info.plugInType = LU_PLUGIN_TYPE_EXPORTER;
    m_info.plugInID = kImageSaverID;
    m_info.nodeTypes[0] = u"Lu2DTextureVariable";
    m_info.nodeTypes[1] = u"Lu3DTextureVariable";
    m_info.nodeTypes[2] = u"LuCubemapVariable";
    m_info.nodeTypes[3] = u"LuRenderableTexture";
    m_info.numNodeTypes = 4;
    m_info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    m_info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(m_info.name, u"Texture Saver", LU_PLUGIN_MAX_TEXT - 1);
}

CLuImageSaverPlugIn::~CLuImageSaverPlugIn() = default;

const char16_t *CLuImageSaverPlugIn::Filter2D()
{
    return u"Windows Bitmap(*.bmp)|*.bmp|"
           u"Jpeg (*.jpg)|*.jpg|"
           u"Targa Image (*.tga)|*.tga|"
           u"Pong (*.png)|*.png|"
           u"DirectX Surface (*.dds)|*.dds|"
           u"All Files (*.*)|*.*||";
}

const char16_t *CLuImageSaverPlugIn::FilterDDS()
{
    return u"DirectX Surface (*.dds)|*.dds|"
           u"All Files (*.*)|*.*||";
}

bool CLuImageSaverPlugIn::Export(LuNode *node)
{
    if (Lu2DTextureVariable *flat = dynamic_cast<Lu2DTextureVariable *>(node))
        return Save2DTexture(flat);
    if (LuCubemapVariable *cube = dynamic_cast<LuCubemapVariable *>(node))
        return SaveCubemap(cube);
    if (Lu3DTextureVariable *volume = dynamic_cast<Lu3DTextureVariable *>(node))
        return SaveVolumeTexture(volume);
    return false;
}

bool CLuImageSaverPlugIn::ChooseFile(LuNode *node, const char16_t *filter, std::u16string &path,
                                     LuImageFileFormat &format)
{
    // The dialog starts with the node's name as the file name.
    path.assign(node->GetName().GetBuffer(), node->GetName().GetLength());
    if (!LuGetUiServices()->GetSaveFileName(u"", filter, u"", path))
        return false;
    // The dialog's default extension.
    if (LuPathGetExtension(path).empty())
        path += u".dds";
    format = LuImageFileWriter::ExtensionToImageFileFormat(path.c_str());
    if (format == LU_IMAGE_FORMAT_UNSUPPORTED) {
        TellUser(u"This extension is not supported");
        return false;
    }
    return true;
}

bool CLuImageSaverPlugIn::WriteFile(const std::u16string &path, LuImageFileFormat format,
                                    const LuTexture &image, int levels)
{
    LuImageFileWriter writer;
    if (writer.Save(path.c_str(), format, image, levels))
        return true;
    getLuApp()->OutputText(u"FAILED to save texture as %s: %s.\n", path.c_str(),
                           writer.GetError().c_str());
    return false;
}

bool CLuImageSaverPlugIn::Save2DTexture(Lu2DTextureVariable *variable)
{
    LuUtilSaveCurrentDirectory keepDirectory;
    const Lu2DTexture *texture = variable ? variable->Get2DTexture() : nullptr;
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0 ||
        texture->GetNumMipmaps() == 0) {
        TellUser(u"Texture is not created");
        return true; // the user was told; nothing failed that the host should report
    }
    std::u16string path;
    LuImageFileFormat format;
    if (!ChooseFile(variable, Filter2D(), path, format))
        return true; // cancelled, or an extension the user was told is not supported
    // Every level the texture has, whatever its sides.
    const int levels = texture->GetNumMipmaps();
    const bool flip = variable->GetOrigin() == LU_TEXTURE_ORIGIN_BOTTOM_LEFT;

    // What the device holds is what goes into the file.
    LuGfxSharedDeviceScope scope;
    Lu2DTexture image;
    if (!scope.IsCurrent() || !LuGfxCopyThroughDevice(LuGfxGetD3DDevice(), *texture, flip, image))
        return false;
    getLuApp()->OutputText(u"Saving 2D texture %s as %s\n", variable->GetName().GetBuffer(),
                           path.c_str());
    return WriteFile(path, format, image, levels);
}

bool CLuImageSaverPlugIn::SaveCubemap(LuCubemapVariable *variable)
{
    LuUtilSaveCurrentDirectory keepDirectory;
    const LuCubemap *cube = variable ? variable->GetCubemap() : nullptr;
    if (!cube || cube->GetEdgeSize() == 0 || cube->GetNumMipmaps() == 0) {
        TellUser(u"Texture is not created");
        return true; // the user was told; nothing failed that the host should report
    }
    std::u16string path;
    LuImageFileFormat format;
    if (!ChooseFile(variable, FilterDDS(), path, format))
        return true; // cancelled, or an extension the user was told is not supported
    const int levels = cube->GetNumMipmaps();
    // What the device holds is what goes into the file.
    LuGfxSharedDeviceScope scope;
    LuCubemap image;
    if (!scope.IsCurrent() || !LuGfxCopyThroughDevice(LuGfxGetD3DDevice(), *cube, image))
        return false;
    getLuApp()->OutputText(u"Saving cubemap %s as %s\n", variable->GetName().GetBuffer(),
                           path.c_str());
    return WriteFile(path, format, image, levels);
}

bool CLuImageSaverPlugIn::SaveVolumeTexture(Lu3DTextureVariable *variable)
{
    LuUtilSaveCurrentDirectory keepDirectory;
    const Lu3DTexture *volume = variable ? variable->Get3DTexture() : nullptr;
    if (!volume || volume->GetWidth() == 0 || volume->GetHeight() == 0 || volume->GetDepth() == 0 ||
        volume->GetNumMipmaps() == 0) {
        TellUser(u"Texture is not created");
        return true; // the user was told; nothing failed that the host should report
    }
    std::u16string path;
    LuImageFileFormat format;
    if (!ChooseFile(variable, FilterDDS(), path, format))
        return true; // cancelled, or an extension the user was told is not supported
    const int levels = volume->GetNumMipmaps();
    // What the device holds is what goes into the file.
    LuGfxSharedDeviceScope scope;
    Lu3DTexture image;
    if (!scope.IsCurrent() || !LuGfxCopyThroughDevice(LuGfxGetD3DDevice(), *volume, image))
        return false;
    getLuApp()->OutputText(u"Saving volume texture %s as %s\n", variable->GetName().GetBuffer(),
                           path.c_str());
    return WriteFile(path, format, image, levels);
}

// The texture-saver plug-in: an exporter listed under a texture variable's save commands. It
// asks for a file name, puts the variable's image on the shared device (turned upside down for
// a 2D texture whose origin is bottom left) and writes it in the format the file's extension
// names. The file work is LuImageFileWriter's; this class runs the steps and reports.
#pragma once

#include "ILuPlugIn.h"
#include "LuImageFileWriter.h"
#include "LuPlugInKernel.h"

#include <string>

class Lu2DTextureVariable;
class Lu3DTextureVariable;
class LuCubemapVariable;
class LuTexture;

class CLuImageSaverPlugIn : public ILuExporterPlugIn
{
public:
    CLuImageSaverPlugIn();
    ~CLuImageSaverPlugIn() override;

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &m_info; }
    // Ignores every message.
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 1; }

    // By the node's class: 2D texture variables (renderable textures too), cube maps, volume
    // textures; false for any other node. The result is the save's.
    bool Export(LuNode *node) override;
    // Listed under the save commands.
    int GetExportType() override { return 1; }

    // False only when the texture could not be put on the device or the file could not be
    // written, which the host then reports as a failed export. A texture without an image and
    // an unsupported extension are told in a message box and, like a cancelled dialog, end the
    // save with true: the user chose or was told already, and no second failure box follows.
    bool Save2DTexture(Lu2DTextureVariable *variable);
    bool SaveCubemap(LuCubemapVariable *variable);
    bool SaveVolumeTexture(Lu3DTextureVariable *variable);

    // The file dialog filters of the 2D save and of the cube-map and volume saves.
    static const char16_t *Filter2D();
    static const char16_t *FilterDDS();

private:
    // Asks for the file and maps its extension; false after a cancel or an unsupported
    // extension (which is reported).
    bool ChooseFile(LuNode *node, const char16_t *filter, std::u16string &path,
                    LuImageFileFormat &format);
    // Writes the texture read back from the device, or reports why it could not.
    bool WriteFile(const std::u16string &path, LuImageFileFormat format, const LuTexture &image,
                   int levels);

    LuPlugInInfo m_info;
};

typedef LuPlugInKernel<CLuImageSaverPlugIn> CLuImageSaverKernel;

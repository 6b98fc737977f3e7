/*
 * Stands in for real media loaders: a file name is judged by its extension alone and the content
 * is built in code, so no file is opened. The public succeed flag steers the outcome, and the
 * loaded list keeps the requests in call order for the test to check. Loading does not test the
 * extension itself; that is left to a CanLoadFile call beforehand.
 */
#include "LuTestLoaders.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuMeshModelContainer.h"

namespace {

// Compares what follows the last dot, folding only the letters A to Z. With extension "x",
// "model.X" matches: the dot is at 5, the length is 7, and 7 - 5 - 1 = 1 character is left to
// compare.
bool HasExtension(const LuWChar *fileName, const std::u16string &extension)
{
    if (!fileName)
        return false;
    std::u16string name(fileName);
    size_t dot = name.rfind(u'.');
    // Equal lengths are required first, which keeps the loop below inside both strings.
    if (dot == std::u16string::npos || name.size() - dot - 1 != extension.size())
        return false;
    for (size_t i = 0; i < extension.size(); ++i) {
        char16_t a = name[dot + 1 + i];
        char16_t b = extension[i];
        if (a >= u'A' && a <= u'Z')
            a = static_cast<char16_t>(a - u'A' + u'a');
        if (b >= u'A' && b <= u'Z')
            b = static_cast<char16_t>(b - u'A' + u'a');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

LuFakeGeometryLoader::LuFakeGeometryLoader(const std::u16string &acceptedExtension)
    : extension(acceptedExtension)
{
    info.plugInType = LU_PLUGIN_TYPE_GEOMETRY_LOADER;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
}

void LuFakeGeometryLoader::GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                                        LuLinkedList<LuString<LuWChar>> *patterns)
{
    if (descriptions)
        descriptions->PushBack(LuString<LuWChar>(u"Test geometry"));
    // The extension is stored without its dot, so "x" gives the pattern "*.x".
    if (patterns)
        patterns->PushBack(LuString<LuWChar>((u"*." + extension).c_str()));
}

bool LuFakeGeometryLoader::CanLoadFile(const LuWChar *fileName)
{
    return HasExtension(fileName, extension);
}

bool LuFakeGeometryLoader::LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models)
{
    // Recorded before any check, so failed requests count too; a null name is kept as an empty
    // string.
    loaded.push_back(fileName ? fileName : u"");
    if (!succeed || !models)
        return false;
    LuMeshModel *mesh = models->CreateNewMeshModel();
    if (!mesh)
        return false;
    LuVertexArray *vertices = mesh->GetVertexArray();
    vertices->SetNumVertices(3, false);
    vertices->CreateVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    mesh->SetPrimitiveType(LU_PRIMITIVE_TRIANGLE_LIST);
    mesh->SetNumIndices(3, false);
    // The indices 0, 1, 2 use each vertex once. Only the position array is created; no coordinates
    // are written to it.
    for (unsigned int i = 0; i < 3; ++i)
        mesh->GetIndices()[i] = i;
    return models->AddMeshModel(mesh);
}

LuFakeTextureLoader::LuFakeTextureLoader(const std::u16string &acceptedExtension)
    : extension(acceptedExtension)
{
    info.plugInType = LU_PLUGIN_TYPE_TEXTURE_LOADER;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
}

void LuFakeTextureLoader::GetFileTypes(LuTextureType, LuLinkedList<LuString<LuWChar>> *descriptions,
                                       LuLinkedList<LuString<LuWChar>> *patterns)
{
    if (descriptions)
        descriptions->PushBack(LuString<LuWChar>(u"Test image"));
    if (patterns)
        patterns->PushBack(LuString<LuWChar>((u"*." + extension).c_str()));
}

bool LuFakeTextureLoader::CanLoadFile(LuTextureType, const LuWChar *fileName)
{
    return HasExtension(fileName, extension);
}

// Gives a default-constructed string when the file would load, and otherwise the refusal text set
// by the test. Asking does not add to the loaded list.
LuString<LuWChar> LuFakeTextureLoader::GetLoadError(LuTextureType type, const LuWChar *fileName)
{
    if (succeed && CanLoadFile(type, fileName))
        return LuString<LuWChar>();
    return LuString<LuWChar>(refusal.c_str());
}

bool LuFakeTextureLoader::LoadTexture(const LuWChar *fileName, LuTexture *texture,
                                      LuPixelFormatType)
{
    loaded.push_back(fileName ? fileName : u"");
    if (!succeed || !texture)
        return false;
    // The texture's actual class decides which Create is called, and the requested pixel format is
    // ignored. A texture of another class fails, though its file name is already recorded.
    if (auto *image = dynamic_cast<Lu2DTexture *>(texture))
        return image->Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 2, 1);
    if (auto *cube = dynamic_cast<LuCubemap *>(texture))
        return cube->Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 1);
    if (auto *volume = dynamic_cast<Lu3DTexture *>(texture))
        return volume->Create(LU_PIXEL_FORMAT_A8R8G8B8, 4, 2, 2, 1);
    return false;
}

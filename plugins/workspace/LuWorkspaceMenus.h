// The tree's context menu. The builder fills an icon menu with the items of the selected node's
// kind as data (ids, texts, icons, check marks, enabled states and the target names the
// by-target commands read back); the tree shows it with TrackPopupMenu. Nothing here needs a
// display, so a menu's content can be checked item by item.
#pragma once

#include "CLuIconMenu.h"
#include "LuWorkspaceProperties.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class LuNode;

// The command ids of the menu; ranges are [first, last].
namespace LuMenuID {
const unsigned kEmptyGroup = 4000, kGroupDirectX = 4001, kGroupOpenGL = 4002;
const unsigned kDefaultDirectX = 4003, kDefaultOpenGL = 4004;
// Between the default effects and the templates: an entry that adds nothing (an empty undo step).
const unsigned kEmptyEffectEntry = 4005;
const unsigned kDirectXTemplateFirst = 4006, kDirectXTemplateLast = 4055;
const unsigned kOpenGLTemplateFirst = 4057, kOpenGLTemplateLast = 4106;
// The ids just past each template list: no menu item carries them.
const unsigned kDirectXTemplateEnd = 4056, kOpenGLTemplateEnd = 4107;
const unsigned kAddCamera = 4108, kAddPass = 4109, kSetActiveEffect = 4110;
const unsigned kAddRenderState = 4111, kAddVertexTextureObject = 4112, kAddTextureObject = 4113;
const unsigned kAddLightObject = 4114, kAddMaterialObject = 4115;
// Each reference list: its leading item, then one item per target up to its last id.
const unsigned kAddStreamMapRef = 4116, kAddStreamMapRefLast = 4167;
const unsigned kAddModelRef = 4168, kAddModelRefLast = 4219;
const unsigned kAddCameraRef = 4220, kAddCameraRefLast = 4271;
const unsigned kAddRenderTarget = 4272, kAddRenderTargetLast = 4323;
const unsigned kVertexAsm = 4324, kVertexHLSL = 4325, kVertexGLSL = 4326;
const unsigned kPixelAsm = 4327, kPixelHLSL = 4328, kPixelGLSL = 4329;
const unsigned kArtistVariable = 4330, kAddObjectReference = 4331, kAddObjectReferenceLast = 4382;
const unsigned kSetActiveCamera = 4383, kUseActiveCamera = 4384, kToggle = 4385;
const unsigned kRename = 4386, kCut = 4387, kCopy = 4388, kPaste = 4389, kDelete = 4390;
const unsigned kEdit = 4391, kAddRenderableTexture = 4393, kAddStreamMapping = 4394;
const unsigned kAddModel = 4395, kAddNote = 4396;
const unsigned kVariableFirst = 4397, kVariableLast = 4420;
// The add-variable items: scalars and vectors of each kind from its first id (1 to 4
// components), the N x M matrix of each kind, and the square float matrices.
const unsigned kBooleanFirst = 4397, kBooleanMatrix = 4401;
const unsigned kIntegerFirst = 4402, kIntegerMatrix = 4406;
const unsigned kFloatFirst = 4407, kFloatMatrix = 4411;
const unsigned kFloat2x2 = 4412, kFloat3x3 = 4413, kFloat4x4 = 4414;
const unsigned kColor = 4415, kAdd2DTexture = 4416, kAddCubemap = 4417, kAdd3DTexture = 4418;
const unsigned kModelFileFirst = 4421, kTexture2DFileFirst = 4472, kTexture3DFileFirst = 4523;
const unsigned kCubeFileFirst = 4574, kFileListSize = 51;
const unsigned kMediaFileLast = kCubeFileFirst + kFileListSize - 1;
const unsigned kPrintShaders = 4625;
const unsigned kLeftHanded = 4626, kRightHanded = 4627, kTopLeft = 4628, kBottomLeft = 4629;
const unsigned kPredefinedFirst = 4630, kPredefinedLast = 4886;
const unsigned kClearSemantic = 4887, kSemanticFirst = 4888, kSemanticLast = 5144;
const unsigned kPrelinkedFirst = 5145, kPrelinkedLast = 5401;
const unsigned kReferenceTargetFirst = 5402, kReferenceTargetLast = 5452;
const unsigned kOpenPreferred = 5453;
const unsigned kEditWithFirst = 5454, kEditWithLast = 5503;
const unsigned kGeneratorFirst = 5505, kGeneratorLast = 5554;
const unsigned kImporterFirst = 5556, kImporterLast = 5605;
const unsigned kExporterFirst = 5607, kExporterLast = 5656;
const unsigned kPluginListSize = 50, kTemplateListSize = 50;
// The small texture preview of the selected node, and of the texture a texture object holds.
const unsigned kTexturePreview = 5658, kHeldTexturePreview = 5659;
} // namespace LuMenuID

// The text of a texture's "Large Preview" item: name, kind, dimensions, format and, for a texture
// read from a file, the file name.
std::u16string LargePreviewText(LuNode *texture);

// The text a media file gets in a file list. Without paths the file name with its extension;
// with paths the last parts of the path that fit in 48 characters, joined with "/", after
// "../" (or "X:/../" for a path on drive X) when parts were left out. A last part that alone is
// longer than 48 characters shows as a shortened file name (its start and end around "..."),
// so that the item still names the file.
std::u16string FormatMediaFileText(const std::u16string &path, bool showPaths);

class CLuWorkspaceEditorMenu : public CLuIconMenu
{
public:
    CLuWorkspaceEditorMenu();
    ~CLuWorkspaceEditorMenu() override;

    // Fills the menu for the selected nodes; false (and the menu untouched or empty) when
    // there is nothing to show. full is false in the Art view.
    bool BuildContextMenu(const std::vector<LuNode *> *nodes, bool full);
    // The view flags and the template names, read again before every menu.
    void LoadMenuSettings();
    // The target name an item of a by-target list carries; false for an item without one.
    bool GetItemData(unsigned id, std::u16string *name) const;

    // Set by tests and by the host's default workspace; the template effect names.
    std::vector<std::u16string> directXTemplates;
    std::vector<std::u16string> openGLTemplates;

private:
    CLuIconMenu *NewSubmenu();
    const QIcon *Icon(int index) const;
    void AddClipboardItems(CLuIconMenu *menu, bool withPaste);
    void AddCommonItems(CLuIconMenu *menu, LuNode *node, bool separatorFirst, bool withNote);
    void AddEditItems(CLuIconMenu *menu, LuNode *node, bool separatorFirst);
    void AddPlugInItems(CLuIconMenu *menu, LuNode *node);
    void AddAddItems(CLuIconMenu *menu, LuNode *node);
    CLuIconMenu *BuildAddVariableMenu(LuNode *node);
    // The predefined entries of one kind (0 Boolean, 1 Integer, 2 Float, 3 Matrix) for node;
    // the number shown.
    int BuildVariableKindMenu(CLuIconMenu *menu, int kind, LuNode *node);
    CLuIconMenu *BuildSemanticMenu(LuNode *node);
    void AddPredefinedPopup(CLuIconMenu *kindMenu, int kind, LuNode *node);
    // The preview items of a texture variable: a small picture (or a disabled placeholder),
    // then, when asked, "Large Preview" and "Alpha Preview" popups. True when the small item
    // has a picture.
    bool AddTexturePreviewItems(LuNode *node, CLuIconMenu *menu, unsigned id, bool separatorFirst,
                                bool withLarge, bool withAlpha, bool withPlaceholder, int smallSize,
                                int largeSize);
    CLuIconMenu *BuildAddTextureMenu(LuNode *node);
    CLuIconMenu *BuildFileMenu(int type, unsigned firstId, bool withLeading,
                               const char16_t *leadingText, unsigned leadingId, int icon,
                               int *count);
    void AddDefaultEffectPopups(CLuIconMenu *menu, LuNode *workspace);
    int BuildReferenceMenu(LuNode *node, LuNode *search, const std::u16string &referenceType,
                           CLuIconMenu *menu, unsigned firstId, bool withLeading,
                           const char16_t *leadingText, unsigned leadingId);

    void BuildWorkspaceMenu(LuNode *node);
    void BuildEffectGroupMenu(LuNode *node);
    void BuildEffectMenu(LuNode *node);
    void BuildPassMenu(LuNode *node);
    void BuildVariableMenu(LuNode *node);
    void BuildRenderTargetMenu(LuNode *node);
    void BuildCameraMenu(LuNode *node);
    void BuildCameraReferenceMenu(LuNode *node);
    void BuildModelMenu(LuNode *node);
    void BuildShaderMenu(LuNode *node);
    void BuildObjectMenu(LuNode *node);
    void BuildReferenceNodeMenu(LuNode *node);

    struct Entry
    {
        std::u16string typeName, name, semantic;
    };
    std::vector<Entry> predefined;
    std::vector<Entry> prelinked;
    std::vector<std::unique_ptr<CLuIconMenu>> submenus;
    std::map<unsigned, std::u16string> itemData;
    WorkspaceViewFlags flags;
    bool loaded = false;
};

/*
 * Builds the context menu for the selected workspace nodes. BuildContextMenu refreshes the
 * settings, drops the previous menu with its popups and hands a single node to the builder for its
 * kind; the builders share parts such as the common items, the add popups, the file lists and the
 * reference lists. Popups are owned by submenus and live until the next build. The id of a list
 * entry is the list's first id plus its position, so list order and id ranges belong together;
 * names of reference targets are also kept in itemData, where GetItemData finds them.
 */
#include "LuWorkspaceMenus.h"

#include "ILuApplication.h"
#include "ILuVariableManager.h"
#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGfxFormat.h"
#include "LuGfxThumbnail.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPixelFormat.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuStringVariable.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuThumbnailCache.h"
#include "LuVariable.h"
#include "LuVariableEntry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// Limit for the path text in FormatMediaFileText. It counts the characters of the path's parts;
// the slashes between them and the "../" prefix come on top.
const int kMaxPathText = 48;

// Accepts a null node and answers false, so callers can pass the result of GetReference or a
// similar lookup unchecked.
bool Is(LuNode *node, const char16_t *type)
{
    return node && node->IsKindOf(type);
}

// The type test comes first because the cast is valid for variables only; other nodes and null
// count as not predefined.
bool IsPredefined(LuNode *node)
{
    return Is(node, u"LuVariable") && static_cast<LuVariable *>(node)->IsPredefinedVariable();
}

// A name that fits: its start and end around "...".
std::u16string Shorten(const std::u16string &name, size_t limit)
{
    if (name.size() <= limit)
        return name;
    // With a limit of 48, 45 characters are kept: 22 from the start and 23 from the end, which
    // with the three dots makes 48 again. The limit must be at least 3, or the unsigned
    // subtraction wraps.
    size_t keep = limit - 3;
    size_t head = keep / 2;
    return name.substr(0, head) + u"..." + name.substr(name.size() - (keep - head));
}

} // namespace

// Splits the path at slashes, backslashes and colons, then gathers whole parts from the end while
// they fit in kMaxPathText. What was left out at the front is replaced by a prefix. Without
// showPaths just the last part is returned, so "media/wood.dds" gives "wood.dds".
std::u16string FormatMediaFileText(const std::u16string &path, bool showPaths)
{
    std::vector<std::u16string> parts(1);
    for (char16_t c : path) {
        if (c == u'/' || c == u'\\' || c == u':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (!showPaths)
        return parts.back();
    if (parts.size() == 1)
        return path;
    size_t sum = 0;
    size_t first = parts.size();
    // Walks from the file name towards the root. With parts of 1, 0, 30, 25 and 20 characters the
    // sum goes 20, 45, and 75 would pass 48, so first stops at 3 and the last two parts are shown.
    while (first > 0 && sum + parts[first - 1].size() <= kMaxPathText) {
        sum += parts[first - 1].size();
        --first;
    }
    std::u16string text;
    if (first == parts.size()) {
        // Even the file's own name is too long: it still shows, shortened.
        text = Shorten(parts.back(), kMaxPathText);
        // The shortened name stands for the last part, so first moves onto it. As there are at
        // least two parts here, first stays above 0 and a prefix is added below.
        --first;
    } else {
        for (size_t i = first; i < parts.size(); ++i)
            text += (i > first ? u"/" : u"") + parts[i];
    }
    // Nothing was left out, so no prefix is needed.
    if (first == 0)
        return text;
    // A first part of one character is taken for a drive letter and kept in front: "C:/../" and
    // then the parts that fitted. Other paths start with "../".
    if (parts[0].size() == 1)
        return parts[0] + u":/../" + text;
    return u"../" + text;
}

namespace {

// The picture's full size (LuGfxTexturePictureSize). False before the texture is known.
bool PictureSize(LuNode *node, int *width, int *height)
{
    // The cast is not checked, so node must be a texture variable. Callers test the type first.
    return LuGfxTexturePictureSize(static_cast<LuTextureVariable *>(node)->GetTexture(), width,
                                   height);
}

// Scaled down, keeping the proportions, only when larger than the box.
void FitInto(int box, int *width, int *height)
{
    // Keeps small pictures at their own size. Past this test the larger side exceeds the box, so
    // the divisions below cannot be by zero.
    if (*width <= box && *height <= box)
        return;
    // The shorter side is worked out before the longer one is overwritten, as it needs the old
    // value. 1024x256 in a box of 64 gives 256 * 64 / 1024 = 16, so 64x16. For 2048x16 the
    // division gives 0, and the lower bound of 1 keeps the picture from vanishing.
    if (*width >= *height) {
        *height = std::max(1, *height * box / *width);
        *width = box;
    } else {
        *width = std::max(1, *width * box / *height);
        *height = box;
    }
}

// Previews are drawn on the menu's face colour.
const QColor kFace(240, 240, 240);

// The small preview of a loaded texture fitted into a box: its colour picture, with the alpha
// picture 4 pixels to its right when the format has alpha; null before the texture is known.
QImage SmallPicture(LuTextureVariable *variable, int box)
{
    int w = 0, h = 0;
    if (!PictureSize(variable, &w, &h))
        return QImage();
    FitInto(box, &w, &h);
    QImage colour = LuGfxCreateTextureBitmap(variable, w, h, kFace, false, 0, -1);
    if (colour.isNull() || !LuGfxFormatContainsAlpha(variable->GetTexture()->GetPixelFormat()))
        return colour;
    // Two pictures side by side with the gap between them: a 64x64 texture with alpha gives
    // 132x64, and the alpha picture starts at x = 68.
    QImage both(2 * w + 4, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill is what gives the gap its colour.
    both.fill(kFace);
    QImage mask = LuGfxCreateTextureBitmap(variable, w, h, kFace, true, 0, -1);
    QPainter painter(&both);
    painter.drawImage(0, 0, colour);
    painter.drawImage(w + 4, 0, mask);
    painter.end();
    return both;
}

// The picture of a texture in a list of reference targets: its small preview, or, while the
// texture is not loaded, the thumbnail of its file from the thumbnail cache (decoded once per
// file and modification time, not each time a menu opens).
QImage CandidatePicture(LuTextureVariable *variable, int box)
{
    QImage picture = SmallPicture(variable, box);
    // A renderable texture and a texture without a file name have no file to fall back on, so the
    // result stays null and the caller shows a plain item with an icon.
    if (!picture.isNull() || Is(variable, u"LuRenderableTexture") ||
        variable->GetFileName().GetLength() == 0)
        return picture;
    std::vector<LuWChar> full(4096, 0);
    variable->GetFullFileName(full.data(), static_cast<int>(full.size()));
    // A null thumbnail goes back to the caller as it is, before its size is used for scaling.
    QImage thumbnail = LuTCLoadThumbnail(full.data(), 1).toImage();
    if (thumbnail.isNull())
        return thumbnail;
    int w = thumbnail.width(), h = thumbnail.height();
    FitInto(box, &w, &h);
    // FitInto has already kept the proportions, so Qt is told to take the size exactly as given.
    return thumbnail.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Texture targets of a reference list show their picture at this size.
const int kCandidatePictureSize = 32;

// The icon of a target in a reference list (node is the node the list is for).
int CandidateIcon(LuNode *candidate, LuNode *node)
{
    static const struct
    {
        const char16_t *type;
        int icon;
    } kIcons[] = {
        {u"LuRenderableTexture", 30}, {u"LuCubemapVariable", 21},  {u"Lu3DTextureVariable", 20},
        {u"Lu2DTextureVariable", 19}, {u"LuMaterialVariable", 23}, {u"LuLightVariable", 22},
        {u"LuTextureVariable", 19},   {u"LuCamera", 49},           {u"LuStreamMap", 28},
        {u"LuModelData", 26},
    };
    for (const auto &entry : kIcons) {
        if (!candidate->IsKindOf(entry.type))
            continue;
        // The camera that is active in the effect above node gets icon 56 in place of 49. Without
        // a node or an effect above it the plain camera icon stays.
        if (entry.icon == 49 && node) {
            auto *effect = static_cast<LuEffect *>(node->GetNodeParent(u"LuEffect"));
            if (effect && effect->GetActiveCamera() == candidate)
                return 56;
        }
        return entry.icon;
    }
    return 1;
}

// Icon for the preview items of a texture node; whatever is not renderable, 3D or a cube map gets
// the 2D icon 19.
int PreviewIcon(LuNode *node)
{
    return Is(node, u"LuRenderableTexture")   ? 30
           : Is(node, u"Lu3DTextureVariable") ? 20
           : Is(node, u"LuCubemapVariable")   ? 21
                                              : 19;
}

} // namespace

// Text beside the large and alpha previews. The three "unknown" or general words are set first and
// replaced only when LuGfxDescribeTexture succeeds, so an unloaded texture still gives a complete
// text. The file name line is left out for renderable textures. The node must be a texture
// variable, as the cast is not checked.
std::u16string LargePreviewText(LuNode *node)
{
    auto *variable = static_cast<LuTextureVariable *>(node);
    const LuTexture *texture = variable->GetTexture();
    bool renderable = Is(node, u"LuRenderableTexture");
    std::u16string kind = u"Texture", dimensions = u"Unknown Dimensions",
                   format = u"Unknown Format";
    // An empty texture object is not known yet either.
    if (LuGfxDescribeTexture(texture, renderable, &kind, &dimensions)) {
        LuString<LuWChar> name;
        LuPixelFormatTypeToString(&name, texture->GetPixelFormat());
        format = LuStdString(name);
    }
    std::u16string text = u"Large Preview: " + LuStdString(node->GetName()) + u"\n" + kind +
                          u": (" + dimensions + u")\nFormat: " + format;
    if (!renderable)
        text += u"\nFile Name: \"" + LuStdString(variable->GetFileName()) + u"\"";
    return text;
}

// Appends the previews of a texture node and returns whether the small picture was shown. With
// thumbnails switched off, or for a node that is not a texture, the menu is left untouched. The
// items added here share one id, so choosing the small, the large or the alpha picture sends the
// same command.
bool CLuWorkspaceEditorMenu::AddTexturePreviewItems(LuNode *node, CLuIconMenu *menu, unsigned id,
                                                    bool separatorFirst, bool withLarge,
                                                    bool withAlpha, bool withPlaceholder,
                                                    int smallSize, int largeSize)
{
    if (!flags.showTextureThumbnails || !Is(node, u"LuTextureVariable"))
        return false;
    auto *variable = static_cast<LuTextureVariable *>(node);
    std::u16string text = u"Preview: " + LuStdString(node->GetName());
    const QIcon *icon = Icon(PreviewIcon(node));
    int width = 0, height = 0;
    bool known = PictureSize(node, &width, &height);
    // The pixel format may be asked for only when the size is known, because until then GetTexture
    // may have nothing usable; the order of the test keeps that.
    bool alpha = known && LuGfxFormatContainsAlpha(variable->GetTexture()->GetPixelFormat());
    QImage small = SmallPicture(variable, smallSize);
    if (separatorFirst)
        menu->AppendSeparator();
    if (!small.isNull()) {
        menu->AppendMenuWithBitmapAndIconHandle(text.c_str(), id, icon, small, small.width(),
                                                small.height(), true, true);
    } else if (withPlaceholder) {
        // Stands in for the missing picture: a disabled item that still names the texture.
        menu->AppendMenuWithIconHandle(text.c_str(), id, Icon(68), false);
        menu->EnableMenuItem(id, false);
    }
    if (withLarge || withAlpha) {
        // Before the texture is known both sizes are 0 and FitInto leaves them so. The Large
        // Preview popup still appears then, with a null picture and the descriptive text.
        int w = width, h = height;
        FitInto(largeSize, &w, &h);
        std::u16string large = LargePreviewText(node);
        if (withLarge) {
            CLuIconMenu *popup = NewSubmenu();
            QImage picture =
                known ? LuGfxCreateTextureBitmap(variable, w, h, kFace, false, 0, -1) : QImage();
            popup->AppendMenuWithBitmapAndIconHandle(large.c_str(), id, icon, picture, w, h, true,
                                                     true);
            menu->AppendPopupMenu(u"Large Preview", popup);
        }
        // The alpha popup needs a known texture whose format has alpha; alpha is false for an
        // unknown one, so the picture is not asked for.
        if (withAlpha && alpha) {
            CLuIconMenu *popup = NewSubmenu();
            QImage picture = LuGfxCreateTextureBitmap(variable, w, h, kFace, true, 0, -1);
            popup->AppendMenuWithBitmapAndIconHandle(large.c_str(), id, icon, picture, w, h, true,
                                                     true);
            menu->AppendPopupMenu(u"Alpha Preview", popup);
        }
    }
    return !small.isNull();
}

CLuWorkspaceEditorMenu::CLuWorkspaceEditorMenu() = default;
CLuWorkspaceEditorMenu::~CLuWorkspaceEditorMenu() = default;

// Creates a popup owned by submenus and hands out a plain pointer to it. Each menu is allocated on
// its own, so earlier pointers stay valid as more are added; they end when BuildContextMenu clears
// submenus. A popup that a caller builds but does not attach is simply kept until then.
CLuIconMenu *CLuWorkspaceEditorMenu::NewSubmenu()
{
    submenus.push_back(std::make_unique<CLuIconMenu>());
    // Long lists scroll rather than run off the screen the menu opens on (where the mouse is).
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt gives null when the cursor is on no screen; the primary screen then sets the
    // height. With 1040 usable pixels the limit is 780.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        submenus.back()->SetMaxHeight(screen->availableGeometry().height() * 3 / 4);
    return submenus.back().get();
}

// Null without an application; callers pass the result straight on to the menu.
const QIcon *CLuWorkspaceEditorMenu::Icon(int index) const
{
    ILuApplication *app = getLuApp();
    return app ? app->GetIcon(index, 0) : nullptr;
}

// Looks up the name behind an id that BuildReferenceMenu handed out during the last build. On
// false, name is left as it was; a null name just asks whether the id is known.
bool CLuWorkspaceEditorMenu::GetItemData(unsigned id, std::u16string *name) const
{
    auto it = itemData.find(id);
    if (it == itemData.end())
        return false;
    if (name)
        *name = it->second;
    return true;
}

// The display flags are read again at each call, so a changed setting shows in the next menu. The
// variable lists and effect templates are read on the first call only and kept from then on.
void CLuWorkspaceEditorMenu::LoadMenuSettings()
{
    GetWorkspaceProperties(&flags);
    if (loaded)
        return;
    loaded = true;
    ILuApplication *app = getLuApp();
    // Copies the entries of one manager into strings of our own, as the list is given back to the
    // manager right after. A missing manager or list leaves out unchanged.
    auto take = [](ILuVariableManager *manager, std::vector<Entry> *out) {
        if (!manager)
            return;
        LuLinkedList<LuVariableEntry *> *list = manager->GetEntriesOfType(nullptr);
        if (!list)
            return;
        for (LuLinkedList<LuVariableEntry *>::iterator it = list->Begin(); it != list->End(); ++it)
            out->push_back({LuStdString((*it)->typeName), LuStdString((*it)->name),
                            LuStdString((*it)->semantic)});
        manager->FreeEntryList(list);
    };
    if (app) {
        take(app->GetPredefinedVariableManager(), &predefined);
        take(app->GetPrelinkedVariableManager(), &prelinked);
    }
    LuEffectWorkspace *defaults = app ? app->GetDefaultWorkspaceCopy() : nullptr;
    if (!defaults)
        return;
    // Collects the names of the children of one type in the named group of the default workspace.
    // The order found here is the order of the template ids in AddDefaultEffectPopups. A missing
    // group leaves the list empty, and the menu then offers no templates for that API.
    auto names = [defaults](const char16_t *group, const char16_t *type,
                            std::vector<std::u16string> *out) {
        LuNode *node = defaults->GetFirstChildOfTypeNamed(u"LuEffectGroup", group);
        if (!node)
            return;
        // Names are cut to 2047 characters.
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            if ((*it)->IsKindOf(type))
                out->push_back(LuStdString((*it)->GetName()).substr(0, 2047));
    };
    names(u"LuEffectGroup_D3D", u"LuDirectXEffect", &directXTemplates);
    names(u"LuEffectGroup_OpenGL", u"LuOpenGLEffect", &openGLTemplates);
}

// Fills this menu for the selection; full chooses between the complete menus and a short one for
// artist variables and effects. False means there is nothing to show: no nodes, no application, or
// a node that has no entry in the short menu. The builders below use getLuApp unchecked and rely
// on the test made here.
bool CLuWorkspaceEditorMenu::BuildContextMenu(const std::vector<LuNode *> *nodes, bool full)
{
    LoadMenuSettings();
    if (!nodes || nodes->empty() || !getLuApp())
        return false;
    // The entries go before the popups they point to, and the stored names go as well because
    // their ids are about to be given out again.
    ClearMenu();
    submenus.clear();
    itemData.clear();
    LuNode *node = nodes->front();
    // Several nodes share only cut, copy and delete, and just the first node is checked for being
    // the workspace. In the short form the menu stays empty although the result is true.
    if (nodes->size() > 1) {
        if (full && !Is(node, u"LuEffectWorkspace"))
            AddClipboardItems(this, false);
        return true;
    }
    if (!full) {
        if (Is(node, u"LuTextureVariable") && node->IsArtistEditable()) {
            CLuIconMenu *files = nullptr;
            int count = 0;
            // Texture types as numbers: 0 for 2D, 1 for 3D and 2 for cube maps. They choose the
            // file list, the icon (19, 20 or 21) and the id block.
            int type = Is(node, u"Lu3DTextureVariable") ? 1
                       : Is(node, u"LuCubemapVariable") ? 2
                                                        : 0;
            // Each texture type has its own block of 51 ids, so the files of a cube map (type 2)
            // start 102 after those of a 2D texture. A renderable texture has no file to change,
            // and files stays null for it.
            if (!Is(node, u"LuRenderableTexture"))
                files = BuildFileMenu(type, LuMenuID::kTexture2DFileFirst + 51u * type, false,
                                      nullptr, 0,
                                      19 + (type == 1   ? 1
                                            : type == 2 ? 2
                                                        : 0),
                                      &count);
            if (files && count > 0)
                AppendPopupWithIconHandle(u"Change Texture", files, Icon(19 + type), false);
            // The separator is wanted only when the Change Texture popup stands above the edit
            // items.
            AddEditItems(this, node, files && count > 0);
            AddTexturePreviewItems(node, this, LuMenuID::kTexturePreview, true, true, true, true,
                                   64, 512);
            return true;
        }
        // Textures were dealt with above, so this is for the remaining variables. Predefined ones
        // get no short menu, even if they are marked as artist editable.
        if (Is(node, u"LuVariable") && node->IsArtistEditable() && !IsPredefined(node)) {
            AddEditItems(this, node, false);
            return true;
        }
        if (Is(node, u"LuEffect")) {
            LuEffectWorkspace *ws = getLuApp()->GetWorkspace();
            AppendMenuWithValue(u"Set as Active Effect", LuMenuID::kSetActiveEffect, 0,
                                ws && ws->GetActiveEffect() == node);
            return true;
        }
        return false;
    }
    // The first kind that fits decides, so a new kind must stand before any more general one that
    // also matches it. Kinds without a builder get the common items, with Add Note only while the
    // node is not hidden.
    if (Is(node, u"LuEffectWorkspace"))
        BuildWorkspaceMenu(node);
    else if (Is(node, u"LuEffectGroup"))
        BuildEffectGroupMenu(node);
    else if (Is(node, u"LuEffect"))
        BuildEffectMenu(node);
    else if (Is(node, u"LuPass"))
        BuildPassMenu(node);
    else if (Is(node, u"LuVariable"))
        BuildVariableMenu(node);
    else if (Is(node, u"LuRenderTarget"))
        BuildRenderTargetMenu(node);
    else if (Is(node, u"LuCamera"))
        BuildCameraMenu(node);
    else if (Is(node, u"LuCameraReference"))
        BuildCameraReferenceMenu(node);
    else if (Is(node, u"LuModelData"))
        BuildModelMenu(node);
    else if (Is(node, u"LuShader"))
        BuildShaderMenu(node);
    else if (Is(node, u"LuTextureObject") || Is(node, u"LuLightObject") ||
             Is(node, u"LuMaterialObject"))
        BuildObjectMenu(node);
    else if (Is(node, u"LuModelReference") || Is(node, u"LuStreamMapReference") ||
             Is(node, u"LuTextureReference") || Is(node, u"LuLightReference") ||
             Is(node, u"LuMaterialReference"))
        BuildReferenceNodeMenu(node);
    else
        AddCommonItems(this, node, false, !node->IsHidden());
    return true;
}

// --- shared parts ---

void CLuWorkspaceEditorMenu::AddClipboardItems(CLuIconMenu *menu, bool withPaste)
{
    // The commands for the whole selection. Paste is left out for several nodes, as it needs a
    // single target.
    menu->AppendMenuWithIconHandle(u"Cut\tCtrl-X", LuMenuID::kCut, Icon(64), false);
    menu->AppendMenuWithIconHandle(u"Copy\tCtrl-C", LuMenuID::kCopy, Icon(65), false);
    if (withPaste)
        menu->AppendMenuWithIconHandle(u"Paste\tCtrl-V", LuMenuID::kPaste, Icon(66), false);
    menu->AppendMenuWithIconHandle(u"Delete\tDel", LuMenuID::kDelete, Icon(67), false);
}

// The closing part that most builders share: note, rename, clipboard, editors and plug-ins.
// withNote also decides about the separator below the note item, so a caller that passes false
// gets neither.
void CLuWorkspaceEditorMenu::AddCommonItems(CLuIconMenu *menu, LuNode *node, bool separatorFirst,
                                            bool withNote)
{
    if (separatorFirst)
        menu->AppendSeparator();
    if (withNote) {
        menu->AppendMenuWithIconHandle(u"Add Note", LuMenuID::kAddNote, Icon(43), false);
        // Asked with a note's own type chain, as the command will add one.
        LuStringVariable note;
        menu->EnableMenuItem(LuMenuID::kAddNote,
                             node->IsValidOwner(note.GetTypeChain().GetBuffer(),
                                                note.GetAPI().GetBuffer(), nullptr));
        menu->AppendSeparator();
    }
    menu->AppendMenuItem(u"Rename\tF2", LuMenuID::kRename);
    AddClipboardItems(menu, true);
    AddEditItems(menu, node, true);
    AddPlugInItems(menu, node);
}

// Offers Edit when at least one editor takes the node, and the Edit With popup when there are two
// or more. Without an editor the menu is left as it was, without even the separator.
void CLuWorkspaceEditorMenu::AddEditItems(CLuIconMenu *menu, LuNode *node, bool separatorFirst)
{
    ILuApplication *app = getLuApp();
    LuLinkedList<ILuPlugIn *> editors = app->GetEditorsForNode(node);
    if (editors.GetCount() < 1)
        return;
    if (separatorFirst)
        menu->AppendSeparator();
    menu->AppendMenuItem(u"Edit...\tEnter", LuMenuID::kEdit);
    // Predefined variables keep their edit entries in view, but disabled.
    bool locked = IsPredefined(node);
    if (locked)
        menu->EnableMenuItem(LuMenuID::kEdit, false);
    if (editors.GetCount() < 2)
        return;
    ILuEditorPlugIn *preferred = nullptr;
    FindPreferredEditor(node, &preferred);
    CLuIconMenu *with = NewSubmenu();
    // The id is kEditWithFirst plus the editor's position in the list from GetEditorsForNode, so
    // it has a meaning only together with that list for the same node. Editors past kEditWithLast
    // are left out.
    unsigned id = LuMenuID::kEditWithFirst;
    for (LuLinkedList<ILuPlugIn *>::iterator it = editors.Begin();
         it != editors.End() && id <= LuMenuID::kEditWithLast; ++it, ++id) {
        const char16_t *name = (*it)->GetPlugInInfo()->name;
        // Both sides are compared as ILuPlugIn pointers, because a pointer to the derived editor
        // interface need not hold the same address as its base. The preferred editor gets the
        // check mark.
        if (preferred && static_cast<ILuPlugIn *>(preferred) == *it)
            with->AppendMenuWithValue(name, id, 0, true);
        else
            with->AppendMenuItem(name, id);
    }
    menu->AppendPopupMenu(u"Edit With", with);
    if (locked)
        menu->EnableMenuItem(with, false);
}

void CLuWorkspaceEditorMenu::AddPlugInItems(CLuIconMenu *menu, LuNode *node)
{
    ILuApplication *app = getLuApp();
    LuLinkedList<ILuPlugIn *> generators = app->GetGeneratorsForNode(node);
    LuLinkedList<ILuPlugIn *> importers = app->GetImportersForNode(node);
    LuLinkedList<ILuPlugIn *> exporters = app->GetExportersForNode(node);
    if (!generators.GetCount() && !importers.GetCount() && !exporters.GetCount())
        return;
    menu->AppendSeparator();
    // One popup for one plug-in list, with ids counted from first and at most kPluginListSize
    // entries. The list order gives the ids, so it must not be sorted or filtered here.
    auto fill = [this](LuLinkedList<ILuPlugIn *> &list, unsigned first) {
        CLuIconMenu *sub = NewSubmenu();
        unsigned id = first;
        for (LuLinkedList<ILuPlugIn *>::iterator it = list.Begin();
             it != list.End() && id < first + LuMenuID::kPluginListSize; ++it, ++id)
            sub->AppendMenuItem((*it)->GetPlugInInfo()->name, id);
        return sub;
    };
    CLuIconMenu *gen = fill(generators, LuMenuID::kGeneratorFirst);
    // The popups are built even for an empty list but attached only when they hold something.
    if (gen->GetMenuItemCount())
        menu->AppendPopupMenu(u"Generator", gen);
    CLuIconMenu *imp = fill(importers, LuMenuID::kImporterFirst);
    if (imp->GetMenuItemCount())
        menu->AppendPopupMenu(u"Import", imp);
    CLuIconMenu *exp = NewSubmenu();
    CLuIconMenu *save = NewSubmenu();
    unsigned id = LuMenuID::kExporterFirst;
    // Exporters are spread over two popups by their export type, yet the id counts them all in one
    // row. With types 0, 1, 0 the Export popup holds the first and third id and Save the second.
    // Counting per popup would give two exporters the same id.
    for (LuLinkedList<ILuPlugIn *>::iterator it = exporters.Begin();
         it != exporters.End() && id <= LuMenuID::kExporterLast; ++it, ++id) {
        int type = static_cast<ILuExporterPlugIn *>(*it)->GetExportType();
        if (type == 0)
            exp->AppendMenuItem((*it)->GetPlugInInfo()->name, id);
        else if (type == 1)
            save->AppendMenuItem((*it)->GetPlugInInfo()->name, id);
    }
    if (exp->GetMenuItemCount())
        menu->AppendPopupMenu(u"Export", exp);
    if (save->GetMenuItemCount())
        menu->AppendPopupMenu(u"Save", save);
}

// Lists the media files for a texture type, or the model files when type is negative. Ids follow
// the list from firstId, and at most kFileListSize files are shown. count receives the files only,
// not the leading item, so callers can tell an empty list from a filled one even though the menu
// has items. leadingText is used only with withLeading, and count must not be null.
CLuIconMenu *CLuWorkspaceEditorMenu::BuildFileMenu(int type, unsigned firstId, bool withLeading,
                                                   const char16_t *leadingText, unsigned leadingId,
                                                   int icon, int *count)
{
    ILuApplication *app = getLuApp();
    LuLinkedList<LuString<LuWChar>> files =
        type < 0 ? app->GetModelFileList()
                 : app->GetMediaFileList(static_cast<LuTextureType>(type));
    CLuIconMenu *menu = NewSubmenu();
    if (withLeading) {
        menu->AppendMenuWithIconHandle(leadingText, leadingId, Icon(icon), false);
        menu->AppendSeparator();
    }
    *count = 0;
    unsigned id = firstId;
    for (LuLinkedList<LuString<LuWChar>>::iterator it = files.Begin();
         it != files.End() && id < firstId + LuMenuID::kFileListSize; ++it, ++id, ++*count)
        menu->AppendMenuWithIconHandle(
            FormatMediaFileText(LuStdString(*it), flags.showFilePaths).c_str(), id, Icon(icon),
            false);
    return menu;
}

namespace {

// The type names of each kind of the Add Variable popup and their icons.
struct KindType
{
    const char16_t *type;
    int icon;
};
// Entries by kind number: 0 Boolean, 1 Integer, 2 Float, 3 Matrix. The index is not checked. The
// table is static, so the pointers that FindKindType returns into it stay valid.
const std::vector<KindType> &KindTypes(int kind)
{
    static const std::vector<KindType> kinds[4] = {
        {{u"LuBooleanVariable", 54}},
        {{u"LuIntegerVariable", 18}},
        {{u"LuFloatVariable", 11},
         {u"LuFloat2Variable", 12},
         {u"LuFloat3Variable", 13},
         {u"LuVectorVariable", 14}},
        {{u"LuMatrixVariable", 17}},
    };
    return kinds[kind];
}

// Compares the exact type name, because the entries of the variable managers carry names and not
// nodes. Null means the type does not belong to this kind.
const KindType *FindKindType(int kind, const std::u16string &type)
{
    for (const KindType &k : KindTypes(kind))
        if (type == k.type)
            return &k;
    return nullptr;
}

} // namespace

// Lists the predefined variables of one kind and returns how many were shown. If the entries are a
// matrix, a float and a matrix, the Float popup shows one item with the id kPredefinedFirst + 1,
// and the Matrix popup uses kPredefinedFirst and kPredefinedFirst + 2.
int CLuWorkspaceEditorMenu::BuildVariableKindMenu(CLuIconMenu *menu, int kind, LuNode *node)
{
    int shown = 0;
    unsigned id = LuMenuID::kPredefinedFirst;
    // One id per entry, shown or not, so an entry's command does not depend on the popup.
    for (const Entry &e : predefined) {
        if (id > LuMenuID::kPredefinedLast)
            break;
        if (const KindType *k = FindKindType(kind, e.typeName)) {
            std::u16string text = e.name + u"     (Semantic: " + e.semantic + u")";
            menu->AppendMenuWithIconHandle(text.c_str(), id, Icon(k->icon), false);
            // For the two- and three-component float types the name is checked as that of a
            // LuDynamicVariable; other types are checked under their own name.
            std::u16string checked =
                e.typeName == u"LuFloat2Variable" || e.typeName == u"LuFloat3Variable"
                    ? u"LuDynamicVariable"
                    : e.typeName;
            // A variable whose name node would not accept stays in the list but cannot be chosen.
            // Without a node nothing is disabled.
            if (node && !node->IsNodeNameValid(node, e.name.c_str(), checked.c_str()))
                menu->EnableMenuItem(id, false);
            ++shown;
        }
        ++id;
    }
    return shown;
}

// Offers the semantics of the predefined variables whose type fits node, with the current one
// checked. Clear Semantic and the separator are there in any case, so a menu of two items means
// that nothing fitted; BuildVariableMenu tests for that.
CLuIconMenu *CLuWorkspaceEditorMenu::BuildSemanticMenu(LuNode *node)
{
    CLuIconMenu *menu = NewSubmenu();
    menu->AppendMenuWithIconHandle(u"Clear Semantic", LuMenuID::kClearSemantic, Icon(67), false);
    menu->AppendSeparator();
    if (!Is(node, u"LuVariable"))
        return menu;
    auto *variable = static_cast<LuVariable *>(node);
    const LuWChar *current = variable->GetVariableSemantic();
    bool float2 = false;
    if (Is(node, u"LuDynamicVariable")) {
        auto *table = static_cast<LuDynamicVariable *>(node);
        int small = std::min(table->GetNumRows(), table->GetNumColumns());
        int large = std::max(table->GetNumRows(), table->GetNumColumns());
        // A table of fixed size 1x2 or 2x1 counts as a Float2. Taking the smaller and the larger
        // side first makes the orientation irrelevant.
        float2 = table->IsFixedSize() && small == 1 && large == 2;
    }
    unsigned id = LuMenuID::kSemanticFirst;
    for (const Entry &e : predefined) {
        if (id > LuMenuID::kSemanticLast)
            break;
        bool match =
            node->IsKindOf(e.typeName.c_str()) || (float2 && e.typeName == u"LuFloat2Variable");
        // As in BuildVariableKindMenu, the id moves on for entries that do not fit too, so it
        // stays the entry's position in predefined.
        if (match) {
            // An entry without an icon of its own gets -1, which becomes a null icon below.
            int icon = float2 && e.typeName == u"LuFloat2Variable" ? 12
                       : Is(node, u"LuFloatVariable")              ? 11
                       : Is(node, u"LuVectorVariable")             ? 14
                       : Is(node, u"LuMatrixVariable")             ? 17
                                                                   : -1;
            if (current && e.semantic == current)
                menu->AppendMenuWithValue(e.semantic.c_str(), id, 0, true);
            else
                menu->AppendMenuWithIconHandle(e.semantic.c_str(), id,
                                               icon < 0 ? nullptr : Icon(icon), false);
        }
        ++id;
    }
    return menu;
}

// Builds the popup with Boolean, Integer, Float, Matrix and Color. The first three come from a
// table, with ids counted from the kind's first id, so Float3 is kFloatFirst + 2. The matrix items
// have separate ids and are written out.
CLuIconMenu *CLuWorkspaceEditorMenu::BuildAddVariableMenu(LuNode *node)
{
    CLuIconMenu *variables = NewSubmenu();
    struct Kind
    {
        const char16_t *name;
        int icon;
        unsigned first;
        const char16_t *items[4];
    };
    // The order must match the kind numbers of KindTypes, because the loop index is also passed to
    // AddPredefinedPopup as the kind.
    static const Kind kinds[] = {
        {u"Boolean",
         54,
         LuMenuID::kBooleanFirst,
         {u"Boolean", u"Boolean2", u"Boolean3", u"Boolean4"}},
        {u"Integer",
         18,
         LuMenuID::kIntegerFirst,
         {u"Integer", u"Integer2", u"Integer3", u"Integer4"}},
        {u"Float", 11, LuMenuID::kFloatFirst, {u"Float", u"Float2", u"Float3", u"Float4"}},
    };
    // One row per kind above and one column per size: the single value has the icon of its kind,
    // while sizes 2 to 4 share the same icons in all three rows.
    static const int itemIcons[3][4] = {{54, 12, 13, 14}, {18, 12, 13, 14}, {11, 12, 13, 14}};
    for (int k = 0; k < 3; ++k) {
        CLuIconMenu *kind = NewSubmenu();
        for (int i = 0; i < 4; ++i)
            kind->AppendMenuWithIconHandle(kinds[k].items[i], kinds[k].first + i,
                                           Icon(itemIcons[k][i]), false);
        AddPredefinedPopup(kind, k, node);
        variables->AppendPopupWithIconHandle(kinds[k].name, kind, Icon(kinds[k].icon), false);
    }
    CLuIconMenu *matrix = NewSubmenu();
    matrix->AppendMenuWithIconHandle(u"Boolean(NxM)", LuMenuID::kBooleanMatrix, Icon(9), false);
    matrix->AppendSeparator();
    matrix->AppendMenuWithIconHandle(u"Integer(NxM)", LuMenuID::kIntegerMatrix, Icon(9), false);
    matrix->AppendSeparator();
    matrix->AppendMenuWithIconHandle(u"Float(2x2)", LuMenuID::kFloat2x2, Icon(15), false);
    matrix->AppendMenuWithIconHandle(u"Float(3x3)", LuMenuID::kFloat3x3, Icon(16), false);
    matrix->AppendMenuWithIconHandle(u"Float(4x4)", LuMenuID::kFloat4x4, Icon(17), false);
    matrix->AppendMenuWithIconHandle(u"Float(NxM)", LuMenuID::kFloatMatrix, Icon(9), false);
    AddPredefinedPopup(matrix, 3, node);
    variables->AppendPopupWithIconHandle(u"Matrix", matrix, Icon(17), false);
    variables->AppendMenuWithIconHandle(u"Color", LuMenuID::kColor, Icon(10), false);
    return variables;
}

void CLuWorkspaceEditorMenu::AddPredefinedPopup(CLuIconMenu *kindMenu, int kind, LuNode *node)
{
    // Looks for at least one entry of this kind, so that a kind without predefined variables gets
    // no Predefined popup.
    auto holds = [kind](const std::vector<Entry> &entries) {
        for (const Entry &e : entries)
            if (FindKindType(kind, e.typeName))
                return true;
        return false;
    };
    bool inPredefined = holds(predefined);
    if (!inPredefined && !holds(prelinked))
        return;
    kindMenu->AppendSeparator();
    if (!inPredefined)
        return;
    CLuIconMenu *list = NewSubmenu();
    BuildVariableKindMenu(list, kind, node);
    kindMenu->AppendPopupWithIconHandle(u"Predefined", list, Icon(62), false);
}

// One entry per texture type, each a popup with the known files or, when there are none, a plain
// item. Both forms carry the same leadingId, so the command for a new texture without a listed
// file is the same either way.
CLuIconMenu *CLuWorkspaceEditorMenu::BuildAddTextureMenu(LuNode *node)
{
    CLuIconMenu *textures = NewSubmenu();
    struct TextureKind
    {
        int type;
        unsigned leadingId;
        const char16_t *leading;
        const char16_t *add;
        int icon;
    };
    // 2D, cube map, 3D in the menu's order.
    static const TextureKind entries[] = {
        {0, LuMenuID::kAdd2DTexture, u"2DTexture", u"Add 2DTexture", 19},
        {2, LuMenuID::kAddCubemap, u"Cubemap", u"Add Cubemap", 21},
        {1, LuMenuID::kAdd3DTexture, u"3DTexture", u"Add 3DTexture", 20},
    };
    for (const TextureKind &e : entries) {
        int count = 0;
        // The file ids are the ones the Change Texture popup uses as well, so an id alone does not
        // tell whether a texture is added or changed; the node the menu was opened on does.
        CLuIconMenu *files = BuildFileMenu(e.type, LuMenuID::kTexture2DFileFirst + 51u * e.type,
                                           true, e.leading, e.leadingId, e.icon, &count);
        if (count == 0)
            textures->AppendMenuWithIconHandle(e.add, e.leadingId, Icon(e.icon), false);
        else
            textures->AppendPopupWithIconHandle(e.add, files, Icon(e.icon), false);
    }
    // A pass is not offered a renderable texture.
    if (!Is(node, u"LuPass"))
        textures->AppendMenuWithIconHandle(u"Add Renderable Texture",
                                           LuMenuID::kAddRenderableTexture, Icon(30), false);
    return textures;
}

// The add entries common to the workspace, effect groups and effects. A pass uses just the
// variable and texture popups and builds the rest on its own.
void CLuWorkspaceEditorMenu::AddAddItems(CLuIconMenu *menu, LuNode *node)
{
    menu->AppendPopupWithIconHandle(u"Add Variable", BuildAddVariableMenu(node), Icon(8), false);
    menu->AppendPopupWithIconHandle(u"Add Texture", BuildAddTextureMenu(node), Icon(19), false);
    menu->AppendMenuWithIconHandle(u"Add Stream Mapping", LuMenuID::kAddStreamMapping, Icon(28),
                                   false);
    int count = 0;
    // Type -1 asks for the model files. Their ids are the same as in the Change Model popup of a
    // model node.
    CLuIconMenu *models = BuildFileMenu(-1, LuMenuID::kModelFileFirst, true, u"Model",
                                        LuMenuID::kAddModel, 26, &count);
    if (count == 0)
        menu->AppendMenuWithIconHandle(u"Add Model", LuMenuID::kAddModel, Icon(26), false);
    else
        menu->AppendPopupWithIconHandle(u"Add Model", models, Icon(26), false);
}

// Adds one entry per graphics API: the plain effect, followed by the templates found by
// LoadMenuSettings. With a workspace, an API that already has its default effect is disabled; an
// effect group passes null and keeps both available.
void CLuWorkspaceEditorMenu::AddDefaultEffectPopups(CLuIconMenu *menu, LuNode *workspace)
{
    struct Api
    {
        const char16_t *text;
        unsigned id;
        int icon;
        unsigned first;
        const std::vector<std::u16string> *templates;
        const char16_t *api;
    };
    const Api apis[] = {
        {u"DirectX", LuMenuID::kDefaultDirectX, 7, LuMenuID::kDirectXTemplateFirst,
         &directXTemplates, u"D3D"},
        {u"OpenGL", LuMenuID::kDefaultOpenGL, 6, LuMenuID::kOpenGLTemplateFirst, &openGLTemplates,
         u"OpenGL"},
    };
    for (const Api &a : apis) {
        CLuIconMenu *popup = NewSubmenu();
        popup->AppendMenuWithIconHandle(a.text, a.id, Icon(a.icon), false);
        if (!a.templates->empty()) {
            popup->AppendSeparator();
            unsigned id = a.first;
            // The id is the template's position in its list, and templates beyond
            // kTemplateListSize are left out.
            for (size_t i = 0; i < a.templates->size() && i < LuMenuID::kTemplateListSize;
                 ++i, ++id)
                popup->AppendMenuWithIconHandle((*a.templates)[i].c_str(), id, Icon(a.icon), false);
        }
        bool exists =
            workspace && static_cast<LuEffectWorkspace *>(workspace)->GetDefaultEffect(a.api);
        // One item means that there are no templates, so the effect is offered directly and not
        // through a popup with a single entry.
        if (popup->GetMenuItemCount() < 2) {
            menu->AppendMenuWithIconHandle(a.text, a.id, Icon(a.icon), false);
        } else {
            menu->AppendPopupWithIconHandle(a.text, popup, Icon(a.icon), false);
            if (exists)
                menu->EnableMenuItem(popup, false);
        }
        if (exists)
            menu->EnableMenuItem(a.id, false);
    }
}

// Lists the nodes a reference of referenceType may point to, from the children of search up
// through its ancestors, and returns their number. With node equal to search a new reference is to
// be added below it; with search as the parent of node, an existing reference gets another target
// and the present one is checked. An unknown type returns 0 and adds nothing, not even the leading
// item.
int CLuWorkspaceEditorMenu::BuildReferenceMenu(LuNode *node, LuNode *search,
                                               const std::u16string &referenceType,
                                               CLuIconMenu *menu, unsigned firstId,
                                               bool withLeading, const char16_t *leadingText,
                                               unsigned leadingId)
{
    static const struct
    {
        const char16_t *reference, *target;
        int icon;
    } kTargets[] = {
        {u"LuStreamMapReference", u"LuStreamMap", 28},
        {u"LuModelReference", u"LuModelData", 26},
        {u"LuCameraReference", u"LuCamera", 49},
        {u"LuRenderTarget", u"LuRenderableTexture", 30},
        {u"LuTextureReference", u"LuTextureVariable", 19},
        {u"LuLightReference", u"LuLightVariable", 22},
        {u"LuMaterialReference", u"LuMaterialVariable", 23},
    };
    const char16_t *targetType = nullptr;
    int icon = 1;
    for (const auto &t : kTargets)
        if (referenceType == t.reference) {
            targetType = t.target;
            icon = t.icon;
        }
    if (!targetType)
        return 0;
    LuNode *current = nullptr;
    if (node && node != search) {
        if (Is(node, u"LuCameraReference"))
            current = static_cast<LuCameraReference *>(node)->GetReference();
        else if (Is(node, u"LuSlotReference") || Is(node, u"LuTextureReference") ||
                 Is(node, u"LuModelReference") || Is(node, u"LuStreamMapReference")) {
            // The name of a reference is its target's name.
            current = nullptr;
        }
    }
    if (withLeading) {
        menu->AppendMenuWithIconHandle(leadingText, leadingId, Icon(icon), false);
        menu->AppendSeparator();
    }
    std::vector<std::u16string> seen;
    int count = 0, pictures = 0;
    bool afterPicture = false;
    unsigned id = firstId;
    // At most 51 targets are listed, with ids from firstId to firstId + 50. Both loops test the
    // count, so the climb ends as well once the list is full.
    for (LuNode *level = search; level && count < 51; level = level->GetParent()) {
        for (LuNode::iterator it = level->BeginChildren(); it != level->EndChildren() && count < 51;
             ++it) {
            LuNode *candidate = *it;
            if (!candidate->IsKindOf(targetType))
                continue;
            std::u16string name = LuStdString(candidate->GetName());
            // References go by name, so of several nodes with the same name only the first is
            // listed. As the search goes from the inside out, that is the one nearest to search.
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                continue;
            seen.push_back(name);
            // The present target is known by the pointer for a camera reference and by the name
            // for the others, since a reference bears the name of its target. While a reference is
            // being added nothing is current.
            bool isCurrent = candidate == current ||
                             (node && node != search && LuStdString(node->GetName()) == name);
            QImage picture;
            if (flags.showTextureThumbnails && Is(candidate, u"LuTextureVariable"))
                picture = CandidatePicture(static_cast<LuTextureVariable *>(candidate),
                                           kCandidatePictureSize);
            // Pictures stand apart from each other and from the plain items after them.
            if (!picture.isNull() ? pictures > 0 : afterPicture)
                menu->AppendSeparator();
            afterPicture = !picture.isNull();
            if (!picture.isNull()) {
                ++pictures;
                menu->AppendMenuWithBitmapAndIconHandle(
                    name.c_str(), id, Icon(CandidateIcon(candidate, node)), picture,
                    picture.width(), picture.height(), true, true);
                // The picture item has no value of its own when appended, so the check mark is set
                // afterwards.
                if (isCurrent)
                    menu->SetMenuItemValue(id, true);
            } else if (isCurrent) {
                menu->AppendMenuWithValue(name.c_str(), id, 0, true);
            } else {
                menu->AppendMenuWithIconHandle(name.c_str(), id,
                                               Icon(CandidateIcon(candidate, node)), false);
            }
            // Kept for GetItemData, so that the chosen name need not be found by walking the tree
            // again.
            itemData[id] = name;
            // A name that search would refuse for this type of reference is disabled. The current
            // target is exempt, because the reference itself already holds that name.
            if (!isCurrent && !search->IsNodeNameValid(search, name.c_str(), referenceType.c_str()))
                menu->EnableMenuItem(id, false);
            ++id;
            ++count;
        }
    }
    return count;
}

// --- menus per kind ---

void CLuWorkspaceEditorMenu::BuildWorkspaceMenu(LuNode *node)
{
    CLuIconMenu *groups = NewSubmenu();
    groups->AppendMenuWithIconHandle(u"Empty Effect Group", LuMenuID::kEmptyGroup, Icon(4), false);
    groups->AppendMenuWithIconHandle(u"Effect Group w/ DirectX Effect", LuMenuID::kGroupDirectX,
                                     Icon(4), false);
    groups->AppendMenuWithIconHandle(u"Effect Group w/ OpenGL Effect", LuMenuID::kGroupOpenGL,
                                     Icon(4), false);
    AppendPopupWithIconHandle(u"Add Effect Group", groups, Icon(4), false);
    CLuIconMenu *defaults = NewSubmenu();
    AddDefaultEffectPopups(defaults, node);
    AppendPopupWithIconHandle(u"Add Default Effect", defaults, Icon(5), false);
    auto *ws = static_cast<LuEffectWorkspace *>(node);
    // With a default effect for both APIs each entry inside is disabled, so the popup as a whole
    // is too.
    if (ws->GetDefaultEffect(u"D3D") && ws->GetDefaultEffect(u"OpenGL"))
        EnableMenuItem(defaults, false);
    AddAddItems(this, node);
    AppendSeparator();
    AppendMenuWithIconHandle(u"Add Note", LuMenuID::kAddNote, Icon(43), false);
    AppendSeparator();
    AppendMenuItem(u"Rename...\tF2", LuMenuID::kRename);
    AppendMenuWithIconHandle(u"Paste\tCtrl-V", LuMenuID::kPaste, Icon(66), false);
    AddPlugInItems(this, node);
}

void CLuWorkspaceEditorMenu::BuildEffectGroupMenu(LuNode *node)
{
    CLuIconMenu *effects = NewSubmenu();
    // No workspace is passed, so neither API is disabled here because of an existing default
    // effect.
    AddDefaultEffectPopups(effects, nullptr);
    AppendPopupWithIconHandle(u"Add Effect", effects, Icon(5), false);
    AddAddItems(this, node);
    AddCommonItems(this, node, true, true);
}

void CLuWorkspaceEditorMenu::BuildEffectMenu(LuNode *node)
{
    LuEffectWorkspace *ws = getLuApp()->GetWorkspace();
    // The check mark shows whether this effect is the active one; without a workspace it is simply
    // off.
    AppendMenuWithValue(u"Set as Active Effect\tF3", LuMenuID::kSetActiveEffect, 0,
                        ws && ws->GetActiveEffect() == node);
    AppendMenuWithIconHandle(u"Add Camera", LuMenuID::kAddCamera, Icon(49), false);
    AppendMenuWithIconHandle(u"Add Pass", LuMenuID::kAddPass, Icon(24), false);
    AddAddItems(this, node);
    AppendSeparator();
    AppendMenuWithIconHandle(u"Print All Shaders...", LuMenuID::kPrintShaders, Icon(25), false);
    // The number of shaders below the effect serves as the condition, so zero disables printing.
    EnableMenuItem(LuMenuID::kPrintShaders, node->GetDescendantListByType(u"LuShader").GetCount());
    AddCommonItems(this, node, true, true);
}

// A pass holds at most one render state block, vertex shader, pixel shader, camera, stream mapping
// and model reference. The entry for a part that is already there is shown disabled, so the layout
// of the menu does not change.
void CLuWorkspaceEditorMenu::BuildPassMenu(LuNode *node)
{
    auto *pass = static_cast<LuPass *>(node);
    AppendMenuWithValue(u"Enable / Disable Pass", LuMenuID::kToggle, 0, pass->IsEnabled());
    AppendPopupWithIconHandle(u"Add Variable", BuildAddVariableMenu(node), Icon(8), false);
    AppendPopupWithIconHandle(u"Add Texture", BuildAddTextureMenu(node), Icon(19), false);
    AppendMenuWithIconHandle(u"Add Render State Block", LuMenuID::kAddRenderState, Icon(32), false);
    EnableMenuItem(LuMenuID::kAddRenderState, !pass->GetRenderStateBlock());
    // The shader languages on offer depend on the API of the effect above the pass. Without such
    // an effect neither shader popup receives entries.
    LuNode *effect = node->GetNodeParent(u"LuEffect");
    std::u16string api = effect ? LuStdString(effect->GetAPI()) : std::u16string();
    CLuIconMenu *vertex = NewSubmenu();
    CLuIconMenu *pixel = NewSubmenu();
    if (effect && api == u"D3D") {
        vertex->AppendMenuWithIconHandle(u"DirectX ASM", LuMenuID::kVertexAsm, Icon(51), false);
        vertex->AppendMenuWithIconHandle(u"DirectX HLSL", LuMenuID::kVertexHLSL, Icon(51), false);
        pixel->AppendMenuWithIconHandle(u"DirectX ASM", LuMenuID::kPixelAsm, Icon(52), false);
        pixel->AppendMenuWithIconHandle(u"DirectX HLSL", LuMenuID::kPixelHLSL, Icon(52), false);
    } else if (effect && api == u"OpenGL") {
        vertex->AppendMenuWithIconHandle(u"OpenGL GLSL", LuMenuID::kVertexGLSL, Icon(51), false);
        pixel->AppendMenuWithIconHandle(u"OpenGL GLSL", LuMenuID::kPixelGLSL, Icon(52), false);
    }
    bool gl = Is(node, u"LuGLPass");
    AppendPopupWithIconHandle(gl ? u"Add Vertex Program" : u"Add Vertex Shader", vertex, Icon(51),
                              false);
    EnableMenuItem(vertex, !pass->GetVertexShader());
    AppendPopupWithIconHandle(gl ? u"Add Fragment Program" : u"Add Pixel Shader", pixel, Icon(52),
                              false);
    EnableMenuItem(pixel, !pass->GetPixelShader());
    // Vertex texture objects are offered under D3D only.
    if (api == u"D3D")
        AppendMenuWithIconHandle(u"Add Vertex Texture Object", LuMenuID::kAddVertexTextureObject,
                                 Icon(34), false);
    AppendMenuWithIconHandle(u"Add Texture Object", LuMenuID::kAddTextureObject, Icon(35), false);
    struct Ref
    {
        const char16_t *type, *add, *leading;
        unsigned id;
        int icon;
        bool enabled;
    };
    // enabled is worked out from the pass as it is now. The three references may exist once each,
    // while render targets can be added until the pass reaches its maximum number.
    const Ref refs[] = {
        {u"LuCameraReference", u"Add Camera Reference", u"Camera Reference",
         LuMenuID::kAddCameraRef, 50, !pass->GetCameraReference()},
        {u"LuStreamMapReference", u"Add Stream Mapping Reference", u"Stream Mapping Reference",
         LuMenuID::kAddStreamMapRef, 29, !pass->GetStreamMapReference()},
        {u"LuModelReference", u"Add Model Reference", u"Model Reference", LuMenuID::kAddModelRef,
         27, !pass->GetModelReference()},
        {u"LuRenderTarget", u"Add Render Target", u"Render Target", LuMenuID::kAddRenderTarget, 31,
         pass->GetNumRenderTargets() < pass->GetMaxNumRenderTargets()},
    };
    for (const Ref &r : refs) {
        CLuIconMenu *targets = NewSubmenu();
        // The plain command has r.id and the targets follow from r.id + 1, so up to 51 ids after
        // each of these commands must stay free. Searching from the pass itself marks this as
        // adding.
        int count =
            BuildReferenceMenu(node, node, r.type, targets, r.id + 1, true, r.leading, r.id);
        // Without a target in reach the plain item alone is shown, and the enabled state goes to
        // whichever form was added.
        if (count == 0) {
            AppendMenuWithIconHandle(r.add, r.id, Icon(r.icon), false);
            EnableMenuItem(r.id, r.enabled);
        } else {
            AppendPopupWithIconHandle(r.add, targets, Icon(r.icon), false);
            EnableMenuItem(targets, r.enabled);
        }
    }
    AppendSeparator();
    AppendMenuWithIconHandle(u"Print Shaders...", LuMenuID::kPrintShaders, Icon(25), false);
    EnableMenuItem(LuMenuID::kPrintShaders, node->GetDescendantListByType(u"LuShader").GetCount());
    AddCommonItems(this, node, true, true);
}

// The particular variable types are tested first, and the last branch takes the rest, which alone
// are offered a semantic. Booleans get a toggle, strings no note, and textures their file, origin
// and previews.
void CLuWorkspaceEditorMenu::BuildVariableMenu(LuNode *node)
{
    auto *variable = static_cast<LuVariable *>(node);
    bool isPredefined = IsPredefined(node);
    // Shared by the branches below. The item shows the present state, but a predefined variable
    // cannot have it changed.
    auto artist = [&]() {
        AppendMenuWithValue(u"Artist Variable", LuMenuID::kArtistVariable, 0,
                            variable->IsArtistEditable());
        if (isPredefined)
            EnableMenuItem(LuMenuID::kArtistVariable, false);
    };
    if (Is(node, u"LuBooleanVariable")) {
        AppendMenuWithValue(u"Toggle Boolean Value", LuMenuID::kToggle, 0,
                            static_cast<LuBooleanVariable *>(node)->GetValue());
        AppendSeparator();
        artist();
        AddCommonItems(this, node, true, true);
    } else if (Is(node, u"LuStringVariable")) {
        artist();
        AddCommonItems(this, node, true, false);
    } else if (Is(node, u"LuTextureVariable")) {
        bool renderable = Is(node, u"LuRenderableTexture");
        // A renderable texture has no file, so it gets no file list, no origin and no artist
        // setting.
        if (!renderable) {
            artist();
            int type = Is(node, u"Lu3DTextureVariable") ? 1
                       : Is(node, u"LuCubemapVariable") ? 2
                                                        : 0;
            int count = 0;
            CLuIconMenu *files = BuildFileMenu(type, LuMenuID::kTexture2DFileFirst + 51u * type,
                                               false, nullptr, 0, 19 + type, &count);
            AppendPopupWithIconHandle(u"Change Texture", files,
                                      Icon(type == 1   ? 20
                                           : type == 2 ? 21
                                                       : 19),
                                      false);
            CLuIconMenu *origin = NewSubmenu();
            // Any origin other than 0 counts as bottom left, so exactly one of the two items is
            // checked.
            bool bottom = static_cast<LuTextureVariable *>(node)->GetOrigin() != 0;
            origin->AppendMenuWithValue(u"Top Left Origin", LuMenuID::kTopLeft, 0, !bottom);
            origin->AppendMenuWithValue(u"Bottom Left Origin", LuMenuID::kBottomLeft, 0, bottom);
            AppendPopupMenu(u"Origin", origin);
        }
        // For a renderable texture the menu is still empty here, and a separator would stand at
        // its very top.
        AddCommonItems(this, node, GetMenuItemCount() > 0, true);
        AddTexturePreviewItems(node, this, LuMenuID::kTexturePreview, true, true, true, true, 64,
                               512);
    } else {
        artist();
        CLuIconMenu *semantics = BuildSemanticMenu(node);
        // The first two items are Clear Semantic and the separator, so the popup is attached only
        // when at least one semantic fits the variable.
        if (semantics->GetMenuItemCount() > 2)
            AppendPopupWithIconHandle(u"Variable Semantic", semantics, Icon(62), false);
        AddCommonItems(this, node, true, true);
    }
    if (isPredefined)
        EnableMenuItem(LuMenuID::kEdit, false);
}

void CLuWorkspaceEditorMenu::BuildRenderTargetMenu(LuNode *node)
{
    auto *target = static_cast<LuRenderTarget *>(node);
    CLuIconMenu *targets = NewSubmenu();
    // The search starts at the parent, as the target is itself the reference to be changed; this
    // also lets its present texture be checked in the list.
    int count = BuildReferenceMenu(node, node->GetParent(), u"LuRenderTarget", targets,
                                   LuMenuID::kReferenceTargetFirst, false, nullptr, 0);
    AppendPopupWithIconHandle(u"Reference Node", targets, Icon(31), false);
    // While the target renders to the screen it uses no texture, so choosing one is disabled until
    // that is switched off.
    EnableMenuItem(targets, !target->IsRenderToScreen() && count > 0);
    AppendSeparator();
    AppendMenuWithValue(u"Render To Screen", LuMenuID::kToggle, 0, target->IsRenderToScreen());
    AddCommonItems(this, node, false, false);
    // The preview shows the texture the target refers to, not the clicked node, and so has an id
    // of its own. Without a texture there is no preview.
    if (LuRenderableTexture *texture = target->GetRenderableTexture())
        AddTexturePreviewItems(texture, this, LuMenuID::kHeldTexturePreview, true, false, false,
                               true, 64, 512);
}

void CLuWorkspaceEditorMenu::BuildCameraMenu(LuNode *node)
{
    // The active camera belongs to the effect, so a camera without an effect above it is shown
    // unchecked.
    LuEffect *effect = static_cast<LuEffect *>(node->GetNodeParent(u"LuEffect"));
    AppendMenuWithValue(u"Set Active Camera", LuMenuID::kSetActiveCamera, 0,
                        effect && effect->GetActiveCamera() == node);
    AddCommonItems(this, node, true, true);
}

void CLuWorkspaceEditorMenu::BuildCameraReferenceMenu(LuNode *node)
{
    auto *reference = static_cast<LuCameraReference *>(node);
    CLuIconMenu *targets = NewSubmenu();
    int count = BuildReferenceMenu(node, node->GetParent(), u"LuCameraReference", targets,
                                   LuMenuID::kReferenceTargetFirst, false, nullptr, 0);
    AppendPopupWithIconHandle(u"Reference Node", targets, Icon(50), false);
    // Choosing a camera has no use while the reference follows the active one, so the list is
    // disabled then, and also when no camera is in reach.
    EnableMenuItem(targets, !reference->IsUseActiveCamera() && count > 0);
    AppendSeparator();
    AppendMenuWithValue(u"Use Active Camera", LuMenuID::kUseActiveCamera, 0,
                        reference->IsUseActiveCamera());
    AddCommonItems(this, node, false, false);
}

void CLuWorkspaceEditorMenu::BuildModelMenu(LuNode *node)
{
    int count = 0;
    CLuIconMenu *files =
        BuildFileMenu(-1, LuMenuID::kModelFileFirst, false, nullptr, 0, 26, &count);
    // With no model files known the popup is left out altogether rather than shown empty.
    if (count > 0)
        AppendPopupWithIconHandle(u"Change Model", files, Icon(26), false);
    CLuIconMenu *orientation = NewSubmenu();
    // Any orientation other than 0 counts as right-handed, so one of the two items is checked and
    // the other is not.
    bool right = static_cast<LuModelData *>(node)->GetOrientation() != 0;
    orientation->AppendMenuWithValue(u"LHS Coordinate System", LuMenuID::kLeftHanded, 0, !right);
    orientation->AppendMenuWithValue(u"RHS Coordinate System", LuMenuID::kRightHanded, 0, right);
    AppendPopupMenu(u"Orientation", orientation);
    AppendSeparator();
    AddCommonItems(this, node, false, !node->IsHidden());
}

void CLuWorkspaceEditorMenu::BuildShaderMenu(LuNode *node)
{
    // Uses the same command id as printing from a pass or an effect; what gets printed depends on
    // the node the menu belongs to.
    AppendMenuWithIconHandle(u"Print Shader...", LuMenuID::kPrintShaders, Icon(25), false);
    AddCommonItems(this, node, true, true);
}

// Serves texture, light and material objects, which differ only in the reference they hold. The
// texture values are the default and are replaced for the other two kinds.
void CLuWorkspaceEditorMenu::BuildObjectMenu(LuNode *node)
{
    const char16_t *type = u"LuTextureReference", *add = u"Add Texture Reference",
                   *leading = u"Texture Reference";
    int icon = 36;
    if (Is(node, u"LuLightObject")) {
        type = u"LuLightReference", add = u"Add Light Reference", leading = u"Light Reference";
        icon = 38;
    } else if (Is(node, u"LuMaterialObject")) {
        type = u"LuMaterialReference", add = u"Add Material Reference",
        leading = u"Material Reference";
        icon = 40;
    }
    CLuIconMenu *targets = NewSubmenu();
    // The plain command has kAddObjectReference and the targets follow directly after it, as for
    // the references of a pass.
    int count = BuildReferenceMenu(node, node, type, targets, LuMenuID::kAddObjectReference + 1,
                                   true, leading, LuMenuID::kAddObjectReference);
    // One reference per object.
    bool enabled = !node->GetFirstChildOfType(type);
    if (count == 0) {
        AppendMenuWithIconHandle(add, LuMenuID::kAddObjectReference, Icon(icon), false);
        EnableMenuItem(LuMenuID::kAddObjectReference, enabled);
    } else {
        AppendPopupWithIconHandle(add, targets, Icon(icon), false);
        EnableMenuItem(targets, enabled);
    }
    AddCommonItems(this, node, true, true);
    // A texture object shows the texture its reference points to.
    if (Is(node, u"LuTextureObject"))
        if (auto *reference =
                static_cast<LuTextureReference *>(node->GetFirstChildOfType(u"LuTextureReference")))
            if (Is(reference->GetReference(), u"LuTextureVariable"))
                AddTexturePreviewItems(reference->GetReference(), this, LuMenuID::kTexturePreview,
                                       true, false, false, true, 64, 512);
}

// Lets a model, stream map, texture, light or material reference be pointed at another node. As
// for render targets, the search starts at the parent and the present target is found by its name.
void CLuWorkspaceEditorMenu::BuildReferenceNodeMenu(LuNode *node)
{
    int icon = Is(node, u"LuMaterialReference")  ? 40
               : Is(node, u"LuLightReference")   ? 38
               : Is(node, u"LuTextureReference") ? 36
               : Is(node, u"LuModelReference")   ? 27
                                                 : 29;
    CLuIconMenu *targets = NewSubmenu();
    // The node's own type name selects the row of target types in BuildReferenceMenu. A type that
    // is not listed there gives 0 targets, and the popup is disabled.
    int count = BuildReferenceMenu(node, node->GetParent(), LuStdString(node->GetType()), targets,
                                   LuMenuID::kReferenceTargetFirst, false, nullptr, 0);
    AppendPopupWithIconHandle(u"Reference Node", targets, Icon(icon), false);
    EnableMenuItem(targets, count > 0);
    AddCommonItems(this, node, true, true);
    if (Is(node, u"LuTextureReference")) {
        // The reference may point to nothing; Is then answers false and the preview is left out.
        LuNode *texture = static_cast<LuTextureReference *>(node)->GetReference();
        if (Is(texture, u"LuTextureVariable"))
            AddTexturePreviewItems(texture, this, LuMenuID::kTexturePreview, true, false, false,
                                   false, 64, 512);
    }
}

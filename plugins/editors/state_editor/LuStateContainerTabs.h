// The choices behind the state editor's tab control, as data: which passes of the effect get a
// tab, which container the state list shows, the texture state editor's strip of texture
// objects (their texts, the kind of texture each refers to and the mark it carries) and the
// header line that describes the shown container.
#pragma once

#include "LuString.h"

#include <string>
#include <vector>

class LuNode;
class LuPass;
class LuTextureObject;
class LuTextureVariable;

// A tab's text holds at most this many characters; a tab's tip and the header at most 4095.
const int LU_STATE_TAB_NAME_MAX = 2047;
const int LU_STATE_TIP_MAX = 4095;

// The passes of the effect, in pass-index order, that have a child of the node type.
std::vector<LuPass *> LuStateTabPasses(LuNode *effect, const LuWChar *nodeType);
// The pass's name cut to LU_STATE_TAB_NAME_MAX characters.
std::u16string LuStateTabName(LuPass *pass);
// "Full Node Name: " and the pass's name chain, cut to LU_STATE_TIP_MAX characters.
std::u16string LuStateTabTip(LuPass *pass);

// The container the list shows: the node itself when it is of the node type; else the picked
// thumbnail's texture object when it lies in the pass, or the pass's texture object of the same
// stage and kind (vertex or pixel) when it lies elsewhere; else the pass's first child of the
// node type. Null when there is none.
LuNode *LuChooseStateContainer(LuNode *node, const LuWChar *nodeType, LuPass *pass,
                               LuTextureObject *picked);

// The kind of texture a texture object refers to; the current container's mark is its kind plus
// LU_STATE_MARK_CURRENT.
enum LuStateThumbnailKind {
    LU_STATE_THUMB_OTHER = 1, // no reference, or a reference to something else
    LU_STATE_THUMB_2D = 2,
    LU_STATE_THUMB_CUBE = 3,
    LU_STATE_THUMB_VOLUME = 4,
    LU_STATE_THUMB_RENDERABLE = 5
};
const int LU_STATE_MARK_CURRENT = 5;

struct LuStateThumbnail
{
    LuTextureObject *object = nullptr;
    std::u16string text; // "<object name>:\n<reference name>" or "...:\nNo Reference"
    LuStateThumbnailKind kind = LU_STATE_THUMB_OTHER;
    // The referenced texture variable whose picture the strip shows; null when there is none.
    LuTextureVariable *texture = nullptr;
};

// The strip of a pass: its vertex texture objects, then its texture objects, by stage.
std::vector<LuStateThumbnail> LuStateThumbnails(LuPass *pass);
// The mark of a strip item: its kind, plus LU_STATE_MARK_CURRENT when its object is the
// container.
int LuStateThumbnailMark(const LuStateThumbnail &item, const LuNode *container);

// The header line over the list of a texture state editor:
// "<Current Texture Object | Current Vertex Texture Object>: <name> (Stage<n>): " followed by
// "No Reference", "<reference> [Invalid Reference]" or "<reference> [<texture type>]"; empty for
// a reference to a node that is no texture variable; "<name>: <type>?" for another container;
// empty without a container.
std::u16string LuStateContainerHeader(LuNode *container);

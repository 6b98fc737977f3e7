/*
 * Builds the viewer's texts and returns them; nothing is written to the output here. The
 * description functions map device setting numbers to fixed sentences, while the compile functions
 * put shader or effect names and messages into a frame. An empty string tells the caller that
 * there is nothing to say, so callers test for it before writing. Apart from the help lines, which
 * are built once, no state is kept between calls.
 */
#include "LuPreviewDx9Reports.h"

#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuPreviewDx9Log.h"

namespace {

// False for a null effect, so callers can pass the active effect without testing it first.
bool IsD3D(const LuEffect *effect)
{
    return effect && effect->GetAPI() == u"D3D";
}

} // namespace

// The cases are D3DFORMAT numbers. A new format needs its own case, or its description stays
// empty.
std::u16string LuPreviewBackBufferDescription(int format)
{
    switch (format) {
    case 21:
        return u"32-bit ARGB pixel format with alpha, using 8 bits per channel";
    case 22:
        return u"32-bit RGB pixel format, where 8 bits are reserved for each color";
    case 23:
        return u"16-bit RGB pixel format with 5 bits for red, 6 bits for green, and 5 bits for "
               u"blue";
    case 24:
        return u"16-bit pixel format where 5 bits are reserved for each color";
    case 25:
        return u"16-bit pixel format where 5 bits are reserved for each color and 1 bit is "
               u"reserved for alpha";
    case 35:
        return u"32-bit pixel format using 10 bits each for red, green, and blue, and 2 bits for "
               u"alpha";
    default:
        return std::u16string();
    }
}

// The stencil bits named here must agree with LuPreviewStencilBits in LuPreviewDx9Settings.cpp:
// formats 73, 75, 79 and 83 have them, the others do not.
std::u16string LuPreviewDepthStencilDescription(int format)
{
    switch (format) {
    case 70:
        return u"16-bit z-buffer bit depth.";
    case 71:
        return u"32-bit z-buffer bit depth (no stencil).";
    case 73:
        return u"16-bit z-buffer bit depth with 15 bits are reserved for the depth channel and 1 "
               u"bit is reserved for the stencil channel.";
    case 75:
        return u"32-bit z-buffer bit depth using 24 bits for the depth channel and 8 bits for the "
               u"stencil channel.";
    case 77:
        return u"32-bit z-buffer bit depth using 24 bits for the depth channel (no stencil).";
    case 79:
        return u"32-bit z-buffer bit depth using 24 bits for the depth channel and 4 bits for the "
               u"stencil channel.";
    case 80:
        return u"16-bit z-buffer bit depth (no stencil).";
    case 82:
        return u"A lockable format where the depth value is represented as a IEEE float value.";
    case 83:
        return u"A non-lockable format that contains 24 bits of depth (in a 24-bit floating point "
               u"format - 20e4) and 8 bits of stencil.";
    default:
        return std::u16string();
    }
}

// 0 and 1 have fixed texts and 2 to 16 are sample counts, so 4 gives "4 sample multisampling
// type". Negative values and values above 16 give an empty string.
std::u16string LuPreviewMultisampleDescription(int type)
{
    if (type == 0)
        return u"No multisamping selected";
    if (type == 1)
        return u"Non maskable multisampling";
    if (type >= 2 && type <= 16)
        return LuPreviewFormat(u"%d sample multisampling type", type);
    return std::u16string();
}

std::u16string LuPreviewCompileReport(bool pixel, const std::u16string &fullName,
                                      const std::u16string &messages, bool failed)
{
    const char16_t *kind = pixel ? u"pixel" : u"vertex";
    // Without messages only a success is reported. A compile that succeeds with messages goes on
    // below and is reported as a warning.
    if (messages.empty()) {
        if (failed)
            return std::u16string();
        return LuPreviewFormat(u"Compiling %s shader %s...success\n", kind, fullName.c_str());
    }
    // The prefix begins with a line feed, so it can stand in for the one between two messages.
    std::u16string prefix = LuPreviewFormat(
        failed ? u"\n\tCOMPILE ERROR: %s " : u"\n\tCOMPILE WARNING: %s ", fullName.c_str());
    // Every message line gets the prefix in front; a line feed that ends the text stays.
    std::u16string text;
    // For a failed shader S with the messages "a\nb\n", the first line feed becomes the prefix and
    // the last one stays. With the prefix added in front of "a", each message starts on its own
    // line after "COMPILE ERROR: S".
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i] == u'\n' && i + 1 != messages.size())
            text += prefix;
        else
            text += messages[i];
    }
    return LuPreviewFormat(u"Compiling %s shader %s%s%s", kind, fullName.c_str(), prefix.c_str(),
                           text.c_str());
}

// The list is built on the first call and shared by later ones, so the returned reference stays
// valid after the call.
const std::vector<std::u16string> &LuPreviewHelpLines()
{
    static const std::vector<std::u16string> lines = {
        u"D i r e c t X   P r e v i e w     w i n d o w    s h o r t c u t s:\n",
        u"\t's'  : output rendering statistics\n",
        u"\t'u'  : update all rendering resources for the current effect\n",
        u"\t'p'  : draw individual pass output in separate viewports\n",
        u"\t'a'  : toggle axes triad display in the preview window\n",
        u"\t'm'  : reload all models used for rendering current effect\n",
        u"\t't'  : reload all textures used for rendering current effect\n",
        u"\t'b'  : display bounding box for the geometry of current effect\n",
        u"\t'i'  : take snapshot of current contents of the preview window and save to a bitmap\n",
        u"\t'h'  : help\n",
        u"\tspace: update rendering output in REF\n"};
    return lines;
}

// With compileAll false only the active effect counts, and one of another API gives an empty
// string. With compileAll true the active effect plays no part.
std::u16string LuPreviewCompileWithoutViewerText(LuEffectWorkspace *workspace, bool compileAll)
{
    if (!workspace)
        return std::u16string();
    if (!compileAll) {
        LuEffect *active = workspace->GetActiveEffect();
        if (!IsD3D(active))
            return std::u16string();
        // The name is an argument: an effect named with '%' must print as it is.
        return LuPreviewFormat(u"Cannot compile shaders in '%s' effect because the DirectX preview "
                               u"window is closed.\nPlease open the DirectX preview window to "
                               u"compile shaders.\n",
                               active->GetName().GetBuffer());
    }
    // The default Direct3D effect, if there is one, comes first; the effects of all groups follow
    // in group order, without those of other APIs.
    std::vector<LuEffect *> effects;
    if (LuEffect *defaultEffect = workspace->GetDefaultEffect(u"D3D"))
        effects.push_back(defaultEffect);
    for (auto g = workspace->BeginEffectGroups(); g != workspace->EndEffectGroups(); ++g)
        for (auto e = (*g)->BeginEffects(); e != (*g)->EndEffects(); ++e)
            if (IsD3D(*e))
                effects.push_back(*e);
    std::u16string list;
    for (size_t i = 0; i < effects.size(); ++i) {
        // The separator goes in front of every name but the first, so the list never ends in a
        // comma.
        if (i > 0) {
            list += u", ";
            if (list.size() > 80)
                list += u"\n";
        }
        list += u"'";
        list += effects[i]->GetName().GetBuffer();
        list += u"'";
    }
    // Each effect adds at least its two quotes, so an empty list means that no Direct3D effect was
    // found.
    if (list.empty())
        return std::u16string();
    return u"Cannot compile shaders for effects: " + list +
           u" because the DirectX preview window is closed. \n" +
           u"Please open the DirectX preview window to compile shaders in these effects.\n";
}

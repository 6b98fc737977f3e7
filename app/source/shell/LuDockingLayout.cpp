/*
 * Writes the dock widgets of a main window and its saved state as one line of text, and rebuilds
 * them from it. Save lists the panes, takes the window state and encodes both. Restore decodes
 * first and touches the window only when the whole text is accepted, then creates the docks,
 * applies the state and has the contents filled in. Object names tie the steps together: PaneName
 * and PaneIDFromName convert between id and name, and Qt matches docks to the saved state by the
 * same name.
 */
#include "LuDockingLayout.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QString>
#include <algorithm>
#include <set>

namespace {

const char kHeader[] = "LUMORA_DOCKING_LAYOUT";
const char kVersion[] = "1";
const char kPaneTag[] = "pane:";
const char kStateTag[] = "state:";

// Base64 text with nothing else in it; false for any other character or a broken padding.
bool DecodeBase64(const std::string &text, QByteArray *out)
{
    // The abort option makes a bad character an error; by default Qt would skip it and decode the
    // rest.
    QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *out = *result;
    return true;
}

bool ParsePaneID(const std::string &digits, int *id)
{
    // Four digits at most keep the value at 9999 or below, so the sum cannot overflow.
    if (digits.empty() || digits.size() > 4)
        return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < LuDockingLayout::kFirstPaneID || value > LuDockingLayout::kLastPaneID)
        return false;
    *id = value;
    return true;
}

bool StartsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

int LuDockingLayout::PaneIDFromName(const QString &name)
{
    if (!name.startsWith(QStringLiteral("pane_")))
        return -1;
    int id = -1;
    // The prefix has five characters: "pane_1100" leaves "1100" and gives 1100, while "pane_2000"
    // is out of range and gives -1.
    if (!ParsePaneID(name.mid(5).toStdString(), &id))
        return -1;
    // One spelling per id: "pane_01000" names no pane.
    return name == PaneName(id) ? id : -1;
}

QString LuDockingLayout::PaneName(int paneID)
{
    return QStringLiteral("pane_") + QString::number(paneID);
}

QDockWidget *LuDockingLayout::FindPaneDock(QMainWindow *window, int paneID)
{
    if (!window)
        return nullptr;
    for (QDockWidget *dock : window->findChildren<QDockWidget *>())
        if (PaneIDFromName(dock->objectName()) == paneID)
            return dock;
    return nullptr;
}

std::vector<LuDockingLayoutPane> LuDockingLayout::ListPanes(QMainWindow *window)
{
    std::vector<LuDockingLayoutPane> panes;
    if (!window)
        return panes;
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        int id = PaneIDFromName(dock->objectName());
        if (id < 0)
            continue;
        bool known = std::any_of(panes.begin(), panes.end(), [id](const LuDockingLayoutPane &pane) {
            return pane.paneID == id;
        });
        // Of several docks with the same id only the first found is listed, because Decode refuses
        // a text that repeats an id.
        if (known)
            continue;
        LuDockingLayoutPane pane;
        pane.paneID = id;
        pane.title = dock->windowTitle().left(static_cast<int>(kMaxTitleChars)).toStdU16String();
        panes.push_back(pane);
    }
    std::sort(panes.begin(), panes.end(),
              [](const LuDockingLayoutPane &a, const LuDockingLayoutPane &b) {
                  return a.paneID < b.paneID;
              });
    return panes;
}

// Base64 contains neither blanks nor colons, so a title can hold both without breaking the split
// in Decode. Pane 1100 titled "Log" becomes " pane:1100:TG9n".
std::u16string LuDockingLayout::Encode(const LuDockingLayoutData &data)
{
    std::string text = std::string(kHeader) + " " + kVersion;
    for (const LuDockingLayoutPane &pane : data.panes) {
        QByteArray title = QString::fromStdU16String(pane.title)
                               .left(static_cast<int>(kMaxTitleChars))
                               .toUtf8()
                               .toBase64();
        text += " ";
        text += kPaneTag;
        text += std::to_string(pane.paneID) + ":" + title.toStdString();
    }
    text += " ";
    text += kStateTag;
    text += data.state.toBase64().toStdString();
    // The text is pure ASCII here, so widening it character by character is exact.
    return std::u16string(text.begin(), text.end());
}

bool LuDockingLayout::Decode(const std::u16string &text, LuDockingLayoutData *data)
{
    if (!data || text.empty() || text.size() > kMaxTextChars)
        return false;
    std::string ascii;
    ascii.reserve(text.size());
    for (char16_t c : text) {
        // Blank is the only separator; tabs, line breaks and other control characters are refused.
        // What passes lies between 0x20 and 0x7e and fits a char unchanged.
        if (c < 0x21 && c != u' ')
            return false;
        if (c > 0x7e)
            return false;
        ascii += static_cast<char>(c);
    }
    std::vector<std::string> tokens;
    size_t start = 0;
    // The bound includes the size itself, so a trailing blank yields a final empty token. That
    // token, like the one between two blanks in a row, then fails its tag check instead of being
    // overlooked.
    while (start <= ascii.size()) {
        size_t blank = ascii.find(' ', start);
        if (blank == std::string::npos)
            blank = ascii.size();
        tokens.push_back(ascii.substr(start, blank - start));
        start = blank + 1;
    }
    // Three tokens are the least: header, version and state, which is a layout without panes.
    if (tokens.size() < 3 || tokens[0] != kHeader || tokens[1] != kVersion)
        return false;

    // Everything is gathered in a local and assigned at the end, so a refusal halfway leaves the
    // caller's data alone.
    LuDockingLayoutData read;
    std::set<int> seen;
    // The loop stops before the last token, which has to be the state.
    for (size_t i = 2; i + 1 < tokens.size(); ++i) {
        const std::string &token = tokens[i];
        if (!StartsWith(token, kPaneTag))
            return false;
        std::string body = token.substr(std::char_traits<char>::length(kPaneTag));
        size_t colon = body.find(':');
        LuDockingLayoutPane pane;
        QByteArray title;
        // The insert comes last and fails for an id seen before, so Restore never creates the same
        // pane twice.
        if (colon == std::string::npos || !ParsePaneID(body.substr(0, colon), &pane.paneID) ||
            !DecodeBase64(body.substr(colon + 1), &title) || !seen.insert(pane.paneID).second)
            return false;
        pane.title =
            QString::fromUtf8(title).left(static_cast<int>(kMaxTitleChars)).toStdU16String();
        read.panes.push_back(pane);
    }
    const std::string &last = tokens.back();
    if (!StartsWith(last, kStateTag) ||
        !DecodeBase64(last.substr(std::char_traits<char>::length(kStateTag)), &read.state) ||
        read.state.isEmpty())
        return false;
    *data = read;
    return true;
}

std::u16string LuDockingLayout::Save(ILuDockingLayoutSite &site, bool applicationWide)
{
    QMainWindow *window = site.GetLayoutWindow();
    if (!window)
        return std::u16string();
    // This removes the plug-in panes from the live window, not just from the text. It has to
    // precede both ListPanes and saveState, or the text would still carry them.
    if (applicationWide)
        site.DestroyPanes(true);
    LuDockingLayoutData data;
    data.panes = ListPanes(window);
    data.state = window->saveState();
    return Encode(data);
}

bool LuDockingLayout::Restore(ILuDockingLayoutSite &site, const std::u16string &text)
{
    LuDockingLayoutData data;
    QMainWindow *window = site.GetLayoutWindow();
    // Decoding comes before any pane is destroyed, so a bad text leaves the present arrangement
    // standing.
    if (!window || !Decode(text, &data))
        return false;
    site.DestroyPanes(false);
    // The window's saved state places only docks that exist when it is applied: the panes come
    // first, empty, and their owners fill them once they stand where they belong.
    for (const LuDockingLayoutPane &pane : data.panes)
        site.CreateEmptyPane(pane.paneID, pane.title);
    // Qt finds each dock by its object name, so CreateEmptyPane has to name them as PaneName does.
    window->restoreState(data.state);
    for (const LuDockingLayoutPane &pane : data.panes) {
        // A pane that could not be created has no dock, and its owner is not asked to fill it.
        if (!FindPaneDock(window, pane.paneID))
            continue;
        if (!site.RestorePaneContent(pane.paneID))
            site.DestroyPane(pane.paneID);
    }
    return true;
}

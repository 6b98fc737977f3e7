#include "LuOutputLineParser.h"

#include "LuEffectWorkspace.h"
#include "LuShader.h"
#include "LuStr.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

const LuWChar kLuCompileErrorLineStart[] = u"   COMPILE ERROR:";
const LuWChar kLuCompileWarningLineStart[] = u"   COMPILE WARNING:";

namespace {

typedef std::u16string_view TextView;

const LuWChar kProceduralError[] = u"PROCEDURAL TEXTURE COMPILE ERROR: ";
const LuWChar kProceduralWarning[] = u"PROCEDURAL TEXTURE COMPILE WARNING: ";
const LuWChar kCompileError[] = u"COMPILE ERROR: ";
const LuWChar kCompileWarning[] = u"COMPILE WARNING: ";

TextView View(const LuString<LuWChar> &text)
{
    const LuWChar *buffer = text.GetBuffer();
    return buffer ? TextView(buffer) : TextView();
}

// Position just after the first of the two markers the line holds, or npos.
size_t AfterMarker(TextView line, TextView first, TextView second)
{
    size_t at = line.find(first);
    if (at != TextView::npos)
        return at + first.size();
    at = line.find(second);
    return at == TextView::npos ? TextView::npos : at + second.size();
}

// A chain ends where the line ends or a blank follows it.
bool EndsChainAt(TextView line, size_t end)
{
    return end == line.size() || line[end] == u' ';
}

// Reads "(number" at position; the number is optional-signed decimal. False when there is no
// parenthesis with a number in range; position is left after the digits when read.
bool ReadParenthesisedNumber(TextView line, size_t &position, int &value)
{
    size_t at = position;
    if (at >= line.size() || line[at] != u'(')
        return false;
    ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == u'-' || line[at] == u'+')) {
        negative = line[at] == u'-';
        ++at;
    }
    size_t digits = at;
    long long number = 0;
    while (at < line.size() && line[at] >= u'0' && line[at] <= u'9') {
        number = number * 10 + (line[at] - u'0');
        if (number > INT_MAX)
            return false;
        ++at;
    }
    if (at == digits)
        return false;
    value = static_cast<int>(negative ? -number : number);
    position = at;
    return true;
}

size_t SkipBlanks(TextView line, size_t at)
{
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
        ++at;
    return at;
}

void CopyCut(TextView text, LuWChar *buffer, size_t capacity)
{
    size_t count = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
}

// The node whose slash-separated name chain ("/Ws/Grp/Fx/Tex/", each name with its dots turned
// into slashes as the writer does) stands at the start of rest followed by a blank or the end.
// The longest chain wins; among equal ones the shallower, then the earlier node.
struct ProceduralMatch
{
    LuNode *node = nullptr;
    size_t length = 0;
    int depth = 0;
};

void MatchProceduralChain(LuNode *node, TextView rest, std::u16string &chain, int depth,
                          ProceduralMatch &best)
{
    size_t mark = chain.size();
    std::u16string name(View(node->GetName()));
    std::replace(name.begin(), name.end(), u'.', u'/');
    chain += name;
    chain += u'/';
    if (rest.substr(0, chain.size()) == chain) {
        bool better = chain.size() > best.length ||
                      (chain.size() == best.length && best.node && depth < best.depth);
        if (EndsChainAt(rest, chain.size()) && better) {
            best.node = node;
            best.length = chain.size();
            best.depth = depth;
        }
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            MatchProceduralChain(*it, rest, chain, depth + 1, best);
    }
    chain.resize(mark);
}

} // namespace

LuOutputLineParser::LuOutputLineParser()
{
    Reset();
}

void LuOutputLineParser::Reset()
{
    passName[0] = 0;
    message[0] = 0;
    record.node = nullptr;
    record.passName = nullptr;
    record.line = 0;
    record.message = nullptr;
}

bool LuOutputLineParser::Parse(const LuWChar *text, LuEffectWorkspace *workspace)
{
    Reset();
    if (!text || !workspace)
        return false;
    TextView line(text);

    // A procedural-texture line: "/" + the texture's chain + "/", a blank, then " (%d)".
    size_t after = AfterMarker(line, kProceduralError, kProceduralWarning);
    if (after != TextView::npos) {
        TextView rest = line.substr(after);
        if (rest.empty() || rest[0] != u'/')
            return false;
        std::u16string chain = u"/";
        ProceduralMatch best;
        MatchProceduralChain(workspace, rest, chain, 0, best);
        if (!best.node)
            return false;
        size_t at = SkipBlanks(rest, best.length);
        int number = -1;
        if (!ReadParenthesisedNumber(rest, at, number))
            number = -1;
        record.node = best.node;
        record.line = number;
        return true;
    }

    // A shader line: marker, "API(" api ")", the shader's name chain, blanks, "(line)", the
    // compiler's text.
    after = AfterMarker(line, kCompileError, kCompileWarning);
    if (after == TextView::npos)
        return false;
    size_t open = line.find(u"API(", after);
    if (open == TextView::npos)
        return false;
    size_t close = line.find(u')', open + 4);
    if (close == TextView::npos)
        return false;
    TextView api = line.substr(open + 4, close - open - 4);
    // The chain begins at the first '/' from two characters after the ')', which a line cut
    // short right after the ')' does not have.
    if (close + 2 > line.size())
        return false;
    size_t start = line.find(u'/', close + 2);
    if (start == TextView::npos)
        return false;
    TextView rest = line.substr(start);

    LuShader *shader = nullptr;
    size_t chainLength = 0;
    std::u16string prefix = u"API(";
    prefix.append(api.data(), api.size());
    prefix += u") ";
    LuLinkedList<LuNode *> shaders = workspace->GetDescendantListByType(u"LuShader");
    for (LuLinkedList<LuNode *>::iterator it = shaders.Begin(); it != shaders.End(); ++it) {
        LuShader *candidate = static_cast<LuShader *>(*it);
        LuWChar *fullName = candidate->GetFullNameWithAPI();
        TextView full = fullName ? TextView(fullName) : TextView();
        if (full.substr(0, prefix.size()) == prefix) {
            TextView chain = full.substr(prefix.size());
            while (!chain.empty() && chain.back() == u' ')
                chain.remove_suffix(1);
            if (!chain.empty() && rest.substr(0, chain.size()) == chain &&
                EndsChainAt(rest, chain.size()) && chain.size() > chainLength) {
                shader = candidate;
                chainLength = chain.size();
            }
        }
        LuStrFreeW(fullName);
    }
    shaders.RemoveAll();
    if (!shader)
        return false;

    size_t at = SkipBlanks(rest, chainLength);
    int number = 0;
    if (!ReadParenthesisedNumber(rest, at, number))
        number = 0;
    // The compiler's text: after the first colon, and after the error code's colon when the
    // text has one.
    size_t colon = rest.find(u':', at);
    if (colon != TextView::npos) {
        TextView text2 = rest.substr(colon + 1);
        size_t second = text2.find(u':');
        if (second != TextView::npos)
            text2 = text2.substr(second + 1);
        CopyCut(text2, message, kMaxMessageChars);
        record.message = message;
    }
    LuNode *pass = shader->GetNodeParent(u"LuPass");
    CopyCut(pass ? View(pass->GetName()) : TextView(), passName, kMaxNameChars);
    record.node = shader;
    record.passName = passName;
    record.line = number;
    return true;
}

int LuFindNextCompileMessage(int after, const std::function<int(int, const LuWChar *)> &findLine)
{
    auto next = [&](const LuWChar *start) {
        int found = findLine(after, start);
        if (found < 0)
            found = findLine(-1, start);
        return found;
    };
    int error = next(kLuCompileErrorLineStart);
    int warning = next(kLuCompileWarningLineStart);
    if (error < 0)
        return warning;
    if (warning < 0)
        return error;
    // The nearer one in the order the searches run: below `after` first, then from the top.
    // Comparing plain indices would stop at a line found by wrapping and never reach one below.
    auto order = [after](int index) {
        return index > after ? static_cast<long long>(index) - after
                             : static_cast<long long>(index) + INT_MAX;
    };
    return order(warning) < order(error) ? warning : error;
}

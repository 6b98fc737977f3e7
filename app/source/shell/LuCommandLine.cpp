/*
 * Turns the raw command line into launch options and builds such a line from split arguments. The
 * parser jumps from slash to slash, reads the name up to the next blank and skips text that
 * belongs to no switch. Options add up in the caller's info, whose other fields keep the values
 * they came with. The joiner's quoting matches what the parser reads back as one path.
 */
#include "LuCommandLine.h"

namespace {

char16_t Upper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Only name is folded to capitals, so expected must be written in capitals.
bool SameSwitch(const std::u16string &name, const char16_t *expected)
{
    std::u16string want(expected);
    if (name.size() != want.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (Upper(name[i]) != want[i])
            return false;
    return true;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

void LuParseCommandLine(const std::u16string &line, LuCommandLineInfo &info)
{
    size_t pos = 0;
    while (true) {
        size_t slash = line.find(u'/', pos);
        // A lone slash at the very end also stops the scan.
        if (slash == std::u16string::npos || slash + 1 >= line.size())
            return;
        size_t nameEnd = slash + 1;
        while (nameEnd < line.size() && !IsBlank(line[nameEnd]))
            ++nameEnd;
        std::u16string name = line.substr(slash + 1, nameEnd - slash - 1);
        pos = nameEnd;
        if (SameSwitch(name, u"NOLOGO")) {
            info.showLogo = false;
        } else if (SameSwitch(name, u"?") || SameSwitch(name, u"HELP")) {
            info.showHelp = true;
        } else if (SameSwitch(name, u"OPEN")) {
            size_t start = nameEnd;
            while (start < line.size() && IsBlank(line[start]))
                ++start;
            if (start >= line.size())
                return;
            size_t end;
            if (line[start] == u'"') {
                ++start;
                end = line.find(u'"', start);
                // Without a closing quote the path runs to the end of the line.
                if (end == std::u16string::npos)
                    end = line.size();
                info.path = line.substr(start, end - start);
                // The scan resumes behind the path, so slashes inside it are not taken for
                // switches: /OPEN "C:/a b" /NOLOGO gives the path C:/a b, then NOLOGO.
                pos = end < line.size() ? end + 1 : end;
            } else {
                end = start;
                while (end < line.size() && !IsBlank(line[end]))
                    ++end;
                info.path = line.substr(start, end - start);
                pos = end;
            }
            info.openFile = true;
        }
    }
}

std::u16string LuJoinCommandLine(const std::vector<std::u16string> &arguments)
{
    std::u16string line;
    for (const std::u16string &argument : arguments) {
        if (!line.empty())
            line += u' ';
        // An argument that already contains a quote is passed as it is, since added quotes would
        // end at the inner one.
        bool quote = argument.find_first_of(u" \t") != std::u16string::npos &&
                     argument.find(u'"') == std::u16string::npos;
        if (quote)
            line += u'"' + argument + u'"';
        else
            line += argument;
    }
    return line;
}

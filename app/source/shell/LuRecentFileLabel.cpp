/*
 * Cuts a path into parts, then builds the label from the file name backwards until the next part
 * would push the count past 48.
 */
#include "LuRecentFileLabel.h"

#include <vector>

std::u16string LuMakeRecentFileLabel(const std::u16string &path)
{
    std::vector<std::u16string> parts(1);
    for (char16_t c : path) {
        if (c == u'/' || c == u':' || c == u'\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() < 2)
        return path;

    std::u16string label = parts.back();
    size_t taken = parts.back().size();
    for (size_t i = parts.size() - 1; i-- > 0;) {
        // Joining slashes and the prefix are not counted: with 40 taken, a part of 8 still fits
        // and one of 9 ends the label.
        taken += parts[i].size();
        if (taken > static_cast<size_t>(LU_RECENT_FILE_LABEL_LIMIT)) {
            const std::u16string &first = parts.front();
            bool drive = first.size() == 1 && ((first[0] >= u'a' && first[0] <= u'z') ||
                                               (first[0] >= u'A' && first[0] <= u'Z'));
            return (drive ? first + u":/../" : std::u16string(u"../")) + label;
        }
        label = parts[i] + u"/" + label;
    }
    return label;
}

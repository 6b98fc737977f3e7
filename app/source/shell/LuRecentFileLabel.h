// The text under which a recent workspace appears in the File menu: as many trailing parts of
// the path as fit, so the menu stays narrow while the file name stays readable.
#pragma once

#include <string>

// Splits the path at every '/', ':' and '\' (an empty part between two adjacent separators stays
// a part) and joins parts from the last one backwards with '/' while their lengths add up to
// less than 49 characters. When a part does not fit, the label is prefixed with the first part
// and ":/../" when that part is a single letter (a drive), otherwise with "../". A path of
// fewer than two parts is its own label. The file name (the last part) is always shown, even
// when it alone is longer than the limit.
std::u16string LuMakeRecentFileLabel(const std::u16string &path);

// The most characters the joined parts of a label may have.
const int LU_RECENT_FILE_LABEL_LIMIT = 48;

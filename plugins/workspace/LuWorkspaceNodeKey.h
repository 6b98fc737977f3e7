// The text form of a node identity (and of a plug-in id) that the tree keys its items by and the
// settings file stores: eleven unsigned decimals separated by points, the 32-bit field, the two
// 16-bit fields and the eight bytes.
#pragma once

#include "LuGUID.h"
#include "LuString.h"

#include <string>

class LuNode;

std::u16string FormatNodeIDKey(const LuGUID &id);
// The key of the node's identity; empty for no node.
std::u16string FormatNodeKey(const LuNode *node);
// Reads a key back. Keys come from the settings file, so anything but exactly eleven decimal
// numbers, each within the range of its field, gives the all-zero identity.
LuGUID ParseNodeIDKey(const LuWChar *key);

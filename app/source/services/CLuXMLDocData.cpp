/*
 * Resolves slash-separated paths to nodes of a libxml2 document that it owns, and builds such
 * paths back from nodes. Plain paths are walked step by step, and others go to libxml2's XPath.
 * The last path walked is cached as its text, its parsed steps and the chain of elements they
 * name, three parts that must stay in step, so a following lookup near it can start there.
 * Positions among same-named siblings are memoised in the nodes themselves. Elements must be
 * unlinked through RemoveNode, or the cached pointers and positions go stale.
 */
#include "CLuXMLDocData.h"

#include "LuUnicode.h"

#include <cstdint>
#include <cstring>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace {

// Characters that make a step more than a plain element name (axes, predicates, wildcards,
// functions, namespaces, unions, literals).
bool IsNameChar(char16_t c)
{
    // Rules out the zero unit along with spaces and control characters, which IsCachedPath relies
    // on. Units from 0x80 up pass, so non-ASCII names stay plain.
    if (c <= u' ')
        return false;
    switch (c) {
    case u'/':
    case u'[':
    case u']':
    case u'@':
    case u'(':
    case u')':
    case u'*':
    case u':':
    case u'=':
    case u'!':
    case u'<':
    case u'>':
    case u'|':
    case u'"':
    case u'\'':
    case u'$':
    case u',':
    case u'+':
        return false;
    default:
        return true;
    }
}

// Compares a UTF-16 name with a libxml2 (UTF-8) name without allocating for ASCII names.
bool NameEquals(const char16_t *name, size_t length, const xmlChar *other)
{
    if (!other)
        return false;
    size_t i = 0;
    for (; i < length; ++i) {
        char16_t c = name[i];
        // Up to here one UTF-16 unit equals one UTF-8 byte, so i indexes both strings. From the
        // first non-ASCII unit on, the rest is converted and compared as UTF-8.
        if (c >= 0x80)
            break;
        if (other[i] != static_cast<xmlChar>(c))
            return false;
    }
    // All units matched, but the libxml2 name may be longer: "ab" against "abc" stops at i = 2,
    // where other[2] is not zero.
    if (i == length)
        return other[i] == 0;
    std::string rest = LuUtf16ToUtf8(name + i, static_cast<long>(length - i));
    return std::strcmp(reinterpret_cast<const char *>(other + i), rest.c_str()) == 0;
}

// Two elements count as same-named when name and prefix agree, even if their namespace objects
// differ, since a path step is written with the prefix and not the namespace URI.
bool SameName(xmlNodePtr a, xmlNodePtr b)
{
    return xmlStrEqual(a->name, b->name) &&
           (a->ns == b->ns || (a->ns && b->ns && xmlStrEqual(a->ns->prefix, b->ns->prefix)));
}

// The 1-based position among same-named siblings is stored as an integer in the node's _private
// pointer, and 0 means not known. Nothing else may use _private on these elements.
int Memo(xmlNodePtr element)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(element->_private));
}

void SetMemo(xmlNodePtr element, int position)
{
    element->_private = reinterpret_cast<void *>(static_cast<intptr_t>(position));
}

// The name as a path step writes it (with its namespace prefix, if any).
std::u16string QualifiedName(xmlNodePtr element)
{
    std::u16string name;
    if (element->ns && element->ns->prefix) {
        name = LuUtf8ToUtf16(reinterpret_cast<const char *>(element->ns->prefix));
        name += u':';
    }
    name += LuUtf8ToUtf16(reinterpret_cast<const char *>(element->name));
    return name;
}

// Installed as the XPath error handler so that an expression that doesn't evaluate counts as "not
// found" without output from libxml2.
void IgnoreXPathError(void *, xmlErrorPtr)
{}

// Whether the first n units of a and b agree (a plain memory compare; paths are long).
bool SameUnits(const char16_t *a, const char16_t *b, size_t n)
{
    return std::memcmp(a, b, n * sizeof(char16_t)) == 0;
}

} // namespace

CLuXMLDocData::CLuXMLDocData() = default;

CLuXMLDocData::~CLuXMLDocData()
{
    SetDocument(nullptr);
}

// Takes ownership of doc and frees the document held before. Node pointers obtained from the old
// document are invalid afterwards.
void CLuXMLDocData::SetDocument(xmlDocPtr doc, const std::string &doctype)
{
    // Must come before the free, as the cached chain and the child cursor point into the old
    // document.
    ClearCache();
    if (document)
        xmlFreeDoc(document);
    document = doc;
    doctypeText = doc ? doctype : std::string();
    mayHoldForbiddenText = false;
}

void CLuXMLDocData::ClearCache()
{
    cachePath.clear();
    cacheSteps.clear();
    cacheChain.clear();
    cacheExplicit = false;
    ForgetIndexCache();
}

void CLuXMLDocData::ForgetIndexCache()
{
    indexParent = nullptr;
    indexChild = nullptr;
    indexValue = -1;
}

// Appends the steps found from index from on, where a slash must stand. The offsets index the
// whole path: "/a/b[2]" gives a with begin 1, nameEnd 2, end 2, position 0, and b with begin 3,
// nameEnd 4, end 7, position 2. On failure the steps parsed so far remain in the vector, so
// callers must not use it then.
bool CLuXMLDocData::ParseSteps(std::u16string_view path, size_t from, std::vector<Step> &steps)
{
    size_t i = from;
    const size_t n = path.size();
    if (i >= n || path[i] != u'/')
        return false;
    while (i < n) {
        // Catches text left after a step, such as the x in "/a[2]x", or a character that cannot be
        // part of a name.
        if (path[i] != u'/')
            return false;
        ++i;
        Step step;
        step.begin = i;
        while (i < n && IsNameChar(path[i]))
            ++i;
        step.nameEnd = i;
        // An empty name arises from "//a" or a trailing slash. The first is a descendant search,
        // which only XPath can answer.
        if (step.nameEnd == step.begin)
            return false;
        // "." and ".." are axes, not names.
        if (path[step.begin] == u'.' &&
            (step.nameEnd == step.begin + 1 ||
             (step.nameEnd == step.begin + 2 && path[step.begin + 1] == u'.')))
            return false;
        step.position = 0;
        if (i < n && path[i] == u'[') {
            ++i;
            long position = 0;
            size_t digits = i;
            while (i < n && path[i] >= u'0' && path[i] <= u'9') {
                position = position * 10 + (path[i] - u'0');
                if (position > 0x7fffffff)
                    return false;
                ++i;
            }
            // "[0]" is refused because 0 in a Step stands for "no position written". An unclosed
            // bracket or one without a leading number, such as "[last()]", is refused too.
            if (i == digits || i >= n || path[i] != u']' || position == 0)
                return false;
            ++i;
            step.position = static_cast<int>(position);
        }
        step.end = i;
        steps.push_back(step);
    }
    return true;
}

// For example, in "/a/b/c[2]" the wanted c may lie under the second b when the first has just one
// c, so walking into the first b alone would miss it. "/a/b[1]/c[2]" has no such choice.
bool CLuXMLDocData::IsPlain(const std::vector<Step> &steps)
{
    // Without a position a middle step means "every such element", which only XPath answers
    // correctly; the first step (there is one root element) and the last (the first match in
    // document order is the first such child) are plain.
    for (size_t k = 1; k + 1 < steps.size(); ++k)
        if (steps[k].position == 0)
            return false;
    return true;
}

bool CLuXMLDocData::IsExplicit(const std::vector<Step> &steps)
{
    for (const Step &step : steps)
        if (step.position == 0)
            return false;
    return true;
}

// The parent may be the document cast to a node, because xmlDoc and xmlNode share their leading
// fields, children among them. A step without a position takes the first match.
xmlNodePtr CLuXMLDocData::FindStep(xmlNodePtr parent, std::u16string_view path, const Step &step)
{
    const int wanted = step.position ? step.position : 1;
    int count = 0;
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        // An unprefixed name in XPath matches just elements without a namespace, so skipping the
        // others keeps the walk in agreement with EvaluateXPath.
        if (child->type != XML_ELEMENT_NODE || child->ns)
            continue;
        if (!NameEquals(path.data() + step.begin, step.nameEnd - step.begin, child->name))
            continue;
        ++count;
        if (count == wanted) {
            // The count is already at hand here, so storing it spares PositionOf a walk over the
            // siblings later.
            SetMemo(child, count);
            return child;
        }
    }
    return nullptr;
}

// Returns the first node in document order, or null when the expression fails, yields no node set
// or matches nothing. The node belongs to the document and outlives the result object. The path
// cache is neither used nor changed.
xmlNodePtr CLuXMLDocData::EvaluateXPath(std::u16string_view path)
{
    if (!document)
        return nullptr;
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    if (!context)
        return nullptr;
    context->node = reinterpret_cast<xmlNodePtr>(document);
    context->error = IgnoreXPathError;
    std::string expression = LuUtf16ToUtf8(path.data(), static_cast<long>(path.size()));
    xmlNodePtr found = nullptr;
    xmlXPathObjectPtr result =
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(expression.c_str()), context);
    if (result && result->type == XPATH_NODESET && result->nodesetval &&
        result->nodesetval->nodeNr > 0) {
        // A node set isn't guaranteed to be in document order, so it is sorted before the first
        // entry is taken.
        xmlXPathNodeSetSort(result->nodesetval);
        found = result->nodesetval->nodeTab[0];
        // Namespace nodes in a node set are copies owned by the set.
        if (found->type == XML_NAMESPACE_DECL)
            found = nullptr;
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return found;
}

// Cuts the cache to its first count steps, keeping text, steps and chain in agreement. The
// explicit flag is recomputed because the step dropped may have been the one without a position.
void CLuXMLDocData::SetCacheLength(size_t count)
{
    cacheChain.resize(count);
    cacheSteps.resize(count);
    cachePath.resize(count ? cacheSteps.back().end : 0);
    cacheExplicit = IsExplicit(cacheSteps);
}

// Expects the whole path parsed in scratchSteps, with the first from steps already resolved in
// cacheChain and node as the element they end at.
xmlNodePtr CLuXMLDocData::Descend(std::u16string_view path, size_t from, xmlNodePtr node)
{
    cacheChain.resize(from);
    size_t resolved = from;
    for (; resolved < scratchSteps.size(); ++resolved) {
        node = FindStep(node, path, scratchSteps[resolved]);
        if (!node)
            break;
        cacheChain.push_back(node);
    }
    // A failed walk still caches the part that was found: if "/a[1]/b[1]/c[1]" has no c, the
    // result is null but "/a[1]/b[1]" stays cached, ready for a sibling lookup or for Remember.
    cacheSteps.assign(scratchSteps.begin(), scratchSteps.begin() + resolved);
    cachePath.assign(path.substr(0, resolved ? cacheSteps.back().end : 0));
    cacheExplicit = IsExplicit(cacheSteps);
    return resolved == scratchSteps.size() ? node : nullptr;
}

// Sets positional to false when the path had to go to XPath, so a caller can tell a plain path
// that found nothing from one the walk can't handle.
xmlNodePtr CLuXMLDocData::Select(std::u16string_view path, bool *positional)
{
    if (positional)
        *positional = true;
    if (!document)
        return nullptr;

    // The calls of node loading and saving mostly name the cached node, a node below it or
    // one of its ancestors.
    const size_t cached = cachePath.size();
    if (!cacheChain.empty()) {
        if (path.size() == cached && SameUnits(path.data(), cachePath.data(), cached))
            return cacheChain.back();
        if (path.size() > cached && path[cached] == u'/' &&
            SameUnits(path.data(), cachePath.data(), cached)) {
            scratchSteps = cacheSteps;
            // The check covers the cached steps too, since the last one now becomes a middle step.
            // After "/a/b", the path "/a/b/c" is no longer plain and falls through to XPath.
            if (ParseSteps(path, cached, scratchSteps) && IsPlain(scratchSteps))
                return Descend(path, cacheSteps.size(), cacheChain.back());
        } else if (path.size() < cached && cachePath[path.size()] == u'/' &&
                   SameUnits(path.data(), cachePath.data(), path.size())) {
            // Moving to an ancestor needs no search: the step ending where the path ends gives its
            // element, and the deeper part of the cache is dropped.
            for (size_t k = 0; k < cacheSteps.size(); ++k) {
                if (cacheSteps[k].end == path.size()) {
                    SetCacheLength(k + 1);
                    return cacheChain.back();
                }
            }
        }
    }

    scratchSteps.clear();
    if (!ParseSteps(path, 0, scratchSteps) || !IsPlain(scratchSteps)) {
        if (positional)
            *positional = false;
        return EvaluateXPath(path);
    }
    // Steps shared with the cached path keep their elements.
    size_t common = 0;
    // Steps are compared as text, so "b" and "b[1]" count as different and are walked again, even
    // where they name the same element.
    while (common < scratchSteps.size() && common < cacheSteps.size()) {
        const Step &a = scratchSteps[common];
        const Step &b = cacheSteps[common];
        if (a.begin != b.begin || a.end != b.end ||
            path.substr(a.begin, a.end - a.begin) !=
                std::u16string_view(cachePath).substr(b.begin, b.end - b.begin))
            break;
        ++common;
    }
    return Descend(path, common,
                   common ? cacheChain[common - 1] : reinterpret_cast<xmlNodePtr>(document));
}

// Reads path without knowing its length. The comparisons stop at the first difference, so a
// shorter path ends the scan at its terminator, and the final test rejects a longer one.
bool CLuXMLDocData::IsCachedPath(const char16_t *path) const
{
    if (cacheChain.empty())
        return false;
    // A cached path holds no zero (its steps parsed as names and positions), so a unit that
    // matches is no terminator, and the next unit of path may be read.
    const char16_t *cached = cachePath.data();
    const size_t length = cachePath.size();
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
        if (path[i] != cached[i] || path[i + 1] != cached[i + 1] || path[i + 2] != cached[i + 2] ||
            path[i + 3] != cached[i + 3])
            return false;
    for (; i < length; ++i)
        if (path[i] != cached[i])
            return false;
    return path[length] == 0;
}

// Tries the cached path first, which saves measuring the string. A null path is treated as an
// empty one, which doesn't parse as steps.
xmlNodePtr CLuXMLDocData::Select(const char16_t *path, bool *positional)
{
    if (document && path && IsCachedPath(path)) {
        if (positional)
            *positional = true;
        return cacheChain.back();
    }
    return Select(path ? std::u16string_view(path) : std::u16string_view(), positional);
}

xmlAttrPtr CLuXMLDocData::SelectAttribute(const char16_t *path, const char *name)
{
    if (!document || !path)
        return nullptr;
    bool positional = false;
    xmlNodePtr element = Select(path, &positional);
    if (positional) {
        if (!element || element->type != XML_ELEMENT_NODE)
            return nullptr;
        // Attributes with a namespace are passed over, as an unprefixed "@name" in XPath would do.
        for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next)
            if (!attribute->ns &&
                xmlStrEqual(attribute->name, reinterpret_cast<const xmlChar *>(name)))
                return attribute;
        return nullptr;
    }
    // The element found by Select isn't enough here: the first match may lack the attribute while
    // a later one has it, so the whole expression is evaluated again with the attribute step.
    xmlNodePtr node = EvaluateXPath(std::u16string(path) + u"/@" + LuUtf8ToUtf16(name));
    return node && node->type == XML_ATTRIBUTE_NODE ? reinterpret_cast<xmlAttrPtr>(node) : nullptr;
}

int CLuXMLDocData::PositionOf(xmlNodePtr element)
{
    if (int memo = Memo(element))
        return memo;
    // The nearest same-named sibling before this one that knows its position ends the walk.
    int count = 0;
    int position = 0;
    for (xmlNodePtr sibling = element->prev; sibling; sibling = sibling->prev) {
        if (sibling->type != XML_ELEMENT_NODE || !SameName(sibling, element))
            continue;
        if (int memo = Memo(sibling)) {
            // If the nearest sibling with a memo holds 3 and one same-named sibling without a memo
            // lies between, count is 1 and the position is 3 + 1 + 1 = 5.
            position = memo + count + 1;
            break;
        }
        ++count;
    }
    if (!position)
        position = count + 1;
    SetMemo(element, position);
    return position;
}

// Builds a path with a position in each step, from the root down. Nodes other than elements add no
// step, so a text node gives the path of its parent element, and null gives an empty path.
std::u16string CLuXMLDocData::PathOf(xmlNodePtr node)
{
    std::vector<xmlNodePtr> chain;
    for (xmlNodePtr n = node; n && n->type != XML_DOCUMENT_NODE; n = n->parent)
        if (n->type == XML_ELEMENT_NODE)
            chain.push_back(n);
    std::u16string path;
    for (size_t i = chain.size(); i-- > 0;) {
        path += u'/';
        path += QualifiedName(chain[i]);
        path += u'[';
        LuAppendIntUtf16(path, PositionOf(chain[i]));
        path += u']';
    }
    return path;
}

// The cached text may stand in for PathOf just when each of its steps carries a position;
// otherwise the result would lack the positions PathOf writes.
std::u16string CLuXMLDocData::PrefixPath(const char16_t *path, xmlNodePtr node)
{
    // Right after Select(path) the cache holds the path's steps.
    if (node && cacheExplicit && !cacheChain.empty() && cacheChain.back() == node &&
        IsCachedPath(path))
        return cachePath;
    return PathOf(node);
}

// The zero-based index counts child nodes of all kinds, text and comments included. A cursor
// remembers the last hit, so a loop over rising indexes moves one node per call: from 5, index 6
// takes one step, while index 4 starts again at the first child.
xmlNodePtr CLuXMLDocData::ChildAt(xmlNodePtr parent, int index)
{
    if (!parent || index < 0)
        return nullptr;
    xmlNodePtr child;
    int at;
    if (parent == indexParent && indexChild && index >= indexValue) {
        child = indexChild;
        at = indexValue;
    } else {
        child = parent->children;
        at = 0;
    }
    while (child && at < index) {
        child = child->next;
        ++at;
    }
    // Past the end the cursor is left where it was, so it still points to a valid child.
    if (!child)
        return nullptr;
    indexParent = parent;
    indexChild = child;
    indexValue = index;
    return child;
}

// Links the node directly as the last child, so adjacent text nodes aren't merged as xmlAddChild
// would do. The node must not be linked elsewhere. The child cursor stays valid, since appending
// shifts no existing index.
void CLuXMLDocData::AppendChild(xmlNodePtr parent, xmlNodePtr node)
{
    node->parent = parent;
    node->doc = parent->doc;
    node->next = nullptr;
    node->prev = parent->last;
    if (parent->last)
        parent->last->next = node;
    else
        parent->children = node;
    parent->last = node;
}

// Frees the node with its subtree. The memos and the cache are put right first, because that work
// needs the node's sibling and parent links and its name.
void CLuXMLDocData::RemoveNode(xmlNodePtr node)
{
    xmlNodePtr parent = node->parent;
    if (node->type == XML_ELEMENT_NODE) {
        // Same-named siblings after it move up one place.
        for (xmlNodePtr sibling = node->next; sibling; sibling = sibling->next)
            if (sibling->type == XML_ELEMENT_NODE && SameName(sibling, node))
                SetMemo(sibling, 0);
        // The cached chain stays valid up to the first element that is this node or a
        // same-named sibling of it.
        for (size_t k = 0; k < cacheChain.size(); ++k) {
            xmlNodePtr c = cacheChain[k];
            if (c == node || (c->parent == parent && SameName(c, node))) {
                // Removing b[2] while "/a[1]/b[3]/c[1]" is cached cuts the cache to "/a[1]",
                // because the old b[3] is now b[2].
                SetCacheLength(k);
                break;
            }
        }
    }
    // Needed for any kind of node, as a removed text node also shifts the indexes ChildAt counts.
    ForgetIndexCache();
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

// Puts a path and its node into the cache without a search. The caller must pass a path that
// really names the node: depth and parent are checked, but names and positions are not.
void CLuXMLDocData::Remember(std::u16string_view path, xmlNodePtr node)
{
    // Usually a child of the cached node, named by the cached path and one more step.
    const size_t cached = cachePath.size();
    if (!cacheChain.empty() && node->parent == cacheChain.back() && path.size() > cached &&
        path[cached] == u'/' && SameUnits(path.data(), cachePath.data(), cached)) {
        scratchSteps = cacheSteps;
        if (ParseSteps(path, cached, scratchSteps) &&
            scratchSteps.size() == cacheSteps.size() + 1 && IsPlain(scratchSteps)) {
            cacheSteps.push_back(scratchSteps.back());
            cacheChain.push_back(node);
            cachePath.assign(path);
            cacheExplicit = cacheExplicit && cacheSteps.back().position != 0;
            return;
        }
    }
    scratchSteps.clear();
    if (!ParseSteps(path, 0, scratchSteps) || !IsPlain(scratchSteps))
        return;
    std::vector<xmlNodePtr> chain;
    for (xmlNodePtr n = node; n && n->type != XML_DOCUMENT_NODE; n = n->parent)
        if (n->type == XML_ELEMENT_NODE)
            chain.push_back(n);
    // A differing depth means the elements can't be paired with the steps, so the cache is left as
    // it was.
    if (chain.size() != scratchSteps.size())
        return;
    // The chain was collected from the node upwards, so it is stored reversed to put the root
    // first, matching the order of the steps.
    cacheChain.assign(chain.rbegin(), chain.rend());
    cacheSteps = scratchSteps;
    cachePath.assign(path);
    cacheExplicit = IsExplicit(cacheSteps);
}

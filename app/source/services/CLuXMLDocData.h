// One open document of the XML manager: the libxml2 tree, its validate-on-parse setting, and
// the path resolution that the manager's slots share.
//
// Paths of the positional form ("/A[1]/B[2]", a step without a position meaning [1]) are
// resolved here without XPath, step by step from the node of the longest step prefix shared
// with the path resolved last, so the calls that node loading and saving make (a child path,
// then its attributes, then its children) each walk only the steps that differ. Any other
// path is an XPath expression evaluated from the document node and is not cached.
//
// Element positions among same-named siblings are remembered in each element's _private
// field, so building a node's positional path is linear in its depth. Appending a last child
// changes no existing position; removing a node forgets what the removal shifts.
#pragma once

#include <cstddef>
#include <libxml/tree.h>
#include <string>
#include <string_view>
#include <vector>

class CLuXMLDocData
{
public:
    CLuXMLDocData();
    // Frees the tree.
    virtual ~CLuXMLDocData();

    CLuXMLDocData(const CLuXMLDocData &) = delete;
    CLuXMLDocData &operator=(const CLuXMLDocData &) = delete;

    xmlDocPtr GetDocument() const { return document; }
    // Takes ownership of doc (may be null) and frees the previous tree. doctype is the text of
    // the document type declaration as the file held it (empty: none kept).
    void SetDocument(xmlDocPtr doc, const std::string &doctype = std::string());
    // Written in place of libxml2's own rendering of the declarations when the document is
    // saved.
    const std::string &GetDoctypeText() const { return doctypeText; }

    // Whether a text that may hold a character XML cannot carry went into the tree since it was
    // set (a parsed tree holds none). Saving looks through the whole tree only then.
    bool MayHoldForbiddenText() const { return mayHoldForbiddenText; }
    void SetMayHoldForbiddenText(bool may) { mayHoldForbiddenText = may; }

    bool GetValidateOnParse() const { return validateOnParse; }
    void SetValidateOnParse(bool validate) { validateOnParse = validate; }

    // The node the path selects (the first in document order), or null. positional (may be
    // null) tells whether the path was of the positional form.
    xmlNodePtr Select(std::u16string_view path, bool *positional = nullptr);
    // The same for a zero-terminated path (the manager's callers pass those): the path resolved
    // last is recognised without measuring the text first.
    xmlNodePtr Select(const char16_t *path, bool *positional = nullptr);
    // The attribute node "path/@name" selects, or null.
    xmlAttrPtr SelectAttribute(const char16_t *path, const char *name);

    // Positional path of a node: one "/name[position]" step per element from the root down to
    // the node; for a node that is not an element, the path of its nearest element ancestor.
    std::u16string PathOf(xmlNodePtr node);
    // The path to use as the prefix of a child's path: the caller's own text when it is
    // already fully positional, otherwise the node's positional path.
    std::u16string PrefixPath(const char16_t *path, xmlNodePtr node);
    // Position (from 1) of an element among its same-named element siblings.
    int PositionOf(xmlNodePtr element);

    // The index-th child node (0-based, every node kind counted), or null.
    xmlNodePtr ChildAt(xmlNodePtr parent, int index);
    // Links node as the last child of parent (text nodes are never merged).
    void AppendChild(xmlNodePtr parent, xmlNodePtr node);
    // Takes node out of the tree and frees it with its subtree.
    void RemoveNode(xmlNodePtr node);
    // Tells the cache that path names node (a path this document just handed out).
    void Remember(std::u16string_view path, xmlNodePtr node);
    // Forgets every cached resolution (after a child list was changed other than by appending).
    void ForgetIndexCache();

private:
    struct Step
    {
        size_t begin;   // index of the first character of the name
        size_t nameEnd; // one past the name
        size_t end;     // one past the step (after "]" when there is a position)
        int position;   // 0 when the step has none
    };

    // Appends the steps of path from index `from` (a '/') on; false when the text is not of
    // the positional form.
    static bool ParseSteps(std::u16string_view path, size_t from, std::vector<Step> &steps);
    // Whether the steps may be resolved one by one (see the source).
    static bool IsPlain(const std::vector<Step> &steps);
    static bool IsExplicit(const std::vector<Step> &steps);
    // Resolves steps[from..] below node into the cache; the cache keeps what resolved.
    xmlNodePtr Descend(std::u16string_view path, size_t from, xmlNodePtr node);
    void SetCacheLength(size_t count);
    xmlNodePtr FindStep(xmlNodePtr parent, std::u16string_view path, const Step &step);
    xmlNodePtr EvaluateXPath(std::u16string_view path);
    // Whether path is, character for character, the cached path.
    bool IsCachedPath(const char16_t *path) const;
    void ClearCache();

    xmlDocPtr document = nullptr;
    std::string doctypeText;
    bool mayHoldForbiddenText = false;
    bool validateOnParse = true;

    // The last positional path resolved: its text, its steps and the element of each step.
    std::u16string cachePath;
    std::vector<Step> cacheSteps;
    std::vector<xmlNodePtr> cacheChain;
    bool cacheExplicit = false; // every cached step has a position
    std::vector<Step> scratchSteps;

    // The last child reached by index, so that walking children in order is linear.
    xmlNodePtr indexParent = nullptr;
    xmlNodePtr indexChild = nullptr;
    int indexValue = -1;
};

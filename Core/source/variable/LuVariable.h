// The base of every shader variable node: the artist-editable flag, the semantic that binds the
// variable to a value the viewers supply, and the question whether the host lists the variable
// as predefined or pre-linked (asked every time, never cached).
#pragma once

#include "LuNode.h"
#include "LuVariableEntry.h"

class LU_CORE_API LuVariable : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuVariable)

public:
    LuVariable();
    ~LuVariable() override;

    // --- semantic, predefined and pre-linked state, artist flag ---
    virtual const LuWChar *GetVariableSemantic();
    // Copies the text (null: empty); no notification.
    virtual void SetVariableSemantic(const LuWChar *semantic);
    // The host's predefined list has an entry for this variable. A predefined variable is
    // never clamped or normalised by its node.
    virtual bool IsPredefinedVariable();
    virtual bool IsPrelinkedVariable();

    bool IsArtistEditable() override;
    // Plain flag; no notification.
    void SetIsArtistEditable(bool editable);

    // ARTIST_EDITABLE and VARIABLE_SEMANTIC, both optional on load; a missing semantic is
    // looked up in the predefined list by type name and the node's name.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

    // The predefined list's entry for this variable, or null (no host, no list, not listed).
    const LuVariableEntry *GetPredefinedEntry();
    // Whether the host has a predefined-variable list at all.
    static bool HasPredefinedVariableManager();

protected:
    // The node base's copy, then the artist flag and the semantic when dest is a variable.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    // Passes "LuVariable." followed by type on to the node base.
    void SetType(const LuWChar *type) override;

    // "Predefined (name) <kind>" when listed, "<Kind>" when not, nothing when the host has no
    // predefined list: the heading of the value classes' descriptions.
    LuString<LuWChar> DescriptionHeading(const LuWChar *kind, const LuWChar *predefinedKind);

    bool artistEditable;
    LuString<LuWChar> semantic;
};

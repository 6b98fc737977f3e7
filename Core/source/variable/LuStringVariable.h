// A text variable. The value keeps its line ends as CR LF pairs; the stored form is a text data
// block whose lines end with LF.
#pragma once

#include "LuVariable.h"

class LU_CORE_API LuStringVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuStringVariable)

public:
    // Empty.
    LuStringVariable();
    explicit LuStringVariable(const LuWChar *value);
    ~LuStringVariable() override;

    const LuString<LuWChar> &GetValue() const { return value; }
    bool GetStringValue(LuString<LuWChar> *out) const override
    {
        if (out)
            *out = value;
        return true;
    }
    // Copies the text (null: empty); no notification.
    void SetValue(const LuWChar *text);

    LuNode *Clone(bool copyDescription) override;
    // The value itself.
    const LuWChar *GetDescription() override;
    // The text comes from the first "LuTextDataBlock" child, which is taken out of the
    // document; files without one carry it in the VALUE attribute.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuString<LuWChar> value;
};

// A small table variable: 1 to 4 rows by 1 to 4 columns of floats, integers or booleans, with
// the element type changeable at any time. It can clamp its values to a [min, max] pair and
// keep a vector-shaped float table at unit length.
#pragma once

#include "LuDynamicValueBlock.h"
#include "LuVariable.h"

class LU_CORE_API LuDynamicVariable : public LuVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuDynamicVariable)

public:
    enum DynamicVariableType {
        LU_DYNAMIC_VARIABLE_FLOAT = 0,
        LU_DYNAMIC_VARIABLE_INTEGER = 1,
        LU_DYNAMIC_VARIABLE_BOOLEAN = 2
    };

    // A 1x1 float table holding 0, limits -1.0 and 1.0, not fixed, clamped or normalised.
    LuDynamicVariable();
    ~LuDynamicVariable() override;

    DynamicVariableType GetDynamicVariableType() const { return elementType; }
    int GetNumRows() const { return rows; }
    int GetNumColumns() const { return columns; }
    bool IsFixedSize() const { return fixedSize; }
    bool IsClamped() const { return clamped; }
    bool IsNormalized() const { return normalized; }
    // Every element type takes 4 bytes.
    static int GetDynamicVariableTypeElementSize(DynamicVariableType type);
    int GetDynamicVariableTypeElementSize() const;

    // The flag only: the editors do not let the user change the shape of a fixed table.
    void SetIsFixedSize(bool flag) { fixedSize = flag; }
    // Store the flag; switching it on re-converts the values so that the rule applies at once.
    void SetIsClamped(bool flag);
    void SetIsNormalized(bool flag);

    // Resize to n (limited to 1 to 4), keeping the overlapping values and filling the rest
    // with zeros; nothing is clamped or notified. When the new table cannot be allocated the
    // variable keeps its old shape and values and false is returned.
    bool SetNumRows(int n);
    bool SetNumColumns(int n);
    // Converts every value and both limits to the type. False (nothing changed) when the new
    // storage cannot be allocated.
    bool SetDynamicVariableType(DynamicVariableType type);

    // Act only when the element type matches: the float and integer forms store the smaller
    // value as min and the larger as max, the boolean form stores them as given; then, when
    // clamped, the values are re-converted.
    void SetFloatMinMax(float a, float b);
    void SetIntegerMinMax(int a, int b);
    void SetBooleanMinMax(int newMin, int newMax);
    // Fill the outputs only when the element type matches.
    void GetFloatMinMax(float &outMin, float &outMax) const;
    void GetIntegerMinMax(int &outMin, int &outMax) const;
    void GetBooleanMinMax(int &outMin, int &outMax) const;

    // Store one element, unchanged and without notification, when the type matches and the
    // position lies inside the table; otherwise nothing.
    void SetFloatData(int row, int column, float value);
    void SetIntegerData(int row, int column, int value);
    void SetBooleanData(int row, int column, int value);
    // The element, or 0 for another type or a position outside the table.
    float GetFloatData(int row, int column) const;
    int GetIntegerData(int row, int column) const;
    int GetBooleanData(int row, int column) const;
    // The value block (rows x columns, row by row) when the type matches, else null.
    float *GetFloatDataBlock();
    int *GetIntegerDataBlock();
    int *GetBooleanDataBlock();

    // Re-applies clamping and normalising (unless predefined) on a general update or one the
    // node sent itself.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    // Renames; a variable the predefined list then holds stops clamping and normalising.
    void SetName(const LuWChar *newName) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // Rows and columns are taken as written (shader declarations make tables of more than 4),
    // but a shape below 1 or of more than kMaxLoadedElements elements is refused before
    // anything is allocated.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    // The attributes; the value container follows the children (SaveXMLTrailingData).
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;

    // The largest table a file may describe.
    static const int kMaxLoadedElements = 4096;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    // The value container, which the document type places after the children.
    bool SaveXMLTrailingData(LuXMLDocHandle doc, const LuWChar *path) override;

    // Address of element (row, column) of a block of the current shape; null for a null block
    // or a type outside 0 to 2.
    void *GetDataPointer(void *block, DynamicVariableType type, int row, int column) const;
    void *GetDataPointer(void *block, DynamicVariableType type, int row, int column, int numRows,
                         int numColumns) const;
    // Rounds half away from zero; values beyond the int range saturate.
    static int FloatToInt(float value);
    // Converts one element, clamping float and integer results against the current limits
    // when clamped and not predefined.
    void ConvertDynamicData(void *dst, DynamicVariableType dstType, const void *src,
                            DynamicVariableType srcType);
    bool LoadXMLDataValues(LuXMLDocHandle doc, const LuWChar *path);
    bool SaveXMLDataValues(LuXMLDocHandle doc, const LuWChar *path);

private:
    bool Resize(int newRows, int newColumns);
    // Element (row, column) of the value block, which the caller has checked; null without one.
    const void *ElementAt(int row, int column) const;
    bool IsVectorShaped() const;
    void NormalizeFirstThree();
    void AppendValue(LuString<LuWChar> &text, int index, bool last) const;

    DynamicVariableType elementType;
    int rows;
    int columns;
    LuDynamicValueBlock values; // rows x columns elements
    bool fixedSize;
    bool clamped;
    bool normalized;
    LuDynamicValueBlock min; // one element of the current type
    LuDynamicValueBlock max;
};

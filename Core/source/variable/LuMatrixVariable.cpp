/*
 * Stores a 4x4 matrix as one flat array of 16 floats in row order, and the constructors,
 * description, node copying and XML code all rely on that layout. Base data is copied, loaded or
 * saved before the elements.
 */
#include "LuMatrixVariable.h"

#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuMatrixVariable);

LuMatrixVariable::LuMatrixVariable()
{
    SetType(u"LuMatrixVariable");
    // With index = row * 4 + column, a diagonal element lies at row * 5, so indices 0, 5, 10 and
    // 15 become 1 and the rest 0.
    for (int i = 0; i < 16; ++i)
        elements[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// The caller must pass 16 readable floats; the null test exists only in SetValues.
LuMatrixVariable::LuMatrixVariable(const float values[16])
{
    SetType(u"LuMatrixVariable");
    for (int i = 0; i < 16; ++i)
        elements[i] = values[i];
}

LuMatrixVariable::~LuMatrixVariable() = default;

void LuMatrixVariable::SetValues(const float values[16])
{
    if (!values)
        return;
    for (int i = 0; i < 16; ++i)
        elements[i] = values[i];
}

LuNode *LuMatrixVariable::Clone(bool copyDescription)
{
    return CloneAs<LuMatrixVariable>(copyDescription);
}

const LuWChar *LuMatrixVariable::GetDescription()
{
    descriptionText =
        DescriptionHeading(u"Float[4x4] matrix:\n", u"Predefined (%s) float[4x4] matrix:\n");
    for (int row = 0; row < 4; ++row) {
        const float *r = elements + row * 4;
        // Row r starts at element r * 4, so row 2 prints elements 8 to 11. The last row omits the
        // line break.
        descriptionText.AppendFormat(row < 3 ? u"%f, %f, %f, %f\n" : u"%f, %f, %f, %f",
                                     static_cast<double>(r[0]), static_cast<double>(r[1]),
                                     static_cast<double>(r[2]), static_cast<double>(r[3]));
    }
    return descriptionText.GetBuffer();
}

void LuMatrixVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    LuMatrixVariable *variable = dynamic_cast<LuMatrixVariable *>(dest);
    // Needs no self test: assigning each element to itself changes nothing.
    if (variable)
        variable->SetValues(elements);
}

bool LuMatrixVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    return GetFloats(xml, doc, path, u"VALUE", elements, 16);
}

bool LuMatrixVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    return AddFloats(xml, doc, path, u"VALUE", elements, 16);
}

// Declaration parsers: read shader source far enough to know its functions (return type,
// parameters, local variables, semantics, body range), its global variables and its
// structures with their members. Parsing is tolerant: a few declaration patterns are
// recognised among the tokens and everything else is stepped over, so no text is rejected.
//
// ILuUtilHLSLParser and ILuUtilGLSLParser share this interface and one implementation; they
// differ only in their vocabulary and kind numbers. Every pointer handed out stays valid until
// the next Parse or the parser's destruction. Index accessors return null outside their range.
// Every name comparison is exact and case-sensitive.
#pragma once

#include "LuString.h"
#include "LuUtilAPI.h"

class LU_UTIL_API ILuUtilDeclParser
{
public:
    class IStructType;
    class IFunction;

    class LU_UTIL_API IDataType
    {
    public:
        virtual ~IDataType() = default;
        virtual const LuString<LuWChar> &GetName() const = 0;
        // The type's token kind; for a structure, the language's struct kind (44 HLSL, 43 GLSL).
        virtual int GetId() const = 0;
    };

    class LU_UTIL_API IVariable
    {
    public:
        virtual ~IVariable() = default;
        // Position of the variable's type token (the index just after it in the text).
        virtual int GetPosition() const = 0;
        virtual IDataType *GetDataType() const = 0;
        virtual const LuString<LuWChar> &GetName() const = 0;
        // The owning function for parameters and local variables, else null.
        virtual IFunction *GetFunction() = 0;
        virtual const IFunction *GetFunction() const = 0;
        // The owning structure for members, else null.
        virtual IStructType *GetStructType() = 0;
        virtual const IStructType *GetStructType() const = 0;
        // Empty when the declaration has no semantic.
        virtual const LuString<LuWChar> &GetSemantic() const = 0;
    };

    // Obtained from an IDataType whose id is the struct kind, by dynamic_cast.
    class LU_UTIL_API IStructType : public IDataType
    {
    public:
        virtual int GetMemberCount() const = 0;
        virtual IVariable *GetMember(int index) = 0;
        virtual const IVariable *GetMember(int index) const = 0;
        virtual IVariable *FindMember(const LuWChar *name) = 0;
        virtual const IVariable *FindMember(const LuWChar *name) const = 0;
        // Position of the structure's "struct" keyword token.
        virtual int GetPosition() const = 0;
    };

    class LU_UTIL_API IFunction
    {
    public:
        virtual ~IFunction() = default;
        // Position of the return type token.
        virtual int GetStartPosition() const = 0;
        // Position of the body's closing brace; equal to the start until that brace is seen.
        virtual int GetEndPosition() const = 0;
        virtual const LuString<LuWChar> &GetName() const = 0;
        virtual IDataType *GetReturnType() const = 0;
        virtual const LuString<LuWChar> &GetSemantic() const = 0;
        virtual int GetParameterCount() const = 0;
        virtual IVariable *GetParameter(int index) = 0;
        virtual const IVariable *GetParameter(int index) const = 0;
        virtual IVariable *FindParameter(const LuWChar *name) = 0;
        virtual const IVariable *FindParameter(const LuWChar *name) const = 0;
        virtual int GetLocalVariableCount() const = 0;
        virtual IVariable *GetLocalVariable(int index) = 0;
        virtual const IVariable *GetLocalVariable(int index) const = 0;
        virtual IVariable *FindLocalVariable(const LuWChar *name) = 0;
        virtual const IVariable *FindLocalVariable(const LuWChar *name) const = 0;
    };

    // One lexed token. Kinds: 0 end marker, 1 integer, 2 float, 3 identifier, 4 string,
    // 5 to 34 operators, then the language's keywords, struct keyword and built-in types.
    class LU_UTIL_API IToken
    {
    public:
        virtual ~IToken() = default;
        virtual int GetKind() const = 0;
        // Set for identifiers and strings, empty otherwise.
        virtual const LuString<LuWChar> &GetText() const = 0;
        virtual int GetIntegerValue() const = 0;
        virtual double GetFloatValue() const = 0;
        // The index just after the token in the text.
        virtual int GetPosition() const = 0;
        // The token's place in the parser's token list.
        virtual int GetIndex() const = 0;
        virtual bool IsOperator() const = 0;
        virtual bool IsKeyword() const = 0;
        virtual bool IsIdentifier() const = 0;
        virtual bool IsString() const = 0;
        virtual bool IsEnd() const = 0;
        virtual bool IsNumber() const = 0;
        virtual bool IsInteger() const = 0;
        virtual bool IsFloat() const = 0;
        virtual bool IsDataType() const = 0;
    };

    virtual ~ILuUtilDeclParser() = default;

    // Replaces the whole result with the declarations of the text; returns the number of
    // tokens including the end marker.
    virtual int Parse(const LuWChar *text) = 0;
    // Built-in types in id order, then the structures in the order their declarations end.
    virtual int GetDataTypeCount() const = 0;
    virtual IDataType *GetDataType(int index) = 0;
    virtual const IDataType *GetDataType(int index) const = 0;
    virtual IDataType *FindDataType(const LuWChar *name) = 0;
    virtual const IDataType *FindDataType(const LuWChar *name) const = 0;
    // Global variables.
    virtual int GetVariableCount() const = 0;
    virtual IVariable *GetVariable(int index) = 0;
    virtual const IVariable *GetVariable(int index) const = 0;
    // The variable a name denotes at a text position: a local variable, then a parameter, of
    // the first function whose body spans the position; otherwise a global. Null when none.
    virtual IVariable *FindVariable(int position, const LuWChar *name) = 0;
    virtual const IVariable *FindVariable(int position, const LuWChar *name) const = 0;
    virtual IVariable *FindGlobalVariable(const LuWChar *name) = 0;
    virtual const IVariable *FindGlobalVariable(const LuWChar *name) const = 0;
    virtual int GetFunctionCount() const = 0;
    virtual IFunction *GetFunction(int index) = 0;
    virtual const IFunction *GetFunction(int index) const = 0;
    virtual IFunction *FindFunction(const LuWChar *name) = 0;
    virtual const IFunction *FindFunction(const LuWChar *name) const = 0;
    // The first function with start < position < end.
    virtual IFunction *FindFunctionAt(int position) = 0;
    virtual const IFunction *FindFunctionAt(int position) const = 0;
    // Writes the structures, globals and functions to the error log.
    virtual void Dump() = 0;
    virtual int GetTokenCount() const = 0;
    virtual IToken *GetToken(int index) = 0;
    virtual const IToken *GetToken(int index) const = 0;
};

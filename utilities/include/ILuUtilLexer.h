// Callback lexer: one pass over a UTF-16 text that reports every keyword, identifier, number,
// string and operator to a receiver, skipping white space and comments. It knows no language of
// its own; the user registers keywords, operators and comment styles.
#pragma once

#include "LuUtilAPI.h"

// Receiver of the lexer's reports. Position, line and column are the scan state just after the
// token: the index of the first character not yet consumed, and the line (0-based, counted in
// line feeds) and column reached. Text pointers are valid only during the call.
class LU_UTIL_API ILuUtilLexerCallback
{
public:
    virtual void OnKeyword(const LuWChar *word, int id, int position, int line, int column) = 0;
    virtual void OnOperator(const LuWChar *text, int id, int position, int line, int column) = 0;
    virtual void OnIdentifier(const LuWChar *word, int position, int line, int column) = 0;
    virtual void OnString(const LuWChar *text, int position, int line, int column) = 0;
    virtual void OnInteger(int value, int position, int line, int column) = 0;
    virtual void OnFloat(double value, int position, int line, int column) = 0;

protected:
    // The lexer never deletes its receiver.
    ~ILuUtilLexerCallback() = default;
};

class LU_UTIL_API ILuUtilLexer
{
public:
    // A new lexer with the default separators and white space, no entries and no receiver;
    // null when it cannot be allocated.
    static ILuUtilLexer *CreateLexer();
    // Deletes a lexer made by CreateLexer; always sets the pointer to null.
    static void DestroyLexer(ILuUtilLexer *&lexer);

    virtual void SetCallback(ILuUtilLexerCallback *callback) = 0;
    virtual ILuUtilLexerCallback *GetCallback() = 0;
    virtual const ILuUtilLexerCallback *GetCallback() const = 0;
    // Deletes every keyword, operator and comment style.
    virtual void RemoveAll() = 0;
    // Recomputes how far comment delimiters look ahead; call after adding comment styles.
    virtual void UpdateLookAhead() = 0;
    // A duplicate does not replace an earlier keyword; lookups find the first registered.
    virtual void AddKeyword(const LuWChar *word, int id, bool caseSensitive) = 0;
    // Operators match longest first.
    virtual void AddOperator(const LuWChar *text, int id) = 0;
    // A style whose end is "\n" is a line comment.
    virtual void AddCommentStyle(const LuWChar *start, const LuWChar *end) = 0;
    // Replaces the set of characters that end a word.
    virtual void SetSeparators(const LuWChar *characters) = 0;
    // Scans the whole text, reporting to the receiver (nothing is reported without one).
    virtual void Parse(const LuWChar *text) = 0;

protected:
    // Lexers are deleted only through DestroyLexer.
    ~ILuUtilLexer() = default;
};

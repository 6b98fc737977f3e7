/*
 * Turns a text into callbacks for keywords, identifiers, numbers, strings and operators, using
 * tables the caller fills beforehand. Parse copies the text into m_data and calls ScanToken until
 * the end; ScanToken consumes one character, skips white space and comments, and hands over to the
 * scanner chosen by that character. The scanners consume the whole token before the callback, so
 * position, line and column describe the place just after it. UpdateLookAhead has to run after the
 * comment styles are added, since SkipComment sees no further than m_commentLookAhead.
 */
#include "LuUtilLexer.h"

#include "LuStr.h"

#include <new>

namespace LuUtilLexer {

namespace {

// Null becomes an empty text, so the constructors, Reset and the setters need no null check of
// their own.
Text FromText(const LuWChar *text)
{
    return text ? Text(text) : Text();
}

LuWChar FoldAscii(LuWChar c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<LuWChar>(c - u'A' + u'a') : c;
}

bool EqualsIgnoringCase(const Text &a, const Text &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// True when `prefix` is non-empty and begins `text` (never looking past text's length).
bool BeginsWith(const Text &text, const Text &prefix)
{
    return !prefix.empty() && prefix.size() <= text.size() &&
           text.compare(0, prefix.size(), prefix) == 0;
}

bool IsDigit(LuWChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsWordStart(LuWChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

} // namespace

// ---- ParsingData ----

void ParsingData::Reset(const LuWChar *text)
{
    m_text = FromText(text);
    m_position = 0;
    m_length = static_cast<int>(m_text.size());
    m_line = 0;
    m_column = 0;
}

LuWChar ParsingData::Consume()
{
    if (m_position >= m_length)
        return 0;
    const LuWChar c = m_text[static_cast<size_t>(m_position++)];
    if (c == u'\n') {
        ++m_line;
        m_column = 0;
    } else {
        ++m_column;
    }
    return c;
}

LuWChar ParsingData::Peek(int offset) const
{
    const long long index = static_cast<long long>(m_position) + offset;
    return index < m_length ? m_text[static_cast<size_t>(index)] : 0;
}

// ---- entries ----

Keyword::Keyword(const LuWChar *w, int i, bool cs)
    : word(FromText(w))
    , id(i)
    , caseSensitive(cs)
{}

Operator::Operator(const LuWChar *t, int i)
    : text(FromText(t))
    , id(i)
{}

// An end of exactly one line feed makes a line comment; any other end is searched for as a block
// delimiter.
CommentStyle::CommentStyle(const LuWChar *s, const LuWChar *e)
    : start(FromText(s))
    , end(FromText(e))
    , lineComment(end == u"\n")
{}

// ---- KeywordMap ----

KeywordMap::~KeywordMap()
{
    Clear();
}

void KeywordMap::Clear()
{
    for (auto &bucket : m_buckets) {
        for (Keyword *keyword : bucket)
            delete keyword;
        bucket.clear();
    }
}

// Takes ownership: the keyword is deleted here if its word is empty, otherwise by Clear.
void KeywordMap::Add(Keyword *keyword)
{
    if (keyword->word.empty()) {
        delete keyword; // an empty word can never be scanned
        return;
    }
    // Folding the first letter puts Struct and struct in one bucket, so a case-insensitive entry
    // is reached from either spelling. Find must compute the same index.
    m_buckets[FoldAscii(keyword->word[0]) & 0xFF].push_back(keyword);
}

const Keyword *KeywordMap::Find(const Text &word) const
{
    if (word.empty())
        return nullptr;
    // Entries are tried in the order they were added, so the first match wins. The full comparison
    // is needed because unrelated characters share a bucket: s (0x73) and U+0173 both give 0x73.
    for (const Keyword *keyword : m_buckets[FoldAscii(word[0]) & 0xFF]) {
        if (keyword->caseSensitive ? keyword->word == word
                                   : EqualsIgnoringCase(keyword->word, word))
            return keyword;
    }
    return nullptr;
}

// ---- OperatorMap ----

OperatorMap::~OperatorMap()
{
    Clear();
}

void OperatorMap::Clear()
{
    for (auto &bucket : m_buckets) {
        for (Operator *op : bucket)
            delete op;
        bucket.clear();
    }
    m_longest = 0;
}

void OperatorMap::Add(Operator *op)
{
    if (op->text.empty()) {
        delete op; // an empty operator would match everywhere without consuming anything
        return;
    }
    // Cutting the text keeps m_longest, and so the candidate ScanOperator builds, within
    // kMaxCandidate characters.
    if (op->text.size() > static_cast<size_t>(kMaxCandidate))
        op->text.resize(static_cast<size_t>(kMaxCandidate));
    const int length = static_cast<int>(op->text.size());
    if (length > m_longest)
        m_longest = length;
    auto &bucket = m_buckets[op->text[0] & 0xFF];
    auto it = bucket.begin();
    // Stepping past entries of equal length keeps their registration order, so the first of two
    // identical operators wins. Adding +, ++ and += in turn gives the order ++, +=, +.
    while (it != bucket.end() && static_cast<int>((*it)->text.size()) >= length)
        ++it;
    bucket.insert(it, op);
}

const Operator *OperatorMap::Find(const LuWChar *candidate, int length) const
{
    if (length <= 0)
        return nullptr;
    const Text text(candidate, static_cast<size_t>(length));
    // The first hit is the longest because of the order Add keeps: for the candidate ++a, ++ is
    // met before +.
    for (const Operator *op : m_buckets[candidate[0] & 0xFF])
        if (BeginsWith(text, op->text))
            return op;
    return nullptr;
}

// ---- Lexer ----

Lexer::Lexer() = default;

Lexer::~Lexer()
{
    RemoveAll();
}

// Separators, white space, the callback and m_commentLookAhead stay as they are, so
// UpdateLookAhead is due again once new styles are added.
void Lexer::RemoveAll()
{
    m_keywords.Clear();
    m_operators.Clear();
    for (CommentStyle *style : m_commentStyles)
        delete style;
    m_commentStyles.clear();
}

void Lexer::UpdateLookAhead()
{
    // Look-ahead counts the characters after the current one, hence the minus one: a longest
    // delimiter of 2 characters gives 1. An empty end gives -1 and changes nothing.
    int lookAhead = 0;
    for (const CommentStyle *style : m_commentStyles) {
        const int start = static_cast<int>(style->start.size()) - 1;
        const int end = static_cast<int>(style->end.size()) - 1;
        if (start > lookAhead)
            lookAhead = start;
        if (end > lookAhead)
            lookAhead = end;
    }
    // Longer delimiters can then never match in full, so they are never taken.
    m_commentLookAhead = lookAhead > kMaxCommentLookAhead ? kMaxCommentLookAhead : lookAhead;
}

void Lexer::AddKeyword(const LuWChar *word, int id, bool caseSensitive)
{
    if (Keyword *keyword = new (std::nothrow) Keyword(word, id, caseSensitive))
        m_keywords.Add(keyword);
}

void Lexer::AddOperator(const LuWChar *text, int id)
{
    if (Operator *op = new (std::nothrow) Operator(text, id))
        m_operators.Add(op);
}

void Lexer::AddCommentStyle(const LuWChar *start, const LuWChar *end)
{
    CommentStyle *style = new (std::nothrow) CommentStyle(start, end);
    if (!style)
        return;
    if (style->start.empty()) {
        delete style; // an empty start would turn every character into a comment
        return;
    }
    // SkipComment takes the first style whose start matches, so a longer start has to be added
    // before a shorter one that begins it.
    m_commentStyles.push_back(style);
}

void Lexer::SetSeparators(const LuWChar *characters)
{
    m_separators = FromText(characters);
}

void Lexer::SetWhitespace(const LuWChar *characters)
{
    m_whitespace = FromText(characters);
}

// Without a callback the text is still scanned to its end, but nothing is reported. A callback
// must not call Parse on the same lexer, because that replaces m_data in the middle of the scan.
void Lexer::Parse(const LuWChar *text)
{
    m_data.Reset(text);
    while (!m_data.IsEnd())
        ScanToken();
}

Text Lexer::Candidate(LuWChar c, int lookAhead) const
{
    // c is already consumed, so Peek(0) is the character after it: c = + before +a with a
    // look-ahead of 1 gives ++. Near the end of the text the candidate is shorter.
    Text candidate(1, c);
    for (int i = 0; i < lookAhead; ++i) {
        if (m_data.GetPosition() + i >= m_data.GetLength())
            break;
        candidate.push_back(m_data.Peek(i));
    }
    return candidate;
}

void Lexer::ScanToken()
{
    LuWChar c = m_data.Consume();
    for (;;) {
        // Comments are tested before any token, or their delimiters would reach ScanOperator.
        // Returning at the end of the text means trailing white space and comments report nothing.
        if (IsWhitespace(c) || SkipComment(c)) {
            if (m_data.IsEnd())
                return;
            c = m_data.Consume();
            continue;
        }
        break;
    }
    if (IsDigit(c))
        ScanNumber(c);
    else if (IsWordStart(c))
        ScanWord(c);
    else if (c == u'"')
        ScanString();
    else
        ScanOperator(c);
}

bool Lexer::SkipComment(LuWChar c)
{
    const Text candidate = Candidate(c, m_commentLookAhead);
    const CommentStyle *style = nullptr;
    for (const CommentStyle *s : m_commentStyles) {
        if (BeginsWith(candidate, s->start)) {
            style = s;
            break;
        }
    }
    if (!style)
        return false;
    // c was the first character of the start, so only the rest is consumed. The search for a
    // block's end then begins behind the start and cannot reuse its characters.
    for (size_t i = 1; i < style->start.size(); ++i)
        m_data.Consume();
    if (style->lineComment) {
        while (!m_data.IsEnd() && m_data.Consume() != u'\n') {
        }
        return true;
    }
    // A block that is never closed, or whose end is empty, runs to the end of the text. Blocks do
    // not nest: the first end found closes the comment.
    while (!m_data.IsEnd()) {
        const LuWChar d = m_data.Consume();
        if (BeginsWith(Candidate(d, m_commentLookAhead), style->end)) {
            for (size_t i = 1; i < style->end.size(); ++i)
                m_data.Consume();
            break;
        }
    }
    return true;
}

void Lexer::ScanNumber(LuWChar c)
{
    Text number(1, c);
    bool hasPoint = false;
    while (!m_data.IsEnd()) {
        const LuWChar d = m_data.Peek();
        // Only the first point belongs to the number: 1.2.3 gives the float 1.2, then the point
        // goes to ScanOperator and 3 is an integer. A trailing point is enough for OnFloat, as in
        // "5.".
        if (IsDigit(d) || (d == u'.' && !hasPoint)) {
            hasPoint = hasPoint || d == u'.';
            // Digits beyond the buffer are consumed; the integer value saturates, and the
            // fraction digits that are cut do not change a double noticeably.
            if (number.size() < static_cast<size_t>(kMaxCandidate))
                number.push_back(d);
            m_data.Consume();
        } else {
            break;
        }
    }
    if (!m_callback)
        return;
    // The core's conversions read '.' whatever the process locale, and saturate at the 32-bit
    // range (integers) or at infinity (doubles) instead of overflowing.
    if (hasPoint) {
        m_callback->OnFloat(LuStrToDoubleW(number.c_str(), nullptr), m_data.GetPosition(),
                            m_data.GetLine(), m_data.GetColumn());
    } else {
        m_callback->OnInteger(static_cast<int>(LuStrToLongW(number.c_str(), nullptr, 10)),
                              m_data.GetPosition(), m_data.GetLine(), m_data.GetColumn());
    }
}

// The opening quote is already consumed. There are no escapes, so a backslash is ordinary content
// and the next quote ends the string; without one it runs to the end of the text, line feeds
// included.
void Lexer::ScanString()
{
    Text contents;
    while (!m_data.IsEnd()) {
        const LuWChar d = m_data.Consume();
        if (d == u'"')
            break;
        if (contents.size() < static_cast<size_t>(kMaxCandidate))
            contents.push_back(d);
    }
    if (m_callback)
        m_callback->OnString(contents.c_str(), m_data.GetPosition(), m_data.GetLine(),
                             m_data.GetColumn());
}

void Lexer::ScanWord(LuWChar c)
{
    Text word(1, c);
    // The separator that ends the word stays unread for the next token. With an empty separator
    // set, a word takes all the remaining text.
    while (!m_data.IsEnd() && !IsSeparator(m_data.Peek())) {
        const LuWChar d = m_data.Consume();
        if (word.size() < static_cast<size_t>(kMaxCandidate))
            word.push_back(d);
    }
    if (!m_callback)
        return;
    // The callback gets the word as scanned, not in its registered spelling, through a pointer
    // that is valid only during the call.
    if (const Keyword *keyword = m_keywords.Find(word))
        m_callback->OnKeyword(word.c_str(), keyword->id, m_data.GetPosition(), m_data.GetLine(),
                              m_data.GetColumn());
    else
        m_callback->OnIdentifier(word.c_str(), m_data.GetPosition(), m_data.GetLine(),
                                 m_data.GetColumn());
}

void Lexer::ScanOperator(LuWChar c)
{
    const int longest = m_operators.GetLongest();
    const Text candidate = Candidate(c, longest > 0 ? longest - 1 : 0);
    const Operator *op = m_operators.Find(candidate.data(), static_cast<int>(candidate.size()));
    if (!op)
        return; // characters that start no token and match no operator are dropped
    // The candidate was only looked at, so the operator's characters behind c are consumed now;
    // ++a leaves a for the next token.
    for (size_t i = 1; i < op->text.size(); ++i)
        m_data.Consume();
    if (m_callback)
        m_callback->OnOperator(op->text.c_str(), op->id, m_data.GetPosition(), m_data.GetLine(),
                               m_data.GetColumn());
}

} // namespace LuUtilLexer

// ---- factory ----

// Carriage return is white space and ends a word, so text with CR LF line ends scans exactly
// like text with LF line ends.
static const LuWChar kDefaultSeparators[] = u" \t\n\r,./?<>;:\"'{[}]~`%^&*()-+=!";
static const LuWChar kDefaultWhitespace[] = u" \t\n\a\r";

// The new lexer has separators and white space but no keywords, operators or comment styles.
// Returns null when the allocation fails; the caller releases the lexer with DestroyLexer.
ILuUtilLexer *ILuUtilLexer::CreateLexer()
{
    LuUtilLexer::Lexer *lexer = new (std::nothrow) LuUtilLexer::Lexer;
    if (!lexer)
        return nullptr;
    lexer->SetSeparators(kDefaultSeparators);
    lexer->SetWhitespace(kDefaultWhitespace);
    return lexer;
}

// Null is accepted, and the caller's pointer is cleared so that it does not dangle.
void ILuUtilLexer::DestroyLexer(ILuUtilLexer *&lexer)
{
    delete dynamic_cast<LuUtilLexer::Lexer *>(lexer);
    lexer = nullptr;
}

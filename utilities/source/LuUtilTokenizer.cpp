/*
 * Reads a text one token at a time: after BeginParsing, each ParseNext skips white space and
 * comments and leaves the next token in m_token. The class of the first character picks
 * ProcessText, ProcessOperator or ProcessNumber, which advance m_cursor and write the token
 * through SetToken. Keywords and operators are looked up in buckets chosen by their first
 * character. Initialize has to come before parsing, because it fills the character table that the
 * classes come from.
 */
#include "LuUtilTokenizer.h"

#include "LuStr.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// The bounds test comes before memcmp, so nothing past length is read. An empty string never
// matches.
bool Matches(const LuWChar *text, int length, int at, const LuString<LuWChar> &what)
{
    const int n = what.GetLength();
    if (n == 0 || at + n > length)
        return false;
    return std::memcmp(text + at, what.GetBuffer(), static_cast<size_t>(n) * sizeof(LuWChar)) == 0;
}

// Casting an out-of-range double to int is undefined, so NaN and the limits are handled first.
// Within range the fraction is dropped: 3.7 gives 3.
int SaturatingInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

// ---- nested classes ----

LuUtilTokenizer::Token::Token()
    : m_type(LU_TOKEN_UNKNOWN_OPERATOR)
    , m_id(-1)
    , m_double(0.0)
    , m_integer(0)
{}

LuUtilTokenizer::Token::Token(const Token &other) = default;
LuUtilTokenizer::Token &LuUtilTokenizer::Token::operator=(const Token &other) = default;
LuUtilTokenizer::Token::~Token() = default;

LuUtilTokenizer::Keyword::Keyword(const LuWChar *word, int id)
    : m_word(word)
    , m_id(id)
{}
LuUtilTokenizer::Keyword::Keyword(const Keyword &other) = default;
LuUtilTokenizer::Keyword &LuUtilTokenizer::Keyword::operator=(const Keyword &other) = default;
LuUtilTokenizer::Keyword::~Keyword() = default;

LuUtilTokenizer::CommentBlock::CommentBlock(const LuWChar *start, const LuWChar *end)
    : m_start(start)
    , m_end(end)
{}
LuUtilTokenizer::CommentBlock::CommentBlock(const CommentBlock &other) = default;
LuUtilTokenizer::CommentBlock &
LuUtilTokenizer::CommentBlock::operator=(const CommentBlock &other) = default;
LuUtilTokenizer::CommentBlock::~CommentBlock() = default;

// Returns 0 at the end without moving. A null character in the text gives the same value, so
// callers test IsEndReached instead of the result.
LuWChar LuUtilTokenizer::ParseParam::GetChar(bool advance)
{
    if (IsEndReached())
        return 0;
    const LuWChar c = m_text[m_position];
    if (advance)
        ++m_position;
    return c;
}

// ---- construction ----

LuUtilTokenizer::LuUtilTokenizer()
{
    // The table is filled by Initialize; until then every character reads as text.
    std::memset(m_charTypes, LU_CHAR_TEXT, sizeof(m_charTypes));
}

LuUtilTokenizer::LuUtilTokenizer(const LuUtilTokenizer &other)
    : m_token(other.m_token)
    , m_cursor(other.m_cursor)
{
    std::memcpy(m_charTypes, other.m_charTypes, sizeof(m_charTypes));
    // Entries are created anew because each tokenizer deletes its own. The copied cursor lets the
    // copy go on from the same position.
    AddEntriesOf(other);
}

LuUtilTokenizer &LuUtilTokenizer::operator=(const LuUtilTokenizer &other)
{
    // With the same object on both sides, AddEntriesOf would append to the buckets it is iterating
    // over.
    if (this == &other)
        return *this;
    std::memcpy(m_charTypes, other.m_charTypes, sizeof(m_charTypes));
    m_token = other.m_token;
    m_cursor = other.m_cursor;
    AddEntriesOf(other);
    return *this;
}

LuUtilTokenizer::~LuUtilTokenizer()
{
    Uninitialize();
}

void LuUtilTokenizer::AddEntriesOf(const LuUtilTokenizer &other)
{
    // Walking each bucket from front to back keeps the registration order, which decides between
    // identical entries.
    for (int i = 0; i < 256; ++i) {
        for (const Keyword *k : other.m_keywords[i])
            AddKeyword(k->GetWord().GetBuffer(), k->GetID());
        for (const Keyword *k : other.m_operators[i])
            AddOperator(k->GetWord().GetBuffer(), k->GetID());
    }
    for (const CommentBlock *b : other.m_commentBlocks)
        AddComment(b->GetStartOfComment().GetBuffer(), b->GetEndOfComment().GetBuffer());
}

void LuUtilTokenizer::Initialize()
{
    SetDefaultCharTypes();
}

// Frees the entries but leaves the character table, cursor and token alone. The lists end up
// empty, so the destructor can run it again after an explicit call.
void LuUtilTokenizer::Uninitialize()
{
    RemoveAllKeywords();
    RemoveAllOperators();
    RemoveAllCommentBlocks();
}

void LuUtilTokenizer::SetDefaultCharTypes()
{
    std::memset(m_charTypes, LU_CHAR_TEXT, sizeof(m_charTypes));
    // Carriage return is white space, so CR LF text tokenizes exactly like LF text.
    for (LuWChar c : {u'\0', u' ', u'\t', u'\n', u'\a', u'\r'})
        m_charTypes[c] = LU_CHAR_WHITESPACE;
    // The loop over the literal also visits its terminating null, which the test leaves as white
    // space.
    for (LuWChar c : u"~!@#$%^&*()-+={}[]|\\:;\"'<>,./?")
        if (c)
            m_charTypes[c] = LU_CHAR_OPERATOR;
}

// ---- registration ----

void LuUtilTokenizer::AddKeyword(const LuWChar *word, int id)
{
    if (!word || !word[0])
        return; // an empty word can never be read
    if (Keyword *k = new (std::nothrow) Keyword(word, id))
        m_keywords[GetHashKey(word)].push_back(k);
}

void LuUtilTokenizer::AddOperator(const LuWChar *text, int id)
{
    if (!text || !text[0])
        return;
    if (Keyword *k = new (std::nothrow) Keyword(text, id))
        m_operators[GetHashKey(text)].push_back(k);
}

void LuUtilTokenizer::AddComment(const LuWChar *start, const LuWChar *end)
{
    if (!start || !start[0])
        return; // an empty start would match everywhere
    if (CommentBlock *b = new (std::nothrow) CommentBlock(start, end))
        m_commentBlocks.push_back(b);
}

void LuUtilTokenizer::RemoveAllKeywords()
{
    for (Bucket &bucket : m_keywords) {
        for (Keyword *k : bucket)
            delete k;
        bucket.clear();
    }
}

void LuUtilTokenizer::RemoveAllOperators()
{
    for (Bucket &bucket : m_operators) {
        for (Keyword *k : bucket)
            delete k;
        bucket.clear();
    }
}

void LuUtilTokenizer::RemoveAllCommentBlocks()
{
    for (CommentBlock *b : m_commentBlocks)
        delete b;
    m_commentBlocks.clear();
}

// ---- parsing ----

void LuUtilTokenizer::BeginParsing(const LuWChar *text, int length)
{
    // Null text or a length of 0 or less becomes an empty text, so the first ParseNext gives
    // LU_TOKEN_END.
    m_cursor = ParseParam(text, text && length > 0 ? length : 0);
    m_token.m_type = LU_TOKEN_UNKNOWN_OPERATOR;
    m_token.m_text.Reserve(kMaxWord + 1);
}

// Resets both numeric values, so ProcessNumber has to call this before it stores its results.
void LuUtilTokenizer::SetToken(TokenType type, const LuWChar *text, int length, int id)
{
    m_token.m_type = type;
    m_token.m_text = u""; // keeps the storage made ready by BeginParsing
    if (length > 0)
        m_token.m_text.Append(text, 0, length);
    m_token.m_id = id;
    m_token.m_double = 0.0;
    m_token.m_integer = 0;
}

const LuUtilTokenizer::CommentBlock *LuUtilTokenizer::GetCommentBlock() const
{
    const int at = m_cursor.GetPosition();
    // The first registered block whose start matches wins, even if a later one has a longer start.
    for (const CommentBlock *b : m_commentBlocks) {
        const LuString<LuWChar> &start = b->GetStartOfComment();
        const int n = start.GetLength();
        if (at + n > m_cursor.GetLength())
            continue;
        bool same = true;
        for (int i = 0; i < n && same; ++i)
            same = m_cursor.At(at + i) == start[i];
        if (same)
            return b;
    }
    return nullptr;
}

void LuUtilTokenizer::ProcessToEndOfComment(const CommentBlock &block)
{
    const LuString<LuWChar> &end = block.GetEndOfComment();
    // The search begins behind the start delimiter, so its characters cannot count towards the
    // end.
    int at = m_cursor.GetPosition() + block.GetStartOfComment().GetLength();
    const int length = m_cursor.GetLength();
    while (at < length) {
        // With an empty end nothing matches and the comment takes the rest of the text, as it does
        // when the end is missing.
        bool same = end.GetLength() > 0 && at + end.GetLength() <= length;
        for (int i = 0; i < end.GetLength() && same; ++i)
            same = m_cursor.At(at + i) == end[i];
        if (same) {
            at += end.GetLength();
            break;
        }
        ++at;
    }
    m_cursor.SetPosition(at > length ? length : at);
}

bool LuUtilTokenizer::ProcessComment()
{
    const CommentBlock *block = GetCommentBlock();
    if (!block)
        return false;
    ProcessToEndOfComment(*block);
    return true;
}

void LuUtilTokenizer::SkipWhitespace()
{
    while (!m_cursor.IsEndReached()) {
        // Comments are tried before ParseNext looks at the operator class, since their delimiters
        // are often operator characters. White space and comments may alternate, hence the loop;
        // it advances each time because AddComment refuses an empty start.
        if (GetCharType(m_cursor.GetChar(false)) == LU_CHAR_WHITESPACE)
            m_cursor.GetChar(true);
        else if (!ProcessComment())
            return;
    }
}

void LuUtilTokenizer::ParseNext()
{
    SkipWhitespace();
    if (m_cursor.IsEndReached()) {
        // Only the type changes here; text, id and numbers still hold the previous token.
        m_token.m_type = LU_TOKEN_END;
        return;
    }
    switch (GetCharType(m_cursor.GetChar(false))) {
    case LU_CHAR_NUMBER:
        ProcessNumber();
        break;
    case LU_CHAR_OPERATOR:
        ProcessOperator();
        break;
    default:
        ProcessText();
        break;
    }
}

// The comparison is case-sensitive and needs equal lengths, so the keyword for does not match the
// start of form. The word must not be empty, and the bucket index has to agree with GetHashKey,
// which AddKeyword uses.
const LuUtilTokenizer::Keyword *LuUtilTokenizer::FindKeyword(const LuWChar *word, int length) const
{
    for (const Keyword *k : m_keywords[word[0] & 0xFF])
        if (k->GetWord().GetLength() == length && Matches(word, length, 0, k->GetWord()))
            return k;
    return nullptr;
}

const LuUtilTokenizer::Keyword *LuUtilTokenizer::FindOperator(const LuWChar *run, int length,
                                                              int *matched) const
{
    const Bucket &bucket = m_operators[run[0] & 0xFF];
    // Lengths are tried from the longest down: with + and ++ registered, the run +++ gives ++ now
    // and + on the next ParseNext. Bucket order matters only between identical operators.
    for (int n = length; n >= 1; --n) {
        for (const Keyword *k : bucket) {
            if (k->GetWord().GetLength() == n && Matches(run, length, 0, k->GetWord())) {
                *matched = n;
                return k;
            }
        }
    }
    return nullptr;
}

void LuUtilTokenizer::ProcessText()
{
    LuWChar word[kMaxWord + 1];
    int count = 0;
    bool first = true;
    while (!m_cursor.IsEndReached()) {
        const CharType type = GetCharType(m_cursor.GetChar(false));
        // A number character may continue a word but not begin one, so vec3 stays one word.
        if (type != LU_CHAR_TEXT && (first || type != LU_CHAR_NUMBER))
            break;
        const LuWChar c = m_cursor.GetChar(true);
        // Characters beyond kMaxWord are consumed but not kept, so the tail of a long word does
        // not turn up as another token.
        if (count < kMaxWord)
            word[count++] = c;
        first = false;
    }
    word[count] = 0;
    if (const Keyword *k = FindKeyword(word, count))
        SetToken(LU_TOKEN_KEYWORD, word, count, k->GetID());
    else
        SetToken(LU_TOKEN_TEXT, word, count, -1);
}

void LuUtilTokenizer::ProcessOperator()
{
    LuWChar run[kMaxWord + 1];
    int count = 0;
    const int start = m_cursor.GetPosition();
    int end = start;
    // The run is gathered with its own index while the cursor stays put, because how far to
    // advance is known only after the lookup.
    while (end < m_cursor.GetLength() && GetCharType(m_cursor.At(end)) == LU_CHAR_OPERATOR) {
        if (count < kMaxWord)
            run[count++] = m_cursor.At(end);
        ++end;
    }
    run[count] = 0;
    int matched = 0;
    if (const Keyword *k = FindOperator(run, count, &matched)) {
        // The rest of the run is left for the next ParseNext, which also lets a comment directly
        // behind an operator be recognised.
        m_cursor.SetPosition(start + matched);
        SetToken(LU_TOKEN_OPERATOR, run, matched, k->GetID());
    } else {
        // The whole run becomes one token, even if a later character in it is a registered
        // operator. Moving to its end guarantees progress.
        m_cursor.SetPosition(end);
        SetToken(LU_TOKEN_UNKNOWN_OPERATOR, run, count, -1);
    }
}

void LuUtilTokenizer::ProcessNumber()
{
    LuWChar number[kMaxNumber + 1];
    int count = 0;
    bool hasPoint = false;
    while (!m_cursor.IsEndReached()) {
        const LuWChar c = m_cursor.GetChar(false);
        // The point is tested apart from the class because the default table lists it as an
        // operator. Only the first one is accepted, so 1.2.3 gives 1.2 and the second point starts
        // the next token.
        const bool point = c == u'.' && !hasPoint;
        if (!point && GetCharType(c) != LU_CHAR_NUMBER)
            break;
        hasPoint = hasPoint || point;
        m_cursor.GetChar(true);
        if (count < kMaxNumber)
            number[count++] = c;
    }
    number[count] = 0;
    SetToken(LU_TOKEN_NUMBER, number, count, -1);
    // Locale-independent and saturating (see LuStr.h).
    if (hasPoint) {
        m_token.m_double = LuStrToDoubleW(number, nullptr);
        // Both values are filled whichever way the number was written: 2.9 is stored as the double
        // 2.9 and the integer 2.
        m_token.m_integer = SaturatingInt(m_token.m_double);
    } else {
        m_token.m_integer = static_cast<int>(LuStrToLongW(number, nullptr, 10));
        // Derived from the integer, so both fields hold the same value, saturation included.
        m_token.m_double = m_token.m_integer;
    }
}

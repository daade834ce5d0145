/*
 * Compiles a filter text once into a tree of nodes and then tests single rows of a data set
 * against that tree. A Lexer splits the text into tokens, and a recursive-descent Parser turns
 * them into And, Or and Not nodes over comparison, null-test and like leaves. Each leaf resolves
 * its field name against the data set when it is built and converts its literal to that field's
 * type. Evaluate walks the tree for one row, reading text or numbers straight from the cell store
 * where it can and falling back to a variant otherwise. Any error in reading the text throws
 * EDatabaseError carrying the reason and the whole filter text.
 */
#include "core/DataSetFilter.h"

#include "core/DataSet.h"
#include "core/DataSetStore.h"
#include "core/Errors.h"
#include "core/FieldText.h"
#include "core/Variants.h"

namespace {

// The order matters: the flipped table in comparison() is indexed by int(Op).
enum class Op { Eq, Ne, Lt, Gt, Le, Ge };
enum class Kind { And, Or, Not, Compare, IsNull, Like };
// Chooses where a leaf keeps its literal: Text in Node::text, every other kind as a double in
// Node::number.
enum class ValueKind { Text, Number, Date, DateTime };
// Exact, Prefix, Suffix and Contains match against Node::text alone; General matches the pieces in
// Node::parts.
enum class LikeKind { Exact, Prefix, Suffix, Contains, General };

struct Token
{
    // Word is one of the reserved words, stored in lower case; Ident is any other name or a
    // bracketed field name.
    enum Type { End, Ident, Text, Number, Date, Symbol, Word } type = End;
    QString text; // identifiers and words as written, literals unquoted
    // Offset of the token's first character; the error for leftover input quotes the text from
    // here on.
    int at = 0;
};

// The message holds the reason first and the whole filter text on the next line.
[[noreturn]] void fail(const QString &text, const QString &why)
{
    throw EDatabaseError(QStringLiteral("过滤条件不正确: %1\r\n%2").arg(why, text));
}

class Lexer
{
public:
    explicit Lexer(const QString &text) : m_s(text) {}

    // At the end of the text this returns an End token whose offset is the text's length.
    Token next()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
        Token t;
        t.at = int(m_i);
        if (m_i >= m_s.size())
            return t;
        const QChar c = m_s.at(m_i);
        // Either quote character opens a text, and a doubled quote inside it stands for one quote.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            t.type = Token::Text;
            t.text = quoted(c);
        } else if (c == QLatin1Char('#')) {
            // A date runs to the next # with no escaping; it stays text here and is converted
            // later by the field's type.
            const qsizetype end = m_s.indexOf(QLatin1Char('#'), m_i + 1);
            if (end < 0)
                fail(m_s, QStringLiteral("日期没有结束的 #"));
            t.type = Token::Date;
            t.text = m_s.mid(m_i + 1, end - m_i - 1).trimmed();
            m_i = end + 1;
        } else if (c == QLatin1Char('[')) {
            // Brackets let a field name hold spaces or symbols; a ] cannot appear inside one.
            const qsizetype end = m_s.indexOf(QLatin1Char(']'), m_i + 1);
            if (end < 0)
                fail(m_s, QStringLiteral("字段名没有结束的 ]"));
            t.type = Token::Ident;
            t.text = m_s.mid(m_i + 1, end - m_i - 1);
            m_i = end + 1;
        } else if (c.isDigit() ||
                   ((c == QLatin1Char('-') || c == QLatin1Char('.')) && m_i + 1 < m_s.size() &&
                    (m_s.at(m_i + 1).isDigit() || m_s.at(m_i + 1) == QLatin1Char('.')))) {
            // A sign or point starts a number only when a digit or point follows. A sign inside is
            // taken only right after e or E, so "1e-5" is one token, while "5-3" ends before the
            // '-', which then fails as an unknown character.
            qsizetype j = m_i + 1;
            while (j < m_s.size() &&
                   (m_s.at(j).isDigit() || m_s.at(j) == QLatin1Char('.') ||
                    m_s.at(j) == QLatin1Char('e') || m_s.at(j) == QLatin1Char('E') ||
                    ((m_s.at(j) == QLatin1Char('-') || m_s.at(j) == QLatin1Char('+')) &&
                     (m_s.at(j - 1) == QLatin1Char('e') || m_s.at(j - 1) == QLatin1Char('E')))))
                ++j;
            t.type = Token::Number;
            t.text = m_s.mid(m_i, j - m_i);
            m_i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = m_i + 1;
            while (j < m_s.size() &&
                   (m_s.at(j).isLetterOrNumber() || m_s.at(j) == QLatin1Char('_')))
                ++j;
            t.text = m_s.mid(m_i, j - m_i);
            static const char *const words[] = {"and",  "or", "not",  "like",
                                                "null", "is", "true", "false"};
            t.type = Token::Ident;
            for (const char *w : words)
                if (t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
                    t.type = Token::Word;
            if (t.type == Token::Word)
                t.text = t.text.toLower();
            m_i = j;
        } else {
            t.type = Token::Symbol;
            // Two-character operators are tried first so that "<=" is not split into "<" and "=".
            const QString two = m_s.mid(m_i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") ||
                two == QLatin1String(">=") || two == QLatin1String("!=")) {
                t.text = two;
                m_i += 2;
            } else if (QStringLiteral("=<>()").contains(c)) {
                t.text = c;
                ++m_i;
            } else {
                fail(m_s, QStringLiteral("不认识的字符 '%1'").arg(c));
            }
        }
        return t;
    }

private:
    // Called with m_i on the opening quote; "'it''s'" yields it's. A text with no closing quote
    // throws.
    QString quoted(QChar q)
    {
        QString out;
        ++m_i;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            if (c == q) {
                if (m_i + 1 < m_s.size() && m_s.at(m_i + 1) == q) {
                    out += q;
                    m_i += 2;
                    continue;
                }
                ++m_i;
                return out;
            }
            out += c;
            ++m_i;
        }
        fail(m_s, QStringLiteral("文字没有结束的引号"));
    }

    // Refers to the caller's string, which must stay alive while tokens are read.
    const QString &m_s;
    qsizetype m_i = 0;
};

} // namespace

// One struct serves every node kind: And and Or use a and b, Not uses only a, and the leaves use
// the field, column and converted literal.
struct TFilterExpr::Node
{
    Kind kind = Kind::Compare;
    std::unique_ptr<Node> a, b;
    const TField *field = nullptr;
    // Storage column of the field, taken from the column function given to the Parser.
    int col = -1;
    Op op = Op::Eq;
    // Read only by IsNull nodes.
    bool negate = false;
    ValueKind valueKind = ValueKind::Text;
    // The numeric literal, the Julian day for a Date field, or days times 86400000 plus
    // milliseconds for a DateTime field.
    double number = 0;
    QString text;
    LikeKind like = LikeKind::Exact;
    QStringList parts; // pieces of a general like pattern
    // True only when the pattern has a wild card and the first or last piece is empty.
    bool leadingWild = false, trailingWild = false;
};

namespace {

using Node = TFilterExpr::Node;

// Precedence from low to high is or, and, then not or parentheses, then a single condition. The
// constructor reads the first token so that m_tok always holds the next token to look at.
class Parser
{
public:
    Parser(const QString &text, const TDataSet &ds, int (*column)(const TField *))
        : m_text(text), m_lexer(text), m_ds(ds), m_column(column)
    {
        advance();
    }

    std::unique_ptr<Node> parse()
    {
        // Once the whole expression is read, any token left over is an error.
        auto n = orExpr();
        if (m_tok.type != Token::End)
            fail(m_text, QStringLiteral("多余的内容: %1").arg(m_text.mid(m_tok.at)));
        return n;
    }

private:
    void advance() { m_tok = m_lexer.next(); }
    bool isWord(const char *w) const
    {
        return m_tok.type == Token::Word && m_tok.text == QLatin1String(w);
    }
    bool isSymbol(const char *s) const
    {
        return m_tok.type == Token::Symbol && m_tok.text == QLatin1String(s);
    }

    std::unique_ptr<Node> binary(Kind kind, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    // Chains are built to the left: "a or b or c" becomes Or(Or(a, b), c).
    std::unique_ptr<Node> orExpr()
    {
        auto n = andExpr();
        while (isWord("or")) {
            advance();
            n = binary(Kind::Or, std::move(n), andExpr());
        }
        return n;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto n = notExpr();
        while (isWord("and")) {
            advance();
            n = binary(Kind::And, std::move(n), notExpr());
        }
        return n;
    }

    std::unique_ptr<Node> notExpr()
    {
        if (isWord("not")) {
            advance();
            // Recursive, so "not not x" nests two Not nodes; b stays null.
            return binary(Kind::Not, notExpr(), nullptr);
        }
        if (isSymbol("(")) {
            advance();
            auto n = orExpr();
            if (!isSymbol(")"))
                fail(m_text, QStringLiteral("缺少 )"));
            advance();
            return n;
        }
        return comparison();
    }

    // field op literal, literal op field, field like 'x', field is [not] null
    std::unique_ptr<Node> comparison()
    {
        // The first token is consumed whatever its type; anything but a name is taken as a literal
        // on the left.
        Token left = m_tok;
        advance();
        if (left.type != Token::Ident) {
            // A literal on the left: read the rest, then turn it round.
            if (m_tok.type != Token::Symbol)
                fail(m_text, QStringLiteral("条件缺少字段名"));
            const Op op = readOp();
            if (m_tok.type != Token::Ident)
                fail(m_text, QStringLiteral("条件缺少字段名"));
            const Token right = m_tok;
            advance();
            // Swaps the sides and keeps the meaning: "5 < [x]" becomes "[x] > 5". Lt and Gt swap,
            // Le and Ge swap, and Eq and Ne stay.
            static const Op flipped[] = {Op::Eq, Op::Ne, Op::Gt, Op::Lt, Op::Ge, Op::Le};
            return compare(right, flipped[int(op)], left);
        }
        if (isWord("is")) {
            advance();
            bool neg = false;
            if (isWord("not")) {
                neg = true;
                advance();
            }
            if (!isWord("null"))
                fail(m_text, QStringLiteral("is 后面应为 null"));
            advance();
            return isNull(left, neg);
        }
        bool notLike = false;
        // After a field name, "not" is only accepted before "like".
        if (isWord("not")) {
            advance();
            notLike = true;
            if (!isWord("like"))
                fail(m_text, QStringLiteral("not 后面应为 like"));
        }
        if (isWord("like")) {
            advance();
            if (m_tok.type != Token::Text)
                fail(m_text, QStringLiteral("like 后面应为文字"));
            const Token pattern = m_tok;
            advance();
            QChar escape;
            // "escape" is not a reserved word, so it arrives as an Ident and is matched here in
            // any case.
            if (m_tok.type == Token::Ident &&
                m_tok.text.compare(QLatin1String("escape"), Qt::CaseInsensitive) == 0) {
                advance();
                if (m_tok.type != Token::Text || m_tok.text.size() != 1)
                    fail(m_text, QStringLiteral("escape 后面应为一个字符"));
                escape = m_tok.text.at(0);
                advance();
            }
            auto n = likeNode(left, pattern.text, escape);
            if (notLike)
                n = binary(Kind::Not, std::move(n), nullptr);
            return n;
        }
        // The right token is taken whatever its type; compare() decides whether it is a usable
        // value.
        const Op op = readOp();
        const Token right = m_tok;
        advance();
        return compare(left, op, right);
    }

    // The symbol is consumed before it is mapped, so "(" or ")" in operator position fails
    // afterwards.
    Op readOp()
    {
        if (m_tok.type != Token::Symbol)
            fail(m_text, QStringLiteral("缺少比较运算符"));
        const QString s = m_tok.text;
        advance();
        if (s == QLatin1String("="))
            return Op::Eq;
        if (s == QLatin1String("<>") || s == QLatin1String("!="))
            return Op::Ne;
        if (s == QLatin1String("<"))
            return Op::Lt;
        if (s == QLatin1String(">"))
            return Op::Gt;
        if (s == QLatin1String("<="))
            return Op::Le;
        if (s == QLatin1String(">="))
            return Op::Ge;
        fail(m_text, QStringLiteral("缺少比较运算符"));
    }

    const TField *field(const Token &t)
    {
        const TField *f = m_ds.FindField(t.text);
        if (!f)
            fail(m_text, QStringLiteral("没有找到字段 '%1'").arg(t.text));
        return f;
    }

    std::unique_ptr<Node> isNull(const Token &f, bool negate)
    {
        auto n = std::make_unique<Node>();
        n->kind = Kind::IsNull;
        n->field = field(f);
        n->col = m_column(n->field);
        n->negate = negate;
        return n;
    }

    std::unique_ptr<Node> compare(const Token &left, Op op, const Token &right)
    {
        // "= null" becomes an IsNull node and "<> null" a negated one.
        if (right.type == Token::Word && right.text == QLatin1String("null")) {
            // "= null" and "<> null" test for a missing or a present value.
            if (op != Op::Eq && op != Op::Ne)
                fail(m_text, QStringLiteral("null 只能用 = 或 <> 比较"));
            return isNull(left, op == Op::Ne);
        }
        auto n = std::make_unique<Node>();
        n->kind = Kind::Compare;
        n->field = field(left);
        n->col = m_column(n->field);
        n->op = op;
        const TField *f = n->field;
        QString lit = right.text;
        // The words true and false become "1" and "0", so they work against number and Boolean
        // fields; against a text field they compare as those digits.
        if (right.type == Token::Word &&
            (lit == QLatin1String("true") || lit == QLatin1String("false")))
            lit = lit == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
        else if (right.type != Token::Text && right.type != Token::Number &&
                 right.type != Token::Date)
            fail(m_text, QStringLiteral("'%1' 不是可比较的值").arg(right.text));

        // The literal is converted once here for the field's type; fields of any other type
        // compare as text.
        switch (f->DataType()) {
        case TFieldType::Smallint:
        case TFieldType::Integer:
        case TFieldType::Largeint:
        case TFieldType::Float:
        case TFieldType::Currency:
        case TFieldType::Boolean: {
            bool ok = false;
            QString numText = lit.trimmed();
            // Lets a quoted 'True' or 'false' stand for a Boolean value as well.
            if (f->DataType() == TFieldType::Boolean) {
                if (numText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                    numText = QStringLiteral("1");
                else if (numText.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                    numText = QStringLiteral("0");
            }
            // '12' against an Integer field gives 12.0; text that cannot be read as a number
            // throws.
            n->number = numText.toDouble(&ok);
            if (!ok)
                fail(m_text, QStringLiteral("'%1' 不是数字").arg(right.text));
            n->valueKind = ValueKind::Number;
            break;
        }
        case TFieldType::Date: {
            const QDate d = zdtext::toDate(lit);
            if (!d.isValid())
                fail(m_text, QStringLiteral("'%1' 不是日期").arg(lit));
            n->number = double(d.toJulianDay());
            n->valueKind = ValueKind::Date;
            break;
        }
        case TFieldType::DateTime: {
            const QDateTime d = zdtext::toDateTime(lit);
            if (!d.isValid())
                fail(m_text, QStringLiteral("'%1' 不是日期").arg(lit));
            // Folds date and time into one ordered number: a day adds 86400000 and a second adds
            // 1000. keyOf uses the same scale for the stored values.
            n->number =
                double(d.date().toJulianDay()) * 86400000.0 + d.time().msecsSinceStartOfDay();
            n->valueKind = ValueKind::DateTime;
            break;
        }
        default:
            n->text = lit;
            n->valueKind = ValueKind::Text;
            break;
        }
        return n;
    }

    // Splits the pattern at each unescaped % or *. 'ab%' gives ["ab", ""] and so Prefix; '%ab%'
    // gives ["", "ab", ""] and so Contains; '%a%b' gives ["", "a", "b"], whose two non-empty
    // pieces make it General.
    std::unique_ptr<Node> likeNode(const Token &left, const QString &pattern, QChar escape)
    {
        auto n = std::make_unique<Node>();
        n->kind = Kind::Like;
        n->field = field(left);
        n->col = m_column(n->field);
        // % and * stand for any run of characters, unless the escape character is in front.
        QString piece;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            // An escape character puts the next character in literally; as the last character it
            // is not treated as an escape.
            if (!escape.isNull() && c == escape && i + 1 < pattern.size()) {
                piece += pattern.at(++i);
            } else if (c == QLatin1Char('%') || c == QLatin1Char('*')) {
                n->parts << piece;
                piece.clear();
            } else {
                piece += c;
            }
        }
        n->parts << piece;
        const bool wild = n->parts.size() > 1;
        n->leadingWild = wild && n->parts.first().isEmpty();
        n->trailingWild = wild && n->parts.last().isEmpty();
        QStringList inner;
        for (const QString &s : n->parts)
            if (!s.isEmpty())
                inner << s;
        // A pattern of wild cards alone, such as '%', becomes Contains with empty text and matches
        // any non-null value; an empty pattern matches only empty text.
        if (inner.isEmpty()) {
            n->like = wild ? LikeKind::Contains : LikeKind::Exact;
            n->text = QString();
        } else if (inner.size() == 1 && int(n->parts.size()) <= 3) {
            n->text = inner.first();
            if (n->leadingWild && n->trailingWild)
                n->like = LikeKind::Contains;
            else if (n->trailingWild)
                n->like = LikeKind::Prefix;
            else if (n->leadingWild)
                n->like = LikeKind::Suffix;
            else
                n->like = LikeKind::Exact;
        } else {
            n->like = LikeKind::General;
        }
        return n;
    }

    QString m_text;
    Lexer m_lexer;
    Token m_tok;
    const TDataSet &m_ds;
    int (*m_column)(const TField *);
};

// Puts a stored value on the same scale as the literal. An invalid date gives 0, and Text gives 0
// because text is compared elsewhere.
double keyOf(ValueKind kind, const QVariant &v)
{
    switch (kind) {
    case ValueKind::Number:
        return v.typeId() == QMetaType::Bool ? double(v.toBool()) : VarToFloat(v);
    case ValueKind::Date: {
        const QDate d = zdtext::toDate(v);
        return d.isValid() ? double(d.toJulianDay()) : 0;
    }
    case ValueKind::DateTime: {
        const QDateTime d = zdtext::toDateTime(v);
        return d.isValid()
                   ? double(d.date().toJulianDay()) * 86400000.0 + d.time().msecsSinceStartOfDay()
                   : 0;
    }
    case ValueKind::Text:
        break;
    }
    return 0;
}

// Uses only == and <, so the same code serves QString and double; Le is written as "not b < a".
template <class T> bool test(Op op, const T &a, const T &b)
{
    switch (op) {
    case Op::Eq:
        return a == b;
    case Op::Ne:
        return !(a == b);
    case Op::Lt:
        return a < b;
    case Op::Gt:
        return b < a;
    case Op::Le:
        return !(b < a);
    case Op::Ge:
        return !(a < b);
    }
    return false;
}

// Matches pieces from left to right, taking each middle piece at its first case-insensitive
// occurrence after the previous one. 'a%b%c' against "axbyc": a matches at the start, b is found
// at 2, and c ends the text.
bool generalLike(const QString &s, const Node &n)
{
    qsizetype at = 0;
    const int count = int(n.parts.size());
    for (int i = 0; i < count; ++i) {
        const QString &part = n.parts.at(i);
        if (part.isEmpty())
            continue;
        if (i == 0) { // no wild card in front
            if (!s.startsWith(part, Qt::CaseInsensitive))
                return false;
            at = part.size();
        } else if (i == count - 1) { // no wild card behind
            // The length check stops the last piece from overlapping text already matched: 'ab%b'
            // against "ab" fails because nothing is left after "ab".
            return s.size() - at >= part.size() && s.endsWith(part, Qt::CaseInsensitive);
        } else {
            const qsizetype found = s.indexOf(part, at, Qt::CaseInsensitive);
            if (found < 0)
                return false;
            at = found + part.size();
        }
    }
    // Reached only when the last piece is empty.
    return n.trailingWild || at == s.size();
}

} // namespace

TFilterExpr::~TFilterExpr() = default;

// The column function reads the field's m_column. If parsing throws, the new expression is
// released and nothing is returned.
std::shared_ptr<TFilterExpr> TFilterExpr::Compile(const QString &text, const TDataSet &ds)
{
    std::shared_ptr<TFilterExpr> e(new TFilterExpr);
    Parser p(text, ds, [](const TField *f) { return f->m_column; });
    e->m_root = p.parse();
    return e;
}

namespace {

// And and Or short-circuit, so the right side is not read once the left settles the result.
bool eval(const TCellStore &cells, const Node &n, int row)
{
    switch (n.kind) {
    case Kind::And:
        return eval(cells, *n.a, row) && eval(cells, *n.b, row);
    case Kind::Or:
        return eval(cells, *n.a, row) || eval(cells, *n.b, row);
    case Kind::Not:
        return !eval(cells, *n.a, row);
    case Kind::IsNull:
        // IsClear marks a null cell; negate turns the test into "is not null".
        return cells.IsClear(row, n.col) == !n.negate;
    case Kind::Compare: {
        // A null cell fails every comparison, <> included.
        if (cells.IsClear(row, n.col))
            return false;
        // Texts and floats are compared where they are kept.
        double number;
        // Fast path: when the cell is kept as text or as a number, it is compared in place without
        // building a variant.
        if (n.valueKind == ValueKind::Text) {
            if (const QString *text = cells.TextAt(row, n.col))
                return test(n.op, *text, n.text);
        } else if (n.valueKind == ValueKind::Number && cells.NumberAt(row, n.col, number)) {
            return test(n.op, number, n.number);
        }
        const QVariant v = cells.Get(row, n.col);
        if (n.valueKind == ValueKind::Text)
            return test(n.op, n.field->TextOf(v), n.text);
        return test(n.op, keyOf(n.valueKind, v), n.number);
    }
    case Kind::Like: {
        // A null cell never matches like, so a "not like" node, which wraps this in Not, is true
        // for it.
        if (cells.IsClear(row, n.col))
            return false;
        const QString *text = cells.TextAt(row, n.col);
        QString other;
        if (!text) {
            const QVariant v = cells.Get(row, n.col);
            // A value not kept as a string is matched in the field's TextOf form.
            other = v.typeId() == QMetaType::QString ? v.toString() : n.field->TextOf(v);
            text = &other;
        }
        const QString &s = *text;
        switch (n.like) {
        case LikeKind::Exact:
            return s.compare(n.text, Qt::CaseInsensitive) == 0;
        case LikeKind::Prefix:
            return s.startsWith(n.text, Qt::CaseInsensitive);
        case LikeKind::Suffix:
            return s.endsWith(n.text, Qt::CaseInsensitive);
        case LikeKind::Contains:
            return s.contains(n.text, Qt::CaseInsensitive);
        case LikeKind::General:
            return generalLike(s, n);
        }
        return false;
    }
    }
    return false;
}

} // namespace

// storageRow goes straight to the data set's cell store; the columns in the tree come from the
// data set used at Compile time.
bool TFilterExpr::Evaluate(const TDataSet &ds, int storageRow) const
{
    return eval(ds.cells(), *m_root, storageRow);
}

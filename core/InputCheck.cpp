/*
 * Checks the text parameters of an SQL statement before it runs. A text holding NUL, or longer
 * than the text column it is written to, makes CheckInputValues throw ERefused with a message
 * naming the field. Each distinct statement is parsed once and cached. Each '?' gets the column
 * named before its operator, and for insert and update statements also the table and that column's
 * width from the schema model. Field names come first from the current thread's innermost
 * TFieldCaptions, then from the schema's caption, then the column itself. Each TFieldCaptions
 * becomes innermost when constructed and restores the previous one when destroyed, so they must be
 * destroyed in reverse order.
 */
#include "core/InputCheck.h"

#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/schema/SchemaCaptions.h"
#include "core/schema/SchemaModel.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// What a "?" of the statement is compared with or written to.
struct Target
{
    QString table; // written to; empty when not written
    QString column;
    int width = 0; // of the column written to; 0 when not written or without a width
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The statement with quoted literals blanked out, so that commas, brackets and question
// marks inside them count for nothing.
QString blanked(const QString &sql)
{
    // Only the characters between quotes are blanked and the quotes themselves stay: "a='x,?'"
    // becomes "a='   '". A doubled quote ends and restarts the literal, so its contents still come
    // out blank.
    QString out = sql;
    QChar quote;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        }
    }
    return out;
}

// The column named just before the comparison or assignment that ends at `at`
// ("Name = ?", "t.Code ilike ?").
QString columnBefore(const QString &s, qsizetype at)
{
    // This walks backwards from the '?': first spaces, then operator characters, then spaces, then
    // name characters. Since '.' is not a name character, "t.Code ilike ?" yields "Code", and
    // "Name = ?" yields "Name".
    qsizetype i = at - 1;
    auto skipSpace = [&] {
        while (i >= 0 && s.at(i).isSpace())
            --i;
    };
    skipSpace();
    const qsizetype opEnd = i;
    while (i >= 0 && QStringLiteral("=<>!").contains(s.at(i)))
        --i;
    // No operator character was found, so the word before the '?' must be like or ilike; any other
    // word, such as "in", gives no column.
    if (i == opEnd) {
        while (i >= 0 && s.at(i).isLetter())
            --i;
        const QString word = s.mid(i + 1, opEnd - i).toLower();
        if (word != QLatin1String("like") && word != QLatin1String("ilike"))
            return QString();
    }
    skipSpace();
    const qsizetype end = i;
    while (i >= 0 && isNameChar(s.at(i)))
        --i;
    return s.mid(i + 1, end - i);
}

// The top-level items of a bracketed list that starts after position `from`.
QList<std::pair<qsizetype, qsizetype>> listItems(const QString &s, qsizetype from)
{
    // Each item is a half-open [start, end) range ending at a top-level comma or at the closing
    // bracket, and nested brackets are skipped by depth. Without a closing bracket, the last item
    // is not added.
    QList<std::pair<qsizetype, qsizetype>> items;
    int depth = 0;
    qsizetype start = from;
    for (qsizetype i = from; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth-- == 0) {
                items.append({start, i});
                break;
            }
        } else if (c == QLatin1Char(',') && depth == 0) {
            items.append({start, i});
            start = i + 1;
        }
    }
    return items;
}

int widthOf(const SchemaTable *table, const QString &column)
{
    if (!table)
        return 0;
    const SchemaColumn *c = table->column(column.trimmed());
    // Only text columns carry a width; 0 leaves the value unchecked.
    return c && c->type == SchemaType::Text ? c->width : 0;
}

QList<Target> targetsOf(const QString &sql)
{
    const QString s = blanked(sql);
    QList<qsizetype> marks;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char('?'))
            marks << i;
    // There is one target per '?', in order, so target k belongs to the k-th '?'.
    QList<Target> targets(marks.size());
    for (int k = 0; k < marks.size(); ++k) {
        QString column = columnBefore(s, marks.at(k));
        column = column.mid(column.lastIndexOf(QLatin1Char('.')) + 1);
        targets[k].column = column;
    }

    static const QRegularExpression insertRe(
        QStringLiteral("^\\s*insert\\s+into\\s+(\\w+)\\s*\\(([^)]*)\\)\\s*values\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression updateRe(QStringLiteral("^\\s*update\\s+(\\w+)\\s+set\\s"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression whereRe(QStringLiteral("\\swhere\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const auto m = insertRe.match(s); m.hasMatch()) {
        const SchemaTable *table = FindSchemaTable(m.captured(1));
        const QStringList columns = m.captured(2).split(QLatin1Char(','));
        // Example: "insert into t (a, b) values (?, 'x')" maps the first '?' to column a; the
        // blanked literal is not "?" and is skipped.
        const auto values = listItems(s, m.capturedEnd());
        for (int i = 0; i < values.size() && i < columns.size(); ++i) {
            const auto [from, to] = values.at(i);
            if (s.mid(from, to - from).trimmed() != QLatin1String("?"))
                continue;
            // The item's '?' is found by its position in the statement and turned back into its
            // index among all marks.
            const int k = int(marks.indexOf(s.indexOf(QLatin1Char('?'), from)));
            targets[k].column = columns.at(i).trimmed();
            targets[k].table = m.captured(1);
            targets[k].width = widthOf(table, columns.at(i));
        }
    } else if (const auto u = updateRe.match(s); u.hasMatch()) {
        const SchemaTable *table = FindSchemaTable(u.captured(1));
        // Only marks between "set" and the first " where " count as written; later ones keep their
        // column but get no table or width, so they are never length-checked.
        const auto w = whereRe.match(s, u.capturedEnd());
        const qsizetype setEnd = w.hasMatch() ? w.capturedStart() : s.size();
        for (int k = 0; k < marks.size() && marks.at(k) < setEnd; ++k) {
            targets[k].table = u.captured(1);
            targets[k].width = widthOf(table, targets.at(k).column);
        }
    }
    return targets;
}

const QList<Target> &cachedTargets(const QString &sql)
{
    static QHash<QString, QList<Target>> cache;
    auto it = cache.constFind(sql);
    if (it == cache.constEnd()) {
        // At 500 statements the whole cache is dropped. The returned reference is valid only until
        // a later call inserts a new statement.
        if (cache.size() >= 500)
            cache.clear();
        it = cache.insert(sql, targetsOf(sql));
    }
    return it.value();
}

// The window's caption of the column, else the table's, else the column itself.
QString fieldName(const QList<Target> &targets, int k, const QString &marker)
{
    // A marker beyond the last '?' gets an empty target, so the marker's own name stands in for
    // the column.
    const Target t = k < targets.size() ? targets.at(k) : Target();
    const QString column = t.column.isEmpty() ? marker : t.column;
    const QString caption = TFieldCaptions::Of(column);
    // A caption equal to the column, or one that IsPlaceholderCaption rejects, falls through to
    // the schema caption.
    if (caption != column && !IsPlaceholderCaption(caption))
        return caption;
    const QString stored = SchemaCaption(t.table, column);
    return stored.isEmpty() ? column : stored;
}

thread_local TFieldCaptions *innermostCaptions = nullptr;

} // namespace

int TextLength(const QString &text)
{
    // Counts code points: a low surrogate right after a high one is not counted, so a character
    // outside the BMP counts once, and a lone surrogate counts on its own.
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text.at(i).isLowSurrogate() || i == 0 || !text.at(i - 1).isHighSurrogate())
            ++n;
    return n;
}

void CheckInputValues(const QString &sql, const QStringList &markers, const TDBParameters &params)
{
    // An empty text holds nothing to refuse (most of a saved line's texts).
    auto hasText = [](const TDBParameter &p) {
        return p.value.typeId() == QMetaType::QString && !p.value.isNull() &&
               !static_cast<const QString *>(p.value.constData())->isEmpty();
    };
    // A statement without any non-empty text parameter returns here and is never parsed.
    bool anyText = false;
    for (const TDBParameter &p : params)
        anyText = anyText || hasText(p);
    if (!anyText)
        return;
    const QList<Target> &targets = cachedTargets(sql);
    auto refuse = [&sql](const QString &why) {
        static const QRegularExpression read(QStringLiteral("^\\s*select\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        // Unless the statement begins with select, a second line is appended to the message.
        throw ERefused(read.match(sql).hasMatch() ? why
                                                  : why + QStringLiteral("\r\n没有保存任何内容."));
    };
    for (const TDBParameter &p : params) {
        if (!hasText(p))
            continue;
        const QString text = p.value.toString();
        // A parameter is checked at every marker bearing its name, compared without regard to
        // case; marker k is paired with the k-th '?' of the statement.
        for (int k = 0; k < markers.size(); ++k) {
            if (markers.at(k).compare(p.name, Qt::CaseInsensitive) != 0)
                continue;
            if (text.contains(QChar(0)))
                refuse(QStringLiteral("\"%1\" 中含有空字符(NUL),不能使用.")
                           .arg(fieldName(targets, k, p.name)));
            const int width = k < targets.size() ? targets.at(k).width : 0;
            // With no known width the length stays 0, so the text is never refused for length.
            const int length = width > 0 ? TextLength(text) : 0;
            if (length > width)
                refuse(QStringLiteral("\"%1\" 最多只能有 %2 个字符,现在是 %3 个.")
                           .arg(fieldName(targets, k, p.name))
                           .arg(width)
                           .arg(length));
        }
    }
}

TFieldCaptions::TFieldCaptions(const QHash<QString, QString> &captions)
    : m_outer(innermostCaptions)
{
    // Keys are lowered so that Of matches without regard to case; empty captions are dropped so
    // that lookups fall back to the column.
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        if (!it.value().isEmpty())
            m_captions.insert(it.key().toLower(), it.value());
    innermostCaptions = this;
}

TFieldCaptions::~TFieldCaptions()
{
    innermostCaptions = m_outer;
}

QString TFieldCaptions::Of(const QString &column)
{
    // Only the innermost set is searched; a caption held only by an outer set is not reached.
    return innermostCaptions ? innermostCaptions->m_captions.value(column.toLower(), column)
                             : column;
}

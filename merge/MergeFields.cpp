/*
 * Finds `${name}` fields in a text and replaces them with one record's values. scanFields splits a
 * text into plain runs and trimmed field names and passes each to a callback; hasFields,
 * fieldNames, expandFields and expandTextLines differ only in what their callbacks collect.
 * expandTextLines scans each line twice, once to learn whether it holds fields and plain text,
 * once through expandFields, to decide whether that line is dropped.
 */
#include "merge/MergeFields.h"

namespace kelmora {

namespace {

// Calls `literal(from, to)` for each run of plain text and `field(name)` for each field of `text`.
template <typename Literal, typename Field>
void scanFields(QStringView text, Literal literal, Field field) {
    qsizetype done = 0;
    qsizetype at = 0;
    // A "${" whose "}" lies past the end of its line is stepped over while `done` stays put, so it
    // is kept in the text: "a${b\nc}" gives the single literal "a${b\nc}".
    while ((at = text.indexOf(u"${", at)) >= 0) {
        const qsizetype close = text.indexOf(u'}', at + 2);
        const qsizetype lineEnd = [&] {
            qsizetype end = text.size();
            for (qsizetype i = at + 2; i < text.size(); ++i)
                if (text[i] == u'\n' || text[i] == u'\r' || text[i] == QChar(0x07EC)) {
                    end = i;
                    break;
                }
            return end;
        }();
        if (close < 0 || close > lineEnd) {
            at += 2;
            continue;
        }
        literal(text.mid(done, at - done));
        // The name is trimmed, so "${ Name }" reads the column "Name".
        field(text.mid(at + 2, close - at - 2).trimmed());
        done = at = close + 1;
    }
    literal(text.mid(done));
}

} // namespace

const QString* MergeRecordView::valueOf(QStringView name) const {
    for (qsizetype k = 0; k < columns.size(); ++k)
        if (columns[k] == name)
            return k < values.size() ? &values[k] : nullptr;
    return nullptr;
}

bool hasFields(QStringView text) {
    bool any = false;
    scanFields(text, [](QStringView) {}, [&any](QStringView) { any = true; });
    return any;
}

QStringList fieldNames(QStringView text) {
    QStringList names;
    scanFields(text, [](QStringView) {}, [&names](QStringView name) {
        if (!names.contains(name))
            names << name.toString();
    });
    return names;
}

QString expandFields(QStringView text, const MergeRecordView& record, QStringList* missing) {
    QString out;
    out.reserve(text.size());
    scanFields(text, [&out](QStringView plain) { out += plain; },
               [&](QStringView name) {
                   if (const QString* value = record.valueOf(name))
                       out += *value;
                   else if (missing && !missing->contains(name))
                       *missing << name.toString();
               });
    return out;
}

QString expandTextLines(QStringView text, QChar lineSeparator, const MergeRecordView& record, QStringList* missing) {
    QString out;
    bool first = true;
    for (const QStringView line : text.split(lineSeparator)) {
        QString plain;
        bool fields = false;
        scanFields(line, [&plain](QStringView part) { plain += part; }, [&fields](QStringView) { fields = true; });
        QString expanded = expandFields(line, record, missing);
        // A line is dropped only when it has a field, its plain text is blank and its expansion is
        // blank: "Dear ${x}," stays even when x is empty, because its plain text is "Dear ,".
        if (fields && plain.trimmed().isEmpty() && expanded.trimmed().isEmpty())
            continue;
        // CRLF is replaced first so that it becomes one separator rather than two.
        expanded.replace(QStringLiteral("\r\n"), QString(lineSeparator));
        expanded.replace(u'\n', lineSeparator);
        expanded.replace(u'\r', lineSeparator);
        if (!first)
            out += lineSeparator;
        out += expanded;
        first = false;
    }
    return out;
}

} // namespace kelmora

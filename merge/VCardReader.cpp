// vCard files as the desktop address books export them (2.1, 3.0 and 4.0), each card one row.

#include "merge/MergeData.h"

#include "resources/StringTable.h"

#include <QByteArray>
#include <QStringDecoder>

namespace kelmora {

namespace {

enum Column { Name, GivenName, FamilyName, Organization, Title, Email, Phone, Street, City, Region, PostalCode, Country, Url, Note, ColumnCount };

// One unfolded content line: "group.NAME;PARAM=x;PARAM=y:value".
struct ContentLine {
    QString name; // upper case, without its group
    QStringList parameters;
    QString value;
};

std::optional<ContentLine> parseLine(QStringView line) {
    const qsizetype colon = line.indexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    const QStringList head = line.left(colon).toString().split(u';');
    ContentLine out;
    out.name = head.front().toUpper();
    if (const qsizetype dot = out.name.lastIndexOf(u'.'); dot >= 0)
        out.name = out.name.mid(dot + 1);
    out.parameters = head.mid(1);
    out.value = line.mid(colon + 1).toString();
    return out;
}

bool hasParameter(const ContentLine& line, QStringView wanted) {
    for (const QString& parameter : line.parameters)
        if (parameter.contains(wanted, Qt::CaseInsensitive))
            return true;
    return false;
}

// vCard 2.1's quoted-printable values, as UTF-8 unless a CHARSET says Latin-1.
QString decodeQuotedPrintable(const QString& value, bool latin1) {
    QByteArray bytes;
    const QByteArray in = value.toLatin1();
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                bytes += char(byte);
                i += 2;
                continue;
            }
        }
        bytes += in[i];
    }
    if (latin1)
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(bytes);
}

// The components of a structured value (N, ADR, ORG) split at unescaped ';', with the escapes \n, \,
// \; and \\ decoded.
QStringList components(QStringView value) {
    QStringList parts(1);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.back() += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else if (c == u';') {
            parts << QString();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

QString plain(QStringView value) {
    return components(value).join(u' ').trimmed();
}

QString part(const QStringList& parts, qsizetype k) {
    return k < parts.size() ? parts[k].trimmed() : QString();
}

// Calls `take` with each line of the text, folded lines (a line break followed by a space or tab)
// joined, and vCard 2.1's soft line breaks of quoted-printable values ("=" at the end) too; stops when
// `take` returns false. One line at a time: a file of millions of lines is never held as a list.
template <typename Take>
void forEachUnfoldedLine(QStringView text, Take take) {
    static constexpr QStringView kQuotedPrintable = u"QUOTED-PRINTABLE";
    QString line;
    bool started = false;
    bool quotedPrintable = false; // the line says so: looked for only in what each piece adds
    const auto append = [&](QStringView piece) {
        line += piece;
        quotedPrintable = quotedPrintable || QStringView(line).right(piece.size() + kQuotedPrintable.size() - 1)
                                                 .contains(kQuotedPrintable, Qt::CaseInsensitive);
    };
    for (QStringView raw : text.tokenize(u'\n')) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        if (started && !raw.isEmpty() && (raw[0] == u' ' || raw[0] == u'\t')) {
            append(raw.mid(1));
            continue;
        }
        if (started && quotedPrintable && line.endsWith(u'=')) {
            line.chop(1);
            append(raw);
            continue;
        }
        if (started && !take(line))
            return;
        line.clear();
        quotedPrintable = false;
        append(raw);
        started = true;
    }
    if (started)
        take(line);
}

QString message(Str id) {
    return QString::fromUtf8(str(id).data(), qsizetype(str(id).size()));
}

} // namespace

const QStringList& vCardColumns() {
    static const QStringList columns = {
        QStringLiteral("Name"),   QStringLiteral("Given name"), QStringLiteral("Family name"),
        QStringLiteral("Organization"), QStringLiteral("Title"), QStringLiteral("Email"),
        QStringLiteral("Phone"),  QStringLiteral("Street"),     QStringLiteral("City"),
        QStringLiteral("Region"), QStringLiteral("Postal code"), QStringLiteral("Country"),
        QStringLiteral("URL"),    QStringLiteral("Note"),
    };
    return columns;
}

MergeReadResult readVCardText(QStringView text) {
    MergeTable table;
    table.columns = vCardColumns();
    std::optional<QStringList> card;
    QString refusal;
    forEachUnfoldedLine(text, [&](const QString& line) {
        const std::optional<ContentLine> content = parseLine(line);
        if (!content)
            return true;
        const QString upperValue = content->value.trimmed().toUpper();
        if (content->name == u"BEGIN" && upperValue == u"VCARD") {
            card = QStringList(ColumnCount);
            return true;
        }
        if (!card)
            return true;
        if (content->name == u"END" && upperValue == u"VCARD") {
            if (table.size() >= kMaxMergeRecords) {
                refusal = message(Str::MergeTooManyRecords).arg(kMaxMergeRecords);
                return false;
            }
            if ((table.size() + 1) * ColumnCount > kMaxMergeValues) {
                refusal = message(Str::MergeTooManyValues).arg(kMaxMergeValues);
                return false;
            }
            QStringList& row = *card;
            if (row[Name].isEmpty())
                row[Name] = QStringList{row[GivenName], row[FamilyName]}.join(u' ').trimmed();
            table.rows.push_back(std::move(row));
            card.reset();
            return true;
        }
        QString value = content->value;
        if (hasParameter(*content, u"QUOTED-PRINTABLE"))
            value = decodeQuotedPrintable(value, hasParameter(*content, u"ISO-8859-1"));
        QStringList& row = *card;
        // The first of each kind is kept (the preferred one comes first in the desktops' exports).
        const auto keep = [&row](Column column, const QString& v) {
            if (row[column].isEmpty())
                row[column] = v;
        };
        if (content->name == u"FN") {
            keep(Name, plain(value));
        } else if (content->name == u"N") {
            const QStringList parts = components(value);
            keep(FamilyName, part(parts, 0));
            keep(GivenName, part(parts, 1));
        } else if (content->name == u"ORG") {
            keep(Organization, components(value).join(u", ").trimmed());
        } else if (content->name == u"TITLE") {
            keep(Title, plain(value));
        } else if (content->name == u"EMAIL") {
            keep(Email, plain(value));
        } else if (content->name == u"TEL") {
            keep(Phone, plain(value));
        } else if (content->name == u"ADR") {
            const QStringList parts = components(value);
            // PO box; extended address; street; locality; region; postal code; country
            keep(Street, QStringList{part(parts, 2), part(parts, 1)}.join(u'\n').trimmed());
            keep(City, part(parts, 3));
            keep(Region, part(parts, 4));
            keep(PostalCode, part(parts, 5));
            keep(Country, part(parts, 6));
        } else if (content->name == u"URL") {
            keep(Url, value.trimmed());
        } else if (content->name == u"NOTE") {
            keep(Note, plain(value));
        }
        return true;
    });
    MergeReadResult result;
    if (!refusal.isEmpty())
        result.error = refusal;
    else if (table.rows.empty())
        result.error = message(Str::MergeNoCards);
    else
        result.table = std::move(table);
    return result;
}

} // namespace kelmora

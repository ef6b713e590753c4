#pragma once
// Fields: `${Column name}` anywhere in a text stands for that column's value in the record being
// drawn. expandFields is the one place a text becomes a record's text; whatever carries a text made
// of fields (a text item, a barcode's data, an output file name) goes through it. QtCore only.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kelmora {

// The columns of a data file and one record's values, one per column.
struct MergeRecordView {
    const QStringList& columns;
    const QStringList& values;
    // The value of the column named `name`; null when no column has that name.
    const QString* valueOf(QStringView name) const;
};

// Whether `text` holds a field.
bool hasFields(QStringView text);
// The names of the fields of `text`, each once, in the order they first stand.
QStringList fieldNames(QStringView text);

// `text` with each `${Name}` replaced by the record's value of the column Name. A field whose name no
// column has is replaced by nothing, and its name is added once to `missing`. A "${" without its "}"
// on the same line is kept as it stands.
QString expandFields(QStringView text, const MergeRecordView& record, QStringList* missing = nullptr);

// A text of lines separated by `lineSeparator`, expanded line by line; a line that holds fields and
// nothing else but blanks, all of whose fields are empty for this record, is left out (an address
// without a company gets no empty line where the company stands). Line breaks inside a value become
// `lineSeparator`.
QString expandTextLines(QStringView text, QChar lineSeparator, const MergeRecordView& record,
                        QStringList* missing = nullptr);

} // namespace kelmora

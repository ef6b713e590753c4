// The mail merge's data readers on any bytes, as CSV, TSV and vCard: whatever they get, they give a
// table whose every row is as long as its columns, or a reason, and never crash or run away.

#include "merge/MergeData.h"
#include "merge/MergeFields.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(const kelmora::MergeReadResult& read) {
    if (read.ok() == !read.error.isEmpty())
        __builtin_trap();
    if (!read.ok())
        return;
    const kelmora::MergeTable& table = *read.table;
    if (table.columns.size() > kelmora::kMaxMergeColumns)
        __builtin_trap();
    for (const QStringList& row : table.rows)
        if (row.size() != table.columns.size())
            __builtin_trap();
    // The first record through the fields, as a card would show it.
    if (!table.rows.empty()) {
        QString text;
        for (const QString& column : table.columns)
            text += QStringLiteral("${") + column + QStringLiteral("}\n");
        (void)kelmora::expandFields(text, {table.columns, table.rows.front()});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelmora;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(readMergeBytes(bytes, QStringLiteral("fuzz.csv")));
    check(readMergeBytes(bytes, QStringLiteral("fuzz.tsv"), {false}));
    const QString text = QString::fromUtf8(bytes);
    check(readVCardText(text));
    (void)fieldNames(text);
    return 0;
}

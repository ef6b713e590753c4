/*
 * Lists the template library's label and card products and writes new documents on them, for the
 * `templates` and `new` subcommands. runTemplates loads the library from the template folders and
 * can print a load report. It then prints every product, or those that a search for the joined
 * arguments finds. runNew reads its options and looks up the named product. It builds the document
 * with freshDocument, whose callback applies the units and the product's page setup to default
 * settings before the document is created and written.
 */
#include "klmr/TemplatesCommand.h"

#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "core/DocumentFile.h"
#include "pagesetup/LabelTemplates.h"
#include "pagesetup/NewFiles.h"
#include "pagesetup/ProductSearch.h"
#include "pagesetup/ProductSetup.h"
#include "resources/StringTable.h"
#include "settings/Params.h"
#include "settings/RegistryStore.h"

#include <cstdio>
#include <optional>

namespace kelmora::klmr {

namespace {

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Prints the library's counts on one line. Then it prints an indented line for each skip reason
// that skipped at least one file, then each log line.
void printReport(const ProductLibrary& library) {
    std::printf("%s\n", utf8(QString::fromUtf8(str(Str::KlmrLibraryReport))
                                 .arg(library.fileCount)
                                 .arg(library.products.size())
                                 .arg(library.sheetCount)
                                 .arg(library.equivalentCount)
                                 .arg(library.skipped.size()))
                            .c_str());
    for (int reason = 0; reason < kSkipReasonCount; ++reason)
        if (const int count = library.skippedFor(SkipReason(reason)))
            std::printf("  %d %s\n", count, utf8(skipReasonText(SkipReason(reason))).c_str());
    for (const QString& line : library.logLines())
        std::printf("  %s\n", utf8(line).c_str());
}

// The product named "BRAND PART" (brand and part compared without regard to case), or null.
const LabelProduct* productNamed(const ProductLibrary& library, const std::string& name) {
    // simplified() trims the name and collapses inner runs of whitespace, so "Brand   Part "
    // matches "Brand Part".
    const QString wanted = QString::fromStdString(name).simplified();
    for (const LabelProduct& product : library.products)
        if (product.name().compare(wanted, Qt::CaseInsensitive) == 0)
            return &product;
    return nullptr;
}

} // namespace

std::optional<std::int32_t> unitNamed(const std::string& name) {
    if (name == "mm")
        return unitMillimeters;
    if (name == "in")
        return unitInches;
    if (name == "px")
        return unitPixels;
    return std::nullopt;
}

ItemList freshDocument(DesignType designType, const std::function<void(currentState_t& settings)>& prepare) {
    // A fresh installation's settings, never the user's: a script gets the same document everywhere.
    RegistryStore store;
    ParamsOptions options;
    // The decimal point is fixed to '.' and the screen to 96 by 96, so the document does not vary
    // with the machine's locale or display.
    options.decimalSeparator = QLatin1Char('.');
    const ScreenResolution screen{96.0, 96.0};
    TParams params(store, screen, options);
    // prepare runs before pspage is set, so the design type always comes from designType, whatever
    // prepare writes.
    if (prepare)
        prepare(params.state);
    params.state.pspage = designType;
    ItemList document(screen);
    createNewDocument(document, params.state, 1);
    return document;
}

int runTemplates(const std::vector<std::string>& args) {
    bool report = false;
    QString query;
    for (const std::string& arg : args) {
        if (arg == "--report")
            report = true;
        else if (!arg.empty() && arg[0] == '-' && arg.size() > 1 && !std::isdigit(static_cast<unsigned char>(arg[1])))
            return printCommandUsage("templates"), 2;
        else
            query += QString::fromStdString(arg) + QLatin1Char(' ');
    }
    const ProductLibrary library = loadProductLibrary(templateFolders());
    if (report)
        printReport(library);
    // An empty library is an error only without --report, so a report alone still exits normally.
    if (library.products.empty() && !report)
        return fail("templates", "", str(Str::LabelNoLibrary));
    std::vector<int> found;
    // With no words, every product is listed, unless --report was given; in that case only the
    // report prints.
    if (query.trimmed().isEmpty()) {
        if (!report)
            for (std::size_t i = 0; i < library.products.size(); ++i)
                found.push_back(int(i));
    } else {
        // The limit is the library's size, so the search may return every product.
        found = ProductSearch(library).find(query, library.products.size());
    }
    for (const int index : found)
        std::printf("%s\n", utf8(describeProduct(library.products[std::size_t(index)])).c_str());
    // Exit 1 when stdout cannot be flushed, so output lost to a full disk or closed pipe is not
    // reported as success.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int runNew(const std::vector<std::string>& args) {
    std::string out, productName;
    std::optional<DesignType> type;
    std::optional<std::int32_t> unit;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--template" || arg == "--type" || arg == "--units") {
            if (i + 1 == args.size())
                return printCommandUsage("new"), 2;
            const std::string& value = args[++i];
            if (arg == "--template") {
                productName = value;
            } else if (arg == "--type") {
                // Design types run from 1 to kDesignTypeCount, while page sets are indexed from 0;
                // hence designType - 1 below.
                const auto n = wholeNumber(value, 1, kDesignTypeCount);
                if (!n)
                    return fail("new", value, str(Str::KlmrBadDesignType));
                type = *n;
            } else {
                unit = unitNamed(value);
                if (!unit)
                    return fail("new", value, str(Str::KlmrBadUnits));
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return printCommandUsage("new"), 2;
        } else if (out.empty()) {
            out = arg;
        } else {
            return printCommandUsage("new"), 2;
        }
    }
    if (out.empty())
        return printCommandUsage("new"), 2;
    const auto outName = outputName("new", out);
    if (!outName)
        return 1;

    const LabelProduct* product = nullptr;
    ProductLibrary library;
    if (!productName.empty()) {
        // Pixel units together with a product are refused before the library is loaded.
        if (unit == unitPixels)
            return fail("new", productName, str(Str::KlmrProductInPixels));
        // `library` lives in this function's scope, so `product`, a pointer into it, stays valid
        // through the callback.
        library = loadProductLibrary(templateFolders());
        product = productNamed(library, productName);
        if (!product)
            return fail("new", productName, str(Str::KlmrNoProduct));
    }
    // The design type comes from --type if given, otherwise from the product, and otherwise it is
    // designIllustrations.
    const DesignType designType = type.value_or(product ? productDesignType(*product) : designIllustrations);
    ItemList document = freshDocument(designType, [&](currentState_t& settings) {
        if (unit)
            applyUnits(settings, *unit);
        if (product) {
            // Starts from the fresh settings' page set for this design type and overlays the
            // product's sheet. With --units, the product's measurements are also stored in that
            // unit.
            pageset_t setup = productSetup(*product, settings.pageSets[designType - 1]);
            if (unit) {
                setup.MeasuringUnit = *unit;
                setup.unitRecord(*unit) = productRecord(*product, *unit);
            }
            settings.pageSets[designType - 1] = setup;
            // applyUnits sees the product's setup; assigning it again afterwards overrides
            // anything applyUnits changed in this page set.
            applyUnits(settings, setup.MeasuringUnit);
            settings.pageSets[designType - 1] = setup;
        } else if (unit) {
            // Without a product, only the measuring unit of this design type's page set changes.
            settings.pageSets[designType - 1].MeasuringUnit = *unit; // Digital Images too
        }
    });
    const WriteResult written = writeDocument(out, document);
    if (!written.ok())
        return fail("new", out, std::string(str(Str::KlmrDocumentNotWritten)) +
                                    (written.error.empty() ? "" : ": " + written.error));
    std::printf("%s: %s\n", out.c_str(), std::string(str(Str::KlmrDocumentWritten)).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace kelmora::klmr

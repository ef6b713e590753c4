// Mail merge: 1,000 and 10,000 address labels on a 3 x 7 A4 sheet written to the vector PDF by `klmr
// merge` as a program of its own, with its wall time and peak memory (maximum resident size). Goals:
// peak memory flat in the number of records and under 300 MB. Beside it, when gLabels' batch tool
// `glabels-3-batch` is installed (Debian package glabels; not part of the project's setup, so the
// comparison is skipped without it), the same 10,000 labels from the same CSV file. Goal: ten times
// faster or better, with the same number of pages.
//
// The label product, the document (made by `klmr new` and `klmr add`), the data file and the
// gLabels project are written into a scratch folder on each run.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "ProgramRun.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kelmora::benchrun::RunCost;
using kelmora::benchrun::runProgram;

// Address labels 63.5 x 38.1 mm, 3 across and 7 down an A4 sheet.
const char* kProduct = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Bench" part="A-21" size="A4" _description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="63.5mm" height="38.1mm" round="0mm">
      <Layout nx="3" ny="7" x0="7.25mm" y0="15.15mm" dx="66mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

// The same sheet and text for gLabels' batch tool, merging the CSV file @DATA@ by its column names.
const char* kGlabelsProject = R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Bench" part="A-21" size="A4" description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="63.5mm" height="38.1mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="0mm"/>
      <Layout nx="3" ny="7" x0="7.25mm" y0="15.15mm" dx="66mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="5mm" y="6mm" w="55mm" h="26mm" lock_aspect_ratio="False" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" shadow="False">
      <Span font_family="DejaVu Sans" font_size="9" font_weight="Normal" font_italic="False" color="0x000000ff" line_spacing="1">${Name}<NL/>${Company}<NL/>${Street}<NL/>${Postcode} ${City}</Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="@DATA@"/>
  <Data/>
</Glabels-document>
)";

struct Job {
    QString folder, document, data, glabels;
};

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

std::string templatesEnv() {
    return "KELMORA_LABEL_TEMPLATES=" + scratch().filePath("templates").toStdString();
}

// The document, the data file of `records` addresses and the gLabels project, made once per size.
Job job(int records) {
    Job j;
    j.folder = scratch().path();
    j.document = scratch().filePath("labels.klmr");
    j.data = scratch().filePath(QStringLiteral("addresses-%1.csv").arg(records));
    j.glabels = scratch().filePath(QStringLiteral("labels-%1.glabels").arg(records));
    if (!QFile::exists(j.document)) {
        QDir(j.folder).mkdir("templates");
        write(scratch().filePath("templates/bench.xml"), kProduct);
        const std::string klmr = KLMR_BINARY, doc = j.document.toStdString();
        runProgram({klmr, "new", doc, "--template", "Bench A-21"}, {templatesEnv()});
        runProgram({klmr, "add", doc, "text", "--x", "5", "--y", "30", "--size", "9", "--font", "DejaVu Sans", "--text",
                    "${Name}\\n${Company}\\n${Street}\\n${Postcode} ${City}"},
                   {templatesEnv()});
    }
    if (!QFile::exists(j.data)) {
        QByteArray csv = "Name,Company,Street,Postcode,City\n";
        for (int i = 1; i <= records; ++i)
            csv += QStringLiteral("Person %1,%2,%1 Harbour Road,%3,Town %4\n")
                       .arg(i)
                       .arg(i % 4 ? QStringLiteral("Company %1").arg(i) : QString())
                       .arg(10000 + i % 89999)
                       .arg(i % 97)
                       .toUtf8();
        write(j.data, csv);
        write(j.glabels, QByteArray(kGlabelsProject).replace("@DATA@", j.data.toUtf8()));
    }
    return j;
}

int pagesOf(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

void BM_KlmrMergeAddressLabels(benchmark::State& state) {
    const Job j = job(int(state.range(0)));
    const QString pdf = scratch().filePath(QStringLiteral("labels-%1.pdf").arg(state.range(0)));
    RunCost cost;
    for (auto _ : state) {
        cost = runProgram({KLMR_BINARY, "merge", j.document.toStdString(), j.data.toStdString(), pdf.toStdString()});
        if (cost.seconds < 0) {
            state.SkipWithError("klmr merge failed");
            return;
        }
        state.SetIterationTime(cost.seconds);
    }
    state.counters["peak_MB"] = cost.peakMb;
    state.counters["pages"] = pagesOf(pdf);
}
BENCHMARK(BM_KlmrMergeAddressLabels)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GlabelsBatchAddressLabels(benchmark::State& state, const QString& tool) {
    const Job j = job(int(state.range(0)));
    const QString pdf = scratch().filePath(QStringLiteral("glabels-%1.pdf").arg(state.range(0)));
    RunCost cost;
    for (auto _ : state) {
        cost = runProgram({tool.toStdString(), "-o", pdf.toStdString(), j.glabels.toStdString()});
        if (cost.seconds < 0) {
            state.SkipWithError("glabels-3-batch failed");
            return;
        }
        state.SetIterationTime(cost.seconds);
    }
    state.counters["peak_MB"] = cost.peakMb;
    state.counters["pages"] = pagesOf(pdf);
}

} // namespace

int main(int argc, char** argv) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (tool.isEmpty()) {
        std::puts("glabels-3-batch is not installed (apt-get install glabels): the comparison with gLabels is skipped");
    } else {
        benchmark::RegisterBenchmark("BM_GlabelsBatchAddressLabels", BM_GlabelsBatchAddressLabels, tool)
            ->Arg(10000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Opening the list files window on 999 list files of 100 employees each, against reading the
// same files' bytes whole.
#include "BenchSupport.h"
#include "app/TForm1.h"
#include "listfiles/BankListFile.h"
#include "lists_window/TForm10.h"
#include "program/Program.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

using namespace zorvik;
using namespace zorvik::bench;

namespace {

constexpr int kFiles = 999;
constexpr int kRows = 100;

// One list written through the writer, copied under every list number.
void makeLists(const ProgramFolder& folder) {
    QDir().mkpath(folder.lists());
    const QString first = folder.lists() + bankListFileName("f", "1234", 1);
    writeSampleList(first, kRows);
    for (int n = 2; n <= kFiles; ++n) QFile::copy(first, folder.lists() + bankListFileName("f", "1234", n));
}

// The lists folder listed and every list in it read whole.
double readAllFiles(const ProgramFolder& folder) {
    QElapsedTimer t;
    t.start();
    QStringList paths;
    for (const QString& name : QDir(folder.lists()).entryList({"*.dbf"}, QDir::Files, QDir::Name))
        paths << folder.lists() + name;
    return msSince(t) + readWhole(paths);
}

void BM_OpenListsWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    makeLists(folder);
    ScriptedPlatform sp(folder);
    Program program(sp.platform());
    TForm1& f1 = program.form1();
    auto* form10 = f1.findChild<TForm10*>("TForm10");
    int shownRows = 0;
    auto openOnce = [&] {
        sp.modal.then([&](QDialog&) { shownRows = form10->ListView1->topLevelItemCount(); });
        f1.BitBtn9->click();
    };
    openOnce();  // warm: the files are in the page cache for both measurements
    readAllFiles(folder);

    double sum = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        base += readAllFiles(folder);
        QElapsedTimer t;
        t.start();
        openOnce();
        const double ms = msSince(t);
        state.SetIterationTime(ms / 1000);
        sum += ms;
        ++n;
    }
    if (shownRows != kFiles || !sp.prompter.records().isEmpty())
        state.SkipWithError("the window did not list every file");
    report(state, sum / n, base / n);
    summary(
        "opening the list files window on 999 lists of 100 rows (baseline = QFile::readAll of every file)",
        sum / n, base / n, "ratio <= 3");
}
BENCHMARK(BM_OpenListsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

ZORVIK_BENCH_MAIN()

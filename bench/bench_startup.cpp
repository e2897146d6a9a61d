// Start-up and the surname search at 10,000, 100,000 and 200,000 employees (with half as many
// payroll rows, numbered already): the create step against an empty-folder start measured
// alternately with it, one search keystroke (with its event processing) against a plain scan of
// the same surnames, and the growth exponent of each across the sizes.
#include "BenchSupport.h"
#include "app/TForm1.h"
#include "program/Program.h"

#include <QFile>
#include <QLineEdit>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zorvik;
using namespace zorvik::bench;

namespace {

// The create step: the program object with all its windows, until the main window could be shown.
double createStep(const ProgramFolder& folder) {
    ScriptedPlatform sp(folder);
    QElapsedTimer t;
    t.start();
    auto program = std::make_unique<Program>(sp.platform());
    const double ms = msSince(t);
    program.reset();
    return ms;
}

struct Steps {
    double folder = 1e18, empty = 1e18;
};

// The folder's create step and the empty folder's alternate, so both see the machine as it is in
// the same minute; the best of each.
Steps bestCreateSteps(const ProgramFolder& folder, const ProgramFolder& empty, int runs) {
    Steps best;
    for (int i = 0; i < runs; ++i) {
        best.empty = std::min(best.empty, createStep(empty));
        best.folder = std::min(best.folder, createStep(folder));
    }
    return best;
}

struct Search {
    double keystroke = 0, scan = 0;
};

Search searchKeystroke(const ProgramFolder& folder, int n) {
    ScriptedPlatform sp(folder);
    Program program(sp.platform());
    TForm1& form = program.form1();
    form.show();
    QApplication::processEvents();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) names << surname(i);
    const QStringList typed = {QString::fromUtf8("И"),     QString::fromUtf8("Ив"),
                               QString::fromUtf8("Ива"),   QString::fromUtf8("Иван"),
                               QString::fromUtf8("Ивано"), QString()};
    Search s;
    int count = 0;
    for (int round = 0; round < 5; ++round) {
        for (const QString& text : typed) {
            QElapsedTimer b;
            b.start();
            int hits = 0;
            for (const QString& name : names) hits += name.contains(text, Qt::CaseInsensitive) ? 1 : 0;
            benchmark::DoNotOptimize(hits);
            s.scan += msSince(b);
            QElapsedTimer t;
            t.start();
            form.Edit10->setText(text);  // the search handler filters the employees view
            QApplication::processEvents();
            s.keystroke += msSince(t);
            ++count;
        }
    }
    s.keystroke /= count;
    s.scan /= count;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir emptyDir;
    const ProgramFolder empty(emptyDir.path());
    createStep(empty);  // makes the empty folder's files

    const int sizes[] = {10000, 100000, 200000};
    std::vector<double> ns, beyond, keystrokes, scans;
    for (int n : sizes) {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        populate(folder.database(), n, n / 2);
        createStep(folder);  // the first start numbers the list; later starts find it numbered
        // As many starts at every size: the best of fewer would sit higher and bend the growth up.
        const Steps steps = bestCreateSteps(folder, empty, 5);
        const double ms = steps.folder, emptyMs = steps.empty;
        const Search s = searchKeystroke(folder, n);
        ns.push_back(n);
        beyond.push_back(std::max(ms - emptyMs, 0.01));
        keystrokes.push_back(s.keystroke);
        scans.push_back(s.scan);
        char what[160];
        std::snprintf(
            what, sizeof what,
            "start-up create step, %d employees + %d payroll rows (baseline = an empty-folder start)", n,
            n / 2);
        summary(what, ms, emptyMs, "<= 150 ms beyond the empty start at 100000");
        std::snprintf(
            what, sizeof what,
            "search keystroke with event processing, %d employees (baseline = a plain scan of the names)", n);
        summary(what, s.keystroke, s.scan, "<= 5 ms at 100000");
    }
    growth("start-up beyond the empty start", ns, beyond, {});
    growth("search keystroke", ns, keystrokes, scans);
    printPeakMemory();
    return 0;
}

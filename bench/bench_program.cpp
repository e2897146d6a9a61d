// The program itself started on a folder of 100,000 employees and 50,000 payroll rows, beside a
// start on an empty folder: the time until the main window is shown and painted, and the resident
// memory then. The executable runs in a folder of its own (it works beside itself), told by
// ZORVIK_STARTUP_PROBE to report and quit once its window is up.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace zorvik;

namespace {

struct Start {
    double ms = 0;  // from the exec to the painted main window
    double rssMb = 0;
};

QString programBeside(const QString& folder) {
    // A copy, not a link: the program works in the folder it runs from.
    const QString target = folder + "/zorvik";
    QFile::remove(target);
    return QFile::copy(QCoreApplication::applicationDirPath() + "/zorvik", target) ? target : QString();
}

Start startOnce(const QString& program) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    env.insert("ZORVIK_STARTUP_PROBE",
               QString::number(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    p.setProcessEnvironment(env);
    p.start(program, {});
    p.waitForFinished(60000);
    // "zorvik-startup <ms> <rss kB>"
    Start s;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() == 3 && w[0] == "zorvik-startup") {
            s.ms = w[1].toDouble();
            s.rssMb = w[2].toDouble() / 1024.0;
        }
    }
    return s;
}

Start best(const QString& program, int runs) {
    Start b{1e18, 1e18};
    for (int i = 0; i < runs; ++i) {
        const Start s = startOnce(program);
        if (s.ms <= 0) continue;
        b.ms = std::min(b.ms, s.ms);
        b.rssMb = std::min(b.rssMb, s.rssMb);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--populate") {
        // A folder to look at by hand (a profiler on the program): the program and the data.
        const QString dir = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(dir);
        programBeside(dir);
        bench::populate(dir + "/baza.mdb", 100000, 50000);
        return 0;
    }
    QTemporaryDir empty, full;
    const QString emptyProgram = programBeside(empty.path());
    const QString fullProgram = programBeside(full.path());
    if (emptyProgram.isEmpty() || fullProgram.isEmpty()) {
        std::printf("the program zorvik is not beside the benchmark\n");
        return 1;
    }
    // The empty start makes its own files; the first run of each is not counted (cold caches).
    startOnce(emptyProgram);
    bench::populate(full.path() + "/baza.mdb", 100000, 50000);
    startOnce(fullProgram);
    const Start e = best(emptyProgram, 5);
    const Start f = best(fullProgram, 5);
    bench::summary(
        "the program started on 100000 employees + 50000 payroll rows, beyond an empty-folder start",
        f.ms - e.ms, e.ms, "<= 150 ms beyond");
    std::printf(
        "RESULT | resident memory after that start (empty folder: %.1f MB) | %.1f MB | %.1f MB | %.2f | "
        "target <= 100 MB\n",
        e.rssMb, f.rssMb, e.rssMb, e.rssMb > 0 ? f.rssMb / e.rssMb : 0.0);
    return 0;
}

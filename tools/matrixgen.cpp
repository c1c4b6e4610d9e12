// Makes wheel-matrix files with the program's own generator.
//   matrixgen K n N M [chains work perTarget]    prints the size and time of one wheel
//   matrixgen --write OUTDIR K n N M [...]      writes OUTDIR/S{K}/C{n}S{N}E{M}.db (checked first)
//   DV_START=FILE starts the search from the design in FILE.
//   matrixgen --import OUTDIR K n N M FILE NOTE  the same from a design file (blocks of points
//                                                1..n, one a line), NOTE after the first line
#include "unt_WheelMatrix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using dv::TWheelKey;
using dv::TWheelMatrix;

static QString OutPath(const QString& dir, const TWheelKey& key) {
    return dir + "/" + TWheelMatrix::RelativeName(key).replace('\\', '/').mid(QString("Matrix/").size());
}

static int Import(int argc, char** argv) {
    if (argc < 9) return 2;
    TWheelKey key{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    QFile in(QString::fromLocal8Bit(argv[7]));
    if (!in.open(QIODevice::ReadOnly)) return 1;
    std::vector<uint64_t> lines;
    for (const QByteArray& row : in.readAll().split('\n')) {
        uint64_t m = 0;
        for (const QByteArray& f : row.simplified().split(' '))
            if (!f.isEmpty()) m |= uint64_t(1) << (f.toInt() - 1);
        if (m) lines.push_back(m);
    }
    QString why;
    if (!TWheelMatrix::Verify(lines, key, &why)) {
        std::fprintf(stderr, "%s: %s\n", argv[7], qPrintable(why));
        return 1;
    }
    const QString path = OutPath(QString::fromLocal8Bit(argv[2]), key);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(TWheelMatrix::Format(lines, QByteArray(argv[8]))) < 0) return 1;
    std::printf("K%d n%d N%d M%d lines %zu imported\n", key.K, key.n, key.N, key.M, lines.size());
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--import") return Import(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--kinds") {
        for (const auto& k : TWheelMatrix::OfferedKinds())
            if (k[2] <= k[0] && k[2] <= k[1]) std::printf("%d %d %d\n", k[0], k[1], k[2]);
        return 0;
    }
    bool write = argc > 1 && QByteArray(argv[1]) == "--write";
    int a = write ? 3 : 1;
    if (argc < a + 4) {
        std::fprintf(stderr, "usage: matrixgen [--write OUTDIR] K n N M [chains workPerChain workPerTarget]\n");
        return 2;
    }
    TWheelKey key{std::atoi(argv[a]), std::atoi(argv[a + 1]), std::atoi(argv[a + 2]), std::atoi(argv[a + 3])};
    dv::TWheelSearchOptions o;
    if (argc > a + 4) o.Chains = std::atoi(argv[a + 4]);
    if (argc > a + 5) o.WorkPerChain = std::atof(argv[a + 5]);
    if (argc > a + 6) o.WorkPerTarget = std::atof(argv[a + 6]);
    if (const char* start = std::getenv("DV_START")) {
        // A design to start from: blocks of points 1..n, one a line.
        QFile in(QString::fromLocal8Bit(start));
        if (in.open(QIODevice::ReadOnly))
            for (const QByteArray& row : in.readAll().split('\n')) {
                uint64_t m = 0;
                const QByteArray r = row.trimmed();
                if (r.size() >= 2 * key.K && !r.contains(' ')) {
                    for (int f = 0; f < key.K; ++f) m |= uint64_t(1) << (r.mid(2 * f, 2).toInt() - 1);
                } else {
                    for (const QByteArray& f : row.simplified().split(' '))
                        if (!f.isEmpty()) m |= uint64_t(1) << (f.toInt() - 1);
                }
                if (m) o.Start.push_back(m);
            }
    }
    QString why;
    if (!TWheelMatrix::Feasible(key, &why)) {
        std::printf("K%d n%d N%d M%d infeasible: %s\n", key.K, key.n, key.N, key.M, qPrintable(why));
        return 0;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const auto lines = TWheelMatrix::Generate(key, nullptr, nullptr, o);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const bool ok = TWheelMatrix::Verify(lines, key, &why);
    std::printf("K%d n%d N%d M%d lines %zu time %.2fs %s\n", key.K, key.n, key.N, key.M, lines.size(), secs,
                ok ? "ok" : qPrintable("BAD " + why));
    if (!ok) return 1;
    if (write) {
        const QString path = OutPath(QString::fromLocal8Bit(argv[2]), key);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(TWheelMatrix::Format(lines)) < 0) return 1;
    }
    return 0;
}

// Wheel-matrix files: K two-digit fields a line. What parses are lines of K different numbers
// of the wheel.
#include "fuzz_support.h"
#include "unt_WheelMatrix.h"

#include <bit>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray first = bytes.left(bytes.indexOf('\n')).trimmed();
    const int K = std::clamp(int(first.size() / 2), 1, 35);
    for (int n : {35, std::max(K, size ? 1 + data[0] % 35 : K)}) {
        std::vector<uint64_t> lines;
        int bad = 0;
        QString why;
        if (!dv::TWheelMatrix::Parse(bytes, K, n, &lines, &bad, &why)) continue;
        for (uint64_t m : lines)
            if (std::popcount(m) != K || (n < 64 && (m >> n) != 0)) dvfuzz::Fail("a parsed wheel line is not K numbers of the wheel");
        // Written back, it parses to the same lines.
        std::vector<uint64_t> again;
        if (!dv::TWheelMatrix::Parse(dv::TWheelMatrix::Format(lines), K, n, &again) || again != lines)
            dvfuzz::Fail("a wheel written back parses otherwise");
    }
    return 0;
}

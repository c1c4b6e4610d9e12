// Condition texts of every built-in filter type the factory can create (the common-condition
// filter and every type of the catalogue as it comes), also when they come from a ".mod" file
// of a long condition. An input whose first line is a type name is a text of that type (the
// seeds are); else the first byte picks the type, its top bit the ".mod" file. A prepared
// filter judges bets one by one and in a block, and both must agree.
#include "fuzz_support.h"
#include "unt_FilterFactory.h"
#include "unt_Filter_Base.h"

#include <QFile>
#include <vector>

namespace {
const QStringList& typeNames() {
    static const QStringList names = [] {
        QStringList out;
        for (const QString& n : dv::TFilterFactory::BuiltInNames())
            if (dv::TFilterFactory::IsRegistered(n)) out << n;
        return out;
    }();
    return names;
}

// Bets that reach many condition values: spread fronts, each with a few back pairs.
const std::vector<uint64_t>& bets() {
    static const std::vector<uint64_t> out = [] {
        std::vector<uint64_t> v;
        uint64_t seed = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 96; ++i) {
            uint64_t front = 0;
            while (std::popcount(front) < 5) {
                seed = seed * 6364136223846793005ull + 1442695040888963407ull;
                front |= uint64_t(1) << ((seed >> 33) % 35);
            }
            for (int b = 0; b < 3; ++b) {
                const int x = (i + b) % 12, y = (i + 5 * b + 1) % 12;
                const int lo = std::min(x, y), hi = x == y ? (x + 1) % 12 : std::max(x, y);
                v.push_back(front | (uint64_t(1) << (40 + lo)) | (uint64_t(1) << (40 + hi)));
            }
        }
        return v;
    }();
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dvfuzz::OpenHistory();
    if (size < 1 || typeNames().isEmpty()) return 0;
    QString type, text;
    const QString whole = dvfuzz::Text(data, size);
    const qsizetype nl = whole.indexOf('\n');
    if (nl > 0 && typeNames().contains(whole.left(nl).trimmed())) {
        type = whole.left(nl).trimmed();
        text = whole.mid(nl + 1);
    } else {
        type = typeNames()[int(data[0] % typeNames().size())];
        if (data[0] & 0x80) {
            const QString path = dvfuzz::WriteInput(data + 1, size - 1, "~cond.mod");
            text = dv::TFilterFactoryBase::ReadModText(path);
        } else {
            text = dvfuzz::Text(data + 1, size - 1);
        }
    }
    dv::TFilterFactory f;
    dv::TFilter* flt = f.CreateFilter(type);
    flt->FltText = text;
    if (!flt->Prepare()) return 0;
    const std::vector<uint64_t>& all = bets();
    std::vector<int32_t> own(all.size(), 0), super(all.size(), 0);
    flt->CheckBlock(all.data(), all.size(), own.data(), super.data());
    for (size_t i = 0; i < all.size(); ++i) {
        int32_t o = 0, s = 0;
        flt->CheckBet(dv::TBet(all[i]), o, s);
        if (o != own[i] || s != super[i])
            dvfuzz::Fail("a bet judged alone and in a block counts differently", type + ": " + text);
    }
    (void)f.IsRejected(dv::TBetText(QStringLiteral("01 02 03 04 05 + 01 02")));
    return 0;
}

#pragma once
// Game definition, bet record types and the constant tables of the bet codec.
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

struct TLotteryInfo {
    int32_t LotID = 23529;
    QString LotName = QStringLiteral("超级大乐透");
    int32_t FrontCount = 5;
    int32_t FrontMin = 1;
    int32_t FrontMax = 35;
    int32_t BackCount = 2;
    int32_t BackMin = 1;
    int32_t BackMax = 12;
};

// The one game record, filled at start-up and read everywhere afterwards.
extern TLotteryInfo LotteryInfo;

// Bitmap record of a bet (also the record layout of bet files): bytes 0-4 the front numbers
// (number n is bit (n-1)%8 of byte (n-1)/8), bytes 5-6 the back numbers.
struct TBinChipF {
    std::array<uint8_t, 7> b{};
    uint8_t& operator[](int i) { return b[size_t(i)]; }
    uint8_t operator[](int i) const { return b[size_t(i)]; }
    bool operator==(const TBinChipF&) const = default;
    const uint8_t* data() const { return b.data(); }
    uint8_t* data() { return b.data(); }
};
static_assert(sizeof(TBinChipF) == 7);

// 7-number form: the 5 front numbers ascending, then the 2 back numbers ascending; 0 = none.
struct TBinChipD {
    std::array<uint8_t, 7> b{};
    uint8_t& operator[](int i) { return b[size_t(i)]; }
    uint8_t operator[](int i) const { return b[size_t(i)]; }
    bool operator==(const TBinChipD&) const = default;
};
static_assert(sizeof(TBinChipD) == 7);

using TArrBinChipF = std::vector<TBinChipF>;
using TArrBinChipD = std::vector<TBinChipD>;

// Inside hot loops a record is a 64-bit mask: front number n is bit n-1 (bits 0-34), back
// number m is bit 39+m (bits 40-51). This is exactly the 7 bytes read little-endian.
// Two overlapping 4-byte loads: a 7-byte copy into an 8-byte variable goes through the stack
// and stalls the load that reads it back.
inline uint64_t ChipMask(const TBinChipF& c) {
    const uint8_t* p = c.b.data();
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 3, 4);
        return uint64_t(lo) | (uint64_t(hi) << 24);
    } else {
        uint64_t m = 0;
        for (int i = 0; i < 7; ++i) m |= uint64_t(p[i]) << (8 * i);
        return m;
    }
}
// The masks of n consecutive records.
inline void LoadChipMasks(const TBinChipF* c, size_t n, uint64_t* out) {
    for (size_t i = 0; i < n; ++i) out[i] = ChipMask(c[i]);
}
inline TBinChipF MaskChip(uint64_t m) {
    TBinChipF c;
    for (int i = 0; i < 7; ++i) c.b[size_t(i)] = uint8_t(m >> (8 * i));
    return c;
}
// Writes a mask straight into a record (no temporary: a 7-byte copy through the stack costs
// store-forwarding stalls in tight loops).
inline void StoreMaskChip(uint64_t m, TBinChipF& c) {
    uint8_t* d = c.b.data();
    const uint32_t lo = uint32_t(m);
    const uint16_t mid = uint16_t(m >> 32);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(d, &lo, 4);
        std::memcpy(d + 4, &mid, 2);
    } else {
        for (int i = 0; i < 6; ++i) d[i] = uint8_t(m >> (8 * i));
    }
    d[6] = uint8_t(m >> 48);
}
constexpr uint64_t kFrontMaskBits = (uint64_t(1) << 35) - 1;
constexpr uint64_t kBackMaskBits = uint64_t(0xFFF) << 40;
// Every bit a record can hold (bytes 0-6).
constexpr uint64_t kChipAllBits = (uint64_t(1) << 56) - 1;
inline int FrontBitCount(uint64_t m) { return std::popcount(m & kFrontMaskBits); }
inline int BackBitCount(uint64_t m) { return std::popcount(m & kBackMaskBits); }

extern const uint8_t BitMasks[8];
extern const char* const NumTexts[35];
extern const char* const BitNumTexts[56];

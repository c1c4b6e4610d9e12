#pragma once
// Record operations on a bet stream: bulk reads and writes, paging, deleting, sorting,
// shuffling and splitting compound records into single bets.
#include "unt_ChipStream_Base.h"
#include "unt_ProgressSink.h"

#include <QStringList>
#include <vector>

class TChipStream;

// Single bets a record stands for: C(f, 5), times C(b, 2) when that is 2 or more
// (f = bits of bytes 0-4, b = bits of bytes 5-6).
int ChipBetCount(uint64_t mask);
inline int ChipBetCount(const TBinChipF& c) { return ChipBetCount(ChipMask(c)); }

// Buffered bulk output. The records collected replace the stream's whole content on Commit;
// a writer dropped without Commit leaves the stream exactly as it was.
class TChipWriter {
public:
    explicit TChipWriter(TChipStreamBase& stream);
    ~TChipWriter();
    TChipWriter(const TChipWriter&) = delete;
    TChipWriter& operator=(const TChipWriter&) = delete;

    // Adds a record and counts its bets (and whether it is compound).
    void Add(const TBinChipF& c) { AddMask(ChipMask(c)); }
    void Add(const TBinChipF* c, int64_t n);
    void AddMask(uint64_t m) {
        const int bets = ChipBetCount(m);
        m_Bets += bets;
        m_Compounds += bets > 1;
        AddRawMask(m);
    }
    // Adds a record without counting it (the caller knows the totals).
    void AddRawMask(uint64_t m) {
        std::memcpy(m_Buf.data() + m_Fill, &m, 8); // little-endian hosts: the 7 bytes, then slack
        m_Fill += kChipRecordSize;
        ++m_Records;
        if (m_Fill >= kFlushAt) Flush();
    }

    int64_t RecordCount() const { return m_Records; }
    int64_t TotalBets() const { return m_Bets; }
    int64_t CompoundCount() const { return m_Compounds; }

    // Replaces the stream with the records added; counters from what was counted.
    void Commit();
    // The same with the caller's counters.
    void Commit(int64_t totalBets, int64_t compoundCount);

private:
    static constexpr size_t kFlushAt = size_t(kChipRecordSize) * 600000; // about 4 MB
    void Flush();

    TChipStreamBase::TReplacement m_Out;
    std::vector<uint8_t> m_Buf;
    size_t m_Fill = 0;
    int64_t m_Records = 0, m_Bets = 0, m_Compounds = 0;
};

class TChipStream : public TChipStreamBase {
public:
    explicit TChipStream(const QString& fileName);

    // ---- whole-array and block access ----
    // Every record in order.
    void ReadAllChips(TArrBinChipF& chips) const;
    TArrBinChipF ReadAllChips() const;
    // Replaces the content by the array. total >= 0: TotalBets := total and CompoundCount :=
    // total minus the record count before the call (never below 0); total = -1 keeps them.
    int WriteAllChips(const TArrBinChipF& chips, int64_t total = -1);
    // Up to count records from index first (fewer at the end); returns how many were read.
    int64_t ReadChips(int64_t first, int64_t count, TBinChipF* out) const;
    TArrBinChipF ReadChips(int64_t first, int64_t count) const;
    // The records of a page (pages count from 1, 1000 records each).
    TArrBinChipF ReadPage(int page) const;
    // Appends records in one write and counts them; the header is written once. Returns the
    // bets added.
    int64_t AppendChips(const TBinChipF* chips, int64_t n);
    int64_t AppendChips(const TArrBinChipF& chips) { return AppendChips(chips.data(), int64_t(chips.size())); }

    // ---- single records ----
    TBinChipF GetChip(int64_t i) const;
    // Overwrites record i; the header is not touched (callers adjust the counters).
    void PutChip(int64_t i, const TBinChipF& chip);

    // Removes records a..c and returns the single bets removed; c < a does nothing.
    virtual int DeleteChips(int64_t a, int64_t c);

    // ---- ordering ----
    // 1: by bet text; any other mode: by bet count (mode mod 10: 1 ascending, 2 descending).
    virtual int SortChips(int mode);
    // Stable sort by bet count (1 ascending, 2 descending, other modes keep the order);
    // returns the largest count.
    static int SortChipsByBetCount(TArrBinChipF& chips, int mode);
    int Shuffle();

    virtual void CombineChips() {}
    // Splits every compound record into single bets. A cancelled split leaves the stream as it
    // was. Returns false when cancelled.
    virtual bool UnCombineChips(dv::IProgressSink& progress = dv::NullProgress());

    // ---- binary files ----
    // Replaces the content by a copy of a bet stream file; a file that is not one raises
    // EChipFormatError and leaves the stream as it was.
    int LoadBinFile(const QString& fileName);
    // Writes the header and a copy of the whole stream to fileName (through a temporary file).
    int SaveBinFile(const QString& fileName);

private:
    void CheckIndex(int64_t i, bool endAllowed) const;
};

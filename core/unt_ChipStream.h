#pragma once
// Record operations on a bet stream: bulk reads and writes, paging, deleting, sorting,
// shuffling and splitting compound records into single bets.
#include "unt_AChipFunc.h"
#include "unt_ChipStream_Base.h"
#include "unt_ProgressSink.h"

#include <QStringList>
#include <memory>
#include <vector>

class TChipStream;

// A bet of a media file: the media's name and its bet text.
struct TMediaChip {
    QString MediaName;
    QString ChipText;
};
using TArrMediaChip = std::vector<TMediaChip>;

// Single bets a record stands for (the codec's count, here for the hot loops of streams).
inline int ChipBetCount(uint64_t mask) { return TAChipFunc::GetChipCount(mask); }
inline int ChipBetCount(const TBinChipF& c) { return TAChipFunc::GetChipCount(ChipMask(c)); }

// Whether the bet text of a is before that of b (the order of the texts as strings, computed
// on the masks).
bool ChipTextLess(uint64_t a, uint64_t b);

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
        std::memcpy(m_Buf.get() + m_Fill, &m, 8); // little-endian hosts: the 7 bytes, then slack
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
    // Not zeroed: a small write touches only the pages it fills.
    std::unique_ptr<uint8_t[]> m_Buf;
    size_t m_Fill = 0;
    int64_t m_Records = 0, m_Bets = 0, m_Compounds = 0;
};

// Bet texts are converted by the codec; a text that does not read raises EConvertError and
// the stream is left as it was. File trouble raises EChipFileError.
class TChipStream : public TChipStreamBase {
public:
    explicit TChipStream(const QString& fileName);

    // ---- bet texts ----
    // Appends the bet as one record and returns its bet count (header written).
    virtual int AppendChipText(const QString& betText);
    // The same; the index is not used.
    virtual int AddChipText(int64_t index, const QString& betText);
    // Overwrites record i; the header is not touched.
    void PutChipText(int64_t i, const QString& betText);
    QString GetChipText(int64_t i) const;
    // Every record as a bet text, one a line; numbered: "n=" + text, n from 1.
    virtual int GetChipTexts(QStringList& lines, bool numbered = false) const;
    // Lines longer than length go to longList, the others to shortList.
    virtual void SplitChipTexts(QStringList& shortList, QStringList& longList, int length) const;
    // All bet texts, each ended by CR LF, or by the separator when it is not CR LF.
    virtual void GetChipsText(const QString& separator, QString& text) const;
    // Each line becomes a record; the content is replaced by WriteAllChips(records, total).
    virtual int SetChipTexts(const QStringList& lines, int64_t total = -1);
    virtual int SetChipsText(const QString& text, int64_t total = -1, const QString& separator = QStringLiteral("\r\n"));
    // Page lines " n=" + text for the records of the page (from 1); trailing lines of at most
    // three characters are dropped.
    virtual void GetPageTexts(QStringList& lines, int page) const;
    // Bet text of the OR of all records (empty for an empty stream).
    void GetUnionText(QString& betText) const;

    // ---- bet files ----
    // By extension: ".txt"/".ssq" text, ".slm" media conditions, anything else binary. 0 for a
    // missing file. Everything is read and checked before the content is replaced.
    virtual int LoadFromFile(const QString& path);
    // ".txt" and ".ssq" as text, anything else binary.
    virtual int SaveToFile(const QString& path);
    int SaveTextFile(const QString& path);
    // A bet-text file or the program's own report; a file without any bet raises
    // EChipFormatError.
    int LoadTextFile(const QString& path);
    // Trimmed non-empty lines: longer than threshold -> longList, threshold - 1 or threshold
    // characters -> shortList; a shorter line ends the reading.
    static int ReadTextLines(const QString& path, QStringList& longList, int threshold, QStringList& shortList);
    // Bets of the program's report: compound bets -> longList, single bets -> shortList.
    // One bet of the program's text report as a bet text, whatever separator the report used.
    static QString ReportBetText(const QString& entry);
    virtual int ReadReportLines(const QString& path, QStringList& longList, int unused, QStringList& shortList);
    int LoadSlmFile(const QString& path);
    // The printable text report.
    virtual void WriteReport(const QString& path, int singleColumns, int compoundColumns, int blankEvery,
                             int pieceWidth, const QString& separator, const QString& remark, bool numbered);
    // ".mdc" or ".slm" media bets, last line first; anything else gives an empty array.
    static void LoadMediaChips(const QString& path, TArrMediaChip& chips);
    static void LoadMdcFile(const QString& path, TArrMediaChip& chips);
    static void LoadSlmMediaFile(const QString& path, TArrMediaChip& chips);
    // The whole file as GBK lines (CR LF, LF or CR end a line); empty when missing.
    static QStringList ReadLines(const QString& path, bool* exists = nullptr);

    // ---- whole-array and block access ----
    // Every record in order.
    void ReadAllChips(TArrBinChipF& chips) const;
    TArrBinChipF ReadAllChips() const;
    // Replaces the content by the array. total >= 0: TotalBets := total and CompoundCount :=
    // total minus the record count before the call (never below 0); total = -1 keeps them.
    int WriteAllChips(const TArrBinChipF& chips, int64_t total = -1);
    // Up to count records from index first (fewer at the end); returns how many were read.
    // Positioned reads: several threads may read at once while nobody writes.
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
    // 1: by bet text (ascending, case-insensitive); any other mode: by bet count (mode mod 10: 1 ascending, 2 descending).
    virtual int SortChips(int mode);
    // Stable sort by bet count (1 ascending, 2 descending, other modes keep the order);
    // returns the largest count.
    static int SortChipsByBetCount(TArrBinChipF& chips, int mode);
    int Shuffle();

    virtual void CombineChips() {}
    // Splits every compound record into single bets. A cancelled or failed split leaves the
    // stream as it was. Returns false when cancelled. The GUI passes the progress dialog
    // (*dv::TfrmProgress::Instance()); progress counts the single bets written.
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

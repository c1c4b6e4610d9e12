/*
 * Keeps bet records in a file made of a header with counters followed by records of fixed size,
 * and offers reading, editing, sorting, text conversion and splitting on top of it. Records are
 * addressed from 0 and pages from 1. Small edits write in place and then update the header, while
 * operations that rewrite everything go through a replacement or a TChipWriter that takes effect
 * with its Commit. Large files are handled in blocks through ReadChips, which checks the start
 * index and shortens the count at the end.
 */
#include "unt_ChipStream.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <numeric>

static_assert(std::endian::native == std::endian::little, "records are written as little-endian masks");

namespace {

constexpr int64_t kBlockRecords = 600000; // about 4 MB a block
constexpr int64_t kPollEvery = 1 << 16;   // records between two progress polls

// When both files exist, their canonical paths are compared, so a link and its target count as the
// same file. A missing file has no canonical path, hence the comparison of cleaned absolute paths.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

// Sorts as the bet texts would, without building them. Equal bets give false in both directions,
// as the standard sort requires.
bool ChipTextLess(uint64_t a, uint64_t b) {
    // Bet texts list the numbers ascending; a text that is a prefix of another sorts first,
    // and " + " sorts before a further front number ('+' < '0').
    auto zoneLess = [](uint64_t x, uint64_t y, int& order) {
        // The lowest differing bit is the smallest number that only one of the two holds; below it
        // the texts agree. For 01 02 against 01 02 03 that is 03, and since the first has nothing
        // above it, it is the prefix and sorts first.
        const uint64_t d = x ^ y;
        if (!d) return false;
        const uint64_t low = d & (~d + 1);
        const uint64_t above = ~((low << 1) - 1);
        // The one that holds the differing number is first when the other goes on in this zone.
        order = (x & low) ? ((y & above) ? -1 : 1) : ((x & above) ? 1 : -1);
        return true;
    };
    int order = 0;
    if (zoneLess(a & kFrontMaskBits, b & kFrontMaskBits, order)) return order < 0;
    const uint64_t ba = a & kBackMaskBits, bb = b & kBackMaskBits;
    // With equal front zones, a bet without back numbers is a prefix of one that has some.
    if (!ba || !bb) return !ba && bb;
    return zoneLess(ba, bb, order) && order < 0;
}

// ---------------------------------------------------------------- TChipWriter

TChipWriter::TChipWriter(TChipStreamBase& stream) : m_Out(stream), m_Buf(new uint8_t[kFlushAt + 64]) {}

// Neither flushes nor commits, which UnCombineChips relies on when it is cancelled.
TChipWriter::~TChipWriter() = default;

void TChipWriter::Add(const TBinChipF* c, int64_t n) {
    for (int64_t i = 0; i < n; ++i) AddMask(ChipMask(c[i]));
}

// Writes what the buffer holds and empties it; an empty buffer causes no write.
void TChipWriter::Flush() {
    if (m_Fill) m_Out.Write(m_Buf.get(), int64_t(m_Fill));
    m_Fill = 0;
}

void TChipWriter::Commit() { Commit(m_Bets, m_Compounds); }

// The limit is tested first because the header stores the record count in 32 bits. Flush has to
// come before the final commit, or the records still in the buffer would be missing behind a
// header that counts them.
void TChipWriter::Commit(int64_t totalBets, int64_t compoundCount) {
    if (m_Records > INT32_MAX) throw EChipStreamError(QStringLiteral("对不起，投注结果的记录数超过上限！"));
    Flush();
    TChipFileHead h;
    TChipStreamBase::StoreCounter(h.TotalBets, totalBets);
    TChipStreamBase::StoreCounter(h.RecordCount, m_Records);
    TChipStreamBase::StoreCounter(h.CompoundCount, compoundCount);
    m_Out.Commit(h);
}

// ---------------------------------------------------------------- TChipStream

TChipStream::TChipStream(const QString& fileName) : TChipStreamBase(fileName) {}

// With endAllowed the position just behind the last record passes too, so that reading from 0 in
// an empty stream gives no records instead of an error.
void TChipStream::CheckIndex(int64_t i, bool endAllowed) const {
    if (i < 0 || i > RecordCount || (!endAllowed && i == RecordCount))
        throw ERangeError(QStringLiteral("投注结果序号超过上限或下限！"));
}

// The count is cut to what is left: with 10 records, 5 from index 8 on give 2, and a negative
// count gives 0. The buffer must have room for the number returned.
int64_t TChipStream::ReadChips(int64_t first, int64_t count, TBinChipF* out) const {
    CheckIndex(first, true);
    const int64_t n = std::clamp<int64_t>(count, 0, RecordCount - first);
    ReadAt(kChipHeadSize + first * kChipRecordSize, out, n * kChipRecordSize);
    return n;
}

TArrBinChipF TChipStream::ReadChips(int64_t first, int64_t count) const {
    CheckIndex(first, true);
    TArrBinChipF out(size_t(std::clamp<int64_t>(count, 0, RecordCount - first)));
    ReadChips(first, int64_t(out.size()), out.data());
    return out;
}

TArrBinChipF TChipStream::ReadPage(int page) const {
    const int64_t first = int64_t(page - 1) * kChipPageSize;
    // A page below 1 or behind the last record is an empty list, not an error.
    if (page < 1 || first >= RecordCount) return {};
    return ReadChips(first, kChipPageSize);
}

void TChipStream::ReadAllChips(TArrBinChipF& chips) const {
    chips.resize(size_t(RecordCount));
    ReadChips(0, RecordCount, chips.data());
}

TArrBinChipF TChipStream::ReadAllChips() const {
    TArrBinChipF c;
    ReadAllChips(c);
    return c;
}

// A negative total keeps the bet and compound counters of the present header. SortChips and
// Shuffle pass -1 because a new order changes neither.
int TChipStream::WriteAllChips(const TArrBinChipF& chips, int64_t total) {
    if (chips.size() > size_t(INT32_MAX)) throw EChipStreamError(QStringLiteral("对不起，投注结果的记录数超过上限！"));
    TChipFileHead h = Head();
    if (total >= 0) {
        StoreCounter(h.TotalBets, total);
        // Only "> 0" matters to callers; a negative count would make the file unreadable.
        StoreCounter(h.CompoundCount, total - RecordCount);
    }
    h.RecordCount = int32_t(chips.size());
    TReplacement out(*this);
    out.Write(chips.data(), int64_t(chips.size()) * kChipRecordSize);
    out.Commit(h);
    return RecordCount;
}

// Returns the number of bets added, which is more than n when there are compounds among the
// records.
int64_t TChipStream::AppendChips(const TBinChipF* chips, int64_t n) {
    if (n <= 0) return 0;
    if (int64_t(RecordCount) + n > INT32_MAX) throw EChipStreamError(QStringLiteral("对不起，投注结果的记录数超过上限！"));
    int64_t bets = 0, compounds = 0;
    for (int64_t i = 0; i < n; ++i) {
        const int c = ChipBetCount(chips[i]);
        bets += c;
        compounds += c > 1;
    }
    // Header and end position are kept from before the write so that the handler below can go back
    // to them.
    const TChipFileHead before = Head();
    const int64_t end = kChipHeadSize + int64_t(RecordCount) * kChipRecordSize;
    try {
        // Records go first and the header last, so the header on disk does not count records that
        // have not been written.
        WriteAt(end, chips, n * kChipRecordSize);
        StoreCounter(TotalBets, int64_t(TotalBets) + bets);
        RecordCount += int32_t(n);
        StoreCounter(CompoundCount, int64_t(CompoundCount) + compounds);
        WriteHeader();
    } catch (...) {
        // A full disk may have taken part of the records: cut them off again, so that size
        // and header still agree.
        SetHead(before);
        try {
            Truncate(end);
            WriteHeader();
        } catch (const EChipFileError&) {
        }
        // Passes on the first error. A file error during the clean-up is swallowed above so that
        // it cannot take its place.
        throw;
    }
    return bets;
}

TBinChipF TChipStream::GetChip(int64_t i) const {
    CheckIndex(i, false);
    TBinChipF c;
    ReadAt(kChipHeadSize + i * kChipRecordSize, c.data(), kChipRecordSize);
    return c;
}

void TChipStream::PutChip(int64_t i, const TBinChipF& chip) {
    // Only existing records: writing at the end would put a record behind the header's back.
    CheckIndex(i, false);
    SeekChip(i);
    WriteAt(Position(), chip.data(), kChipRecordSize);
}

// Deletes the records a to c, both included, and returns the number of bets removed, capped at the
// int range. With 10 records, deleting 2 to 4 moves records 5 to 9 to places 2 to 6 and leaves 7.
int TChipStream::DeleteChips(int64_t a, int64_t c) {
    if (c < a) return 0;
    CheckIndex(a, false);
    CheckIndex(c, false);
    // Count what goes before anything is moved.
    int64_t bets = 0, compounds = 0;
    // One buffer serves both loops, so it is sized for the longer of the deleted range and the
    // tail, up to the block limit.
    std::vector<TBinChipF> buf(size_t(std::min<int64_t>(kBlockRecords, std::max<int64_t>(c - a + 1, RecordCount - c - 1)) + 1));
    for (int64_t i = a; i <= c;) {
        const int64_t n = ReadChips(i, std::min<int64_t>(int64_t(buf.size()), c + 1 - i), buf.data());
        for (int64_t k = 0; k < n; ++k) {
            const int cnt = ChipBetCount(buf[size_t(k)]);
            bets += cnt;
            compounds += cnt > 1;
        }
        i += n;
    }
    // Move the tail down in large blocks.
    int64_t to = a;
    // Goes from front to back. Each block is read completely before it is written to a lower
    // place, so no record is overwritten before it has been read.
    for (int64_t from = c + 1; from < RecordCount;) {
        const int64_t n = ReadChips(from, int64_t(buf.size()), buf.data());
        WriteAt(kChipHeadSize + to * kChipRecordSize, buf.data(), n * kChipRecordSize);
        from += n;
        to += n;
    }
    StoreCounter(TotalBets, int64_t(TotalBets) - bets);
    StoreCounter(CompoundCount, int64_t(CompoundCount) - compounds);
    RecordCount -= int32_t(c - a + 1);
    WriteHeader();
    // Cuts off the old copies at the end, so that the file size again matches the record count.
    Truncate(kChipHeadSize + int64_t(RecordCount) * kChipRecordSize);
    return int(std::min<int64_t>(bets, INT32_MAX));
}

// Mode 1 sorts ascending and mode 2 descending by bet count; any other mode keeps the order. Bets
// with the same count stay in their earlier order. The largest count is returned in every case.
int TChipStream::SortChipsByBetCount(TArrBinChipF& chips, int mode) {
    std::vector<std::pair<int, TBinChipF>> keyed(chips.size());
    int largest = 0;
    for (size_t i = 0; i < chips.size(); ++i) {
        // The count is computed once for each record and kept beside it, instead of at every
        // comparison.
        keyed[i] = {ChipBetCount(chips[i]), chips[i]};
        largest = std::max(largest, keyed[i].first);
    }
    if (mode == 1) {
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    } else if (mode == 2) {
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    } else {
        return largest;
    }
    for (size_t i = 0; i < chips.size(); ++i) chips[i] = keyed[i].second;
    return largest;
}

// Mode 1 is text order. Other modes use their last digit for the bet count order, so 11 is
// ascending and 12 descending.
int TChipStream::SortChips(int mode) {
    TArrBinChipF chips;
    ReadAllChips(chips);
    if (mode == 1) {
        std::stable_sort(chips.begin(), chips.end(),
                         [](const TBinChipF& x, const TBinChipF& y) { return ChipTextLess(ChipMask(x), ChipMask(y)); });
    } else {
        SortChipsByBetCount(chips, mode % 10);
    }
    WriteAllChips(chips, -1);
    return 1;
}

// ---------------------------------------------------------------- bet texts

int TChipStream::AppendChipText(const QString& betText) {
    TBinChipF c;
    // The text is converted before the file is touched, so a conversion error leaves the stream as
    // it was.
    TAChipFunc::StrToBinChip(betText, c);
    return int(AppendChips(&c, 1));
}

int TChipStream::AddChipText(int64_t, const QString& betText) { return AppendChipText(betText); }

void TChipStream::PutChipText(int64_t i, const QString& betText) {
    TBinChipF c;
    TAChipFunc::StrToBinChip(betText, c);
    PutChip(i, c);
}

QString TChipStream::GetChipText(int64_t i) const { return TAChipFunc::BinChipToStr(GetChip(i)); }

int TChipStream::GetChipTexts(QStringList& lines, bool numbered) const {
    lines.clear();
    lines.reserve(RecordCount);
    std::vector<TBinChipF> buf(size_t(std::min<int64_t>(kBlockRecords, std::max<int64_t>(RecordCount, 1))));
    // Lives outside the block loop, so the numbering runs on from one block to the next.
    int64_t no = 0;
    for (int64_t first = 0; first < RecordCount;) {
        const int64_t n = ReadChips(first, int64_t(buf.size()), buf.data());
        for (int64_t k = 0; k < n; ++k) {
            const QString t = TAChipFunc::BinChipToStr(buf[size_t(k)]);
            lines.append(numbered ? QString::number(++no) + u'=' + t : t);
        }
        first += n;
    }
    return int(lines.size());
}

void TChipStream::SplitChipTexts(QStringList& shortList, QStringList& longList, int length) const {
    QStringList all;
    GetChipTexts(all, false);
    // A text of exactly the given length still goes to the short list.
    for (const QString& t : all) (t.size() > length ? longList : shortList).append(t);
}

// The separator also follows the last text, which is the form SetChipsText reads back without an
// extra record.
void TChipStream::GetChipsText(const QString& separator, QString& text) const {
    QStringList all;
    GetChipTexts(all, false);
    text.clear();
    for (const QString& t : all) {
        text += t;
        text += separator;
    }
}

int TChipStream::SetChipTexts(const QStringList& lines, int64_t total) {
    TArrBinChipF chips(size_t(lines.size()));
    // All lines are converted before anything is written, so an exception from one of them leaves
    // the stored records alone.
    for (qsizetype i = 0; i < lines.size(); ++i) TAChipFunc::StrToBinChip(lines[i], chips[size_t(i)]);
    return WriteAllChips(chips, total);
}

// With ";" as separator, "a;b;" is split into "a", "b" and an empty rest, and the rest is dropped.
// An empty line in the middle does become a record.
int TChipStream::SetChipsText(const QString& text, int64_t total, const QString& separator) {
    QString t = text;
    if (separator != QLatin1String("\r\n") && !separator.isEmpty()) t.replace(separator, QStringLiteral("\r\n"));
    // The pair is replaced before the single character, otherwise each CR LF would count as two
    // line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // The text ends with a line break: no record for what follows the last one.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return SetChipTexts(lines, total);
}

void TChipStream::GetPageTexts(QStringList& lines, int page) const {
    lines.clear();
    const TArrBinChipF chips = ReadPage(page);
    const int64_t first = int64_t(page - 1) * kChipPageSize;
    lines.reserve(qsizetype(chips.size()));
    for (size_t k = 0; k < chips.size(); ++k)
        lines.append(u' ' + QString::number(first + int64_t(k) + 1) + u'=' + TAChipFunc::BinChipToStr(chips[k]));
    while (!lines.isEmpty() && lines.last().size() <= 3) lines.removeLast();
}

void TChipStream::GetUnionText(QString& betText) const {
    uint64_t all = 0;
    std::vector<TBinChipF> buf(size_t(std::min<int64_t>(kBlockRecords, std::max<int64_t>(RecordCount, 1))));
    for (int64_t first = 0; first < RecordCount;) {
        const int64_t n = ReadChips(first, int64_t(buf.size()), buf.data());
        // Joining the masks with OR gives one compound of every number that occurs in the records.
        for (int64_t k = 0; k < n; ++k) all |= ChipMask(buf[size_t(k)]);
        first += n;
    }
    betText = TAChipFunc::BinChipToStr(MaskChip(all));
}

int TChipStream::Shuffle() {
    TArrBinChipF chips;
    ReadAllChips(chips);
    const size_t n = chips.size();
    QRandomGenerator* rng = QRandomGenerator::global();
    for (size_t i = 0; i < n; ++i) std::swap(chips[i], chips[size_t(rng->bounded(quint64(n)))]);
    WriteAllChips(chips, -1);
    return 1;
}

// Replaces compound records by their single bets. Returns false on a cancel, with the stream
// unchanged.
bool TChipStream::UnCombineChips(dv::IProgressSink& progress) {
    if (CompoundCount == 0) return true;
    dv::ProgressCancel = false;
    // Progress counts the single bets written, so it moves inside one huge record too.
    const int64_t maxPos = std::max<int64_t>({int64_t(TotalBets), int64_t(RecordCount), 1});
    progress.SetInfo(QStringLiteral("正在进行复式分解，请稍等 ..."));
    progress.SetMax(maxPos);
    progress.SetPosition(0);

    TChipWriter out(*this);
    // Counts down for records read as well as for bets written, so a long run of records that
    // yield nothing is polled too.
    int64_t untilPoll = kPollEvery;
    bool cancelled = false;
    auto poll = [&] {
        untilPoll = kPollEvery;
        // The writer counts in 64 bits, so the limit can be tested here, long before Commit would
        // refuse the result.
        if (out.RecordCount() > INT32_MAX)
            throw EChipStreamError(QStringLiteral("对不起，分解后的投注结果超过上限！"));
        progress.SetPosition(std::min(out.RecordCount(), maxPos));
        cancelled = progress.Cancelled();
        return cancelled;
    };
    auto put = [&](uint64_t m) {
        out.AddRawMask(m);
        if (--untilPoll == 0) poll();
    };

    std::vector<TBinChipF> buf(size_t(std::min<int64_t>(kBlockRecords, std::max<int64_t>(RecordCount, 1))));
    // 66 is the number of pairs that 12 back numbers can form.
    std::array<uint64_t, 66> backParts{};
    std::array<uint64_t, 40> fronts{};
    for (int64_t first = 0; first < RecordCount && !cancelled;) {
        const int64_t n = ReadChips(first, int64_t(buf.size()), buf.data());
        first += n;
        for (int64_t r = 0; r < n && !cancelled; ++r) {
            if (--untilPoll <= 0 && poll()) break;
            const uint64_t m = ChipMask(buf[size_t(r)]);
            const uint64_t front = m & kFrontMaskBits, back = m & kBackMaskBits;
            const int f = std::popcount(front), b = std::popcount(back);
            if (f < 5) continue; // no front combination: the record goes
            // Back parts: the back zone itself when it holds fewer than 3 numbers, else its pairs.
            int nb = 0;
            if (b < 3) {
                backParts[0] = back;
                nb = 1;
            } else {
                // Three back numbers a, b and c give the parts ab, ac and bc.
                uint64_t bits[12];
                int k = 0;
                // x & (~x + 1) isolates the lowest set bit, so the parts come out in ascending
                // order.
                for (uint64_t x = back; x; x &= x - 1) bits[k++] = x & (~x + 1);
                for (int i = 0; i < k; ++i)
                    for (int j = i + 1; j < k; ++j) backParts[size_t(nb++)] = bits[i] | bits[j];
            }
            if (f == 5) {
                if (b <= 2) {
                    put(m);
                } else {
                    for (int p = 0; p < nb && !cancelled; ++p) put(front | backParts[size_t(p)]);
                }
                continue;
            }
            int k = 0;
            // A compound of 7 front and 3 back numbers ends up as 21 * 3 = 63 bets.
            for (uint64_t x = front; x; x &= x - 1) fronts[size_t(k++)] = x & (~x + 1);
            // 5-of-f front combinations in ascending order, back parts inside.
            for (int i0 = 0; i0 <= k - 5 && !cancelled; ++i0) {
                for (int i1 = i0 + 1; i1 <= k - 4 && !cancelled; ++i1) {
                    const uint64_t m1 = fronts[size_t(i0)] | fronts[size_t(i1)];
                    for (int i2 = i1 + 1; i2 <= k - 3 && !cancelled; ++i2) {
                        const uint64_t m2 = m1 | fronts[size_t(i2)];
                        for (int i3 = i2 + 1; i3 <= k - 2 && !cancelled; ++i3) {
                            const uint64_t m3 = m2 | fronts[size_t(i3)];
                            // The two inner loops do not look at the cancel flag. After a poll
                            // they write at most 31 * 66 = 2046 more bets, fewer than the 65536 to
                            // the next poll, so the flag cannot be overwritten before the outer
                            // loops see it.
                            for (int i4 = i3 + 1; i4 <= k - 1; ++i4) {
                                const uint64_t m4 = m3 | fronts[size_t(i4)];
                                for (int p = 0; p < nb; ++p) put(m4 | backParts[size_t(p)]);
                            }
                        }
                    }
                }
            }
        }
    }
    if (cancelled) {
        // The writer goes without a commit: the stream keeps its content.
        progress.SetPosition(maxPos);
        return false;
    }
    // Every record now counts as one bet and no compound is left, so a further call returns at
    // once.
    out.Commit(out.RecordCount(), 0);
    progress.SetPosition(maxPos);
    return true;
}

int TChipStream::LoadBinFile(const QString& fileName) {
    // The stream already holds this file's records, so there is nothing to load.
    if (sameFile(fileName, FileName())) return RecordCount;
    LoadCheckedFile(fileName);
    return RecordCount;
}

int TChipStream::SaveBinFile(const QString& fileName) {
    // The header is written first so that the copy carries the current counters. Saving to the
    // stream's own file needs no more than that.
    WriteHeader();
    if (!sameFile(fileName, FileName())) CopyToFile(fileName, true);
    return RecordCount;
}

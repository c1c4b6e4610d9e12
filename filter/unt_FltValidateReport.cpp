/*
 * Builds HTML pages that show how filters judge the bets of a file one by one, or how they judge
 * past draws. For a bet file, the bets are read into memory, row makers turn them into table rows
 * on several threads, and the finished chunks are written in bet order. The history page instead
 * runs on the calling thread alone, because it moves the global current issue from draw to draw.
 * All pages go through a save file that replaces the target only on commit, so a page that fails
 * leaves the old one in place. The filter page makes no preparation call, so its filters must be
 * prepared beforehand.
 */
#include "unt_FltValidateReport.h"

#include "unt_LotIssue.h"

#include "unt_AChipFunc.h"
#include "unt_AChipFunc_Base.h"
#include "unt_ChipStream.h"
#include "unt_LotteryVar.h"
#include "unt_TextFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <thread>

namespace dv {
namespace {

const QString kCancelledNote = QStringLiteral("过滤校验操作被取消！");

// The page file, written as the rows come.
class TPageFile {
public:
    explicit TPageFile(const QString& path) : FFile(path) {}
    bool Open() { return FFile.open(QIODevice::WriteOnly); }
    // The page head declares gb2312, so text must be encoded here and not written as UTF-8.
    bool Write(const QString& text) { return Write(TTextFile::ToGbk(text)); }
    bool Write(const QByteArray& bytes) {
        // After one failed write nothing more is accepted, so a page with a gap in the middle
        // cannot be committed.
        if (FFailed) return false;
        FFailed = FFile.write(bytes) != bytes.size();
        return !FFailed;
    }
    // A failed write also blocks the commit, which lets callers ignore the result of single writes
    // and check once at the end.
    bool Commit() { return !FFailed && FFile.commit(); }
    void Cancel() { FFile.cancelWriting(); }
    QString ErrorText() const {
        return QStringLiteral("无法写入校验页面：%1\r\n%2").arg(FFile.fileName(), FFile.errorString());
    }

private:
    QSaveFile FFile;
    // Once set it stays set for the life of the page.
    bool FFailed = false;
};

// Makes the page rows of one bet; each worker thread has its own.
class TRowMaker {
public:
    virtual ~TRowMaker() = default;
    // The bet is in the current-bet buffers of the calling thread.
    virtual QString Rows(const QString& betText) = 0;
};

// Judges the bets in chunks on the makers' threads (one maker per thread) and writes the
// chunks in bet order. Returns false when cancelled; done counts the bets written.
bool WriteRows(const TArrBinChipF& bets, std::vector<std::unique_ptr<TRowMaker>>& makers, int chunk,
               TPageFile& page, IProgressSink& progress, int64_t& done) {
    const int64_t count = int64_t(bets.size());
    const int threads = int(makers.size());
    // One round covers one chunk per thread. With 100 bets a chunk, 3 threads and 250 bets, the
    // step is 300 and the single round takes bets 0-99, 100-199 and 200-249.
    const int64_t step = int64_t(chunk) * threads;
    std::vector<QByteArray> parts(static_cast<size_t>(threads));
    // Worker w uses only its own maker and its own slot in parts, so the threads share nothing
    // that they write and need no lock.
    auto work = [&](int w, int64_t from) {
        QString text;
        const int64_t to = std::min(count, from + chunk);
        for (int64_t i = from; i < to; ++i) {
            // All three forms of the bet, both buffers and the text, must describe the same bet
            // before Rows is called, since a filter may read any of them.
            FltChipF = bets[size_t(i)];
            TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
            text += makers[size_t(w)]->Rows(TAChipFunc::BinChipToStr(FltChipF));
        }
        // Encoding happens on the worker too, which leaves only plain file writes for the calling
        // thread.
        parts[size_t(w)] = text.isEmpty() ? QByteArray() : TTextFile::ToGbk(text);
    };
    done = 0;
    progress.SetMax(count);
    progress.SetPosition(0);
    for (int64_t base = 0; base < count; base += step) {
        std::vector<std::thread> pool;
        // Stops at the first worker whose chunk would start past the last bet, so a short final
        // round starts fewer threads.
        for (int w = 1; w < threads && base + int64_t(w) * chunk < count; ++w)
            pool.emplace_back(work, w, base + int64_t(w) * chunk);
        // The calling thread takes the first chunk itself. Its own current-bet buffers are
        // overwritten by this and are not put back.
        work(0, base);
        // The parts may be read only after every worker of the round has ended.
        for (auto& t : pool) t.join();
        for (int w = 0; w < threads && base + int64_t(w) * chunk < count; ++w) {
            // A write error is not a cancel, so this returns true; the failed page then refuses
            // its commit and Finish reports the error.
            if (!page.Write(parts[size_t(w)])) return true;
            parts[size_t(w)].clear();
        }
        done = std::min(count, base + step);
        progress.SetPosition(done);
        // Cancelling is looked at between rounds, after the round's rows are written, so done
        // matches the page exactly. After the last round the page is complete and a cancel no
        // longer counts.
        if (done < count && progress.Cancelled()) return false;
    }
    return true;
}

int ThreadCount(int wanted, int64_t bets, int chunk) {
    // hardware_concurrency may answer 0 when the number is unknown; at least one thread is used
    // then.
    int t = wanted > 0 ? wanted : int(std::max(1u, std::thread::hardware_concurrency()));
    // Rounds up and allows no more threads than chunks: 1001 bets in chunks of 500 make 3 chunks,
    // so a wish for 8 threads gives 3. With no bets the answer is still 1.
    const int64_t chunks = (bets + chunk - 1) / std::max(1, chunk);
    return int(std::clamp<int64_t>(chunks, 1, t));
}

// Worker copies of the filters for each thread; one thread when any filter has none.
template <class MakeFn>
std::vector<std::unique_ptr<TRowMaker>> Makers(const std::vector<TFilter*>& filters, int threads, MakeFn make) {
    std::vector<std::unique_ptr<TRowMaker>> out;
    if (threads > 1) {
        // Every thread gets copies, the first one included, so the caller's filters are not run
        // while several threads work.
        for (int w = 0; w < threads; ++w) {
            std::vector<std::unique_ptr<TFilter>> copies;
            for (TFilter* f : filters) {
                auto c = f->CloneForWorker();
                if (!c) break;
                copies.push_back(std::move(c));
            }
            // It is all or nothing: one filter without a copy drops the makers built so far,
            // because two threads must not share a filter.
            if (copies.size() != filters.size()) {
                out.clear();
                break;
            }
            out.push_back(make(std::move(copies)));
        }
    }
    // An empty list of copies tells the maker to use the caller's filters directly. The number of
    // makers returned is also the number of threads WriteRows uses.
    if (out.empty()) out.push_back(make(std::vector<std::unique_ptr<TFilter>>()));
    return out;
}

bool Confirmed(const TFltValidateReport::TOptions& o, int64_t n, TValidateResult& res) {
    // Exactly kLargePage bets still pass without a question, and so does any number when no
    // question callback is set.
    if (n <= TFltValidateReport::kLargePage || !o.ConfirmLarge || o.ConfirmLarge(n)) return true;
    res.Cancelled = true;
    // The user has just answered the question, so the result carries no text, unlike a cancel
    // during reading.
    res.Text.clear();
    return false;
}

// Reads the bets of the page and asks before a large one; errors come back as text.
bool ReadBets(const QString& betFile, const TFltValidateReport::TOptions& options, TArrBinChipF& bets,
              IProgressSink& progress, TValidateResult& res) {
    // Checked apart from the stream errors so that the user is told which step to do first.
    if (!QFileInfo::exists(betFile)) {
        res.Text = TFltValidateReport::MissingBetsText(betFile);
        return false;
    }
    try {
        TChipStream stream(betFile);
        // False means that the user cancelled while the bets were read; damaged or unreadable
        // files arrive as the exceptions below.
        if (!TBatchFltRun::ReadSingles(stream, bets, progress)) {
            res.Cancelled = true;
            res.Text = kCancelledNote;
            return false;
        }
    } catch (const EChipStreamError& e) {
        res.Text = e.Message();
        return false;
    } catch (const EFileError& e) {
        res.Text = e.Message();
        return false;
    }
    // The number of single bets is known only after reading, so the question comes last, but still
    // before the page file is opened.
    return Confirmed(options, int64_t(bets.size()), res);
}

bool OpenPage(TPageFile& page, TValidateResult& res) {
    if (page.Open()) return true;
    res.Text = page.ErrorText();
    return false;
}

// Tells the reader that the page stops early and how many bets it lists.
QString CancelNote(int64_t done) {
    return QStringLiteral("<p align=center><font color=red>%1（本页只列出已校验的前 %2 注）</font></p>")
        .arg(kCancelledNote)
        .arg(done);
}

// Closes and commits the page. A cancelled run is kept as a valid page, with both Ok and Cancelled
// set. Text holds the page path on success and the error message on failure.
TValidateResult Finish(TPageFile& page, const QString& path, bool finished, int64_t done) {
    TValidateResult res;
    if (!finished) page.Write(CancelNote(done));
    page.Write(QStringLiteral("</body></html>\r\n"));
    if (!page.Commit()) {
        res.Text = page.ErrorText();
        return res;
    }
    res.Ok = true;
    res.Cancelled = !finished;
    res.Text = path;
    res.Bets = done;
    return res;
}

const QString kTableAttr = QStringLiteral("border=1 cellspacing=0 align=center style=\"border-collapse:collapse\" bordercolor=#669999");

// 0 is kept and 1 is filtered out; any other value is shown as over the tolerance.
QString Verdict(int32_t v) {
    if (v == 0) return QStringLiteral("<font color=blue>保留</font>");
    if (v == 1) return QStringLiteral("<font color=red>滤除</font>");
    return QStringLiteral("<font color=red>超错</font>");
}

QString Mark(bool rejected) {
    return rejected ? QStringLiteral("<font color=red>×</font>") : QStringLiteral("<font color=blue>√</font>");
}

// --- filters page ------------------------------------------------------------------------------

class TFilterRows : public TRowMaker {
public:
    TFilterRows(std::vector<TFilter*> filters, std::vector<std::unique_ptr<TFilter>> owned, bool showAll)
        : FFilters(std::move(filters)), FOwned(std::move(owned)), FShowAll(showAll) {
        // With copies given, the maker runs on them and keeps them alive; FFilters then holds
        // plain pointers into FOwned. Without copies it points at the caller's filters, which must
        // outlive it.
        if (!FOwned.empty()) {
            FFilters.clear();
            for (auto& f : FOwned) FFilters.push_back(f.get());
        }
    }
    QString Rows(const QString& betText) override {
        const TBetText text(betText);
        QStringList rows;
        TDebugResult r;
        for (TFilter* f : FFilters) {
            // The buffers already hold this bet, and the explanation is collected in r.
            f->DebugChip(text, FShowAll, r);
            const int n = int(r.Lines.size());
            // The name reported with the result wins; the filter's own name is the fallback.
            const QString name = Html(r.FltName.isEmpty() ? f->FltName : r.FltName);
            if (n > 0) {
                for (int k = 0; k < n; ++k) {
                    const TOneDebugResult& line = r.Lines[k];
                    QString row;
                    if (k == 0) {
                        // The name cell stands only in the filter's first row and stretches over
                        // the others, so later rows must leave it out.
                        row += n > 1 ? QStringLiteral("<td width=80 rowspan=%1>").arg(n) : QStringLiteral("<td width=80>");
                        row += name + QStringLiteral("</td>");
                    }
                    row += QStringLiteral("<td width=210 height=20>") + Html(line.Caption) +
                           QStringLiteral("</td><td width=60>") + Html(line.Value) +
                           QStringLiteral("</td><td width=40>") + Verdict(line.Verdict) + QStringLiteral("</td>");
                    if (k == 0) {
                        const QString span = n > 1 ? QStringLiteral(" rowspan=%1").arg(n) : QString();
                        // The counts belong to the whole filter, so they too are written once and
                        // span its rows. The first arg call fills the placeholder that appears
                        // three times.
                        row += QStringLiteral("<td width=30%1>%2</td><td width=30%1>%3</td><td width=40%1>%4</td>")
                                   .arg(span)
                                   .arg(r.ErrCount)
                                   .arg(r.SupErrCount)
                                   .arg(r.TotalCount);
                    }
                    rows.append(row);
                }
            } else if (!r.Text.isEmpty()) {
                // A filter that gives free text and no lines gets one row; the 6 columns are the
                // three of a line plus the three counts.
                rows.append(QStringLiteral("<td width=80>") + name + QStringLiteral("</td><td colspan=6 align=left>") +
                            Html(r.Text) + QStringLiteral("</td>"));
            }
        }
        // When no filter has anything to show, the bet is left out of the page, though it still
        // counts as done.
        if (rows.isEmpty()) return QString();
        // Each bet is a table of its own, so the widths here must add up like those of the heading
        // table: 140+80+210+60+40+30+30+40 = 630.
        QString out = QStringLiteral("<table ") + kTableAttr + QStringLiteral(" width=630>\r\n");
        // The bet cell spans the rows of all filters: one filter with 3 lines and one with a text
        // make 4 rows.
        const QString span = rows.size() > 1 ? QStringLiteral(" rowspan=%1").arg(rows.size()) : QString();
        for (int i = 0; i < rows.size(); ++i) {
            out += QStringLiteral("<tr>");
            if (i == 0) out += QStringLiteral("<td nowrap width=140%1>").arg(span) + Html(betText) + QStringLiteral("</td>");
            out += rows[i] + QStringLiteral("</tr>\r\n");
        }
        out += QStringLiteral("</table>\r\n");
        return out;
    }

private:
    static QString Html(const QString& t) { return TFltValidateReport::Html(t); }
    std::vector<TFilter*> FFilters;
    std::vector<std::unique_ptr<TFilter>> FOwned;
    bool FShowAll;
};

// --- batch page ----------------------------------------------------------------------------

// Verdict cells of one bet over the members of a group (projects or batch files).
struct TGroupVerdict {
    // One entry per member, in member order, which is also the column order.
    std::vector<bool> Rejects;
    int Count = 0;
    bool Rejected = false;
};

// Every member is asked, even when the verdict is already settled, because the page shows a mark
// for each. The members must be groups themselves, as the cast takes that for granted.
TGroupVerdict JudgeMembers(TFilterGroup& group, const TBetText& text) {
    TGroupVerdict v;
    bool strict = false;
    for (int i = 0; i < group.MemberCount(); ++i) {
        auto* m = static_cast<TFilterGroup*>(group.Member(i));
        const bool r = m->Rejects(text);
        v.Rejects.push_back(r);
        if (r) {
            ++v.Count;
            // A rejecting member that stands outside the total tolerance rejects the bet by
            // itself, whatever the range says.
            if (!m->InTotalErr) strict = true;
        }
    }
    // With a range of 0 to 1 and one rejecting member inside the tolerance, the bet is kept; a
    // second one rejects it. With a range of 1 to 2, a bet that no member rejects is rejected as
    // well.
    v.Rejected = strict || v.Count < group.RangeMin() || v.Count > group.RangeMax();
    return v;
}

class TGroupRows : public TRowMaker {
public:
    // The filter passed in must really be a TFilterGroup. FGroup is set up before the body runs,
    // so Group() can be used here to size the totals.
    TGroupRows(std::unique_ptr<TFilter> group, bool batBat) : FGroup(std::move(group)), FBatBat(batBat) {
        FTotals.assign(size_t(Group().MemberCount()), 0);
    }
    TFilterGroup& Group() { return static_cast<TFilterGroup&>(*FGroup); }
    const std::vector<int64_t>& Totals() const { return FTotals; }

    QString Rows(const QString& betText) override {
        const TBetText text(betText);
        const TGroupVerdict v = JudgeMembers(Group(), text);
        // Adds 1 for each member that rejects the bet. The totals belong to this maker, so no lock
        // is needed; the page builder adds them up afterwards.
        for (size_t i = 0; i < v.Rejects.size(); ++i) FTotals[i] += v.Rejects[i];
        const QString verdict = v.Rejected ? QStringLiteral("<font color=red>滤除</font>")
                                           : QStringLiteral("<font color=blue>保留</font>");
        QString out;
        // Here all bets are rows of one table opened by the page builder, so no table tags are
        // written.
        if (FBatBat) {
            out = QStringLiteral("<tr><td nowrap>") + TFltValidateReport::Html(betText) + QStringLiteral("</td>");
            for (bool r : v.Rejects) out += QStringLiteral("<td>") + Mark(r) + QStringLiteral("</td>");
            // The count comes before the verdict here and after it in the other layout; both
            // follow their own heading row.
            out += QStringLiteral("<td>%1</td><td>").arg(v.Count) + verdict + QStringLiteral("</td></tr>\r\n");
            return out;
        }
        // The width follows the number of members: 3 members give 176 + 150 + 100 = 426, the same
        // sum as in the heading table.
        out = QStringLiteral("<table ") + kTableAttr +
              QStringLiteral(" width=%1><tr><td nowrap width=176>").arg(176 + 50 * int(v.Rejects.size()) + 100) +
              TFltValidateReport::Html(betText) + QStringLiteral("</td>");
        for (bool r : v.Rejects) out += QStringLiteral("<td width=50>") + Mark(r) + QStringLiteral("</td>");
        out += QStringLiteral("<td width=50>") + verdict + QStringLiteral("</td><td width=50>%1</td></tr></table>\r\n").arg(v.Count);
        return out;
    }

private:
    std::unique_ptr<TFilter> FGroup;
    bool FBatBat;
    std::vector<int64_t> FTotals;
};

// Makes one group copy per thread, or falls back to a single maker when the group cannot be
// copied, even if several threads were asked for.
std::vector<std::unique_ptr<TRowMaker>> GroupMakers(const TFilterGroup& group, int threads, bool batBat) {
    std::vector<std::unique_ptr<TRowMaker>> out;
    for (int w = 0; w < threads; ++w) {
        auto c = group.CloneForWorker();
        if (!c) {
            out.clear();
            break;
        }
        out.push_back(std::make_unique<TGroupRows>(std::move(c), batBat));
    }
    if (out.empty()) {
        // One thread on a view of the prepared sets.
        auto view = std::make_unique<TFilterGroup>();
        // The range and the tolerance flag are carried over so that the view gives the same
        // verdicts as the group it stands for.
        view->SetRange(group.RangeMin(), group.RangeMax());
        view->InTotalErr = group.InTotalErr;
        std::vector<TFilter*> members;
        // The view points at the members of the original group, which must therefore outlive the
        // makers.
        for (int i = 0; i < group.MemberCount(); ++i) members.push_back(group.Member(i));
        view->SetMembers(std::move(members), group.RangeMin(), group.RangeMax());
        out.push_back(std::make_unique<TGroupRows>(std::move(view), batBat));
    }
    return out;
}

// Common builder of both batch pages. With batBat all bets go into one table that ends in totals;
// otherwise each bet is a small table and there are no totals.
TValidateResult BuildGroupPage(const TFilterGroup& group, bool batBat,
                               const QString& betFile, const QString& pagePath, IProgressSink& progress,
                               const TFltValidateReport::TOptions& options) {
    TValidateResult res;
    TArrBinChipF bets;
    if (!ReadBets(betFile, options, bets, progress, res)) return res;
    TPageFile page(pagePath);
    if (!OpenPage(page, res)) return res;
    const int n = group.MemberCount();
    QString head;
    if (batBat) {
        head = TFltValidateReport::PageHead(QStringLiteral("dediVantiro批量批量方案过滤校验结果"));
        // Kept apart from the head because the same row is repeated above the totals.
        QString header = QStringLiteral("<tr bgcolor=#C0C0C0><td nowrap>被校验投注</td>");
        for (int i = 0; i < n; ++i) header += QStringLiteral("<td width=40>批量%1</td>").arg(i + 1);
        header += QStringLiteral("<td>容错</td><td>判定</td></tr>\r\n");
        head += QStringLiteral("<table border=1 cellpadding=4 cellspacing=0 align=center style=\"border-collapse:collapse\" "
                               "bordercolor=#669999>\r\n") +
                header;
        page.Write(head);
        int64_t done = 0;
        // The number of makers settles the number of threads, so a fallback to one maker also
        // makes the run single-threaded.
        auto makers = GroupMakers(group, ThreadCount(options.Threads, int64_t(bets.size()), options.ChunkBets), true);
        progress.SetInfo(QStringLiteral("正在进行过滤条件校验，请稍等 ..."));
        const bool finished = WriteRows(bets, makers, std::max(1, options.ChunkBets), page, progress, done);
        // Each bet was judged by exactly one maker, so adding the makers' totals counts no bet
        // twice.
        std::vector<int64_t> totals(size_t(n), 0);
        for (auto& m : makers) {
            const auto& t = static_cast<TGroupRows&>(*m).Totals();
            for (int i = 0; i < n; ++i) totals[size_t(i)] += t[size_t(i)];
        }
        QString tail = header + QStringLiteral("<tr><td>过滤注数</td>");
        for (int64_t t : totals) tail += QStringLiteral("<td>%1</td>").arg(t);
        tail += QStringLiteral("<td colspan=2>过滤注数</td></tr>\r\n<tr><td>保留注数</td>");
        // The kept number is measured against the bets written, not against the whole file, so it
        // also holds on a cancelled page: 300 written and 120 rejected leave 180.
        for (int64_t t : totals) tail += QStringLiteral("<td>%1</td>").arg(done - t);
        tail += QStringLiteral("<td colspan=2>保留注数</td></tr>\r\n</table>\r\n");
        page.Write(tail);
        return Finish(page, pagePath, finished, done);
    }
    head = TFltValidateReport::PageHead(QStringLiteral("dediVantiro批量方案过滤校验结果"));
    // The heading is a closed table of its own; the fixed widths line its columns up with the
    // tables of the bets below.
    head += QStringLiteral("<table ") + kTableAttr + QStringLiteral(" width=%1><tr bgcolor=#C0C0C0 height=25><td width=176>被校验投注</td>")
                                                        .arg(176 + 50 * n + 100);
    for (int i = 0; i < n; ++i) head += QStringLiteral("<td width=50>方案%1</td>").arg(i + 1);
    head += QStringLiteral("<td width=50>判定</td><td width=50>容错</td></tr></table>\r\n");
    page.Write(head);
    int64_t done = 0;
    auto makers = GroupMakers(group, ThreadCount(options.Threads, int64_t(bets.size()), options.ChunkBets), false);
    progress.SetInfo(QStringLiteral("正在进行过滤条件校验，请稍等 ..."));
    const bool finished = WriteRows(bets, makers, std::max(1, options.ChunkBets), page, progress, done);
    return Finish(page, pagePath, finished, done);
}

} // namespace

QString TFltValidateReport::Html(const QString& text) {
    // Escaping has to come first, or the line-break tags added below would be escaped as well.
    QString t = text.toHtmlEscaped();
    // The pair is replaced before the single characters, so a Windows line end gives one break and
    // not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(u'\n', QStringLiteral("<br>"));
    t.replace(u'\r', QStringLiteral("<br>"));
    return t;
}

// Leaves the body open; Finish writes the closing tags. The declared charset must agree with the
// encoding in TPageFile.
QString TFltValidateReport::PageHead(const QString& title) {
    return QStringLiteral("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
                          "<title>") +
           Html(title) +
           QStringLiteral("</title>\r\n<style type=\"text/css\">\r\nbody, td { font-size: 12px; color: #666666; "
                          "font-family: 宋体; }\r\n</style>\r\n</head>\r\n<body>\r\n");
}

QString TFltValidateReport::MissingBetsText(const QString& betFile) {
    // Only the file names are compared, not the folders. An empty CurTZFile does not match and
    // leads to the text about the filter result.
    const bool current = !CurTZFile.isEmpty() && QFileInfo(betFile).fileName() == QFileInfo(CurTZFile).fileName();
    return current ? QStringLiteral("投注结果为空，请先进行投注操作！")
                   : QStringLiteral("过滤结果为空，请先进行投注和过滤操作！");
}

TValidateResult TFltValidateReport::BuildFilterPage(TFilterFactoryBase& factory, const QString& betFile, bool showAll,
                                                    const QString& pagePath, IProgressSink& progress,
                                                    const TOptions& options) {
    TValidateResult res;
    TArrBinChipF bets;
    // The bets are read before the page is opened, so a missing file, a cancel or a refusal leaves
    // an existing page untouched.
    if (!ReadBets(betFile, options, bets, progress, res)) return res;
    TPageFile page(pagePath);
    if (!OpenPage(page, res)) return res;
    QString head = PageHead(QStringLiteral("dediVantiro过滤校验结果"));
    head += QStringLiteral("<table ") + kTableAttr +
            QStringLiteral(" width=630><tr bgcolor=#C0C0C0 height=25><td width=140>被校验投注</td><td width=80>过滤名称</td>"
                           "<td width=210>过滤条件</td><td width=60>校验结果</td><td width=40>判定</td><td width=30>本容</td>"
                           "<td width=30>超容</td><td width=40>总容错</td></tr></table>\r\n");
    page.Write(head);
    std::vector<TFilter*> filters;
    // Borrowed pointers: the factory keeps the filters and must not change while the page is
    // built.
    for (int i = 0; i < factory.GetCount(); ++i) filters.push_back(factory.GetFilter(i));
    const int threads = ThreadCount(options.Threads, int64_t(bets.size()), options.ChunkBets);
    // Called once per thread with that thread's copies, or once with none, in which case the row
    // maker stays on the factory's filters.
    auto makers = Makers(filters, threads, [&](std::vector<std::unique_ptr<TFilter>> owned) {
        return std::unique_ptr<TRowMaker>(new TFilterRows(filters, std::move(owned), showAll));
    });
    progress.SetInfo(QStringLiteral("正在进行过滤条件校验，请稍等 ..."));
    int64_t done = 0;
    const bool finished = WriteRows(bets, makers, std::max(1, options.ChunkBets), page, progress, done);
    return Finish(page, pagePath, finished, done);
}

// Judges each draw as if it were a bet, one row per draw and one column per filter, with sums at
// the end. The draw is put into the calling thread's current-bet buffers, and the global current
// issue changes during the run.
TValidateResult TFltValidateReport::BuildHistoryPage(TFilterFactoryBase& factory, const TArrIssue& draws, bool withBack,
                                                     const QString& pagePath, IProgressSink& progress) {
    TValidateResult res;
    TPageFile page(pagePath);
    if (!OpenPage(page, res)) return res;
    const int n = factory.GetCount();
    QString header = QStringLiteral("<tr bgcolor=#F3F3F3><td rowspan=2 nowrap>期号</td><td rowspan=2 nowrap>开奖号码</td>"
                                    "<td colspan=%1>过滤项目</td><td rowspan=2>总容错</td></tr>\r\n<tr bgcolor=#F3F3F3>")
                         .arg(std::max(1, n));
    for (int i = 0; i < n; ++i) header += QStringLiteral("<td>") + Html(factory.GetFilter(i)->FltName) + QStringLiteral("</td>");
    if (n == 0) header += QStringLiteral("<td></td>");
    header += QStringLiteral("</tr>\r\n");
    page.Write(PageHead(QStringLiteral("dediVantiro历史校验结果")) +
               QStringLiteral("<table width=96% border=1 cellpadding=3 cellspacing=0 align=center bordercolor=#ffffff "
                              "bordercolorlight=#6699ff>\r\n") +
               header);
    progress.SetInfo(QStringLiteral("正在进行历史开奖校验，请稍等 ..."));
    progress.SetMax(int64_t(draws.size()));
    progress.SetPosition(0);
    std::vector<int64_t> sums(size_t(n), 0);
    int64_t grand = 0;
    int64_t done = 0;
    bool finished = true;
    // Put back after the loop, since the rest of the program works with the issue the user has
    // chosen.
    const QString savedIssue = CurIssue;
    // The draw statistics are brought up to date once, not for every draw.
    for (int i = 0; i < n; ++i)
        if (factory.GetFilter(i)->ReadsCurrentIssue()) {
            TLotIssue::RebuildKJStat(false);
            break;
        }
    QString error;
    for (const TLotIssueInfo& d : draws) {
        const QString issue = d.LotIssue.trimmed();
        QString bet = d.Result.trimmed();
        if (withBack && !d.Result2.trimmed().isEmpty()) bet = TAChipFuncBase::JoinChipStr(bet, d.Result2.trimmed());
        try {
            TAChipFunc::StrToBinChip(bet, FltChipF);
        } catch (const std::exception&) {
            // Skipped rows do not add to done, so the number of draws in the last row can be
            // smaller than the number given.
            continue; // a malformed draw row is no bet
        }
        TAChipFunc::BinChipToCodes(FltChipF, FltChipD);
        // Must be set before PrepareForIssue below, which prepares the filters for this issue.
        CurIssue = issue;
        // Filters that read the history for the current issue read it for this draw's issue.
        std::vector<bool> unprepared(size_t(n), false);
        // Only filters that depend on the issue are prepared again for each draw; the others keep
        // their preparation throughout.
        for (int i = 0; i < n; ++i)
            if (factory.GetFilter(i)->ReadsCurrentIssue()) unprepared[size_t(i)] = !factory.GetFilter(i)->PrepareForIssue();
        const TBetText text(TAChipFunc::BinChipToStr(FltChipF));
        QString row = QStringLiteral("<tr><td nowrap>") + Html(issue) + QStringLiteral("</td><td nowrap>") + Html(bet) +
                      QStringLiteral("</td>");
        int64_t rowSum = 0;
        for (int i = 0; i < n; ++i) {
            // Without the history of this issue the filter cannot pass the draw.
            int32_t c = unprepared[size_t(i)] ? 1 : factory.GetFilter(i)->GetStatErrCount(text);
            // A count at or above the mark stands for a plain rejection, so it adds 1 and does not
            // swell the sums.
            if (c >= TFilter::kRejectMark) c = 1;
            sums[size_t(i)] += c;
            rowSum += c;
            // 1 is shown as a cross and 0 as a tick; a larger count is shown as a number, since
            // one filter can add several errors.
            if (c == 1) row += QStringLiteral("<td><font color=red>×</font></td>");
            else if (c == 0) row += QStringLiteral("<td><font color=blue>√</font></td>");
            else row += QStringLiteral("<td><font color=red>%1</font></td>").arg(c);
        }
        if (n == 0) row += QStringLiteral("<td></td>");
        grand += rowSum;
        row += QStringLiteral("<td><font color=#880000>%1</font></td></tr>\r\n").arg(rowSum);
        page.Write(row);
        ++done;
        progress.SetPosition(done);
        // Looked at after the row is written, so done and the sums always describe the rows on the
        // page.
        if (progress.Cancelled()) {
            finished = done >= int64_t(draws.size());
            if (!finished) break;
        }
    }
    // Has to come before the filters are prepared again, or they would stay set to the last draw
    // judged.
    CurIssue = savedIssue;
    for (int i = 0; i < n; ++i)
        if (factory.GetFilter(i)->ReadsCurrentIssue()) factory.GetFilter(i)->PrepareForIssue();
    // The heading is repeated above the sums, which also cover a cancelled run: they hold what the
    // rows written so far add up to.
    QString tail = header + QStringLiteral("<tr><td>合计</td><td>%1 期</td>").arg(done);
    for (int64_t s : sums) tail += QStringLiteral("<td><font color=red>%1</font></td>").arg(s);
    if (n == 0) tail += QStringLiteral("<td></td>");
    tail += QStringLiteral("<td><font color=#880000>%1</font></td></tr>\r\n</table>\r\n").arg(grand);
    page.Write(tail);
    return Finish(page, pagePath, finished, done);
}

TValidateResult TFltValidateReport::BuildBatchPage(const TBatchFltFactory& batch, const QString& betFile,
                                                   const QString& pagePath, IProgressSink& progress,
                                                   const TOptions& options) {
    // The group must live until the page is finished, because the row maker may point at its
    // members instead of copies.
    auto group = batch.MakeGroup();
    return BuildGroupPage(*group, false, betFile, pagePath, progress, options);
}

TValidateResult TFltValidateReport::BuildBatBatPage(const TBatBatFltFactory& batches, const QString& betFile,
                                                    const QString& pagePath, IProgressSink& progress,
                                                    const TOptions& options) {
    // Same lifetime rule as for the batch page; here each member is a whole batch and gets a
    // column of totals.
    auto group = batches.MakeGroup();
    return BuildGroupPage(*group, true, betFile, pagePath, progress, options);
}

} // namespace dv

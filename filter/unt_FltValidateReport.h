#pragma once
// Validation pages: how filters, batch projects or batch files judge bets (or past draws),
// written as an HTML page (GBK, "charset=gb2312") straight to the page file while the bets are
// judged, so a large page never sits in memory whole. Bets are judged in chunks on all cores
// when every filter has a worker copy; the page is the same on any number of threads.
#include "unt_BatchFltFactory.h"
#include "unt_LotIssue.h"

#include <QString>
#include <functional>

namespace dv {

struct TValidateResult {
    bool Ok = false;        // a page was written (also after a cancel: it holds the bets done)
    bool Cancelled = false;
    QString Text;           // the page path when Ok, else the reason (empty: the user declined)
    int64_t Bets = 0;       // bets (or draws) on the page
};

class TFltValidateReport {
public:
    // Pages with more bets than this are written only after the user agreed.
    static constexpr int64_t kLargePage = 10000;
    using Confirm = std::function<bool(int64_t bets)>;

    struct TOptions {
        int Threads = 0;         // 0: all cores
        int ChunkBets = 256;
        Confirm ConfirmLarge;    // asked above kLargePage bets; none means yes
    };

    // Bets x filters of a prepared set; betFile is a bet stream (compound records are split in
    // a work copy).
    static TValidateResult BuildFilterPage(TFilterFactoryBase& factory, const QString& betFile, bool showAll,
                                           const QString& pagePath, IProgressSink& progress,
                                           const TOptions& options);
    // Past draws x filters, in the order given; the current issue is each draw's issue while it
    // is judged (history-based filters look at the draws before it) and is restored after.
    static TValidateResult BuildHistoryPage(TFilterFactoryBase& factory, const TArrIssue& draws, bool withBack,
                                            const QString& pagePath, IProgressSink& progress);
    // Bets x projects of a prepared batch.
    static TValidateResult BuildBatchPage(const TBatchFltFactory& batch, const QString& betFile,
                                          const QString& pagePath, IProgressSink& progress,
                                          const TOptions& options);
    // Bets x batch files of a prepared batch of batches.
    static TValidateResult BuildBatBatPage(const TBatBatFltFactory& batches, const QString& betFile,
                                           const QString& pagePath, IProgressSink& progress,
                                           const TOptions& options);

    // The head of every page: content type, title and the grey 12-pixel text.
    static QString PageHead(const QString& title);
    // Text pasted into the page: escaped, line breaks as "<br>".
    static QString Html(const QString& text);
    // The message of a missing bet file.
    static QString MissingBetsText(const QString& betFile);
};

} // namespace dv

/*
 * Checks bets against one draw and stores the winning ones for display. Prize rules come from a
 * template or from built-in defaults, are marked as selected and may take the draw's amounts; Run
 * then maps each hit code to a rule, lets Search collect the hits on several threads, and writes
 * them to tmp_ShotQueryResult from the calling thread. The grid query and the summary read that
 * table, so they show what the last Run left there. A hit code is ten times the front hits plus
 * the back hits, and a bonus of 0 means an amount that is not known.
 */
#include "unt_ShotQuery.h"

#include "unt_AChipFunc.h"
#include "unt_AppPath.h"
#include "unt_ChipStream.h"
#include "unt_LotIssue.h"
#include "unt_ProgressSink.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>

namespace dv {

QString TWinModList::TemplatePath() { return TAppPath::Resolve(QStringLiteral("data\\WinList.mod")); }

// Copies only when the template is missing, the shipped file exists and the two paths are not the
// same file, so a template already in place is left as it is.
void TWinModList::InstallShipped() {
    const QString path = TemplatePath();
    const QString shipped = TAppPath::ShippedDataFolder() + QStringLiteral("/data/WinList.mod");
    if (QFileInfo::exists(path) || !QFileInfo::exists(shipped) || QFileInfo(shipped) == QFileInfo(path)) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(shipped, path);
}

// The codes read as front hits then back hits: 52 is five front and two back, 51 five and one, 50
// five and none. The amounts start at 0, so they count as unknown until TakeDrawBonus fills them.
TArrWinMod TWinModList::DefaultRules() {
    TArrWinMod r(3);
    r[0] = {QStringLiteral("一等奖"), 1, 52, 0, false};
    r[1] = {QStringLiteral("二等奖"), 2, 51, 0, false};
    r[2] = {QStringLiteral("三等奖"), 3, 50, 0, false};
    return r;
}

TWinModList::Status TWinModList::Load(const QString& path, TArrWinMod& rules) {
    bool ok = false;
    // For a missing file ok keeps its initial false, so it takes the same way out as a failed
    // read: default rules and Missing.
    const QString text = QFileInfo::exists(path) ? TTextFile::ReadGbk(path, &ok) : QString();
    if (!ok) {
        rules = DefaultRules();
        return Missing;
    }
    // A plain INI reading: the keys of one section in file order; ";" starts a comment line.
    TArrWinMod out;
    bool inSection = false;
    for (QString line : text.split(QRegularExpression("\r\n|\n|\r"))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[')) {
            inSection = line.mid(1, line.indexOf(']') - 1).trimmed() == QStringLiteral("超级大乐透");
            continue;
        }
        const int eq = line.indexOf('=');
        // Lines outside the wanted section, without "=" or with nothing before it are passed over
        // and are no error.
        if (!inSection || eq <= 0) continue;
        TWinMod m;
        bool num = false;
        m.HitCode = line.left(eq).trimmed().toInt(&num);
        if (!num) {
            // One bad number discards the whole template, including the rules read before it, so
            // the caller gets either the full list or the defaults and never a mixture.
            rules = DefaultRules();
            return BadField;
        }
        const QStringList f = line.mid(eq + 1).split(',');
        // The value holds grade, name and amount in that order, and a fourth field must be present
        // though it is not read. A shorter line still gives a rule, but with an empty name, grade
        // 0 and amount 0; its grade keeps it out of filter 0.
        if (f.size() >= 4) {
            bool g = false, b = false;
            m.Grade = f[0].trimmed().toInt(&g);
            m.Name = f[1].trimmed();
            m.Bonus = f[2].trimmed().toLongLong(&b);
            if (!g || !b) {
                rules = DefaultRules();
                return BadField;
            }
        }
        out.push_back(m);
    }
    rules = out;
    return Loaded;
}

QString TShotQueryFunc::CheckDraw(const QString& text, uint64_t* mask) {
    const QString bad = QStringLiteral("对不起，请正确输入开奖号码（5个前区号码01-35，2个后区号码01-12）！");
    TBinChipF c{};
    try {
        TAChipFunc::StrToBinChip(text, c);
    } catch (...) {
        return bad;
    }
    // The mask has one bit per number, so a repeated number cannot raise the count: a front part
    // of 01 01 02 03 04 has only four bits and is refused. The caller's mask is written only after
    // all tests pass.
    const uint64_t m = ChipMask(c);
    if (FrontBitCount(m) != 5 || BackBitCount(m) != 2 || (m & ~(kFrontMaskBits | kBackMaskBits))) return bad;
    if (mask) *mask = m;
    return {};
}

void TShotQueryFunc::SelectRules(TArrWinMod& rules, int filter) {
    // The choice goes by name and not by index, so picking one rule selects all hit codes that
    // share its prize name. The flags of all rules are set anew, so an earlier selection does not
    // linger.
    const QString name = filter > 0 && filter <= int(rules.size()) ? rules[size_t(filter - 1)].Name : QString();
    for (TWinMod& r : rules) r.Selected = filter == 0 ? r.Grade >= 1 : r.Name == name;
}

// Amounts go by position in the list, not by the Grade field, so the template's first three rules
// must be the ones the draw's amounts belong to. A list shorter than three is allowed.
void TShotQueryFunc::TakeDrawBonus(TArrWinMod& rules, const TLotIssueInfo& draw) {
    const int32_t b[3] = {draw.Bonus1, draw.Bonus2, draw.Bonus3};
    for (size_t i = 0; i < 3 && i < rules.size(); ++i)
        if (b[i] > 0) rules[i].Bonus = b[i];
}

namespace {
sqlite3* Handle(QSqlDatabase& db) {
    // Qt's SQLite driver hands out its connection as a sqlite3* inside a QVariant; any other type
    // gives null here. The connection still belongs to Qt and must not be closed by the caller.
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// The longest bet text a record can give: all 35 front and all 12 back numbers.
constexpr int kMaxBetText = 35 * 3 - 1 + 2 + 12 * 3;

// "01 02 03 04 05 + 01 02" written straight into a buffer of kMaxBetText characters.
int BetText(uint64_t m, char* out) {
    // Clearing the lowest set bit in each round gives the numbers in ascending order. No
    // terminating zero is written, so the returned length must travel with the buffer; five front
    // and two back numbers give 14 + 2 + 6 = 22 characters.
    int n = 0;
    bool first = true;
    for (uint64_t f = m & kFrontMaskBits; f; f &= f - 1) {
        const int v = std::countr_zero(f) + 1;
        if (!first) out[n++] = ' ';
        first = false;
        out[n++] = char('0' + v / 10);
        out[n++] = char('0' + v % 10);
    }
    out[n++] = ' ';
    out[n++] = '+';
    for (uint64_t b = m & kBackMaskBits; b; b &= b - 1) {
        // Back number 1 sits at bit 40 and 12 at bit 51, so bit 40 gives 40 - 39 = 1.
        const int v = std::countr_zero(b) - 39;
        out[n++] = ' ';
        out[n++] = char('0' + v / 10);
        out[n++] = char('0' + v % 10);
    }
    return n;
}
} // namespace

// Worker threads and the caller take chunk numbers from a shared counter and put hits into a
// separate list per chunk, so the lists need no lock. After the join the lists are appended by
// chunk number, which restores stream order whichever thread finished first.
bool TShotQueryFunc::Search(const TChipStream& s, uint64_t draw, const int (&ruleOf)[64], std::vector<THit>& hits,
                            IProgressSink& progress, int threads) {
    hits.clear();
    const int64_t count = s.RecordCount;
    progress.SetMax(count);
    progress.SetPosition(0);
    constexpr int64_t kChunk = 1 << 16;
    const int64_t chunks = (count + kChunk - 1) / kChunk;
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than chunks: 200000 records make 4 chunks of up to 65536, so 16 cores still
    // use 4 threads. An empty result keeps one, the caller itself.
    threads = int(std::clamp<int64_t>(chunks, 1, threads));

    std::vector<std::vector<THit>> found(static_cast<size_t>(chunks));
    std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[size_t(std::max<int64_t>(chunks, 1))]);
    for (int64_t k = 0; k < chunks; ++k) done[size_t(k)] = false;
    std::atomic<int64_t> next{0}, scanned{0};
    std::atomic<bool> stop{false};
    bool polled = false; // by the calling thread only
    // Takes chunks until none is left; the calling thread reports progress and polls cancel
    // between its chunks.
    auto scan = [&](bool caller) {
        std::vector<TBinChipF> buf(size_t(std::min(kChunk, std::max<int64_t>(count, 1))));
        for (;;) {
            // Stop is looked at only before a chunk is taken, so a chunk once taken is scanned to
            // its end. As chunks are handed out in ascending order, the finished ones form an
            // unbroken run from the start.
            if (stop.load(std::memory_order_relaxed)) return;
            const int64_t k = next.fetch_add(1);
            if (k >= chunks) return;
            const int64_t first = k * kChunk;
            const int64_t n = s.ReadChips(first, kChunk, buf.data());
            std::vector<THit>& out = found[size_t(k)];
            for (int64_t i = 0; i < n; ++i) {
                const uint64_t bet = ChipMask(buf[size_t(i)]);
                const uint64_t m = bet & draw;
                // Three front hits and one back hit give 31. A draw of five front and two back
                // numbers cannot pass 52, even for a compound bet, since only the draw's own bits
                // are counted; the bound of 64 protects the table against other masks.
                const int code = 10 * std::popcount(m & kFrontMaskBits) + std::popcount(m & kBackMaskBits);
                const int r = code < 64 ? ruleOf[code] : -1;
                // Record numbers count from 1 over the whole stream: the first record of chunk 1
                // is 65536 + 0 + 1 = 65537.
                if (code > 0 && r >= 0) out.push_back(THit{first + i + 1, bet, r});
            }
            // Set after the chunk's list is complete; the release here pairs with the acquire in
            // the merge loop.
            done[size_t(k)].store(true, std::memory_order_release);
            // fetch_add returns the value before the addition, so n is added again to include this
            // chunk in the reported total.
            const int64_t total = scanned.fetch_add(n) + n;
            if (caller) {
                progress.SetPosition(total);
                polled = true;
                if (progress.Cancelled()) stop = true;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(scan, false);
    // The caller scans too, which keeps every call on the progress object in the calling thread.
    scan(true);
    for (auto& t : pool) t.join();
    // The other threads may have taken every chunk first: cancel is asked at least once.
    if (!polled && !stop && progress.Cancelled()) stop = true;
    // In stream order; after a cancel, up to the first chunk that was not scanned.
    for (int64_t k = 0; k < chunks && done[size_t(k)].load(std::memory_order_acquire); ++k)
        hits.insert(hits.end(), found[size_t(k)].begin(), found[size_t(k)].end());
    if (!stop) progress.SetPosition(count);
    return !stop;
}

int64_t TShotQueryFunc::Run(const TChipStream& s, uint64_t draw, const TArrWinMod& rules, QSqlDatabase db,
                            IProgressSink& progress, QString* error) {
    // The first selected rule of each hit code.
    int ruleOf[64];
    std::fill(std::begin(ruleOf), std::end(ruleOf), -1);
    // When several selected rules share a hit code, the earliest in the list wins, so a bet gives
    // at most one row. Code 0 is left out, so a bet without hits never matches.
    for (size_t i = 0; i < rules.size(); ++i) {
        const int c = rules[i].HitCode;
        if (rules[i].Selected && c > 0 && c < 64 && ruleOf[c] < 0) ruleOf[c] = int(i);
    }
    // The UTF-8 names are made once and live until Run returns, because the statements are bound
    // to their bytes without a copy.
    std::vector<QByteArray> names(rules.size());
    for (size_t i = 0; i < rules.size(); ++i) names[i] = rules[i].Name.toUtf8();

    sqlite3* h = Handle(db);
    if (!h) {
        if (error) *error = QStringLiteral("数据库未打开！");
        return 0;
    }
    // The delete runs before BEGIN, so the transaction spans just the inserts. One transaction for
    // all of them spares SQLite a commit per statement.
    sqlite3_exec(h, "DELETE FROM tmp_ShotQueryResult", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    // Rows go in batches of kBatch through one many-row statement; the rest one by one.
    constexpr int kBatch = 64;
    // For two rows the text ends in "(?,?,?,?,?),(?,?,?,?,?)". A batch of 64 needs 320 parameters,
    // and flush relies on five per row in the column order given here.
    auto prepare = [h](int rows) {
        QByteArray sql = "INSERT INTO tmp_ShotQueryResult (ChipID, ChipStr, WinName, WinGrade, WinBonus) VALUES ";
        for (int i = 0; i < rows; ++i) sql += i ? ",(?,?,?,?,?)" : "(?,?,?,?,?)";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
        return st;
    };
    sqlite3_stmt* many = prepare(kBatch);
    sqlite3_stmt* one = prepare(1);
    struct Row {
        int64_t id;
        int rule;
        int len;
        char text[kMaxBetText];
    };
    std::vector<Row> pending;
    pending.reserve(kBatch);
    int64_t rows = 0;
    // Row k takes parameters 5k + 1 to 5k + 5, so the second row starts at 6. SQLITE_STATIC makes
    // SQLite use the text in place, so pending must not change between the binding and the step.
    // Rows count only when the statement succeeds; a failing batch adds none, and error keeps the
    // latest message.
    auto flush = [&](sqlite3_stmt* st, size_t from, size_t count) {
        if (!st) return;
        for (size_t k = 0; k < count; ++k) {
            const Row& r = pending[from + k];
            const TWinMod& w = rules[size_t(r.rule)];
            const int b = int(k) * 5;
            sqlite3_bind_int64(st, b + 1, r.id);
            sqlite3_bind_text(st, b + 2, r.text, r.len, SQLITE_STATIC);
            sqlite3_bind_text(st, b + 3, names[size_t(r.rule)].constData(), int(names[size_t(r.rule)].size()), SQLITE_STATIC);
            sqlite3_bind_int(st, b + 4, w.Grade);
            sqlite3_bind_int64(st, b + 5, w.Bonus);
        }
        if (sqlite3_step(st) == SQLITE_DONE) rows += int64_t(count);
        else if (error) *error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(st);
    };
    progress.SetInfo(QStringLiteral("正在进行中奖查询，请稍等 ..."));
    std::vector<THit> hits;
    // The return value is not needed: after a cancel hits holds the records found up to that
    // point, and they are written like a full result.
    Search(s, draw, ruleOf, hits, progress);
    for (const THit& hit : hits) {
        Row row;
        row.id = hit.Id;
        row.rule = hit.Rule;
        row.len = BetText(hit.Mask, row.text);
        pending.push_back(row);
        if (int(pending.size()) == kBatch) {
            flush(many, 0, kBatch);
            pending.clear();
        }
    }
    // The remainder goes through the single-row statement: 130 hits make two batches of 64 and two
    // single inserts.
    for (size_t k = 0; k < pending.size(); ++k) flush(one, k, 1);
    sqlite3_finalize(many);
    sqlite3_finalize(one);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    return rows;
}

QString TShotQueryFunc::BonusText(int64_t bonus) {
    return bonus > 0 ? QString::number(bonus) : QStringLiteral("浮动");
}

QString TShotQueryFunc::GridQuery() {
    return QStringLiteral("SELECT ChipID, ChipStr, WinName, "
                          "CASE WHEN WinBonus > 0 THEN WinBonus ELSE '浮动' END AS WinBonus FROM tmp_ShotQueryResult");
}

std::vector<TShotSummary> TShotQueryFunc::Summary(QSqlDatabase db) {
    std::vector<TShotSummary> out;
    QSqlQuery q(db);
    // NULLIF takes unknown amounts out of the sum, COALESCE turns a sum without any known amount
    // into 0, and the comparison yields 1 per unknown row, so its sum counts them. Amounts 5, 5
    // and 0 give count 3, bonus 10 and unknown 1.
    q.exec(QStringLiteral("SELECT WinName, COUNT(*), COALESCE(SUM(NULLIF(WinBonus, 0)), 0), "
                          "SUM(COALESCE(WinBonus, 0) <= 0) FROM tmp_ShotQueryResult GROUP BY WinName "
                          "ORDER BY AVG(WinGrade)"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()});
    return out;
}

QString TShotQueryFunc::SummaryMessage(const std::vector<TShotSummary>& lines) {
    if (lines.empty()) return QStringLiteral("本次查询没有找到符合您的查询条件的投注！");
    QString s = QStringLiteral("本次查询结果如下：\r\n\r\n");
    bool floating = false;
    for (const TShotSummary& l : lines) {
        s += l.Name + "  " + QString::number(l.Count) + QStringLiteral(" 个，");
        // Three wordings: all amounts known, none known, or a mixture. Three rows with a sum of 10
        // and one unknown take the last, so the message never presents a partial sum as the full
        // one.
        if (l.Unknown == 0) s += QStringLiteral("共 ") + QString::number(l.Bonus) + QStringLiteral(" 元");
        else if (l.Unknown == l.Count) s += QStringLiteral("奖金浮动（金额未知）");
        else s += QStringLiteral("共 %1 元，另有 %2 个浮动奖金（金额未知）").arg(l.Bonus).arg(l.Unknown);
        s += QStringLiteral("\r\n");
        floating = floating || l.Unknown > 0;
    }
    if (floating) s += QStringLiteral("\r\n所查期号的开奖记录中没有浮动奖金的金额，以上金额不含浮动奖金。\r\n");
    return s;
}

} // namespace dv

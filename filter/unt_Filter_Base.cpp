/*
 * Carries a bet to a filter's checks and turns the raw failure counts into statistics counts or
 * debug verdicts. Prepare comes before judging: it resets the tolerance ranges, parses the
 * tolerance lines and only then the conditions. A bet travels either in the thread's FltChipF and
 * FltChipD or as a TBet argument; TFilter::CheckBet leads from the argument to the buffers,
 * TSupFilter::CheckChip from the buffers to the argument. The bet text is built on first request
 * on both paths, so a check that does not read it costs no string work.
 */
#include "unt_Filter_Base.h"

#include "unt_AChipFunc.h"
#include "unt_TextFile.h"

#include <limits>

thread_local TBinChipF FltChipF;
thread_local TBinChipD FltChipD;

namespace dv {
QStringList SplitTextLines(const QString& text) { return TTextFile::SplitLines(text); }

QString AsciiLower(const QString& text) {
    QString t = text;
    for (QChar& c : t) {
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    }
    return t;
}

// Writes value only on success, so a caller's earlier number survives a malformed text. Parsing in
// 64 bits lets the range test see an overflow: "2147483648" converts well but is refused, and a
// number too long for 64 bits fails in toLongLong.
bool ParseInt32(const QString& text, int32_t& value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    int i = 0;
    if (t[0] == u'+' || t[0] == u'-') i = 1;
    if (i >= t.size()) return false;
    for (int k = i; k < t.size(); ++k) {
        if (t[k] < u'0' || t[k] > u'9') return false;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = int32_t(v);
    return true;
}

// ---------------------------------------------------------------------------------------------

TFilter::TFilter() : FltName(QStringLiteral("过滤")) {}
TFilter::~TFilter() = default;

// Empties a record that may be reused, so lines of an earlier bet do not mix with this one.
// DebugChip appends its tolerance verdicts after this step.
void TFilter::ExplainChip(const TBetText&, bool, TDebugResult& result) {
    result.Lines.clear();
    result.Text.clear();
    result.FltName = FltName;
    result.ErrCount = 0;
    result.SupErrCount = 0;
    result.TotalCount = 0;
}

bool TFilter::ParseToleranceLines() { return true; }

void TFilter::CountChipErrors(const TBetText& text, int32_t& own, int32_t& super) {
    CheckChip(text, own, super);
}

int32_t TFilter::BatchFitConditions(QStringList&, TBatFltSet&) { return 0; }

void TFilter::GetInfoText(QString& text) { text.clear(); }

bool TFilter::ParseErrRange(const QString& line, int32_t& min, QChar letter, int32_t& max) {
    // positions below are 0-based: "|" must be the second character
    if (line.indexOf(u'|') != 1) return false;
    // For "E|0-12" the dash is at 3, so min is the one character at 2 and max is the text from 4
    // on. A dash before 3 leaves no room for min, which also refuses a negative one such as
    // "E|-1-5".
    const int p = int(line.indexOf(u'-'));
    if (p < 3) return false;
    // Both numbers are zeroed before the letter is compared, so a line of the other kind returns
    // false with min and max already at 0.
    min = 0;
    max = 0;
    if (AsciiLower(QString(line[0])) != AsciiLower(QString(letter))) return false;
    if (!ParseInt32(line.mid(2, p - 2), min)) return false;
    if (!ParseInt32(line.mid(p + 1, 9), max)) return false;
    return true;
}

// The reset keeps ranges of an earlier condition text from surviving into this one. Tolerance
// lines go first because TSupFilter fills Lines there, which the condition parsing of its derived
// types can then read.
bool TFilter::Prepare() {
    ErrOn = false;
    ErrMin = 0;
    ErrMax = 0;
    SupErrOn = false;
    SupErrMin = 0;
    SupErrMax = 0;
    if (!ParseToleranceLines()) return false;
    return PrepareConditions();
}

int32_t TFilter::GetErrCount(const TBetText& text) {
    int32_t own = 0, super = 0;
    CheckChip(text, own, super);
    return ErrCountOf(own, super);
}

// Overwrites the calling thread's current bet and does not restore it. The fresh TBetText matters:
// it has cached nothing yet, so its text comes from the record stored just above.
void TFilter::CheckBet(const TBet& bet, int32_t& own, int32_t& super) {
    FltChipF = bet.Record();
    FltChipD = bet.Codes();
    const TBetText text;
    own = 0;
    super = 0;
    CheckChip(text, own, super);
}

void TFilter::CheckBlock(const uint64_t* masks, size_t n, int32_t* own, int32_t* super) {
    for (size_t i = 0; i < n; ++i) {
        own[i] = 0;
        super[i] = 0;
        CheckBet(TBet(masks[i]), own[i], super[i]);
    }
}

// Opens both upper limits so that checks stopping at IsErrExceeded run to the end and give full
// counts. The widened ranges stay in the filter, so Prepare has to run again before normal
// judging. Kind 1 gives the own count, 2 the super count, any other value their sum, capped at the
// 32-bit maximum.
int32_t TFilter::GetRawErrCount(const TBetText& text, int kind) {
    ErrOn = true;
    SupErrOn = true;
    ErrMax = std::numeric_limits<int32_t>::max();
    SupErrMax = std::numeric_limits<int32_t>::max();
    int32_t own = 0, super = 0;
    CheckChip(text, own, super);
    if (kind == 1) return own;
    if (kind == 2) return super;
    return int32_t(std::min<int64_t>(int64_t(own) + super, std::numeric_limits<int32_t>::max()));
}

int32_t TFilter::GetStatErrCount(const TBetText& text) {
    int32_t own = 0, super = 0;
    CountChipErrors(text, own, super);
    // Unlike ErrCountOf, a count outside the range keeps its size. With the range 2-4, 3 failures
    // become 0, 6 stay 6, and 0 becomes 1, because too few failures also break the range and must
    // not look like a pass.
    if (ErrOn) {
        if (own >= ErrMin && own <= ErrMax) own = 0;
        else if (own == 0) own = 1;
    }
    if (!SupErrOn || (super >= SupErrMin && super <= SupErrMax)) super = 0;
    else if (super == 0) super = 1;
    const int64_t sum = int64_t(own) + super;
    if (sum > 1 && CountAsOne) return 1;
    return int32_t(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

void TFilter::DebugChip(const TBetText& text, bool showAll, TDebugResult& result) {
    ExplainChip(text, showAll, result);
    // A tolerance that is on turns its count into a verdict line (1: outside the range).
    auto verdict = [&result](const QString& caption, int32_t min, int32_t max, int32_t& count) {
        TOneDebugResult line;
        line.Caption = caption.arg(min).arg(max);
        line.Value = QString::number(count);
        line.Verdict = (count < min || count > max) ? 1 : 0;
        // The count is a reference into result, so the raw number lives on only in line.Value and
        // the total below adds 0 or 1 for this range. It must therefore come after Value and
        // Verdict are set.
        count = line.Verdict;
        result.Lines.append(line);
    };
    if (ErrOn) verdict(QStringLiteral("本级容错：%1-%2"), ErrMin, ErrMax, result.ErrCount);
    if (SupErrOn) verdict(QStringLiteral("超容错：%1-%2"), SupErrMin, SupErrMax, result.SupErrCount);
    const int64_t sum = int64_t(result.ErrCount) + result.SupErrCount;
    result.TotalCount = (sum > 1 && CountAsOne) ? 1
                      : int32_t(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

bool TFilter::Edit() { return EditSettings(); }

int32_t TFilter::BatchFit(QStringList& lines, TBatFltSet& set) {
    if (set.Chips.empty()) return 0;
    return BatchFitConditions(lines, set);
}

// ---------------------------------------------------------------------------------------------

TUnknownFilter::TUnknownFilter(const QString& name) { FltName = name; }

// ---------------------------------------------------------------------------------------------

void TSupFilter::CheckChip(const TBetText& text, int32_t& own, int32_t& super) {
    own = 0;
    super = 0;
    // The temporary bet points to text and must not outlive this call. A type that answers false
    // here without overriding CheckChip counts no failures.
    if (JudgesBetArgument()) CheckBet(TBet::FromBuffers(text), own, super);
}

void TSupFilter::CheckBet(const TBet& bet, int32_t& own, int32_t& super) {
    // Ends the call when a type claims to judge the argument but has no CheckBet of its own. Going
    // on to the base would reach CheckChip, which calls CheckBet again, without end.
    if (JudgesBetArgument()) {
        own = 0;
        super = 0;
        return;
    }
    TFilter::CheckBet(bet, own, super);
}

void TSupFilter::ExplainChip(const TBetText& text, bool showAll, TDebugResult& result) {
    if (JudgesBetArgument()) ExplainBet(TBet::FromBuffers(text), showAll, result);
    else TFilter::ExplainChip(text, showAll, result);
}

void TSupFilter::CountChipErrors(const TBetText& text, int32_t& own, int32_t& super) {
    if (JudgesBetArgument()) CountBetErrors(TBet::FromBuffers(text), own, super);
    else TFilter::CountChipErrors(text, own, super);
}

void TSupFilter::ExplainBet(const TBet& bet, bool showAll, TDebugResult& result) {
    // The qualified call is needed: the virtual ExplainChip would lead back here for types that
    // judge the argument. The base part does not read the text, so a blank one will do.
    TFilter::ExplainChip(TBetText(), showAll, result);
}

void TSupFilter::CountBetErrors(const TBet& bet, int32_t& own, int32_t& super) {
    own = 0;
    super = 0;
    CheckBet(bet, own, super);
}

bool TSupFilter::PrepareConditions() {
    // Runs after the tolerance lines, so an "S|" line is accepted and removed but its range has no
    // effect unless a type overrides this method.
    SupErrOn = false;
    return true;
}

// The order is fixed: an "E|" line first, then an "S|" line, then conditions. An "E|" line placed
// after "S|" stays in Lines as a condition. Fails when no condition line is left.
bool TSupFilter::ParseToleranceLines() {
    Lines.clear();
    if (FltText.trimmed().isEmpty()) return false;
    Lines = SplitTextLines(FltText.contains(u';') ? UnpackCondText(FltText) : FltText);
    if (Lines.isEmpty()) return false;
    ErrOn = ParseErrRange(Lines[0], ErrMin, u'e', ErrMax);
    if (ErrOn) {
        Lines.removeFirst();
        if (Lines.isEmpty()) return false;
    }
    SupErrOn = ParseErrRange(Lines[0], SupErrMin, u's', SupErrMax);
    if (!SupErrOn) return true;
    Lines.removeFirst();
    return !Lines.isEmpty();
}

// Replaces character for character, so the length stays the same: CR LF becomes ";" and character
// 7, a lone CR becomes ";" alone, and a lone LF is kept. UnpackCondText turns every ";" into a
// line break, so a condition text cannot carry a semicolon of its own through the round trip.
QString TSupFilter::PackCondText(const QString& text) {
    QString t = text;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == u'\r') {
            t[i] = u';';
            if (i + 1 < t.size() && t[i + 1] == u'\n') t[++i] = QChar(7);
        }
    }
    return t;
}

QString TSupFilter::UnpackCondText(const QString& text) {
    QString t = text;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == u';') {
            t[i] = u'\r';
            if (i + 1 < t.size() && t[i + 1] == QChar(7)) t[++i] = u'\n';
        }
    }
    return t;
}

// Takes the codes from FltChipD without recomputing them, so both buffers must hold the same bet.
// Only the address of text is kept; it has to outlive the returned bet.
TBet TBet::FromBuffers(const TBetText& text) {
    TBet bet(ChipMask(FltChipF));
    bet.FCodes = FltChipD;
    bet.FHasCodes = true;
    bet.FBufferText = &text;
    return bet;
}

// Fills mutable caches from a const method, so one TBet should not be read by two threads at once.
void TBet::MakeCodes() const {
    TAChipFunc::MaskToCodes(FMask, FCodes);
    FHasCodes = true;
}

const QString& TBet::Text() const {
    if (FBufferText) return FBufferText->Text();
    if (!FHasText) {
        FText = TAChipFunc::MaskToStr(FMask);
        FHasText = true;
    }
    return FText;
}

// Reads FltChipF at the first request and keeps the result. A default-made object therefore serves
// one bet; after the buffers change, a new one is needed.
const QString& TBetText::Text() const {
    if (!FBuilt) {
        FText = TAChipFunc::BinChipToStr(FltChipF);
        FBuilt = true;
    }
    return FText;
}

} // namespace dv

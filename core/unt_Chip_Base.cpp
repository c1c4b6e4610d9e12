/*
 * Runs one betting operation on a compound bet text, stores the records it yields in a result
 * stream, and loads and saves the settings through an ini section. Execute splits the text into
 * front and back lists, picks the operation by the method text, and expects the records through
 * SetOutput. A positive count then replaces the stream's content and counters. An operation that
 * fails before delivering records leaves the stream's bets alone, while an unknown method text
 * empties it. The stream is either lent by the caller or opened here on ResultFile.
 */
#include "unt_Chip_Base.h"

#include "unt_AChipFunc.h"
#include "unt_ChipStream.h"
#include "unt_ExtIniFile.h"
#include "unt_LotteryVar.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {
const QString kSection = QStringLiteral("投注");
}

TChipBase::TChipBase() { Reset(); }

TChipBase::~TChipBase() = default;

// A lent stream is not owned and must outlive its use here. Lending one closes the own stream;
// passing null goes back to a stream opened on ResultFile.
void TChipBase::SetResultStream(TChipStream* stream) {
    m_Stream = stream;
    if (stream) m_OwnStream.reset();
}

TChipStream& TChipBase::ResultStream() {
    if (m_Stream) return *m_Stream;
    // The own stream is opened at first need and again when ResultFile has changed. The old one is
    // closed first, which writes its header.
    if (!m_OwnStream || m_OwnStream->FileName() != ResultFile) {
        m_OwnStream.reset();
        m_OwnStream = std::make_unique<TChipStream>(ResultFile);
    }
    return *m_OwnStream;
}

void TChipBase::Reset() {
    KeepFlags = QStringLiteral("nnnnnnnnnnnnnn");
    LastError.clear();
    ChipSetting.clear();
    ChipMethod.clear();
    ResultFile = CurTZFile;
}

// A blank text returns false and keeps the lists of the previous split.
bool TChipBase::SetCompound(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    TAChipFunc::SplitChipStr(text, FrontText, BackText);
    FrontList = FrontText.split(u' ', Qt::SkipEmptyParts);
    BackList = BackText.split(u' ', Qt::SkipEmptyParts);
    return true;
}

// An empty back zone passes, as do two or more numbers; a single back number is refused.
bool TChipBase::CheckBackCodes() { return BackList.size() != 1; }

int64_t TChipBase::GetResultCount() { return m_OutTotal; }

bool TChipBase::CheckSetting() { return true; }

// The flag tells Execute that records were delivered, even when there are none of them.
void TChipBase::SetOutput(TArrBinChipF records, int64_t total) {
    m_Out = std::move(records);
    m_OutTotal = total;
    m_HasOutput = true;
}

int64_t TChipBase::Execute() {
    // Set in advance so that a failure without a text of its own still has one. It is not cleared
    // on success, so the return value has to be looked at first.
    LastError = QStringLiteral("执行投注操作时出错或投注结果为0注！");
    if (ChipText.trimmed().isEmpty()) {
        LastError = QStringLiteral("对不起，投注复式错误！");
        return -1;
    }
    SetCompound(ChipText);
    if (!CheckBackCodes()) {
        LastError = QStringLiteral("对不起，[后区]投注复式错误！");
        return -1;
    }
    if (!CanExecute()) return -1;

    // Clears what an earlier run left, or its flag would pass old output off as this run's.
    m_Out.clear();
    m_OutTotal = 0;
    m_HasOutput = false;
    int64_t result = -1;
    bool known = true;
    try {
        const QString& m = ChipMethod;
        if (m == u"普通胆拖" || m == u"分组胆拖") result = DanTuo();
        else if (m == u"设胆全排") result = DanFullCombine();
        else if (m == u"分组叠加" || m == u"标准叠加" || m == u"尾号叠加") result = Overlay();
        else if (m == u"标准缩水" || m == u"复式缩水" || m == u"加胆缩水") result = Shrink();
        else if (m == u"全排列") result = FullCombine();
        else if (m == u"标准注水" || m == u"冷号注水") result = Immit();
        else if (m == u"全排转换") result = FullConvert();
        else known = false;
    } catch (const EConvertError& e) {
        // A malformed setting: say what could not be read; the previous result stays.
        LastError = e.message();
        return -1;
    }
    TChipStream& stream = ResultStream();
    // An unknown method still empties the stream, after the caller's hook has run.
    if (!known) {
        if (BeforeResultChange) BeforeResultChange();
        stream.Clear();
        stream.WriteHeader();
        return -1;
    }
    if (!m_HasOutput) return result; // failed or cancelled before writing: result untouched
    // The operation's return value overrides the total given to SetOutput, and has to be in place
    // before GetResultCount reads it.
    m_OutTotal = result;
    const int64_t r = GetResultCount();
    if (r <= 0) {
        // Cancelled inside the position selection, or a setting that yields no bet (the reason is
        // in LastError): the result stays as it was.
        m_Out.clear();
        return r;
    }
    if (BeforeResultChange) BeforeResultChange();
    stream.WriteAllChips(m_Out, m_OutTotal);
    stream.RecountChips();
    TChipStreamBase::StoreCounter(stream.TotalBets, m_OutTotal);
    // Needs the record count just taken from the file size. 10 records for 10 bets are all singles
    // and give 0; 10 records for 25 bets give 10.
    TChipStreamBase::StoreCounter(stream.CompoundCount,
                                  stream.RecordCount == stream.TotalBets ? 0 : int64_t(stream.RecordCount));
    stream.WriteHeader();
    m_Out.clear();
    // Clearing keeps the capacity, so this asks for the memory of a large result back.
    m_Out.shrink_to_fit();
    return r;
}

// Takes "range,count": "33,6" draws six distinct numbers from 1 to 33, in the order drawn. A spec
// that does not read leaves the text empty.
void TChipBase::RandomCodes(const QString& spec, QString& text) {
    text.clear();
    const int comma = spec.indexOf(u',');
    if (comma < 0) return;
    bool ok1 = false, ok2 = false;
    const int range = spec.left(comma).trimmed().toInt(&ok1);
    int count = spec.mid(comma + 1).trimmed().toInt(&ok2);
    if (!ok1 || !ok2 || range < 1 || range > 99 || count < 1) return;
    // More numbers than the range holds cannot be distinct: the range is all there is.
    count = std::min(count, range);
    QRandomGenerator* rng = QRandomGenerator::global();
    std::vector<bool> taken(size_t(range) + 1, false);
    QString out;
    for (int i = 0; i < count; ++i) {
        int v = int(rng->bounded(range)) + 1;
        while (taken[size_t(v)]) v = int(rng->bounded(range)) + 1;
        taken[size_t(v)] = true;
        out += QString::asprintf("%02d ", v);
    }
    text = out.trimmed();
}

// Both keys must be present; a file that cannot be read counts as having no bet section.
bool TChipBase::HasBetSection(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    try {
        QStringList keys;
        TExtIniFile::ForPath(path)->ReadSection(kSection, keys);
        return keys.contains(QStringLiteral("投注方式")) && keys.contains(QStringLiteral("投注复式"));
    } catch (const EFileError&) {
        return false;
    }
}

// All values are read into locals first, so a read that raises leaves the current settings whole.
// A missing text key overwrites its setting with an empty text.
void TChipBase::LoadFromFile(const QString& path) {
    auto ini = TExtIniFile::ForPath(path);
    QString issue = ini->ReadString(kSection, QStringLiteral("彩票期号"), QString()).trimmed();
    if (issue.isEmpty()) issue = ini->ReadString(kSection, QStringLiteral("足彩期号"), QString());
    const int mode = ini->ReadInteger(kSection, QStringLiteral("选号方式"), 0);
    const QString chip = ini->ReadString(kSection, QStringLiteral("投注复式"), QString());
    const QString method = ini->ReadString(kSection, QStringLiteral("投注方式"), QString());
    const QString setting = ini->ReadString(kSection, QStringLiteral("投注设置"), QString());
    const QString keep = ini->ReadString(kSection, QStringLiteral("复式保留"), QString());
    const QString pos = ini->ReadString(kSection, QStringLiteral("场次选择"), QString());
    Issue = issue;
    SelectMode = mode;
    ChipText = chip;
    ChipMethod = method;
    ChipSetting = setting;
    KeepFlags = keep;
    PosSelect = pos;
}

void TChipBase::SaveToFile(const QString& path) {
    auto ini = TExtIniFile::ForPath(path);
    ini->WriteString(kSection, QStringLiteral("彩票期号"), Issue);
    ini->WriteInteger(kSection, QStringLiteral("选号方式"), SelectMode);
    ini->WriteString(kSection, QStringLiteral("投注复式"), ChipText);
    ini->WriteString(kSection, QStringLiteral("投注方式"), ChipMethod);
    ini->WriteString(kSection, QStringLiteral("投注设置"), ChipSetting);
    // Empty flags are not written, so a value already in the file is not overwritten.
    if (!KeepFlags.isEmpty()) ini->WriteString(kSection, QStringLiteral("复式保留"), KeepFlags);
    ini->WriteString(kSection, QStringLiteral("场次选择"), PosSelect);
}

/*
 * Owns an ordered set of filters, creates them by type name, stores the set in an ini file and
 * judges bets against it. CreateFilter reuses a filter of the same name, else tries the registry,
 * then a plug-in registration, and ends with a TUnknownFilter that keeps the name. New filters
 * enter the list through Adopt, which also extends the lower-case name index; removals call
 * ListChanged afterwards. Judging adds up the filters' error counts and compares the sum with the
 * total range. The creators, the plug-in lookup and the list of used library paths are global, so
 * all factories share them.
 */
#include "unt_FilterFactory.h"

#include "ComFltForm.h"
#include "unt_ExtIniFile.h"
#include "unt_AppPath.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QMessageBox>

namespace dv {

QStringList DllPathList;
// Counts the plug-in filters created, not just the copied modules, so the numbers in the copy
// names can have gaps.
int DllCopyCount = 0;

// After a reset the next filter on a library takes the original path again, and copy numbers
// restart at 1.
void ResetDllPathList() {
    DllPathList.clear();
    DllCopyCount = 0;
}

namespace {
// A function-local static is built on first use, so a registration made during another source
// file's static initialization still finds it ready.
TFilterFactoryBase::DllFilterCreator& dllCreator() {
    static TFilterFactoryBase::DllFilterCreator c;
    return c;
}
// Plug-in registrations live in the settings file, section "过滤插件".
QString SettingsPluginLookup(const QString& lowerName) {
    try {
        return TExtIniFile::AppSettings()->ReadString(QStringLiteral("过滤插件"), lowerName, QString());
    } catch (const EFileError&) {
        // Unreadable settings count as "not registered", so creating the filter goes on with an
        // unknown filter instead of throwing.
        return QString();
    }
}
TFilterFactory::PluginLookup& pluginLookup() {
    static TFilterFactory::PluginLookup l = SettingsPluginLookup;
    return l;
}
QHash<QString, TFilterFactory::Creator>& registry() {
    static QHash<QString, TFilterFactory::Creator> r = [] {
        QHash<QString, TFilterFactory::Creator> m;
        m.insert(AsciiLower(QStringLiteral("常用过滤")), [] { return std::make_unique<TCommFilter>(); });
        return m;
    }();
    return r;
}
} // namespace

TFilterFactoryBase::TFilterFactoryBase() = default;
TFilterFactoryBase::~TFilterFactoryBase() { Clear(); }

// Hands the old filters to the caller, who decides how long they live. The range goes back to
// 0..0, but TotalErrOn keeps its value.
std::vector<std::unique_ptr<TFilter>> TFilterFactoryBase::InitList() {
    std::vector<std::unique_ptr<TFilter>> out;
    out.swap(FList);
    ListChanged();
    TotalErrMin = 0;
    TotalErrMax = 0;
    return out;
}

void TFilterFactoryBase::Clear() { (void)InitList(); }

TFilter* TFilterFactoryBase::GetFilter(int index) const {
    if (index < 0 || index >= int(FList.size())) return nullptr;
    return FList[size_t(index)].get();
}

void TFilterFactoryBase::AddFilter(std::unique_ptr<TFilter> filter) {
    if (filter) Adopt(std::move(filter));
}

// Needs a non-null filter. A current index is extended in place; a stale one is left alone,
// because the next lookup rebuilds it from the whole list. With duplicate names the earliest in
// the list wins, the same as in a rebuild.
TFilter* TFilterFactoryBase::Adopt(std::unique_ptr<TFilter> filter) {
    TFilter* raw = filter.get();
    FList.push_back(std::move(filter));
    if (!m_IndexStale) {
        const QString lower = AsciiLower(raw->FltName);
        if (!m_ByLowerName.contains(lower)) m_ByLowerName.insert(lower, raw);
    }
    return raw;
}

void TFilterFactoryBase::RemoveFilter(int index) {
    if (index < 0 || index >= int(FList.size())) return;
    FList.erase(FList.begin() + index);
    ListChanged();
}

TFilter* TFilterFactoryBase::FindFilter(const QString& text) const {
    for (const auto& f : FList)
        if (f->FltName == text) return f.get();
    return nullptr;
}

// The caller passes a name already lowered with AsciiLower. FltName can change after indexing, so
// a hit is checked against the filter's present name; a mismatch marks the index stale and the
// second round rebuilds it. After a rebuild each key matches its filter, so two rounds are enough.
TFilter* TFilterFactoryBase::FindByLowerName(const QString& lowerName) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_IndexStale) {
            m_ByLowerName.clear();
            for (const auto& f : FList) {
                const QString lower = AsciiLower(f->FltName);
                if (!m_ByLowerName.contains(lower)) m_ByLowerName.insert(lower, f.get());
            }
            m_IndexStale = false;
        }
        TFilter* f = m_ByLowerName.value(lowerName, nullptr);
        if (!f || AsciiLower(f->FltName) == lowerName) return f;
        m_IndexStale = true; // renamed since it was listed: index the list again
    }
    return nullptr;
}

void TFilterFactoryBase::SetDllFilterCreator(DllFilterCreator creator) { dllCreator() = std::move(creator); }

TFilter* TFilterFactoryBase::CreateDllFilter(const QString& name, const QString& dllPath) {
    const QString lower = AsciiLower(name.trimmed());
    // An existing filter of that name is returned before the counter, the path list or the disk is
    // touched.
    if (TFilter* f = FindByLowerName(lower)) return f;
    QString path = dllPath;
    if (!(path.size() > 1 && path[1] == u':') && !QDir::isAbsolutePath(path)) path = TAppPath::Locate(path);
    ++DllCopyCount;
    // Example: the first filter on a.dll makes the count 1 and uses a.dll itself; if the next one
    // created is also on a.dll, the count is 2 and it gets "~dll2.tmp".
    if (!DllPathList.contains(path)) {
        DllPathList.append(path);
    } else {
        // A second filter on the same library loads its own copy of the module.
        const QString copy = TAppPath::ProgramFolder() + QStringLiteral("/~dll%1.tmp").arg(DllCopyCount);
        // QFile::copy refuses to overwrite, so a file left under this name has to go first.
        QFile::remove(copy);
        QFile::copy(path, copy);
        path = copy;
    }
    std::unique_ptr<TFilter> f;
    if (dllCreator()) f = dllCreator()(lower, path);
    // With no creator set, or one that returns null, the set still gets a filter under this name.
    if (!f) f = std::make_unique<TUnknownFilter>(lower);
    return Adopt(std::move(f));
}

void TFilterFactoryBase::SetTotalErr(bool on, int32_t min, int32_t max) {
    TotalErrOn = on;
    TotalErrMin = min;
    TotalErrMax = max;
}

void TFilterFactoryBase::GetTotalErr(bool& on, int32_t& min, int32_t& max) const {
    on = TotalErrOn;
    min = TotalErrMin;
    max = TotalErrMax;
}

// The index moves on only after a success, since an erase shifts the next filter into the same
// place: with A, B, C and B failing, "Yes" leaves C at index 1, which is tried next. "No" stops at
// once, and filters dropped earlier in the loop stay dropped.
bool TFilterFactoryBase::PrepareAll() {
    for (size_t i = 0; i < FList.size();) {
        if (FList[i]->Prepare()) {
            ++i;
            continue;
        }
        QString question = FList[i]->FltName + QStringLiteral(" 过滤条件设置错误，忽略并继续吗？");
        const QString reason = FList[i]->PrepareErrorText();
        if (!reason.isEmpty()) question += QStringLiteral("\r\n") + reason;
        const int answer = TShareFunc::AskBox(question, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) return false;
        // Going on without the filter: its conditions are not usable.
        FList.erase(FList.begin() + long(i));
        ListChanged();
    }
    return true;
}

// Judges filters from..to-1 and adds their counts to the caller's sum, so a list can be judged in
// consecutive ranges. With totalMax 2 and member counts 1, 1, 1, the third brings the sum to 3 and
// rejects. A filter outside the total tolerance rejects with any count above 0, even if the sum
// fits. The sum is complete only when the result is false, and the minimum is left to the caller.
bool TFilterFactoryBase::RejectedWithin(TFilter* const* filters, int from, int to, int64_t& sum,
                                        int32_t totalMax, const TBetText& text) {
    for (int i = from; i < to; ++i) {
        TFilter* f = filters[i];
        const int32_t a = f->GetErrCount(text);
        // A strict failure rejects outright, whatever the total range allows.
        if (a >= TFilter::kRejectMark) return true;
        sum += a;
        if (sum > totalMax) return true;
        if (a > 0 && !f->InTotalErr) return true;
    }
    return false;
}

// The same rule for a binary bet, with the count built from CheckBet and ErrCountOf. Change both
// overloads together, or text and binary judging will disagree.
bool TFilterFactoryBase::RejectedWithin(TFilter* const* filters, int from, int to, int64_t& sum,
                                        int32_t totalMax, const TBet& bet) {
    for (int i = from; i < to; ++i) {
        TFilter* f = filters[i];
        int32_t own = 0, super = 0;
        f->CheckBet(bet, own, super);
        const int32_t a = f->ErrCountOf(own, super);
        if (a >= TFilter::kRejectMark) return true;
        sum += a;
        if (sum > totalMax) return true;
        if (a > 0 && !f->InTotalErr) return true;
    }
    return false;
}

// Applies the range without looking at TotalErrOn, so a switched-off tolerance has to be stored as
// 0..0, as LoadFromFile does.
bool TFilterFactoryBase::IsRejected(const TBetText& text) {
    int64_t sum = 0;
    std::vector<TFilter*> raw;
    raw.reserve(FList.size());
    for (const auto& f : FList) raw.push_back(f.get());
    if (RejectedWithin(raw.data(), 0, int(raw.size()), sum, TotalErrMax, text)) return true;
    // The minimum can be tested only once every filter has been counted. With a minimum of 1, a
    // bet that no filter faults is rejected.
    return sum < TotalErrMin;
}

namespace {
const QString kSecFilter = QStringLiteral("过滤");
const QString kSecTolerance = QStringLiteral("容错");
const QString kCommName = QStringLiteral("常用过滤");
const QString kKeyMembers = QStringLiteral("高级过滤");
const QString kKeyTotal = QStringLiteral("总容错");

QString MemberKey(const QString& name, int32_t index) {
    return name + u'_' + QString::number(index);
}

// "name_index": split at the last "_" (plug-in names may hold "_"); a key without an integer
// after its last "_" is a type name alone, as in single-filter files.
void SplitFilterKey(const QString& key, QString& name, int32_t& index) {
    const int p = int(key.lastIndexOf(u'_'));
    // "a_b_3" gives the name "a_b" and index 3. With p > 0 a leading "_" never leaves an empty
    // name, and blank text after the last "_" is not taken as an index.
    if (p > 0 && ParseInt32(key.mid(p + 1, 100), index) && !key.mid(p + 1).trimmed().isEmpty()) {
        name = key.left(p);
        return;
    }
    name = key;
    index = key == kCommName ? -1 : 999999;
}
} // namespace

bool TFilterFactoryBase::SaveToFile(const QString& fileName, QString* error) {
    // A name that cannot be read back as written is refused before anything is written.
    for (const auto& f : FList) {
        if (!TExtIniFile::KeyProblem(f->FltName).isEmpty()) {
            if (error) *error = QStringLiteral("过滤条件名称“%1”不能以“[”开头，也不能含有换行符，无法保存！").arg(f->FltName);
            return false;
        }
    }
    try {
        auto ini = TExtIniFile::ForPath(fileName);
        // One save for the whole set: quick on large sets, and a failure leaves the file as it was.
        TExtIniFile::TBatch batch(*ini);
        QString members;
        for (const auto& f : FList) {
            const QString key = MemberKey(f->FltName, f->Index);
            // every line break as CR LF, so that the packed text stays on one line
            ini->WriteString(kSecFilter, key, TSupFilter::PackCondText(TTextFile::ToCrLf(f->FltText)));
            // The common filter stores its own ErrItems here and is never listed as a member;
            // other filters add "name_index|" when they count toward the total.
            if (f->FltName == kCommName) {
                if (auto* comm = dynamic_cast<TCommFilterBase*>(f.get()))
                    ini->WriteString(kSecTolerance, kCommName, comm->ErrItems);
            } else if (f->InTotalErr) {
                members += key + u'|';
            }
        }
        ini->WriteString(kSecTolerance, kKeyMembers, members);
        ini->WriteString(kSecTolerance, kKeyTotal,
                         (TotalErrOn ? QStringLiteral("Y|") : QStringLiteral("N|")) +
                             QStringLiteral("%1-%2").arg(TotalErrMin).arg(TotalErrMax));
        batch.Commit();
    } catch (const EFileError& e) {
        if (error) *error = e.Message();
        return false;
    }
    return true;
}

bool TFilterFactoryBase::LoadFromFile(const QString& fileName, QString* error) {
    if (!QFileInfo::exists(fileName)) {
        if (error) *error = QStringLiteral("文件不存在：%1").arg(fileName);
        return false;
    }
    std::shared_ptr<TExtIniFile> ini;
    try {
        ini = TExtIniFile::ForPath(fileName);
    } catch (const EFileError& e) {
        if (error) *error = e.Message();
        return false;
    }
    // The total tolerance first: a malformed value refuses the whole file.
    const QString members = ini->ReadString(kSecTolerance, kKeyMembers, QString());
    const QString total = ini->ReadString(kSecTolerance, kKeyTotal, QString());
    // A file without a total entry keeps the current on/off state, with the range 0..0.
    bool on = TotalErrOn;
    int32_t min = 0, max = 0;
    if (!total.isEmpty()) {
        // Numbers after anything but "Y" are not parsed, so an entry such as "N|1-3" loads as off
        // with 0..0.
        on = total[0] == u'Y' || total[0] == u'y';
        if (on) {
            const int dash = int(total.indexOf(u'-'));
            // For "Y|1-3" the dash is at position 3: one character from position 2 gives 1, and
            // the rest after the dash gives 3.
            if (dash < 0 || !ParseInt32(total.mid(2, dash - 2), min) || !ParseInt32(total.mid(dash + 1, 100), max)) {
                if (error) *error = QStringLiteral("总容错设置错误：%1").arg(total);
                return false;
            }
        }
    }
    // Emptied only after the tolerance has parsed, so a refused file leaves the current set
    // untouched. It must also be empty before the loop, because CreateFilter returns an existing
    // filter of the same name and would load into the old ones.
    std::vector<std::unique_ptr<TFilter>> old = InitList();
    // Membership is looked up per filter: the list's entries go into a set once.
    const QStringList memberList = members.split(u'|');
    // Each entry ends with "|", so splitting "a_1|b_2|" leaves an empty last piece, which is
    // dropped here.
    const QSet<QString> memberSet(memberList.begin(), memberList.end() - (memberList.isEmpty() ? 0 : 1));
    QStringList keys;
    ini->ReadSection(kSecFilter, keys);
    for (const QString& key : keys) {
        if (key.isEmpty()) continue;
        QString name;
        int32_t index = 0;
        SplitFilterKey(key, name, index);
        // A key without a type name names no filter.
        if (name.trimmed().isEmpty()) continue;
        TFilter* f = CreateFilter(name);
        if (!f) continue;
        f->FltText = TSupFilter::UnpackCondText(ini->ReadString(kSecFilter, key, QString()).trimmed());
        f->Index = index;
        if (name == kCommName) {
            if (auto* comm = dynamic_cast<TCommFilterBase*>(f))
                comm->ErrItems = ini->ReadString(kSecTolerance, kCommName, QString()).trimmed();
        } else {
            // Rebuilt from the parts to match what SaveToFile writes: a plain key "x" has index
            // 999999 and is looked up as "x_999999".
            const QString key = MemberKey(name, index);
            // A name holding "|" spans entries of the list: only a text search finds it.
            f->InTotalErr = key.contains(u'|') ? members.contains(key + u'|') : memberSet.contains(key);
        }
    }
    old.clear(); // the new set replaces the old one
    TotalErrOn = on;
    TotalErrMin = on ? min : 0;
    TotalErrMax = on ? max : 0;
    return true;
}

// Counterpart of WriteModText: text with ".mod" anywhere after its first character is taken as a
// file path and replaced by the file's content, or by empty text if the file does not exist. Other
// text comes back unchanged.
QString TFilterFactoryBase::ReadModText(const QString& text) {
    if (text.indexOf(QStringLiteral(".mod")) >= 1) {
        if (!QFileInfo::exists(text)) return QString();
        return TShareFunc::LoadFileText(text);
    }
    return text;
}

QString TFilterFactoryBase::WriteModText(const QString& text, const QString& typeName) {
    // 2000 characters still stay inline; 2001 go to a file named after the type, so a later long
    // text of the same type replaces the earlier one.
    if (text.size() <= 2000) return text;
    QString safe = typeName;
    // The name comes from settings and plug-ins: it must not lead the file out of the folder.
    for (QChar& c : safe)
        if (c == u'/' || c == u'\\' || c == u':') c = u'_';
    const QString path = TAppPath::ProgramFolder() + QStringLiteral("/~") + safe + QStringLiteral(".mod");
    try {
        TShareFunc::SaveFileText(path, text);
    } catch (const EFileError&) {
        // If the file cannot be written, the full text is returned, so nothing is lost.
        return text;
    }
    return path;
}

// ---------------------------------------------------------------------------------------------

const QStringList& TFilterFactory::BuiltInNames() {
    // Being listed here does not make a type creatable; that depends on the registry or a plug-in
    // registration.
    static const QStringList names = {
        QStringLiteral("常用过滤"), QStringLiteral("分组号码过滤"), QStringLiteral("号码和值过滤"),
        QStringLiteral("连续号码过滤"), QStringLiteral("号码组合过滤"), QStringLiteral("号码尾数过滤"),
        QStringLiteral("冷号过滤"), QStringLiteral("定位过滤"), QStringLiteral("交集滤除"),
        QStringLiteral("交集保留"), QStringLiteral("开奖历史过滤"), QStringLiteral("号码匹配过滤"),
        QStringLiteral("平均命中过滤"), QStringLiteral("号码遗传过滤"), QStringLiteral("断点过滤"),
        QStringLiteral("数字特征过滤"), QStringLiteral("超级媒体过滤"), QStringLiteral("超级媒体对比过滤"),
        QStringLiteral("历史指标排除过滤"), QStringLiteral("和值奇偶过滤"), QStringLiteral("余数个数过滤"),
        QStringLiteral("号码区间过滤"), QStringLiteral("号码等级和过滤"), QStringLiteral("遗漏总值过滤"),
        QStringLiteral("遗漏区间过滤"), QStringLiteral("冷温热号过滤"), QStringLiteral("散度偏度过滤"),
        QStringLiteral("号码生克过滤"), QStringLiteral("号码搭配过滤"), QStringLiteral("行列组合过滤"),
        QStringLiteral("江恩螺旋过滤"), QStringLiteral("衡值轮盘阵过滤"), QStringLiteral("尾数匹配过滤"),
        QStringLiteral("高级常规过滤"), QStringLiteral("位势间距"), QStringLiteral("尾数类型"),
        QStringLiteral("位势号码"), QStringLiteral("尾数个数"), QStringLiteral("定位余数"),
        QStringLiteral("余数比例"),
    };
    return names;
}

// Trims and lowers the name just as CreateFilter does, or lookups would miss it. An existing
// creator is replaced, and an empty one removes the type.
void TFilterFactory::RegisterType(const QString& typeName, Creator creator) {
    const QString key = AsciiLower(typeName.trimmed());
    if (creator) registry().insert(key, std::move(creator));
    else registry().remove(key);
}

bool TFilterFactory::IsRegistered(const QString& typeName) {
    return registry().contains(AsciiLower(typeName.trimmed()));
}

void TFilterFactory::SetPluginLookup(PluginLookup lookup) {
    // An empty lookup brings back the one that reads the settings file.
    pluginLookup() = lookup ? std::move(lookup) : PluginLookup(SettingsPluginLookup);
}

TFilter* TFilterFactory::CreateFilter(const QString& typeName) {
    const QString trimmed = typeName.trimmed();
    const QString lower = AsciiLower(trimmed);
    // One filter per type name: asking again returns the first one, with its present settings.
    if (TFilter* f = FindByLowerName(lower)) return f;

    std::unique_ptr<TFilter> created;
    const auto it = registry().constFind(lower);
    if (it != registry().constEnd()) {
        created = it.value()();
    } else {
        const QString reg = pluginLookup() ? pluginLookup()(lower) : QString();
        if (!reg.isEmpty()) {
            // The fields are parted by "&_&" and the third is the library path: "a&_&b&_&c.dll"
            // gives "c.dll". With fewer fields or a blank third one, the type is treated as
            // unknown.
            const QStringList parts = SplitTextLines(QString(reg).replace(QStringLiteral("&_&"), QStringLiteral("\r\n")));
            if (parts.size() >= 3 && !parts[2].trimmed().isEmpty())
                return CreateDllFilter(trimmed, parts[2].trimmed());
        }
        // Unknown (or not yet built) type: keep the name so nothing of the set is lost.
        created = std::make_unique<TUnknownFilter>(trimmed);
    }
    // A registered creator may return null, but Adopt needs a real filter.
    if (!created) created = std::make_unique<TUnknownFilter>(trimmed);
    return Adopt(std::move(created));
}

} // namespace dv

/*
 * Binds the exported functions of a plug-in library and gives the plug-in two callbacks into the
 * program, one for numbered requests and one for batch fitting. CreateDll makes the filter and
 * BindEntries looks up the entries, trying the Flt names before the Ssq names, and hands over the
 * callbacks last. Data returned to a plug-in crosses as raw pointers, so static storage here keeps
 * it alive until the next call. Both callbacks test for the GUI thread before they open a window
 * or read the issue data.
 */
#include "unt_Filter_Dll.h"

#include "TfrmBatFltSet.h"
#include "unt_FilterFactory.h"
#include "unt_ExtIniFile.h"
#include "unt_LotIssue.h"
#include "unt_LotteryVar.h"
#include "unt_PluginModule.h"
#include "unt_ShareFunc.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QThread>

#include <cstddef>
#include <vector>

namespace dv {
namespace {

// Without an application object there is no GUI thread to compare with, and the answer is false.
bool OnGuiThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Built on first use, so a handler can be set at any point of program start. Only the three data
// codes begin with a handler; a window code has none until SetCommHandler supplies it.
QHash<int32_t, TDllFilter::CommHandler>& commHandlers() {
    static QHash<int32_t, TDllFilter::CommHandler> h = [] {
        QHash<int32_t, TDllFilter::CommHandler> m;
        m.insert(DV_COMM_ISSUE_LIST, [](const QString&, const QString&, int32_t) {
            return TLotIssueOne::GetIssueList(true);
        });
        m.insert(DV_COMM_CUR_ISSUE, [](const QString&, const QString&, int32_t) { return CurIssue; });
        m.insert(DV_COMM_ISSUE_RESULT, [](const QString& issue, const QString&, int32_t) {
            return TLotIssue::GetResultByOffset(issue, 0, true);
        });
        return m;
    }();
    return h;
}

// Codes that open a window; the others only read data.
bool IsWindowCode(int32_t code) {
    switch (code) {
    case DV_COMM_FLT_ASSISTANT:
    case DV_COMM_ERR_ASSISTANT:
    case DV_COMM_HIS_COND_FREE:
    case DV_COMM_HIS_COND_EIGEN:
    case DV_COMM_HIS_COND_DIS_COMB:
    case DV_COMM_SELECT_DRAW:
    case DV_COMM_HIS_COND_POS_MOD:
    case DV_COMM_HIS_COND_GW_TYPE:
    case DV_COMM_HIS_COND_COMM_FZ:
        return true;
    default:
        return false;
    }
}

// CommCall looks for a handler only after this test, so a new code must be listed here as well as
// given a handler.
bool IsKnownCode(int32_t code) {
    return IsWindowCode(code) || code == DV_COMM_ISSUE_LIST || code == DV_COMM_CUR_ISSUE ||
           code == DV_COMM_ISSUE_RESULT;
}

// The last answer: unknown codes repeat it, and its bytes stay valid until the next call.
QString g_lastResult;
QByteArray g_lastBytes;

const char* DV_PLUGIN_CALL CCommCall(int32_t code, const char* text, const char* text2, int32_t helpContext) {
    TDllFilter::CommCall(code, TDllFilterBase::FromPlugin(text), TDllFilterBase::FromPlugin(text2), helpContext);
    // The static array owns the characters behind the returned pointer; a local one would be gone
    // before the plug-in could read them.
    g_lastBytes = TDllFilterBase::ToPlugin(g_lastResult);
    return g_lastBytes.constData();
}

TDllFilter::BatchFitRunner& batchFitRunner() {
    static TDllFilter::BatchFitRunner r;
    return r;
}

// What the last confirmed batch-fitting dialog handed to a plug-in; valid until the next call.
struct TBatFltStore {
    QByteArray ChipList;
    std::vector<TBinChipF> Chips;
    QByteArray IssueMin;
    QByteArray IssueMax;
};

int32_t DV_PLUGIN_CALL CBatFltCond(dv_bat_flt_set* s) {
    // A record from a plug-in built against another layout is not written.
    if (!s || s->size < sizeof(dv_bat_flt_set)) return 0;
    TBatFltSet set;
    if (!TDllFilter::PluginBatFltCond(set)) return 0;
    // The local set ends with this call, so everything the plug-in will point to is copied here
    // first. The pointers are taken after all the copies, since filling a container can move its
    // memory. When 0 is returned, neither this store nor the plug-in's record has been changed.
    static TBatFltStore store;
    store.ChipList = TDllFilterBase::ToPlugin(set.ChipList.join(QStringLiteral("\r\n")));
    store.Chips.assign(set.Chips.begin(), set.Chips.end());
    store.IssueMin = TDllFilterBase::ToPlugin(set.IssueMin);
    store.IssueMax = TDllFilterBase::ToPlugin(set.IssueMax);
    s->chip_list = store.ChipList.constData();
    // The cast relies on TBinChipF and dv_bin_chip_f having the same memory layout; a change to
    // one needs the same change to the other.
    s->chips = reinterpret_cast<const dv_bin_chip_f*>(store.Chips.data());
    s->chip_count = int32_t(store.Chips.size());
    s->delete_sup = set.DeleteSup ? 1 : 0;
    s->overlay_rate = set.OverlayRate;
    s->issue_min = store.IssueMin.constData();
    s->issue_max = store.IssueMax.constData();
    return 1;
}

// The registration of a plug-in filter. Keys keep the name as the plug-in reports it, and the
// factory asks in lower case: letters are compared without case.
QString RegisteredPlugin(const QString& lowerName) {
    const QString section = QStringLiteral("过滤插件");
    try {
        auto ini = TExtIniFile::AppSettings();
        // An exact key saves the scan of the section. The scan ignores ASCII case and blanks
        // around a key, but reads the value with the key as stored, since the trimmed form might
        // not be found.
        const QString exact = ini->ReadString(section, lowerName, QString());
        if (!exact.isEmpty()) return exact;
        QStringList keys;
        ini->ReadSection(section, keys);
        for (const QString& key : keys) {
            if (AsciiLower(key.trimmed()) == lowerName) return ini->ReadString(section, key, QString());
        }
    } catch (const EFileError&) {
    }
    // A settings file that raises EFileError ends here too, so the caller sees the same empty text
    // as for a name that is not registered.
    return QString();
}

template <typename F>
F Resolve(QLibrary& lib, const char* name) {
    // A name the library does not export gives null, so each entry has to be tested before it is
    // called. The cast checks nothing: F must match the export's real signature and calling
    // convention.
    return reinterpret_cast<F>(lib.resolve(name));
}

} // namespace

// Returns a filter even when binding fails: it keeps its name and path, has no entries, and
// LoadError tells why.
std::unique_ptr<TDllFilter> TDllFilter::CreateDll(const QString& name, const QString& path) {
    auto f = std::make_unique<TDllFilter>();
    f->FltName = name.isEmpty() ? QStringLiteral("过滤插件") : name;
    f->DllPath = path;
    f->ClearEntries();
    f->BindEntries();
    return f;
}

// Entries is filled only once an execute function has been found, so a failed attempt leaves it
// cleared, not half bound. Each failure also shows its text in an info box.
void TDllFilter::BindEntries() {
    ClearEntries();
    LoadError.clear();
    // The pointers resolved below lead into the loaded library and are valid only while it stays
    // loaded.
    Module = TPluginModule::Load(DllPath);
    if (!Module) {
        LoadError = QStringLiteral("过滤插件没有成功装入!\r\n") + DllPath;
        TShareFunc::ShowInfoBox(LoadError);
        return;
    }
    QLibrary& lib = *Module;
    TEntries e;
    e.FltExecute = Resolve<dv_flt_execute_fn>(lib, "FltExecute");
    e.FltDebug = Resolve<dv_flt_debug_fn>(lib, "FltDebug");
    e.Open = Resolve<dv_flt_open_fn>(lib, "FltOpen");
    e.Prepare = Resolve<dv_flt_prepare_fn>(lib, "FltPrepare");
    e.GetFilterStr = Resolve<dv_get_text_fn>(lib, "GetFilterStr");
    e.SetFilterStr = Resolve<dv_set_text_fn>(lib, "SetFilterStr");
    e.FltSetBChipF = Resolve<dv_set_bchip_f_fn>(lib, "FltSetBChipF");
    e.FltSetBChipD = Resolve<dv_set_bchip_d_fn>(lib, "FltSetBChipD");
    e.GetSomeStatVal = Resolve<dv_get_stat_val_fn>(lib, "GetSomeStatVal");
    e.BatFltCondFunc = Resolve<dv_bat_flt_cond_setter_fn>(lib, "BatFltCondFunc");
    e.SetCommCallFunc = Resolve<dv_comm_call_setter_fn>(lib, "SetCommCallFunc");
    // FltExecute alone decides the interface: a library exporting both execute functions is bound
    // by the Flt names. Otherwise e is replaced whole, so a FltDebug or FltSetBChipF found above
    // is dropped, while the text, statistics and callback entries, named alike in both, are
    // carried over.
    if (!e.FltExecute) {
        // The older interface.
        TEntries old;
        old.SsqExecute = Resolve<dv_ssq_execute_fn>(lib, "SsqExecute");
        old.SsqDebug = Resolve<dv_ssq_debug_fn>(lib, "SsqDebug");
        old.Open = Resolve<dv_flt_open_fn>(lib, "SsqOpen");
        old.Prepare = Resolve<dv_flt_prepare_fn>(lib, "SsqPrepare");
        old.GetFilterStr = e.GetFilterStr;
        old.SetFilterStr = e.SetFilterStr;
        old.GetSomeStatVal = e.GetSomeStatVal;
        old.BatFltCondFunc = e.BatFltCondFunc;
        old.SetCommCallFunc = e.SetCommCallFunc;
        e = old;
    }
    if (!e.FltExecute && !e.SsqExecute) {
        LoadError = QStringLiteral("定位应用入口函数失败!\r\n") + DllPath;
        TShareFunc::ShowInfoBox(LoadError);
        return;
    }
    Entries = e;
    // Callbacks go out only after the library has been accepted, and either setter may be absent.
    if (Entries.BatFltCondFunc) Entries.BatFltCondFunc(BatFltCondFunc());
    if (Entries.SetCommCallFunc) Entries.SetCommCallFunc(CommCallFunc());
}

void TDllFilter::RegisterWithFactory() {
    // The lambda turns the TDllFilter pointer into the TFilter pointer the creator has to return.
    TFilterFactoryBase::SetDllFilterCreator([](const QString& name, const QString& path) -> std::unique_ptr<TFilter> {
        return CreateDll(name, path);
    });
    TFilterFactory::SetPluginLookup(RegisteredPlugin);
}

// A known code replaces the stored answer even when it yields nothing. If a request answers "A"
// and a window code without a handler follows, the stored answer becomes empty, and an unknown
// code after that repeats the empty text, not "A".
QString TDllFilter::CommCall(int32_t code, const QString& text, const QString& text2, int32_t helpContext) {
    if (!IsKnownCode(code)) return g_lastResult; // 2012 and every other code: the previous answer
    QString answer;
    const auto it = commHandlers().constFind(code);
    // Windows and the database belong to the GUI thread; elsewhere only the current issue is read.
    if (!OnGuiThread() && code != DV_COMM_CUR_ISSUE) {
        answer.clear();
    } else if (it != commHandlers().constEnd() && it.value()) {
        answer = it.value()(text, text2, helpContext);
    } else {
        TShareFunc::ShowInfoBox(NotAvailableText());
    }
    g_lastResult = answer;
    return answer;
}

// An empty handler removes the entry, built-in ones included; on the GUI thread the code then
// shows the not-available message.
void TDllFilter::SetCommHandler(int32_t code, CommHandler handler) {
    if (handler) commHandlers().insert(code, std::move(handler));
    else commHandlers().remove(code);
}

dv_comm_call_func TDllFilter::CommCallFunc() { return CCommCall; }

void TDllFilter::SetBatchFitRunner(BatchFitRunner runner) { batchFitRunner() = std::move(runner); }

bool TDllFilter::PluginBatFltCond(TBatFltSet& set) {
    // Leaves set untouched off the GUI thread. A runner that has been set takes the place of the
    // dialog function.
    if (!OnGuiThread()) return false;
    if (batchFitRunner()) return batchFitRunner()(set);
    // The dv:: prefix picks the free function; the bare name would find this member and not
    // compile with a pointer.
    return dv::PluginBatFltCond(&set);
}

dv_bat_flt_cond_func TDllFilter::BatFltCondFunc() { return CBatFltCond; }

} // namespace dv

#pragma once
// The ordered list of filters of one filter set: creation by type name, the total tolerance,
// the decision whether a bet is rejected, and the filter-set sections of INI-style files.
#include "unt_Filter_Base.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace dv {

// Plug-in libraries already in use by the current filter set, and the copy counter; reset by
// whoever rebuilds a filter set from its controls.
extern QStringList DllPathList;
extern int DllCopyCount;
void ResetDllPathList();

class TFilterFactoryBase {
public:
    TFilterFactoryBase();
    virtual ~TFilterFactoryBase();
    TFilterFactoryBase(const TFilterFactoryBase&) = delete;
    TFilterFactoryBase& operator=(const TFilterFactoryBase&) = delete;

    bool TotalErrOn = false;
    int32_t TotalErrMin = 0;
    int32_t TotalErrMax = 0;

    // Empties the list, handing its filters to the caller, and sets the range to 0..0.
    [[nodiscard]] std::vector<std::unique_ptr<TFilter>> InitList();
    // Frees every filter, then InitList.
    void Clear();

    int32_t GetCount() const { return int32_t(FList.size()); }
    TFilter* GetFilter(int index) const;
    void AddFilter(std::unique_ptr<TFilter> filter);
    void RemoveFilter(int index);
    // First filter whose type name equals the text exactly.
    TFilter* FindFilter(const QString& text) const;

    // Get-or-create by type name (names compared ASCII-case-insensitively).
    virtual TFilter* CreateFilter(const QString& typeName) = 0;
    // Get-or-create a plug-in filter on the library at path.
    TFilter* CreateDllFilter(const QString& name, const QString& dllPath);

    void SetTotalErr(bool on, int32_t min, int32_t max);
    void GetTotalErr(bool& on, int32_t& min, int32_t& max) const;

    // Prepares every filter in list order. A failing one asks whether to go on: No gives false,
    // Yes drops that filter from the set and goes on.
    bool PrepareAll();
    // The decision for the bet in the current-bet buffers.
    bool IsRejected(const TBetText& text);

    // Runs the filters [from, to) of the list for one bet, adding their counts to sum. True
    // when the bet is rejected on the way; the final test against the minimum is the caller's.
    static bool RejectedWithin(TFilter* const* filters, int from, int to, int64_t& sum,
                               int32_t totalMax, const TBetText& text);
    // The same for a bet given as an argument.
    static bool RejectedWithin(TFilter* const* filters, int from, int to, int64_t& sum,
                               int32_t totalMax, const TBet& bet);

    // Sections "过滤" and "容错" of the file; other contents stay. Errors come back as text.
    bool SaveToFile(const QString& fileName, QString* error = nullptr);
    // Parses the whole set first; on any error the factory stays as it was.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);

    // Long condition texts of the advanced slots live in "~<type name>.mod" files.
    static QString ReadModText(const QString& text);
    static QString WriteModText(const QString& text, const QString& typeName);

    // Creates the plug-in filter for a library path (installed by the plug-in host). Until one
    // is installed a plug-in filter is a filter of unknown type that fails preparation.
    using DllFilterCreator = std::function<std::unique_ptr<TFilter>(const QString& name, const QString& path)>;
    static void SetDllFilterCreator(DllFilterCreator creator);

protected:
    // Every change of the list goes through Adopt or ListChanged: the name index follows it.
    std::vector<std::unique_ptr<TFilter>> FList;
    TFilter* FindByLowerName(const QString& lowerName) const;
    TFilter* Adopt(std::unique_ptr<TFilter> filter);
    void ListChanged() { m_IndexStale = true; }

private:
    // Lower-cased type name -> first filter of that name; filters keep their name once listed.
    mutable QHash<QString, TFilter*> m_ByLowerName;
    mutable bool m_IndexStale = true;
};

class TFilterFactory : public TFilterFactoryBase {
public:
    TFilter* CreateFilter(const QString& typeName) override;

    using Creator = std::function<std::unique_ptr<TFilter>()>;
    // The 40 built-in type names in the order in which they are tested.
    static const QStringList& BuiltInNames();
    // Each subsystem registers the types it builds; a built-in name nobody registered yet is
    // treated as an unknown name.
    static void RegisterType(const QString& typeName, Creator creator);
    static bool IsRegistered(const QString& typeName);

    // The settings value of a plug-in registration ("过滤插件", lower-cased name); empty when
    // the name is not registered. By default the program's settings file; none restores it.
    using PluginLookup = std::function<QString(const QString& lowerName)>;
    static void SetPluginLookup(PluginLookup lookup);
};

} // namespace dv

/*
 * Drives the plug-in management window with test plug-ins and checks what lands in the application
 * settings, then follows registrations on to the filter factory and runs function plug-ins
 * directly. A plug-in file is probed for its texts, becomes a grid row, is saved as a settings
 * key, and is found again by the factory under that name. Settings, program folder, factory hooks
 * and plug-in path list outlive a single case, so the fixture erases both sections first and the
 * factory cases take their hooks out again. Those cases register the plug-in type and reset the
 * path list before they ask for a filter.
 */
#include "TfrmDllFltManage.h"
#include "dv_test_support.h"
#include "plugin_test_support.h"
#include "unt_DllFuncBase.h"
#include "unt_ExtIniFile.h"
#include "unt_FilterFactory.h"
#include "unt_Filter_Dll.h"
#include "unt_LotteryVar.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using dv::TDllFltInfo;
using dv::TfrmDllFltManage;
using dvtest::PluginPath;

namespace {

const QString kFltSection = QStringLiteral("过滤插件");
const QString kFuncSection = QStringLiteral("功能插件");

// Callers compare the whole list, so the order in which ReadSection yields the keys is part of
// what they check.
QStringList Keys(const QString& section) {
    QStringList keys;
    TExtIniFile::AppSettings()->ReadSection(section, keys);
    return keys;
}
// A missing key reads as an empty string, so a comparison with a full value also proves that the
// key exists.
QString Value(const QString& section, const QString& key) {
    return TExtIniFile::AppSettings()->ReadString(section, key, QString());
}
// Each case starts without registrations (the cases may share one process).
class DllFltManage : public ::testing::Test {
protected:
    void SetUp() override {
        TExtIniFile::AppSettings()->EraseSection(kFltSection);
        TExtIniFile::AppSettings()->EraseSection(kFuncSection);
    }
};

QString CellText(const TfrmDllFltManage& form, int row, int col) {
    // A cell that was never given an item yields null; it reads as empty text here instead of
    // crashing the case.
    const QTableWidgetItem* item = form.Grid()->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

TEST_F(DllFltManage, ReadsTheInformationTextsOfAPlugin) {
    dvtest::ScriptedModal modal;
    TDllFltInfo info;
    ASSERT_TRUE(TfrmDllFltManage::ReadPluginInfo(PluginPath("dvtest_flt_full"), "GetFilterName", info));
    EXPECT_EQ(info.Name, "测试过滤插件");
    EXPECT_EQ(info.Version, "1.2");
    EXPECT_EQ(info.Author, "测试开发组");
    EXPECT_EQ(info.FileName, PluginPath("dvtest_flt_full"));

    // The function plug-in has no filter name, but its own name export.
    ASSERT_TRUE(TfrmDllFltManage::ReadPluginInfo(PluginPath("dvtest_func_full"), "GetFilterName", info));
    // info still carries the name from the first read, so an empty name shows that a read clears
    // what it cannot find. A missing name export alone does not make the read fail.
    EXPECT_TRUE(info.Name.isEmpty());
    EXPECT_EQ(info.Version, "2.0");
    ASSERT_TRUE(TfrmDllFltManage::ReadPluginInfo(PluginPath("dvtest_func_full"), "GetFuncName", info));
    EXPECT_EQ(info.Name, "测试功能插件");
    EXPECT_TRUE(modal.requests().isEmpty());

    const QString missing = dvtest::programFolder() + "/com/flt/none.dll";
    EXPECT_FALSE(TfrmDllFltManage::ReadPluginInfo(missing, "GetFilterName", info));
    // The whole list is compared: exactly one message, with the path on its own line after CR LF,
    // and none from the earlier successful reads.
    EXPECT_EQ(modal.texts(), QStringList{"过滤插件没有成功装入!\r\n" + missing});
}

// Adding takes a file from the dialog of the mode; a file without the mode's name export is refused.
TEST_F(DllFltManage, AddAcceptsOnlyPluginsOfTheMode) {
    // The outcome depends on mode and file together: dvtest_flt_full is added in mode 0 and
    // refused in mode 1, and dvtest_func_full the other way round. The refusal text is the same in
    // both modes.
    const struct { int mode; QString file; bool added; QString filter; QString folder; } cases[] = {
        {0, PluginPath("dvtest_flt_full"), true, "过滤插件(*.dll);;过滤插件(*.bit);;过滤插件(*.so)", "com/flt/"},
        {0, PluginPath("dvtest_func_full"), false, "过滤插件(*.dll);;过滤插件(*.bit);;过滤插件(*.so)", "com/flt/"},
        {1, PluginPath("dvtest_func_full"), true, "功能插件(*.dll);;功能插件(*.bit);;功能插件(*.so)", "com/func/"},
        {1, PluginPath("dvtest_flt_full"), false, "功能插件(*.dll);;功能插件(*.bit);;功能插件(*.so)", "com/func/"},
        {1, PluginPath("dvtest_func_noshow"), false, "功能插件(*.dll);;功能插件(*.bit);;功能插件(*.so)", "com/func/"},
    };
    for (const auto& c : cases) {
        dvtest::ScriptedModal modal;
        modal.answer(0, c.file);
        TfrmDllFltManage form;
        form.SetMode(c.mode);
        EXPECT_EQ(form.AddPlugin(), c.added) << c.file.toStdString();
        // Not exactly one, because a refused file brings a message after the file dialog. The
        // assert also guards the index accesses below.
        ASSERT_GE(modal.requests().size(), 1);
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::OpenFile);
        EXPECT_EQ(modal.requests()[0].filter, c.filter);
        EXPECT_EQ(modal.requests()[0].folder.toStdString(), (dvtest::programFolder() + "/" + c.folder).toStdString());
        if (c.added) {
            ASSERT_EQ(form.Grid()->rowCount(), 1);
            EXPECT_EQ(form.Grid()->currentRow(), 0);
            EXPECT_EQ(form.PathEdit()->text(), c.file);
            EXPECT_EQ(modal.requests().size(), 1);
        } else {
            EXPECT_EQ(form.Grid()->rowCount(), 0);
            EXPECT_EQ(modal.texts().last(), "对不起，您所选择的不是正确的过滤插件文件！");
        }
    }
    // A cancelled dialog adds nothing and says nothing.
    dvtest::ScriptedModal modal;
    TfrmDllFltManage form;
    EXPECT_FALSE(form.AddPlugin());
    // The one request is the file dialog itself; a refusal message would make it two.
    EXPECT_EQ(modal.requests().size(), 1);
}

// Paths inside the program folder are stored relative to it; a file elsewhere, even one whose
// path merely begins with the folder's text, keeps its absolute path.
TEST_F(DllFltManage, StoredPathsAreRelativeOnlyInsideTheProgramFolder) {
    const QString home = dvtest::programFolder();
    // The second row shows that dot segments are resolved before the folder is cut off:
    // com/flt/../flt/b.dll becomes com/flt/b.dll. The last row is already relative and keeps its
    // backslashes and capitals.
    const struct { QString path; QString stored; } cases[] = {
        {home + "/com/flt/a.dll", "com/flt/a.dll"},
        {home + "/com/flt/../flt/b.dll", "com/flt/b.dll"},
        {home + "2/com/flt/a.dll", home + "2/com/flt/a.dll"},
        {"/opt/plugins/c.dll", "/opt/plugins/c.dll"},
        {"Com\\Flt\\d.dll", "Com\\Flt\\d.dll"},
    };
    for (const auto& c : cases) EXPECT_EQ(TfrmDllFltManage::StoredPath(c.path), c.stored) << c.path.toStdString();
    // Backslashes become slashes and the folder part comes back in lower case here. When the file
    // exists under the stored spelling, that spelling is kept, as the case with the Com/Flt folder
    // shows.
    EXPECT_EQ(TfrmDllFltManage::AbsolutePath("Com\\Flt\\d.dll"), home + "/com/flt/d.dll");
    EXPECT_EQ(TfrmDllFltManage::AbsolutePath(" /opt/plugins/c.dll "), "/opt/plugins/c.dll");
}

TEST_F(DllFltManage, SaveWritesTheGridInOrderAndCancelWritesNothing) {
    dvtest::ScriptedModal modal;
    const QString inside = dvtest::InstallPlugin("dvtest_flt_full");
    const QString outside = PluginPath("dvtest_flt_old");
    auto ini = TExtIniFile::AppSettings();
    // This is the stored format: the key is the name, and the value joins version, author and path
    // with &_&. LoadGrid must turn it into one row.
    ini->WriteString(kFltSection, "stale", "0&_&x&_&gone.dll");

    TfrmDllFltManage form;
    form.SetMode(0);
    form.LoadGrid();
    ASSERT_EQ(form.Grid()->rowCount(), 1);
    ASSERT_TRUE(form.AddPluginFile(inside));
    ASSERT_TRUE(form.AddPluginFile(outside));
    ASSERT_TRUE(form.AddPluginFile(PluginPath("dvtest_flt_chipd")));
    form.Grid()->setCurrentCell(0, 0);
    form.DeleteRow(); // "stale"
    ASSERT_EQ(form.Grid()->rowCount(), 3);
    // Up and down swap with the neighbour and keep the row selected; the first row stays first.
    form.Grid()->setCurrentCell(2, 0);
    // The rows are now 测试过滤插件, OldFlt, chipdflt. Moving row 2 up swaps the last two, which gives
    // the order the saved keys must have.
    form.MoveRow(-1);
    EXPECT_EQ(form.Grid()->currentRow(), 1);
    EXPECT_EQ(CellText(form, 1, 0), "chipdflt");
    form.Grid()->setCurrentCell(0, 0);
    form.MoveRow(-1);
    EXPECT_EQ(CellText(form, 0, 0), "测试过滤插件");
    form.Grid()->setCurrentCell(2, 0);
    // OldFlt is already last, so moving it down must change nothing.
    form.MoveRow(1);
    EXPECT_EQ(CellText(form, 2, 0), "OldFlt");

    // Cancel: nothing written.
    form.findChild<QPushButton*>("btnClose")->click();
    // Deleting the row touched only the grid, so the old key is still there and none of the three
    // added plug-ins is.
    EXPECT_EQ(Keys(kFltSection), QStringList{"stale"});

    // Saving replaces the section as a whole: the key of the deleted row has to vanish as well as
    // the new ones appear.
    form.SaveGrid();
    EXPECT_EQ(Keys(kFltSection), (QStringList{"测试过滤插件", "chipdflt", "OldFlt"}));
    EXPECT_EQ(Value(kFltSection, "测试过滤插件"), "1.2&_&测试开发组&_&com/flt/dvtest_flt_full.dll");
    EXPECT_EQ(Value(kFltSection, "OldFlt"), "1.2&_&测试开发组&_&" + outside);
    EXPECT_TRUE(modal.requests().isEmpty());

    // Loading shows the rows again; a relative path is shown below the program folder.
    TfrmDllFltManage again;
    // Without SetMode a new window works on the filter section.
    again.LoadGrid();
    ASSERT_EQ(again.Grid()->rowCount(), 3);
    EXPECT_EQ(CellText(again, 0, 1), "1.2");
    EXPECT_EQ(CellText(again, 0, 2), "测试开发组");
    // No row was clicked yet, so loading itself must show the path of the first row.
    EXPECT_EQ(again.PathEdit()->text(), inside);
    again.RowClicked(2);
    EXPECT_EQ(again.PathEdit()->text(), outside);
    EXPECT_TRUE(again.Grid()->isColumnHidden(3));
}

TEST_F(DllFltManage, TheLaterOfTwoRowsWithOneNameWins) {
    TfrmDllFltManage form;
    ASSERT_TRUE(form.AddPluginFile(PluginPath("dvtest_flt_full")));
    ASSERT_TRUE(form.AddPluginFile(dvtest::InstallPlugin("dvtest_flt_full")));
    // The grid accepts both rows; they fall together only on saving, because the name is the key.
    // The relative path expected below belongs to the installed copy, which was added second.
    form.SaveGrid();
    EXPECT_EQ(Keys(kFltSection), QStringList{"测试过滤插件"});
    EXPECT_EQ(Value(kFltSection, "测试过滤插件"), "1.2&_&测试开发组&_&com/flt/dvtest_flt_full.dll");
}

// The whole way: the command's window registers a plug-in, and the factory then builds a
// working filter from the registration.
TEST_F(DllFltManage, RegisteredPluginBecomesAFilterOfTheFactory) {
    dvtest::ScriptedModal modal;
    const QString inside = dvtest::InstallPlugin("dvtest_flt_full");
    // Execute does not return until its dialog is closed, so the work on the window is set up
    // beforehand as a callback. Clicking OK inside it is what saves the row and makes Execute
    // return Accepted.
    modal.onDialog([&](QDialog* d) {
        auto* form = qobject_cast<TfrmDllFltManage*>(d);
        EXPECT_NE(form, nullptr);
        EXPECT_EQ(d->windowTitle(), "过滤插件管理器");
        form->AddPluginFile(inside);
        dvtest::grabToPng(d, "frmDllFltManage");
        d->findChild<QPushButton*>("btnOK")->click();
        return d->result();
    });
    EXPECT_EQ(TfrmDllFltManage::Execute(0), QDialog::Accepted);
    EXPECT_EQ(Value(kFltSection, "测试过滤插件"), "1.2&_&测试开发组&_&com/flt/dvtest_flt_full.dll");

    dv::TDllFilter::RegisterWithFactory();
    // The reset makes the factory see the registration just saved and not a path list gathered
    // earlier.
    dv::ResetDllPathList();
    dv::TFilterFactory factory;
    // Blanks around the name must not hinder the lookup. The cast gives null for a filter of
    // another type, so the assert below also catches a filter that is not a plug-in.
    auto* f = dynamic_cast<dv::TDllFilter*>(factory.CreateFilter(" 测试过滤插件 "));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DllPath, inside);
    // The condition bars 1 and 2 among the numbers before the plus sign. The first bet has 01
    // there and is rejected; the second has 01 and 02 only after it and passes.
    f->FltText = "禁号:1,2";
    ASSERT_TRUE(factory.PrepareAll());
    dvtest::SetCurrentBet("01 03 05 07 09 + 01 02");
    // The bet text passed in is empty, so the verdict can only come from the bet set by
    // SetCurrentBet.
    EXPECT_TRUE(factory.IsRejected(dv::TBetText()));
    dvtest::SetCurrentBet("03 05 07 09 11 + 01 02");
    EXPECT_FALSE(factory.IsRejected(dv::TBetText()));
    // The hooks are static and outlive the local factory; left in place, they would still serve
    // plug-in filters to later cases.
    dv::TFilterFactoryBase::SetDllFilterCreator(nullptr);
    dv::TFilterFactory::SetPluginLookup(nullptr);
    dv::ResetDllPathList();
}

// A plug-in registered from "<program folder>/Com/Flt/" is stored with the folder as it is spelt
// and found there again, not under the lower-case folder that does not exist.
TEST_F(DllFltManage, PluginInAFolderSpeltWithCapitalsIsFoundAgain) {
    dvtest::ScriptedModal modal;
    // Earlier cases may have installed a copy under com/flt, which would hide whether the
    // capitalised folder is really found.
    QDir(dvtest::programFolder() + "/com").removeRecursively();
    const QString inside = dvtest::InstallPlugin("dvtest_flt_full", "Com/Flt");
    // Where the file system ignores case, both spellings name one file and the case stops here, as
    // it could prove nothing.
    ASSERT_FALSE(QFileInfo::exists(dvtest::programFolder() + "/com/flt/dvtest_flt_full.dll"));
    {
        // The window is gone before the lookup, so the factory has only the saved settings to go
        // by.
        TfrmDllFltManage form;
        ASSERT_TRUE(form.AddPluginFile(inside));
        form.SaveGrid();
    }
    EXPECT_EQ(Value(kFltSection, "测试过滤插件"), "1.2&_&测试开发组&_&Com/Flt/dvtest_flt_full.dll");
    EXPECT_EQ(TfrmDllFltManage::AbsolutePath("Com/Flt/dvtest_flt_full.dll"), inside);
    dv::TDllFilter::RegisterWithFactory();
    dv::ResetDllPathList();
    dv::TFilterFactory factory;
    auto* f = dynamic_cast<dv::TDllFilter*>(factory.CreateFilter("测试过滤插件"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DllPath, inside);
    EXPECT_TRUE(f->IsBound());
    dv::TFilterFactoryBase::SetDllFilterCreator(nullptr);
    dv::TFilterFactory::SetPluginLookup(nullptr);
    dv::ResetDllPathList();
    // A Com folder left behind could be found by later cases that expect the lower-case one.
    QDir(dvtest::programFolder() + "/Com").removeRecursively();
    QDir(dvtest::programFolder() + "/com/flt").removeRecursively();
}

// The settings key keeps the name as the plug-in gives it; the factory, which asks in lower
// case, still finds it.
TEST_F(DllFltManage, NamesWithCapitalsAreFoundByTheFactory) {
    dvtest::ScriptedModal modal;
    TfrmDllFltManage form;
    ASSERT_TRUE(form.AddPluginFile(PluginPath("dvtest_flt_old")));
    form.SaveGrid();
    EXPECT_EQ(Keys(kFltSection), QStringList{"OldFlt"});
    dv::TDllFilter::RegisterWithFactory();
    dv::ResetDllPathList();
    dv::TFilterFactory factory;
    auto* f = dynamic_cast<dv::TDllFilter*>(factory.CreateFilter("OldFlt"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsBound());
    // The filter carries the lower-cased name while the key stays OldFlt, so code that compares
    // the two has to ignore case.
    EXPECT_EQ(f->FltName, "oldflt");
    dv::TFilterFactoryBase::SetDllFilterCreator(nullptr);
    dv::TFilterFactory::SetPluginLookup(nullptr);
    dv::ResetDllPathList();
    EXPECT_TRUE(modal.requests().isEmpty());
}

TEST_F(DllFltManage, FunctionPluginModeUsesItsOwnSection) {
    dvtest::ScriptedModal modal;
    TfrmDllFltManage form;
    // The mode has to be set before a file is added, since it decides which name export is asked
    // for and which section is written.
    form.SetMode(1);
    ASSERT_TRUE(form.AddPluginFile(dvtest::InstallPlugin("dvtest_func_full", "com/func")));
    form.SaveGrid();
    EXPECT_EQ(Keys(kFuncSection), QStringList{"测试功能插件"});
    EXPECT_EQ(Value(kFuncSection, "测试功能插件"), "2.0&_&dv&_&com/func/dvtest_func_full.dll");
    EXPECT_TRUE(Keys(kFltSection).isEmpty());
}

// ---- function plug-ins ----------------------------------------------------------------------

TEST(DllFuncBase, RunHandsOverTheConnectionAndRunsThePlugin) {
    dvtest::ScriptedModal modal;
    dvtest::InstallPlugin("dvtest_func_full", "com/func");
    // The connection string is a global that RunPlugin passes on, so it is set before the run and
    // cleared afterwards to keep it out of other tests.
    ConnectionString = "Driver=QSQLITE;Data Source=/x/数据.db;";
    dvtest::PluginProbe probe(dvtest::programFolder() + "/com/func/dvtest_func_full.dll");
    // The backslashes and capitals must lead to the same installed file that the probe watches, or
    // the probe would not see this run.
    EXPECT_TRUE(dv::TDllFuncBase::RunPlugin("Com\\Func\\dvtest_func_full.dll"));
    EXPECT_EQ(probe.FuncState(), "1|0|Driver=QSQLITE;Data Source=/x/数据.db;");
    EXPECT_TRUE(modal.requests().isEmpty());
    ConnectionString.clear();

    dv::TDllFuncBase plugin(PluginPath("dvtest_func_full"));
    EXPECT_TRUE(plugin.IsLoaded());
    EXPECT_NE(plugin.SetADOConnStr, nullptr);
    // The two connection exports are looked up separately, and a plug-in lacking one of them still
    // counts as loaded.
    EXPECT_EQ(plugin.SetADOConn, nullptr);
    EXPECT_EQ(plugin.CallShowMain(0), 7);
    // Without an entry function the call yields 0, whereas the plug-in above has its own result,
    // 7, handed through.
    dv::TDllFuncBase none(PluginPath("dvtest_func_noshow"));
    EXPECT_EQ(none.CallShowMain(0), 0);
}

TEST(DllFuncBase, LoadAndLookupFailuresAreReported) {
    const QString missing = dvtest::programFolder() + "/com/func/none.dll";
    const QString noShow = PluginPath("dvtest_func_noshow");
    // The two rows fail at different stages: the first file cannot be loaded, the second loads but
    // has no entry function.
    const struct { QString path; QString message; } cases[] = {
        {missing, "对不起，功能文件没有成功装入!\r\n" + missing},
        {noShow, "对不起，定位应用入口函数失败!\r\n" + noShow},
    };
    for (const auto& c : cases) {
        dvtest::ScriptedModal modal;
        EXPECT_FALSE(dv::TDllFuncBase::RunPlugin(c.path));
        // Exactly one message: a failed load must end the run before the entry function is looked
        // up and reported too.
        ASSERT_EQ(modal.requests().size(), 1);
        EXPECT_EQ(modal.requests()[0].caption, "系统提示");
        EXPECT_EQ(modal.requests()[0].kind, dv::ModalKind::Info);
        EXPECT_EQ(modal.requests()[0].text, c.message);
    }
}

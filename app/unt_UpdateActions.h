#pragma once
// The main window's online update entries: the draw-data download, the software update (also
// the automatic check after start), and the entries the window keeps hidden (smart data
// update, rule update, history download, issue download).
#include <QString>
#include <QStringList>

namespace dv {

class TfrmMainBase;
class TSoftUpdate;

void InstallUpdateActions(TfrmMainBase* main);

// The server search of the update entries; the root found becomes the current one. Empty when
// none answered (the user was told).
QString FindUpdateServer(TfrmMainBase* main);
// The draw-data page of the current server: the script addresses, empty when there are none
// (the user was told why).
QStringList DownloadDrawData(TfrmMainBase* main);
// "期号及开奖数据下载".
void actDataDownloadKJExecute(TfrmMainBase* main);
// "彩票玩法更新".
void actDataLotRuleUpdateExecute(TfrmMainBase* main);

// A start report's answer from a root (its index in the server list, -1 when not listed):
// accepted when "result" is "1"; the root then becomes the current one and its index "uslast".
bool ParseSoftOpenAnswer(TfrmMainBase* main, const QString& answer, const QString& root, int index);

// The window's software update (created by InstallUpdateActions).
TSoftUpdate* SoftUpdateOf(TfrmMainBase* main);

} // namespace dv

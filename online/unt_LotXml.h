#pragma once
// The forum-link list: an XML document whose first element "data" (anywhere) holds one child
// element per link, with the attributes "Title" and "Url" (names compared without letter case).
#include <QByteArray>
#include <QList>
#include <QString>

namespace dv {

struct LotBBSInfo {
    int Index = 0;  // 1-based position in the list
    QString Title;
    QString Url;
};
using TArrLotBBSInfo = QList<LotBBSInfo>;

class TXmlBase {
public:
    // The file's bytes; empty when it is missing or unreadable. The reader decodes what the
    // document declares.
    static QByteArray LoadXmlFile(const QString& fileName);
};

class TLotXml {
public:
    // The links of the file; empty on any error (missing, unreadable, malformed, no "data").
    static TArrLotBBSInfo ReadBBSInfo(const QString& fileName);
    static TArrLotBBSInfo ParseBBSInfo(const QByteArray& xml);
};

} // namespace dv

#include "unt_LotXml.h"

#include "unt_TextFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace dv {
namespace {

// The reader decodes what the document declares; a document that declares nothing must be
// UTF-8, so text of the program's own code page is handed over already decoded.
bool declaresEncoding(const QByteArray& xml) {
    const qsizetype end = xml.indexOf("?>");
    return xml.startsWith("<?xml") && end > 0 && xml.left(end).contains("encoding");
}

template <typename Input> TArrLotBBSInfo parse(const Input& input) {
    QXmlStreamReader r(input);
    TArrLotBBSInfo out;
    int depth = 0;      // inside "data": 1 on its level, 2 on a link's level ...
    bool done = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0 && !done && r.name() == u"data") {
                depth = 1;
                continue;
            }
            if (depth == 1) {
                LotBBSInfo link;
                link.Index = int(out.size()) + 1;
                for (const QXmlStreamAttribute& a : r.attributes()) {
                    if (a.name().compare(u"Title", Qt::CaseInsensitive) == 0 && link.Title.isEmpty())
                        link.Title = a.value().toString();
                    else if (a.name().compare(u"Url", Qt::CaseInsensitive) == 0 && link.Url.isEmpty())
                        link.Url = a.value().toString();
                }
                out.append(link);
            }
            if (depth > 0) ++depth;
        } else if (token == QXmlStreamReader::EndElement && depth > 0) {
            if (--depth == 0) done = true;
        }
    }
    // A document that is not well formed as a whole gives nothing, as a failed load does.
    if (r.hasError() || !done) return {};
    return out;
}

} // namespace

QByteArray TXmlBase::LoadXmlFile(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

TArrLotBBSInfo TLotXml::ParseBBSInfo(const QByteArray& xml) {
    if (xml.isEmpty()) return {};
    TArrLotBBSInfo links = parse(xml);
    if (!links.isEmpty() || declaresEncoding(xml)) return links;
    // Undeclared text is UTF-8 for the reader; the program's own code page is tried as well.
    return parse(TTextFile::FromGbk(xml));
}

TArrLotBBSInfo TLotXml::ReadBBSInfo(const QString& fileName) { return ParseBBSInfo(TXmlBase::LoadXmlFile(fileName)); }

} // namespace dv

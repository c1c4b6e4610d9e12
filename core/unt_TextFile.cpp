/*
 * Converts whole files between bytes and text. Reading goes from ReadBytes to FromGbk; saving goes
 * through ToCrLf, ToGbk and WriteBytes in that order. Both conversions work in pieces cut only
 * between characters, and fall back to the local 8-bit encoding when Qt offers no GB18030
 * converter.
 */
#include "unt_TextFile.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace dv {

QString TTextFile::FromGbk(const QByteArray& bytes, qsizetype piece) {
    QStringDecoder dec("GB18030");
    if (!dec.isValid()) return QString::fromLocal8Bit(bytes);
    // At least one byte per round, or the loop would never advance.
    piece = std::max<qsizetype>(piece, 1);
    QString out;
    out.reserve(bytes.size());
    for (qsizetype pos = 0; pos < bytes.size();) {
        qsizetype end = std::min(pos + piece, bytes.size());
        if (end < bytes.size()) {
            // A piece ends after a byte below 0x30 (blank, line break): no multi-byte character
            // has such a byte inside, so no character is cut in two.
            qsizetype k = end - 1;
            while (k >= pos && uchar(bytes[k]) >= 0x30) --k;
            // With piece 4, "ab cdef" is cut after the blank into "ab " and "cdef". When the piece
            // holds no such byte, the whole rest is decoded at once, whatever its size.
            end = k >= pos ? k + 1 : bytes.size();
        }
        out += dec.decode(QByteArrayView(bytes).sliced(pos, end - pos));
        pos = end;
    }
    return out;
}

QByteArray TTextFile::ToGbk(const QString& whole, qsizetype piece) {
    // GB18030 is GBK for every GBK character and holds every other one as well, so nothing
    // the user typed turns into "?" on a save.
    QStringEncoder enc("GB18030");
    if (!enc.isValid()) return whole.toLocal8Bit();
    const QStringView text(whole);
    // With a piece of 1 a high surrogate would shrink the length to 0 and the loop would never
    // end.
    piece = std::max<qsizetype>(piece, 2);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype pos = 0; pos < text.size();) {
        qsizetype len = std::min(piece, text.size() - pos);
        // Leaves the high half for the next piece, together with its low half. At the very end of
        // the text there is no next piece, so it stays.
        if (pos + len < text.size() && text[pos + len - 1].isHighSurrogate()) --len;
        out += enc.encode(text.mid(pos, len));
        pos += len;
    }
    return out;
}

QString TTextFile::ToCrLf(const QString& text) {
    QString t = text;
    // Pairs must be folded first; otherwise the CR and the LF of one break would each become a
    // break of their own.
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    t.replace("\n", "\r\n");
    return t;
}

// "a\r\n\nb\n" gives "a", "" and "b": blank lines inside the text are kept, and an empty text
// gives no lines.
QStringList TTextFile::SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

QByteArray TTextFile::ReadBytes(const QString& path, bool* ok) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    // Tells only that the file opened, which lets a caller tell an empty file from a missing one.
    if (ok) *ok = true;
    return f.readAll();
}

bool TTextFile::WriteBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // The order matters: commit renames the temporary file over the target only after a complete
    // write. On an earlier failure the uncommitted QSaveFile is discarded and the old file stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

QString TTextFile::ReadGbk(const QString& path, bool* ok) { return FromGbk(ReadBytes(path, ok)); }

QString TTextFile::FromUserText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The decoder found from the mark also drops the mark itself.
        const auto enc = QStringConverter::encodingForData(bytes);
        if (!enc) return FromGbk(bytes);
        QStringDecoder dec(*enc);
        return dec.decode(bytes);
    }
    return FromGbk(bytes);
}

// ReadGbk does not undo the line breaks, so a text saved with LF reads back with CR LF.
bool TTextFile::WriteGbk(const QString& path, const QString& text, QString* error) {
    return WriteBytes(path, ToGbk(ToCrLf(text)), error);
}

} // namespace dv

#pragma once
// Whole-file text helpers. Files for the user are GB18030 (GBK for every GBK character) with
// CR LF; saves go through a temporary file and a rename so a failed save never destroys the
// previous file.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dv {

class TTextFile {
public:
    // Both directions are GB18030. The encoder of this Qt gives back nothing at all for a text
    // of more than 2^31 / 4 characters, so the text is encoded piece by piece (pieces of at most
    // piece characters, never between the halves of a surrogate pair).
    static constexpr qsizetype kGbkPiece = qsizetype(1) << 24;
    static QString FromGbk(const QByteArray& bytes, qsizetype piece = kGbkPiece);
    static QByteArray ToGbk(const QString& text, qsizetype piece = kGbkPiece);
    // Every line break of the text as CR LF.
    static QString ToCrLf(const QString& text);
    // The text's lines the way a string list takes a text: CR LF, LF and CR end a line, and
    // a break at the very end adds no empty line.
    static QStringList SplitLines(const QString& text);

    // Whole file as bytes; empty when missing. ok (optional) tells whether it could be read.
    static QByteArray ReadBytes(const QString& path, bool* ok = nullptr);
    // Writes through a temporary file and rename; false (with error) when anything fails.
    static bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    static QString ReadGbk(const QString& path, bool* ok = nullptr);
    // A text the user brought from elsewhere: GB18030 unless it starts with a UTF-8 or UTF-16
    // byte-order mark (as other editors save), which names its own encoding.
    static QString FromUserText(const QByteArray& bytes);
    static bool WriteGbk(const QString& path, const QString& text, QString* error = nullptr);
};

} // namespace dv

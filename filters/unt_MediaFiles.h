#pragma once
// The media lines of the two media filters and the media files: lines built from and split
// into their fields (names cleaned so that no name can break a line), the media line and the
// comparison lines of the media comparison, ".slm" condition files and ".mdc" media lists
// (GBK, CR LF, saved through a temporary file), and the default ranges by compound size.
#include "unt_ChipStream.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace dv {

// One super-media line split into its six fields, with the single-bet count of the compound
// (filled only for sorting).
struct TMediaSetList {
    QString Check = QStringLiteral("Y"); // "Y" or "n"
    QString MediaName;
    QString Compound;
    QString HitRange = QStringLiteral("2-4");
    QString TolRange = QStringLiteral("0-6");
    QString Mode = QStringLiteral("保留"); // or "删除"
    int32_t BetCount = 0;
};
using TArrMediaSetList = std::vector<TMediaSetList>;

// Ranges of one comparison line: the difference range and the wider tolerance range.
struct TCompRanges {
    int32_t Min = -2, Max = 2, TolMin = -4, TolMax = 4;
};

// A size class of the range setting: single-bet counts from..to and the four range values.
struct TChipShotSet {
    int32_t CountMin = 0, CountMax = 0;
    int32_t HitMin = 0, HitMax = 0, TolMin = 0, TolMax = 0;
};
using TArrChipShotSet = std::vector<TChipShotSet>;

class TMediaFiles {
public:
    // A media name as it may stand in a line or a template key: "|", ",", ":", ";", "[", "]",
    // "=" and line breaks become "_", blanks around it go.
    static QString CleanName(const QString& name);

    // "Y|name|compound|2-4|0-6|保留" (the name cleaned).
    static QString SupMediaLine(const TMediaSetList& m);
    // The fields of a super-media line (read from its third character, at most 200
    // characters); false when it has fewer than six fields.
    static bool SplitSupMediaLine(const QString& line, TMediaSetList& m);

    // The media line of the comparison: entries name "|" bet joined by ",".
    static QString CompMediaLine(const TArrMediaChip& media);
    static TArrMediaChip SplitCompMediaLine(const QString& line);
    // name A "|" bet A "-" name B "|" bet B ":" min "~" max "|" tolerance min "~" tolerance max
    static QString CompLine(const TMediaChip& a, const TMediaChip& b, const TCompRanges& r);
    // Every pair i < j in list order ("添加全部").
    static QStringList AllPairLines(const TArrMediaChip& media, const TCompRanges& r);
    // Whether a line has the form of a comparison line: "|", "-", "|" and ":" in this order (the
    // media line never has: its names hold no ":").
    static bool IsCompLine(const QString& line);

    // A stored media-file path: "\" read as "/", a relative path below the program folder.
    static QString ResolvePath(const QString& path);
    // ".slm": the super-media condition text (tolerance lines and media lines).
    static bool LoadSlm(const QString& path, QString& text);
    static bool SaveSlm(const QString& path, const QString& text, QString* error = nullptr);
    // ".mdc": name "|" bet a line, in file order (entries without a bet of more than 6
    // characters are left out).
    static TArrMediaChip LoadMdc(const QString& path);
    static bool SaveMdc(const QString& path, const TArrMediaChip& media, QString* error = nullptr);

    // The default ranges of size class 1-12 of the range setting, every value within 0-7.
    static TChipShotSet DefaultShotSet(int sizeClass);
    // Sets the ranges of every line (or of the given rows only) whose compound's single-bet
    // count lies in a class, the first class that holds it; returns the number of lines set.
    static int ApplyShotSets(QStringList& lines, const TArrChipShotSet& sets, const std::vector<int>* rows = nullptr);
};

} // namespace dv

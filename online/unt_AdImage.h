#pragma once
// The advertising banner: a picture that rotates through the advertisements of a server list,
// each with a hint and a link opened on click. The pictures are stored in a local folder under
// names of the program's own ("~ad<n>.jpg") and the list is cached there as "ad.dat", so the
// banner works offline with the last complete set.
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

namespace dv {

class TClockTimer;
class TNetCall;

struct TImgAdRec {
    QString Image;      // picture address or file name as listed, lower case
    QString LocalFile;  // where the picture is kept
    QString Text;       // hint
    QString Url;        // opened on click
    int StayTime = 2;   // seconds
};
using TArrImgAdRec = QList<TImgAdRec>;

// Fetches the list and its pictures in the background (asynchronously, in the thread that
// starts it) and hands the finished list over; it belongs to its banner and dies with it.
class TAdDownThread : public QObject {
    Q_OBJECT
public:
    explicit TAdDownThread(QObject* parent = nullptr);
    ~TAdDownThread() override;

    void SetRequest(const QString& listUrl, const QString& localDir);
    // Offline or no list: the cache of the folder. Frees itself after Finished.
    void Execute();

    // The advertisements of a list text: the count of its lines divided by 4 gives the numbers
    // looked up ("ad<n>.image", ".text", ".url", ".staytime"); a number without an image is
    // left out; a listed file name is taken only as a plain name inside the folder.
    static TArrImgAdRec ParseAdList(const QString& text, const QString& localDir);
    // "ad.dat" of the folder for the list (four lines per advertisement, numbered from 1).
    static bool SaveAdCache(const TArrImgAdRec& list, const QString& localDir);
    static QString CacheFile(const QString& localDir);

Q_SIGNALS:
    void Finished(const dv::TArrImgAdRec& list);

private:
    void onList();
    void loadCache();
    void downloadNext();
    void finish();

    QString url_;
    QString dir_;
    TArrImgAdRec list_;
    int next_ = 0;
    int fetched_ = 0;
    std::unique_ptr<TNetCall> call_;
};

class TAdImage : public QLabel {
    Q_OBJECT
public:
    explicit TAdImage(QWidget* parent = nullptr);
    ~TAdImage() override;

    QString AdHostUrl() const { return hostUrl_; }
    void SetAdHostUrl(const QString& url) { hostUrl_ = url; }
    QString AdLocalDir() const { return localDir_; }
    // Kept with a final "/".
    void SetAdLocalDir(const QString& folder);
    QString AdLinkUrl() const { return linkUrl_; }
    void SetAdLinkUrl(const QString& url) { linkUrl_ = url; }
    // The picture shown before any advertisement.
    void SetDefaultPicture(const QString& file);

    // True fetches the list again and runs the rotation; false stops the rotation and the fetch.
    void SetActive(bool on);
    bool Active() const;

    // One tick of the rotation (every second while active).
    void ShowNextAd();
    // Opens the link of the picture shown (web addresses only).
    bool OpenAdLink();

    int AdIndex() const { return index_; }
    int SecondsLeft() const { return tag_; }
    TClockTimer* RotationTimer() const { return timer_; }
    bool Fetching() const { return !worker_.isNull(); }

    // The list every banner of the program shows (the last one fetched or read).
    static const TArrImgAdRec& AdList();
    static void SetAdList(const TArrImgAdRec& list);

Q_SIGNALS:
    // A fetch ended and the list was replaced (also by the cache).
    void ListArrived();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString hostUrl_;
    QString localDir_;
    QString linkUrl_;
    TClockTimer* timer_ = nullptr;
    QPointer<TAdDownThread> worker_;
    int index_ = 0;
    int tag_ = 0;
};

} // namespace dv

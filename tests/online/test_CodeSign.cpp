// Signatures of downloaded code: what verifies, and that nothing reaches its place unchecked.
#include "dv_online_fixture.h"
#include "dv_sign_fixture.h"

#include "unt_CodeSign.h"

using namespace dv;

namespace {

class CodeSign : public dvtest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        signer_.installInto(configFile_);
    }
    static QString write(const QString& name, const QByteArray& bytes) {
        const QString path = workFile(name);
        TTextFile::WriteBytes(path, bytes);
        return path;
    }
    dvtest::TestSigner signer_;
};

TEST_F(CodeSign, OnlyTheSignedBytesUnderTheConfiguredKeyVerify) {
    const QByteArray code = "\x7f" "ELF plug-in bytes";
    const QByteArray good = signer_.sign(code);
    ASSERT_EQ(TCodeSign::PublicKey(), signer_.publicKey());
    EXPECT_TRUE(TCodeSign::Verify(code, good, TCodeSign::PublicKey()));
    EXPECT_TRUE(TCodeSign::Verify(code, "  " + good.trimmed() + "\n\n", TCodeSign::PublicKey()));

    QByteArray tampered = code;
    tampered[5] = 'X';
    const dvtest::TestSigner other;
    const QByteArray raw = QByteArray::fromBase64(good.trimmed());
    struct Case {
        const char* what;
        QByteArray data;
        QByteArray sig;
    } cases[] = {
        {"one byte changed", tampered, good},
        {"another key's signature", code, other.sign(code)},
        {"no signature", code, ""},
        {"a page instead of a signature", code, "<html>404</html>"},
        {"the raw bytes, not Base64", code, raw},
        {"63 bytes", code, raw.left(63).toBase64()},
    };
    for (const Case& c : cases) EXPECT_FALSE(TCodeSign::Verify(c.data, c.sig, TCodeSign::PublicKey())) << c.what;

    // Without a key in the configuration nothing verifies.
    writeConfig(300, 300, 1500);
    EXPECT_TRUE(TCodeSign::PublicKey().isEmpty());
    const QString file = write("plain.dll", code);
    QString why;
    EXPECT_FALSE(TCodeSign::VerifyFile(file, good, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(CodeSign, AFileReachesItsPlaceOnlyWhenItsSignatureHolds) {
    const QString target = workFile("com/flt/a.dll");
    TTextFile::WriteBytes(target, "old version");

    // Refused: the staged file is gone, the old file untouched, no signature kept.
    const QString badStage = write("~stage1.tmp", "evil code");
    QString why;
    EXPECT_FALSE(TCodeSign::InstallVerified(badStage, signer_.sign("other code"), target, false, &why));
    EXPECT_EQ(why, QStringLiteral("签名不符"));
    EXPECT_FALSE(QFile::exists(badStage));
    EXPECT_EQ(readAll(target), "old version");
    EXPECT_FALSE(QFile::exists(TCodeSign::SignatureFile(target)));

    // Accepted: replaced in one step, executable when asked, signature kept beside it.
    const QString stage = write("~stage2.tmp", "new version");
    ASSERT_TRUE(TCodeSign::InstallVerified(stage, signer_.sign("new version"), target, true, &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(stage));
    EXPECT_EQ(readAll(target), "new version");
    EXPECT_TRUE(QFile::permissions(target) & QFile::ExeOwner);
    EXPECT_TRUE(TCodeSign::CheckInstalled(target));

    // A file changed after it was placed, or one without its signature, no longer counts.
    TTextFile::WriteBytes(target, "new versioN");
    EXPECT_FALSE(TCodeSign::CheckInstalled(target));
    TTextFile::WriteBytes(target, "new version");
    QFile::remove(TCodeSign::SignatureFile(target));
    EXPECT_FALSE(TCodeSign::CheckInstalled(target));
}

} // namespace

// The agent file "user.dat" and the agent name of member accounts.
#include "dv_test_support.h"
#include "unt_AgentFile.h"
#include "unt_ShareFunc.h"
#include "unt_TextFile.h"

#include <QFile>
#include <gtest/gtest.h>

using dv::TAgentFile;
using dv::TAgentOEM;

namespace {

// The tests scramble names with this key and pass the same one to the reader; a different key on
// either side would not give the name back.
const QString kKey = QStringLiteral("Vtr7Key");
const QString kHome = QStringLiteral("http://www.dedivantiro.example/");

// Both agent files have fixed paths and their absence is itself a tested case, so they are removed
// before and after each test; a leftover would change the next result.
class AgentFile : public ::testing::Test {
protected:
    void SetUp() override { removeBoth(); }
    void TearDown() override { removeBoth(); }
    static void removeBoth() {
        QFile::remove(TAgentFile::FileName());
        QFile::remove(TAgentFile::HttpFileName());
    }
    // Adds the section header, so callers pass only key=value lines. An empty body still makes a
    // file, which is not the same case as no file.
    static void write(const QString& file, const QString& body) { dv::TTextFile::WriteGbk(file, "[SYSTEM]\r\n" + body); }
};

} // namespace

TEST_F(AgentFile, MissingFileGivesEveryDefault) {
    const TAgentOEM a = TAgentFile::Load(TAgentFile::FileName(), kKey, kHome);
    EXPECT_EQ(a.AgentID, 0);
    EXPECT_TRUE(a.AgentName.isEmpty());
    EXPECT_EQ(a.VisibleRule, "011101");
    EXPECT_EQ(a.HomePageUrl, kHome);
    EXPECT_EQ(a.HomePageCaption, QStringLiteral("Vantiro首页"));
    EXPECT_EQ(a.VersionType, "0");
    EXPECT_TRUE(a.SaleUrlRoot.isEmpty());
    EXPECT_FALSE(a.HomePageVisible());  // "011101": the fifth character is "0"
}

TEST_F(AgentFile, FileFieldsNameAndHomePageButton) {
    // The agent name is stored scrambled, the other fields as plain text. VisibleRule has its
    // fifth character set to "1", which the home page button needs.
    write(TAgentFile::FileName(),
          QStringLiteral("agentid=25\r\nagent=%1\r\nSoftName=星彩版\r\nVisibleRule=000010\r\nHomePageUrl=http://agent.example/\r\n"
                         "HomePageCaption=代理首页\r\nVersionType=1\r\nSaleUrlRoot=http://buy.agent.example\r\nMiUrl=m\r\nKjUrl=k\r\n")
              .arg(TShareFunc::HexScramble(QStringLiteral("星彩"), kKey)));
    TAgentOEM a = TAgentFile::Load(TAgentFile::FileName(), kKey, kHome);
    EXPECT_EQ(a.AgentID, 25);
    EXPECT_EQ(a.AgentName, QStringLiteral("星彩"));
    EXPECT_EQ(a.SoftName, QStringLiteral("星彩版"));
    EXPECT_EQ(a.HomePageUrl, "http://agent.example/");
    EXPECT_EQ(a.HomePageCaption, QStringLiteral("代理首页"));
    EXPECT_EQ(a.VersionType, "1");
    EXPECT_EQ(a.SaleUrlRoot, "http://buy.agent.example");
    EXPECT_EQ(a.MiUrl, "m");
    EXPECT_EQ(a.KjUrl, "k");
    EXPECT_TRUE(a.HomePageVisible());

    // A text that is not scrambled: no name.
    write(TAgentFile::FileName(), "agent=not-scrambled\r\nVisibleRule=000010\r\nHomePageUrl=\r\n");
    // The rule still allows the button here, so the false below comes from the empty HomePageUrl;
    // the kHome default does not fill a key that is present but empty.
    a = TAgentFile::Load(TAgentFile::FileName(), kKey, kHome);
    EXPECT_TRUE(a.AgentName.isEmpty());
    // The button needs an address too.
    EXPECT_FALSE(a.HomePageVisible());
}

// Checks the order in which the name is chosen. No file gives an empty name. If user.dat exists it
// alone decides: HMAgent first, then "Soft_" plus a nonzero agentid, otherwise "lunaq". Only
// without it is user_http.dat read, where HMAgent or a scrambled agent gives the name, and "0" or
// nothing gives "lunaq".
TEST_F(AgentFile, AgentNameOfMemberAccounts) {
    struct Case {
        // nullptr and "" differ: "" writes a file holding just the section header.
        const char* userDat;      // nullptr: no file
        const char* userHttpDat;  // nullptr: no file; "%s" stands for a scrambled name
        const char* name;
    };
    const Case cases[] = {
        {nullptr, nullptr, ""},
        {"agentid=0\r\n", nullptr, "lunaq"},
        {"", nullptr, "lunaq"},
        {"agentid=25\r\n", nullptr, "Soft_25"},
        {"agentid=25\r\nHMAgent=合买代理\r\n", nullptr, "合买代理"},
        // user.dat wins over user_http.dat.
        {"agentid=7\r\n", "HMAgent=x\r\n", "Soft_7"},
        {nullptr, "HMAgent=网站代理\r\n", "网站代理"},
        {nullptr, "agent=%s\r\n", "星彩"},
        {nullptr, "agent=0\r\n", "lunaq"},
        {nullptr, "", "lunaq"},
    };
    for (const Case& c : cases) {
        // Without this, a user.dat from an earlier row would hide the user_http.dat of a later
        // one.
        removeBoth();
        if (c.userDat) write(TAgentFile::FileName(), QString::fromUtf8(c.userDat));
        if (c.userHttpDat)
            write(TAgentFile::HttpFileName(), QString::fromUtf8(c.userHttpDat)
                                                  .replace("%s", TShareFunc::HexScramble(QStringLiteral("星彩"), kKey)));
        // The message names both file bodies, with "-" for no file, so a failing row can be found.
        EXPECT_EQ(TAgentFile::GetAgentName(kKey), QString::fromUtf8(c.name))
            << (c.userDat ? c.userDat : "-") << " / " << (c.userHttpDat ? c.userHttpDat : "-");
    }
}

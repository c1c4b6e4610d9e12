// What the servers are told about the computer.
#include "unt_NetFunc.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(NetFunc, HardwareAddressIsTwelveUpperCaseHexDigits) {
    struct Case { const char* system; const char* sent; };
    for (const Case c : {Case{"00:1a:2B:3c:4D:5e", "001A2B3C4D5E"}, Case{"00-1A-2B-3C-4D-5E", "001A2B3C4D5E"},
                         Case{"", ""}, Case{"00:11:22:33:44", ""}, Case{"00:11:22:33:44:55:66:77", ""},
                         Case{"zz:11:22:33:44:55", ""}})
        EXPECT_EQ(TNetFunc::FormatHardwareAddress(c.system), c.sent) << c.system;

    // This machine's first adapter, whatever it is, in the same form.
    EXPECT_TRUE(QRegularExpression("^([0-9A-F]{12})?$").match(TNetFunc::GetMacAddress(0)).hasMatch());
    EXPECT_EQ(TNetFunc::GetMacAddress(-1), QString());
    EXPECT_EQ(TNetFunc::GetMacAddress(1000), QString());
    EXPECT_EQ(TNetFunc::GetOSVersionCode(), -1);
}

#include "unt_MainContext.h"

namespace dv {

TMainContext::TMainContext() = default;
TMainContext::~TMainContext() = default;

QStringList TMainContext::DefaultServerList() {
    return {QStringLiteral("http://data1.dedivantiro.example/"),
            QStringLiteral("http://data2.dedivantiro.example/"),
            QStringLiteral("http://data3.dedivantiro.example/"),
            QStringLiteral("http://data4.dedivantiro.example/"),
            QStringLiteral("http://data5.dedivantiro.example/"),
            QStringLiteral("http://data6.dedivantiro.example/")};
}

} // namespace dv

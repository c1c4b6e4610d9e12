#pragma once
// What the data servers are told about the computer: a network adapter's hardware address
// ("NetAddr") and a code of the operating system ("OperSystem").
#include <QString>

class TNetFunc {
public:
    // The hardware address of the adapter at that position among the adapters that are not
    // loopback and have an address, as 12 upper-case hex digits without separators; empty when
    // there is no such adapter.
    static QString GetMacAddress(int adapterIndex);
    // The codes name old Windows versions only; every system this program runs on gives -1.
    static int GetOSVersionCode();
    // The address form of GetMacAddress for one adapter address as the system writes it
    // ("00:1a:2B:..."); empty unless it holds exactly 6 bytes.
    static QString FormatHardwareAddress(const QString& systemText);
};
